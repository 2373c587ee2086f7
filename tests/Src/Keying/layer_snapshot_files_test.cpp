// Layer snapshots written to files and read back: layer-state text, comma-delimited text, the
// archive form and another drawing; damaged files change nothing in the drawing.
#include "LayerStandardSession.h"

#include "App/OxaCoreApp.h"
#include "Keying/CLayerInfo.h"
#include "Keying/SnapShot.h"
#include "KoText.h"
#include "db/KoDbDatabase.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Carries layer snapshots out to files and back, checking what each form keeps, drops or refuses.
// Most tests build a small snapshot in memory, export it, and import the file through a fresh
// SnapShot. A successful import also saves the snapshot in the session's drawing, so the list of
// stored names shows whether anything arrived. The damage tests overwrite one file again and again
// and expect that list to stay empty, which works because the exporting snapshot is never saved
// there itself. The last two tests take their snapshots from a second database saved to disk.
class SnapshotFilesTest : public LayerStandardSession {
protected:
    // The null passed to the constructor ties the record to no drawing, so the same helper serves
    // snapshots of the session's drawing and of a second database. Locked, line weight 25 and the
    // description are fixed here, which is why the expected texts show them for layers whose other
    // states differ.
    static CLayerStateInfo record(const wchar_t* name, LAYERSTATE on, LAYERSTATE frozen, LAYERSTATE thisVP,
                                  LAYERSTATE plot, int colour)
    {
        CLayerStateInfo r(nullptr);
        r.setName(name);
        r.setColumnState(LAYERCOL_ON, on);
        r.setColumnState(LAYERCOL_FROZEN, frozen);
        r.setColumnState(LAYERCOL_THISVP, thisVP);
        r.setColumnState(LAYERCOL_PLOT, plot);
        r.setColumnState(LAYERCOL_LOCKED, LAYERSTATE_TRUE);
        KoCmColor c;
        c.setColorIndex(static_cast<std::int16_t>(colour));
        r.setColor(c);
        r.setLineWeight(25);
        r.setUserDescription(L"typed");
        return r;
    }
    // Fills the snapshot without saving it in the drawing, so a stored name seen later must come
    // from an import. Wall goes in first and Door second; the text writers emit them in the
    // opposite order.
    void fill(SnapShot& s)
    {
        s.setName(L"Plan");
        s.addLayer(record(L"Wall", LAYERSTATE_FALSE, LAYERSTATE_TRUE, LAYERSTATE_TRUE, LAYERSTATE_MIXED, 7));
        s.addLayer(record(L"Door", LAYERSTATE_TRUE, LAYERSTATE_FALSE, LAYERSTATE_FALSE, LAYERSTATE_TRUE, 3));
    }
    // Binary mode keeps the bytes exactly as written, which matters where a test compares the
    // file's length with toBytes() or flips a byte at a fixed offset. A file that cannot be opened
    // reads as an empty string.
    static std::string read(const fs::path& p)
    {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The temporary stream is destroyed at the end of the statement, so the file is flushed and
    // closed before an import opens it. Opening it also truncates, so a shorter text leaves no
    // tail of the previous one.
    static void write(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }
    std::vector<std::wstring> stored()
    {
        KoArray<KoString> out;
        getLayerSnapshotNames(out);
        return {out.begin(), out.end()};
    }
    // exportData picks the form from this text and not from the file's extension: the archive test
    // passes a text that matches no filter and gets the archive form.
    static std::wstring filter(unsigned int n) { return oxalayer::moduleString(n).GetString(); }
    // Called once after a loop, this shows that the message appeared at least once, not that each
    // round raised it.
    bool shownImportFailure() { return log().find(oxalayer::moduleString(11904).GetString()) != std::wstring::npos; }
};

TEST_F(SnapshotFilesTest, TheLayerStateTextReadsBackWhatItKeeps)
{
    const fs::path file = tempDir("states") / "plan.lst";
    SnapShot out(db());
    fill(out);
    ASSERT_TRUE(out.exportData(L"", file.wstring().c_str(), filter(11908).c_str(), nullptr));
    const std::string text = read(file);
    // rfind with position 0 can match only at the very start, so this is a prefix test.
    EXPECT_EQ(text.rfind("\n\"Door\"\n(1000 . \"{Plan\")\n", 0), 0u) << "last record first";
    // The flags add up as 1 for frozen and 4 for locked, giving 5 for Wall. Door is locked but
    // thawed, so its flags are 4.
    EXPECT_NE(text.find("\"Wall\"\n(1000 . \"{Plan\")\n(1070 . 5)\n(1070 . -7)\n"), std::string::npos)
        << "frozen and locked; off writes the colour negated";
    EXPECT_NE(text.find("(1071 . 0)\n(1005 . \"F\")\n(1000 . \"Wall\")\n(1000 . \"Plan}\")\n"), std::string::npos)
        << "plot only for state 1; colour-dependent plot styles write F; frozen here";

    SnapShot in(db());
    ASSERT_TRUE(in.importData(L"", file.wstring().c_str(), filter(11908).c_str(), nullptr));
    EXPECT_EQ(stored(), std::vector<std::wstring>{L"Plan"});
    SnapShot back(db());
    ASSERT_TRUE(back.loadFromDwgBySheetName(L"Plan", nullptr));
    ASSERT_EQ(back.numLayers(), 2);
    // Records are kept in file order. Door was written first and takes index 0, which leaves Wall
    // at 1, the reverse of the order in fill().
    const CLayerStateInfo* wall = back.layer(1);
    EXPECT_STREQ(wall->name(), L"Wall");
    // The on state has no entry of its own: the sign of -7 gives off, and the number without its
    // sign gives colour 7.
    EXPECT_EQ(wall->state().on(), LAYERSTATE_FALSE);
    EXPECT_EQ(wall->color().colorIndex(), 7);
    EXPECT_EQ(wall->state().frozen(), LAYERSTATE_TRUE);
    EXPECT_EQ(wall->state().locked(), LAYERSTATE_TRUE);
    EXPECT_EQ(wall->state().thisVP(), LAYERSTATE_TRUE);
    EXPECT_EQ(wall->state().plot(), LAYERSTATE_FALSE) << "a mixed plot state comes back off";
    EXPECT_EQ(wall->lineWeight(), 25);
    EXPECT_FALSE(wall->isUserDescription()) << "the typed description is not in the file";
    EXPECT_EQ(back.layer(0)->state().thisVP(), LAYERSTATE_FALSE);
    EXPECT_EQ(back.layer(0)->state().plot(), LAYERSTATE_TRUE);

    // A name the file form cannot carry.
    SnapShot bad(db());
    bad.setName(L"Bad<Name");
    const fs::path none = tempDir("states") / "bad.lst";
    // The name has to be refused before the file is opened, because even an empty file left behind
    // would fail the next check.
    EXPECT_FALSE(bad.saveAsBonus(none.wstring().c_str()));
    EXPECT_FALSE(fs::exists(none));
    EXPECT_NE(log().find(oxalayer::moduleString(11905).GetString()), std::wstring::npos);
}

TEST_F(SnapshotFilesTest, OlderAndSeveralStateFiles)
{
    const fs::path file = tempDir("states") / "two.lst";
    // One layer may hold blocks for several states, as Wall does for Night and day, and Door's
    // entries show that spaces separate as well as line breaks. The blocks stop after the
    // linetype, and the extra (62 . 9) entry does not end the reading.
    write(file, "\n\"Wall\"\n(1000 . \"{Night\")\n(1070 . 0)\n(1070 . 2)\n(1000 . \"Continuous\")\n"
                "(62 . 9)\n(1000 . \"Night}\")\n"
                "(1000 . \"{day\")\n(1070 . 1)\n(1070 . -4)\n(1000 . \"Continuous\")\n(1000 . \"day}\")\n"
                "\"Door\"   (1000 . \"{Night\")  (1070 . 4) (1070 . 1) (1000 . \"Continuous\") (1000 . \"Night}\")\n");
    SnapShot in(db());
    ASSERT_TRUE(in.loadFromKovaBonusFile(file.wstring().c_str()));
    std::vector<std::wstring> names = stored();
    // The order in which names are listed is not under test, so they are sorted. Capitals sort
    // before small letters, which puts Night ahead of day.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::wstring>{L"Night", L"day"}));
    EXPECT_STREQ(in.name(), L"Night") << "the first state names an unnamed snapshot";

    SnapShot night(db());
    // Loading by sheet name ignores case, here and for DAY below.
    ASSERT_TRUE(night.loadFromDwgBySheetName(L"night", nullptr));
    ASSERT_EQ(night.numLayers(), 2);
    // Entries absent from the file get defaults: line weight -3, plotting on and the plot style
    // Normal.
    EXPECT_EQ(night.layer(0)->lineWeight(), -3);
    EXPECT_EQ(night.layer(0)->state().plot(), LAYERSTATE_TRUE);
    EXPECT_STREQ(night.layer(0)->plotStyleName(), L"Normal");
    EXPECT_EQ(night.layer(1)->state().locked(), LAYERSTATE_TRUE);
    SnapShot day(db());
    ASSERT_TRUE(day.loadFromDwgBySheetName(L"DAY", nullptr));
    ASSERT_EQ(day.numLayers(), 1);
    // Wall's block for day has flags 1 and colour -4, which read back as frozen, off and colour 4.
    EXPECT_EQ(day.layer(0)->state().frozen(), LAYERSTATE_TRUE);
    EXPECT_EQ(day.layer(0)->state().on(), LAYERSTATE_FALSE);
    EXPECT_EQ(day.layer(0)->color().colorIndex(), 4);
}

TEST_F(SnapshotFilesTest, ADamagedStateFileSavesNothing)
{
    const fs::path file = tempDir("states") / "plan.lst";
    SnapShot out(db());
    fill(out);
    ASSERT_TRUE(out.saveAsBonus(file.wstring().c_str()));
    const std::string good = read(file);
    std::vector<std::string> damaged;
    // The cut at 30 keeps Door's heading and the opening of its state, 8 + 17 = 25 bytes, and then
    // just "(1070" of the flags entry.
    for (std::size_t cut : {good.size() - 3, good.size() / 2, std::size_t(30)})
        damaged.push_back(good.substr(0, cut));
    // The character after the start of each match is spoiled, so "(1070 . 5)" becomes "(x070 . 5)"
    // and "Plan}" becomes "Pxan}", which no longer closes "{Plan". Flags of 5 occur in Wall's
    // record alone, so there Door has already been read in full when the damage is met, and still
    // nothing may be saved.
    for (const char* from : {"(1070 . 5)", "(1071 . 25)", "(1005 . \"F\")", "Plan}"}) {
        std::string flipped = good;
        const auto at = flipped.find(from);
        ASSERT_NE(at, std::string::npos);
        flipped[at + 1] = 'x';
        damaged.push_back(flipped);
    }
    // A file of white space alone holds no layer and counts as a failure, not as an empty
    // snapshot.
    damaged.push_back(std::string(" \n\t "));
    damaged.push_back("\n\"" + std::string(300, 'L') + "\"\n(1000 . \"{Plan\")\n");
    for (const std::string& d : damaged) {
        write(file, d);
        SnapShot in(db());
        EXPECT_FALSE(in.importData(L"", file.wstring().c_str(), filter(11908).c_str(), nullptr)) << d;
        EXPECT_TRUE(stored().empty()) << d;
    }
    EXPECT_TRUE(shownImportFailure());
}

TEST_F(SnapshotFilesTest, TheCommaDelimitedFileIsWrittenOnly)
{
    const fs::path file = tempDir("states") / "plan.csv";
    SnapShot out(db());
    fill(out);
    CLayerStateInfo longer = record(L"Long", LAYERSTATE_TRUE, LAYERSTATE_FALSE, LAYERSTATE_FALSE, LAYERSTATE_TRUE, 1);
    // 600 characters go in and 499 come out in the expected line, so the description is cut
    // without failing the export.
    longer.setUserDescription(std::wstring(600, L'd').c_str());
    out.addLayer(longer);
    ASSERT_TRUE(out.exportData(L"", file.wstring().c_str(), filter(11920).c_str(), nullptr));
    std::istringstream lines(read(file));
    std::string line;
    std::vector<std::string> all;
    while (std::getline(lines, line))
        all.push_back(line);
    // One line for the snapshot's name and one for each of the three records, the last added
    // coming first.
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0], "Plan");
    EXPECT_EQ(all[1], "\"Long\", \"On\", \"Thawed\", \"VPthawed\", \"Locked\", 1 , \"Continuous\", \"\", 1, \"" +
                          std::string(499, 'd') + "\", 25 , \"Plot\", \"F\"");
    // Wall was given LAYERSTATE_TRUE for LAYERCOL_THISVP and still reads VPthawed, so this column
    // does not follow that state.
    EXPECT_EQ(all[3].rfind("\"Wall\", \"Off\", \"Frozen\", \"VPthawed\", \"Locked\", 7 , ", 0), 0u);

    SnapShot in(db());
    EXPECT_FALSE(in.importData(L"", file.wstring().c_str(), filter(11909).c_str(), nullptr));
    EXPECT_TRUE(shownImportFailure());
    EXPECT_TRUE(stored().empty());
}

TEST_F(SnapshotFilesTest, TheArchiveFormAndDamagedArchives)
{
    const fs::path file = tempDir("states") / "plan.lsn";
    SnapShot out(db());
    fill(out);
    ASSERT_TRUE(out.exportData(L"", file.wstring().c_str(), L"any other", nullptr)) << "the archive form";
    // Equal lengths mean that the export adds no header or trailer around the bytes of toBytes().
    EXPECT_EQ(read(file).size(), out.toBytes().size());

    const std::string good = read(file);
    std::vector<std::string> damaged = {good.substr(0, good.size() - 1), good.substr(0, 10), std::string()};
    // The name's length fills bytes 0 to 3 and the four characters of Plan, at four bytes each,
    // bytes 4 to 19. Offsets 0 and 2 therefore spoil the length, and 20 and 21 the layer count.
    for (std::size_t at : {std::size_t(0), std::size_t(2), std::size_t(20), std::size_t(21)}) {
        std::string flipped = good;
        flipped[at] = static_cast<char>(flipped[at] ^ 0x5A);
        damaged.push_back(flipped);
    }
    for (const std::string& d : damaged) {
        write(file, d);
        SnapShot in(db());
        EXPECT_FALSE(in.importData(L"", file.wstring().c_str(), filter(11910).c_str(), nullptr));
        EXPECT_EQ(in.numLayers(), 0);
        EXPECT_TRUE(stored().empty());
    }
    EXPECT_TRUE(shownImportFailure());
    SnapShot missing(db());
    EXPECT_FALSE(missing.importData(L"", (tempDir("none") / "absent.lsn").wstring().c_str(),
                                    filter(11910).c_str(), nullptr))
        << "a file error ends as a failure";
    EXPECT_FALSE(out.exportData(nullptr, file.wstring().c_str(), filter(11910).c_str(), nullptr));

    // The loop left damaged bytes at this path. Importing the good ones with the same filter shows
    // that the refusals came from the damage.
    write(file, good);
    SnapShot in(db());
    ASSERT_TRUE(in.importData(L"", file.wstring().c_str(), filter(11910).c_str(), nullptr));
    EXPECT_EQ(stored(), std::vector<std::wstring>{L"Plan"});
}

TEST_F(SnapshotFilesTest, SnapshotsComeFromAnotherDrawing)
{
    const fs::path path = tempDir("dwg") / "other.dwg";
    {
        KoDbDatabase other(true, true);
        SnapShot a(&other);
        a.setName(L"Alpha");
        a.addLayer(record(L"Wall", LAYERSTATE_TRUE, LAYERSTATE_TRUE, LAYERSTATE_FALSE, LAYERSTATE_TRUE, 2));
        // saveInDwg must come before saveAs, since the file carries what the database holds at
        // that moment.
        a.saveInDwg(false);
        SnapShot b(&other);
        b.setName(L"Beta");
        // Beta has no layers; an empty snapshot is stored and imported like any other.
        b.saveInDwg(false);
        ASSERT_EQ(other.saveAs(path.wstring().c_str()), Kova::eOk);
    }
    SnapShot in(db());
    ASSERT_TRUE(in.importData(L"", path.wstring().c_str(), L"Drawings", nullptr));
    std::vector<std::wstring> names = stored();
    // A single import brings in both snapshots of the other drawing.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::wstring>{L"Alpha", L"Beta"}));
    SnapShot alpha(db());
    ASSERT_TRUE(alpha.loadFromDwgBySheetName(L"Alpha", nullptr));
    ASSERT_EQ(alpha.numLayers(), 1);
    EXPECT_EQ(alpha.layer(0)->color().colorIndex(), 2);

    SnapShot none(db());
    EXPECT_FALSE(none.importData(L"", (tempDir("dwg") / "absent.dwg").wstring().c_str(), L"Drawings", nullptr));
}

// The other drawing is closed once read: what was imported belongs to this drawing and is used in
// it afterwards.
TEST_F(SnapshotFilesTest, ImportedRecordsBelongToThisDrawing)
{
    const fs::path path = tempDir("dwg") / "closed.dwg";
    {
        KoDbDatabase other(true, true);
        SnapShot a(&other);
        a.setName(L"Alpha");
        a.addLayer(record(L"Wall", LAYERSTATE_TRUE, LAYERSTATE_TRUE, LAYERSTATE_FALSE, LAYERSTATE_TRUE, 2));
        a.saveInDwg(false);
        ASSERT_EQ(other.saveAs(path.wstring().c_str()), Kova::eOk);
    }
    SnapShot in(db());
    ASSERT_TRUE(in.importData(L"", path.wstring().c_str(), L"Drawings", nullptr));
    ASSERT_EQ(in.numLayers(), 1);
    CLayerStateInfo* wall = in.layer(0);
    EXPECT_EQ(wall->database(), db());
    EXPECT_EQ(wall->table(), nullptr);
    // The small-letter name comes back as Continuous, the spelling of the linetype found in the
    // drawing, so the record must have a live database to search.
    wall->setLineTypeName(L"continuous");
    OxaRmCString linetype;
    wall->lineTypeName(linetype);
    EXPECT_EQ(std::wstring(linetype.GetString()), L"Continuous") << "looked up in this drawing";
    wall->setName(L"Wall-2");
    in.setName(L"Alpha copy");
    // Saving under a new sheet name and loading it through another SnapShot shows that the changed
    // record reached the drawing and not just this object.
    in.saveInDwg(false);
    SnapShot copy(db());
    ASSERT_TRUE(copy.loadFromDwgBySheetName(L"Alpha copy", nullptr));
    ASSERT_EQ(copy.numLayers(), 1);
    EXPECT_EQ(std::wstring(copy.layer(0)->name().GetString()), L"Wall-2");
    EXPECT_EQ(copy.layer(0)->color().colorIndex(), 2);
}

} // namespace
