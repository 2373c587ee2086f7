// Layer standards in their text form, in ".ldf" files and in the drawing, and the list that
// keeps them.
#include "KoOxaBinRecord.h"
#include "Keying/OxaLayerDictionary.h"
#include "LayerStandardSession.h"
#include "OxaDbLayerKeyStyle.h"
#include "OxaDbUtils.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbDictionary.h"
#include "db/KoDbObjectPointer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace {

// Checks that layer standards keep their content through the text form, ".ldf" files and the
// drawing's record, and that the list finds, replaces and removes them by name. A typical test
// puts the office() standard in list(), writes it, reads it into the same or a second list and
// compares the two with expectSameStandard. Malformed input is checked through the messages that
// log() gathers and through what the list still holds afterwards. Reading appends to the list, so
// indexes and sizes in later steps depend on the earlier ones.
class LayerStandardFilesTest : public LayerStandardSession {
protected:
    // With empty content no file is made and only the path comes back, which serves both for files
    // about to be written and for files that must be missing.
    std::wstring file(const std::string& name, const std::string& content = {})
    {
        const auto path = tempDir("standards") / name;
        if (!content.empty())
            std::ofstream(path) << content;
        return path.wstring();
    }
    std::wstring message(unsigned int number) { return text(oxalayer::moduleString(number)); }
    // Searches all of log(), so a message from an earlier step of the same test counts too. The
    // module string is looked for as it stands, with no arguments filled in.
    bool logged(unsigned int number) { return log().find(message(number)) != std::wstring::npos; }
};

} // namespace

TEST_F(LayerStandardFilesTest, TextFormRoundTrip)
{
    KoOxaUkLayerStandard& s = office();
    // A second tree level below the major group, and a component block that must renumber.
    s.descriptiveField(1)->descriptionMap().setDescription(L"-WALL", L"Walls")->setDescription(L"X", L"deep");
    KoOxaUkLayerDescriptiveField* both = descriptive(s, 4, L"Both", {1, 2});
    both->descriptionMap().setDescription(L"-WALL", L"Walls")->setDescription(L"-FULL", L"Full height");
    s.componentField(0)->setMustMatchDescription(true);
    const std::wstring path = file("office.txt");
    s.writeToTextFile(path.c_str());
    EXPECT_EQ(list().readFromTextFile(path.c_str()), 0);
    // A missing file also returns 0, as TextReaderLineRules shows, so it is the size that proves
    // something was read.
    ASSERT_EQ(list().size(), 2);
    const KoOxaUkLayerStandard* read = list().layerStd(1);
    EXPECT_EQ(text(read->name()), L"Office(1)") << "a taken name is numbered, never replaced";
    // The names differ here, "Office" against "Office(1)", so the comparison has to leave them
    // out.
    expectSameStandard(s, *read);

    // The default standard, whose descriptive field names no component, reads back too.
    KoOxaUkLayerStandard plain(db());
    // This standard stays outside the list, so its name is still free when the file is read and
    // isn't numbered.
    plain.setName(L"Plain");
    const std::wstring plainPath = file("plain.txt");
    plain.writeToTextFile(plainPath.c_str());
    list().readFromTextFile(plainPath.c_str());
    ASSERT_NE(list().layerStd(L"Plain"), nullptr);
    expectSameStandard(plain, *list().layerStd(L"Plain"));
    // This is the message a blank line of component numbers brings in
    // MalformedTextFormsStopWithAMessage; a field written without components must not cause it.
    EXPECT_FALSE(logged(11745));

    plain.writeToTextFile(file("missing") .append(L"/no/such/folder/x.txt").c_str());
    EXPECT_NE(log().find(L"no/such/folder"), std::wstring::npos) << "the failed path is reported";
}

// Tree keys that look like the text form's own marks read back as keys, and the fields after them
// are kept.
TEST_F(LayerStandardFilesTest, KeysLikeTheMarksOfTheTextFormReadBack)
{
    KoOxaUkLayerStandard& s = office();
    LayerFieldDescription& discipline = s.descriptiveField(0)->descriptionMap();
    // In the text form "*" ends a block, "*+" and "*-" move down and up a tree level and "*D"
    // opens the descriptive fields. Written as they are, such keys would be taken for those marks.
    for (const wchar_t* key : {L"*", L"*+A", L"*-B", L"*D", L"\\E"})
        discipline.setDescription(key, L"odd");
    // Setting the key again returns the existing entry, which gives the test a way to hang "*-"
    // below it.
    discipline.setDescription(L"*+A", L"odd")->setDescription(L"*-", L"deeper");
    // A lone "-" starts a new field in the text form, and the empty description leaves nothing
    // else on the line to tell the key apart.
    discipline.setDescription(L"-", L"");
    // A later field, so a key misread in the first one would show up here as well.
    s.descriptiveField(3)->descriptionMap().setDescription(L"--", L"dashes");
    const std::wstring path = file("marks.txt");
    s.writeToTextFile(path.c_str());
    EXPECT_EQ(list().readFromTextFile(path.c_str()), 0);
    ASSERT_EQ(list().size(), 2);
    expectSameStandard(s, *list().layerStd(1));
}

TEST_F(LayerStandardFilesTest, TextReaderLineRules)
{
    const std::wstring path = file("rules.txt",
                                   "# a comment\n"
                                   "**   Metric  \n"
                                   "  # an indented line is no comment, and not a standard either\n"
                                   "*C\n"
                                   "-\n"
                                   "NAME Discipline\n"
                                   " MAXWIDTH 7\n"
                                   "MaxWidth 3\n"
                                   "Delimiter -\n"
                                   "Wcmatch A*\n"
                                   "optional yes\n"
                                   "-\n"
                                   "Name Second\n"
                                   "Delimiter    \n"
                                   "Optional Y\n"
                                   "Optional\n"
                                   "Fixed no\n"
                                   "*\n"
                                   "*D\n"
                                   "*+\n"
                                   "-\n"
                                   "Field one\n"
                                   "0 1\n"
                                   "AB first value\n"
                                   "*+\n"
                                   "CD\n"
                                   "*-\n"
                                   "*\n"
                                   "*$0 Before\n"
                                   "*$0\n"
                                   "**Ignored\n"
                                   "**\n"
                                   "**\n");
    // "**" works both ways: outside a standard it starts one, inside it ends the current one
    // whatever text follows. The last two lines of the file therefore start and end a standard
    // without a name.
    list().readFromTextFile(path.c_str());
    ASSERT_EQ(list().size(), 2);
    const KoOxaUkLayerStandard* metric = list().layerStd(0);
    EXPECT_EQ(text(metric->name()), L"Metric  ") << "leading white space goes, trailing stays";
    ASSERT_EQ(metric->numComponentFields(), 2) << "the default component is deleted at the block's end";
    const KoOxaUkLayerComponentField* first = metric->componentField(0);
    EXPECT_EQ(text(first->name()), L"Discipline");
    // The delimiter counts towards the width: 3 from the file plus 1 for "-" makes 4, while the
    // display width stays 3.
    EXPECT_EQ(first->maxWidth(), 4u);
    EXPECT_EQ(first->getDisplayMaxWidth(), 3u);
    // The delimiter is put before the pattern too, so "A*" becomes "-A*".
    EXPECT_EQ(text(first->wildMatchText()), L"-A*");
    EXPECT_TRUE(first->optional());
    const KoOxaUkLayerComponentField* second = metric->componentField(1);
    // A delimiter line with only blanks means no delimiter.
    EXPECT_EQ(second->delimiter(), 0);
    EXPECT_TRUE(second->optional()) << "a keyword alone leaves the switch";
    EXPECT_FALSE(second->fixedWidth());

    ASSERT_EQ(metric->numDescriptiveFields(), 1);
    const KoOxaUkLayerDescriptiveField* field = metric->descriptiveField(0);
    EXPECT_EQ(text(field->name()), L"Field one");
    EXPECT_EQ(field->numFields(), 2);
    // The line "AB first value" splits at its first blank into key and description. The key gets
    // the delimiter of its level's component: "AB" becomes "-AB" under Discipline, while "CD"
    // stays bare because Second has none. The "*+" ahead of the first "-" adds no level.
    EXPECT_EQ(treeText(field->descriptionMap()), L"-AB=first value;(CD=;)");
    ASSERT_EQ(metric->descriptionSpecification().size(), 2);
    // The number after "*$" picks the descriptive field and the rest is the text before it; "*$0"
    // alone gives an empty text.
    EXPECT_EQ(text(metric->descriptionSpecification().priorText(0)), L"Before");
    EXPECT_TRUE(metric->descriptionSpecification().priorText(1).IsEmpty());

    // "**Ignored" ended Metric; the lone "**" then started an unnamed standard.
    EXPECT_EQ(list().find(L"Ignored"), -1);
    const std::wstring unnamed = text(list().layerStd(1)->name());
    list().readFromTextFile(file("unnamed.txt", "**\n**\n").c_str());
    ASSERT_EQ(list().size(), 3);
    EXPECT_NE(unnamed, text(list().layerStd(2)->name())) << "each unnamed standard gets the next number";

    // A missing file adds nothing and isn't told apart by the return value.
    EXPECT_EQ(list().readFromTextFile(file("absent.txt").c_str()), 0);
    EXPECT_EQ(list().size(), 3);
}

TEST_F(LayerStandardFilesTest, MalformedTextFormsStopWithAMessage)
{
    // Present before the bad files are read, so the loop can check that a failed read leaves it
    // alone.
    office();
    // Components a and b make 0 and 1 the only valid component numbers in the cases below.
    const std::string twoComponents = "**S\n*C\n-\nName a\n-\nName b\n*\n";
    // Each case is a file that breaks one rule, the message it must bring and how many component
    // numbers the field keeps. "0 1 2" keeps all three although 2 is past the end, while "1 -1 0"
    // stops at the negative number and keeps one.
    struct Case {
        const char* name;
        std::string content;
        unsigned int message;
        int subFields; // of descriptive field 0 afterwards, -1: not checked
    } cases[] = {
        {"past.txt", twoComponents + "*D\n-\nF\n0 1 2\n*\n**\n", 11738, 3},
        {"negative.txt", twoComponents + "*D\n-\nF\n1 -1 0\n*\n**\n", 11738, 1},
        {"blank.txt", twoComponents + "*D\n-\nF\n   \n*\n**\n", 11745, 0},
        {"below.txt", twoComponents + "*D\n-\nF\n0\n*-\n*\n**\n", 11751, 1},
        {"deep.txt", twoComponents + "*D\n-\nF\n0\n" + [] {
             std::string s;
             // Goes 31 levels down in a field with a single component, deeper than the reader
             // allows.
             for (int i = 0; i < 31; ++i)
                 s += "*+\n";
             return s;
         }() + "*\n**\n",
         11752, 1},
        {"specnumber.txt", "**S\n*$   \n**\n", 11736, -1},
        {"specfield.txt", "**S\n*$1 text\n**\n", 11739, -1},
    };
    // Every file calls its standard "S". Taken names are numbered on reading, so each pass adds
    // one more standard, at index before.
    for (const Case& c : cases) {
        const int before = list().size();
        const std::wstring was = treeText(list().layerStd(L"Office")->descriptiveField(3)->descriptionMap());
        list().readFromTextFile(file(c.name, c.content).c_str());
        EXPECT_TRUE(logged(c.message)) << c.name;
        // The standard is kept as far as it was read, not dropped because of the error.
        ASSERT_EQ(list().size(), before + 1) << c.name;
        const KoOxaUkLayerStandard* read = list().layerStd(before);
        if (c.subFields >= 0) {
            EXPECT_EQ(read->descriptiveField(0)->numFields(), c.subFields) << c.name;
        }
        EXPECT_EQ(read->descriptionSpecification().size(), 0) << c.name;
        EXPECT_EQ(treeText(list().layerStd(L"Office")->descriptiveField(3)->descriptionMap()), was)
            << "other standards are untouched";
    }
}

TEST_F(LayerStandardFilesTest, ListFindsAddsAndRemovesByName)
{
    office();
    list().newLayerStd(L"Metric");
    // Names are compared without regard to case.
    EXPECT_EQ(list().find(L"METRIC"), 1);
    EXPECT_EQ(list().layerStd(L"office"), list().layerStd(0));
    EXPECT_EQ(list().find(L"Other"), -1);
    EXPECT_EQ(list().layerStd(L"Other"), nullptr);
    // With two standards, -1 and 2 lie just outside the valid indexes; both give the module's
    // string instead of failing.
    EXPECT_EQ(text(list().layerStdNameForIndex(-1)), message(11816));
    EXPECT_EQ(text(list().layerStdNameForIndex(2)), message(11816));
    // The list isn't told of the new name, so find has to look at the names the standards have
    // now.
    list().layerStd(1)->setName(L"Renamed");
    EXPECT_EQ(list().find(L"renamed"), 1) << "a standard renamed through its pointer";
    EXPECT_EQ(list().find(L"Metric"), -1);
    // Put back because the removal at the end asks for "Metric".
    list().layerStd(1)->setName(L"Metric");

    // Adding a standard of a taken name replaces it, last in the list; the list's own one too.
    KoOxaUkLayerStandard changed(*list().layerStd(0));
    // A change to the copy only: Office in the list keeps its four components until addLayerStd
    // replaces it.
    changed.newComponentFieldAt(4);
    list().addLayerStd(changed);
    ASSERT_EQ(list().size(), 2);
    // The old Office at 0 goes and the new one is appended, so Metric moves to 0 and Office to 1.
    EXPECT_EQ(list().find(L"Office"), 1);
    EXPECT_EQ(list().layerStd(1)->numComponentFields(), 5);
    // The argument is the very standard about to be replaced, so it must be copied before the old
    // one is deleted.
    list().addLayerStd(*list().layerStd(1));
    ASSERT_EQ(list().size(), 2);
    expectSameStandard(changed, *list().layerStd(L"Office"));

    // A standard a layer key style names stays unless forced.
    {
        // The block ends the life of this pointer, and with it the open for write, before
        // removeStd has to look through the styles.
        KoDbObjectPointer<KoDbDictionary> styles(
            Oxa::namedDictionaryId(db(), OxaDbLayerKeyStyle::dictionaryKey(), true), KoDb::kForWrite);
        ASSERT_EQ(styles.openStatus(), Kova::eOk);
        auto* style = new OxaDbLayerKeyStyle();
        // Upper case on purpose: the style must still count as using "Office".
        style->setStandard(L"OFFICE");
        KoDbObjectId id;
        ASSERT_EQ(styles->setAt(L"Plans", style, id), Kova::eOk);
        // Once setAt has succeeded the style belongs to the database, so it is closed here and not
        // deleted.
        style->close();
    }
    // Selected so that the forced removal below can be seen to clear the selection as well.
    list().setSelectedStandard(L"Office");
    list().removeStd(L"Office");
    EXPECT_TRUE(logged(11852));
    EXPECT_EQ(list().size(), 2);
    // The second argument forces the removal although the style still names the standard.
    list().removeStd(list().find(L"Office"), true);
    EXPECT_EQ(list().size(), 1);
    EXPECT_TRUE(list().selectedStandard().IsEmpty());
    list().removeStd(L"Metric");
    EXPECT_EQ(list().size(), 0);

    // The copy belongs to the caller, hence the unique_ptr. Its source is the local standard,
    // which outlives the emptied list.
    std::unique_ptr<KoOxaUkLayerStandard> copy(KoOxaUkLayerStandardsList::copyLayerStandard(&changed));
    ASSERT_NE(copy, nullptr);
    expectSameStandard(changed, *copy);
    EXPECT_EQ(KoOxaUkLayerStandardsList::copyLayerStandard(nullptr), nullptr);
}

TEST_F(LayerStandardFilesTest, StandardsSurviveTheDrawingsSaveAndRead)
{
    EXPECT_EQ(list().size(), 0) << "a drawing without the record";
    OxaRmCString name(L"unchanged");
    // With no default stored, the argument must keep the value it came with.
    list().defaultStandard(name);
    EXPECT_EQ(text(name), L"unchanged");

    office();
    list().newLayerStd(L"Metric")->newComponentFieldAt(0);
    list().newLayerStd(L"Third");
    list().setSelectedStandard(L"Metric");
    list().saveInCurrentDwg();
    // Set after the save and still found by the second list, so the default reaches the drawing
    // without another saveInCurrentDwg.
    list().setDefaultStandard(L"Office");

    // A new list on the same database loads the record when it is constructed, so it shows what
    // was stored and not what list() holds in memory.
    KoOxaUkLayerStandardsList again(db());
    OxaRmCString named;
    again.defaultStandard(named);
    EXPECT_EQ(text(named), L"Office");
    ASSERT_EQ(again.size(), 3);
    EXPECT_EQ(text(again.layerStdNameForIndex(0)), L"Office");
    EXPECT_EQ(text(again.layerStdNameForIndex(2)), L"Third");
    EXPECT_EQ(text(again.selectedStandard()), L"Metric");
    expectSameStandard(*list().layerStd(0), *again.layerStd(0));

    const std::wstring path = (tempDir("dwg") / "office.dwg").wstring();
    ASSERT_EQ(db()->saveAs(path.c_str()), Kova::eOk);
    KoDbDatabase read(false, true);
    ASSERT_EQ(read.readDwgFile(path.c_str()), Kova::eOk);
    // Declared after the database it was given, so it is destroyed first.
    KoOxaUkLayerStandardsList fromFile(&read);
    ASSERT_EQ(fromFile.size(), 3);
    expectSameStandard(*list().layerStd(0), *fromFile.layerStd(0));
    expectSameStandard(*list().layerStd(1), *fromFile.layerStd(1));
    OxaRmCString standard;
    fromFile.defaultStandard(standard);
    EXPECT_EQ(text(standard), L"Office");

    // A damaged record keeps the standards before the damage and nothing after it.
    {
        KoOxaBinRecord* record = OxaLayerDictionary(db(), 0).getBinary(L"KoOxaLayerManager", L"Standards");
        ASSERT_NE(record, nullptr);
        std::uint8_t* bytes = nullptr;
        std::uint32_t length = 0;
        // getData hands over an array that the caller must release, hence the delete[] below.
        record->getData(bytes, length);
        // Closed before set writes to the same entry.
        record->close();
        // Cutting 8 bytes off the end reaches only Third, the last of the three, so Office and
        // Metric must remain.
        OxaLayerDictionary(db(), 0).set(L"KoOxaLayerManager", L"Standards", bytes, length - 8);
        delete[] bytes;
    }
    // Drops what is in memory and loads the shortened record.
    list().resetFromCurrentDwg();
    EXPECT_EQ(list().size(), 2);
    EXPECT_TRUE(logged(11743));
}

TEST_F(LayerStandardFilesTest, LdfFilesRoundTripAndRefuseTakenNamesAndDamage)
{
    KoOxaUkLayerStandard& s = office();
    const std::wstring path = file("office.ldf");
    s.saveToLDF(path.c_str());
    // A list without a database is enough for reading files.
    KoOxaUkLayerStandardsList other(nullptr);
    EXPECT_EQ(other.readFromLDFfile(path.c_str()), 1);
    ASSERT_EQ(other.size(), 1);
    expectSameStandard(s, *other.layerStd(0));
    // Unlike the text reader, which numbers a taken name, this one leaves the standard out. The
    // result is still 1, so it doesn't count the standards added; a cut or missing file gives 0.
    EXPECT_EQ(other.readFromLDFfile(path.c_str()), 1) << "a taken name is refused";
    EXPECT_EQ(other.size(), 1);
    EXPECT_NE(log().find(path), std::wstring::npos) << "the message names the file";

    // A cut file adds nothing; a missing one neither.
    std::string bytes;
    {
        std::ifstream in(std::filesystem::path(path), std::ios::binary);
        // The stream buffer iterator takes each byte as it is; formatted reading would skip white
        // space.
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    const std::wstring cut = file("cut.ldf", bytes.substr(0, bytes.size() / 2));
    KoOxaUkLayerStandardsList third(nullptr);
    EXPECT_EQ(third.readFromLDFfile(cut.c_str()), 0);
    EXPECT_EQ(third.size(), 0);
    EXPECT_TRUE(logged(11743));
    EXPECT_EQ(third.readFromLDFfile(file("none.ldf").c_str()), 0);

    // Every ".ldf" file of the search path's folders is read.
    const std::string folder = std::filesystem::path(path).parent_path().string();
    const char* was = std::getenv("PATH");
    // Copied before setenv, which may invalidate the pointer from getenv.
    const std::string saved = was ? was : "";
    setenv("PATH", folder.c_str(), 1);
    KoOxaUkLayerStandardsList all(nullptr);
    EXPECT_EQ(all.readAllLDFfiles(), 0);
    // Restored straight after the one call that needs it, ahead of the check, since PATH belongs
    // to the whole process.
    setenv("PATH", saved.c_str(), 1);
    EXPECT_NE(all.find(L"Office"), -1);

    KoOxaUkLayerStandard bad(db());
    // Without a path the file name comes from the standard's name, and this one would lead out of
    // the folder.
    bad.setName(L"../escape");
    EXPECT_THROW(
        {
            try {
                bad.saveToLDF();
            } catch (CFileException* e) {
                // MFC throws file exceptions as pointers, which the catcher must release with
                // Delete. Throwing a standard exception afterwards gives EXPECT_THROW a plain type
                // to match and leaks nothing.
                e->Delete();
                throw std::runtime_error("refused");
            }
        },
        std::runtime_error);
}
