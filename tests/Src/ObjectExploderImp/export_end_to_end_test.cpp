// The whole export of a drawing holding add-on objects: the written drawing holds their plain
// graphics and nothing of the add-on, the user's drawing stays as it was, nothing is left behind.
#include "ExportSession.h"

#include "OxaBasePreferences.h"
#include "OxaDbEntity.h"
#include "OxaDbWall.h"
#include "Utils/OxauVariables.h"
#include "KoText.h"
#include "OxaDbObject.h"
#include "db/KoDbBlockTable.h"
#include "db/entities/KoDbBlockReference.h"
#include "db/file/KoDbProxyEntity.h"
#include "db/file/KoDbProxyObject.h"
#include "ed/KoEdXref.h"
#include "db/KoDbLayerTable.h"

#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>

namespace {

namespace fs = std::filesystem;

// Each test starts from a drawing saved as house.dwg, with two walls on the layer Walls. The
// helpers turn a drawing or a file into something that can be compared directly: raw bytes for the
// file on disk, DXF text for the open database, and counts for the objects of a drawing read back.
class ExportEndToEndTest : public ExportSession {
protected:
    void SetUp() override
    {
        ExportSession::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so control still
        // arrives here. Without this check the lines below would work on a session that was not
        // set up.
        if (HasFatalFailure())
            return;
        plans = tempDir("plans");
        auto* layer = new KoDbLayerTableRecord;
        layer->setName(L"Walls");
        KoDbObjectPointer<KoDbLayerTable> layers(db()->layerTableId(), KoDb::kForWrite);
        layers->add(walls, layer);
        layer->close();
        layers.close();
        // Two parallel walls, from (0, 0) to (20, 0) and from (0, 10) to (20, 10).
        for (double y : {0.0, 10.0}) {
            auto* wall = new OxaDbWall(KoGePoint3d(0, y, 0), KoGePoint3d(20, y, 0), 0.5, 3);
            wall->setDatabaseDefaults(db());
            wall->setLayer(walls);
            // The pointer lives for one pass of the loop, so model space is released before the
            // next pass opens it for writing and before the drawing is saved.
            KoDbObjectPointer<KoDbBlockTableRecord> space(db()->modelSpaceId(), KoDb::kForWrite);
            ASSERT_EQ(space->appendKoDbEntity(wall), Kova::eOk);
            wall->close();
        }
        // Saved last, so that the file on disk holds the layer and both walls when a test takes
        // its bytes.
        own = saveDrawingAs(plans / "house.dwg");
    }
    static std::string bytes(const fs::path& p)
    {
        // Binary mode keeps the bytes free of line-end translation. A file that cannot be opened
        // gives an empty string.
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Class names of the drawing's live objects, counted.
    static std::map<std::wstring, int> classes(const KoDbDatabase& d)
    {
        std::map<std::wstring, int> out;
        // isA() is the object's own class, so an object of a derived class is counted under its
        // own name and not under that of its base.
        d.kohostForEachObject([&](KoDbObject* o) { ++out[o->isA()->name()]; });
        return out;
    }
    // The drawing's whole content as text, to compare it before and after an export.
    std::string content(KoDbDatabase& d)
    {
        const fs::path file = tempDir("content") / "drawing.dxf";
        // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function
        // returning a string does not allow.
        EXPECT_EQ(d.dxfOut(file.wstring().c_str(), 16, KoDb::kDwgVersion31, false), Kova::eOk);
        std::string text = bytes(file);
        fs::remove(file);
        return text;
    }
    static int addOnObjects(const KoDbDatabase& d)
    {
        int n = 0;
        // isKindOf adds 0 or 1 per object and also accepts classes derived from OxaDbEntity, so
        // walls are counted without being named. Objects of the add-on that are no entities are
        // not counted here.
        d.kohostForEachObject([&](KoDbObject* o) { n += o->isKindOf(OxaDbEntity::desc()); });
        return n;
    }

    fs::path plans;
    std::wstring own;
    // Id of the layer named Walls, not of the wall entities on it.
    KoDbObjectId walls;
};

TEST_F(ExportEndToEndTest, TheWrittenDrawingHoldsOnlyPlainGraphics)
{
    // Two snapshots, because the file on disk and the open database can change independently: one
    // is compared as bytes, the other as DXF text.
    const std::string saved = bytes(own);
    const std::string before = content(*db());
    const fs::path out = tempDir("out") / "plain.dwg";
    OxaObjectExploderImp exporter;
    ASSERT_EQ(exporter.exportToMorvik_Guts(out.wstring(), KoDb::kDwgVersion31, true), Kova::eOk) << log();

    // Created with false because readDwgFile fills it; the databases that these tests build up
    // themselves are created with true.
    KoDbDatabase back(false, true);
    ASSERT_EQ(back.readDwgFile(out.wstring().c_str()), Kova::eOk);
    EXPECT_EQ(addOnObjects(back), 0);
    const auto after = classes(back);
    // count() on a map is 0 or 1, so the sum tells how many of the three kinds occur, from 0 to 3,
    // and not how many entities there are. One kind is enough, which leaves open how a wall is
    // drawn.
    EXPECT_GT(after.count(L"KoDbLine") + after.count(L"KoDbPolyline") + after.count(L"KoDbBlockReference"), 0u)
        << "the walls' graphics are there";
    EXPECT_EQ(content(*db()), before) << "the user's drawing is as it was";
    EXPECT_EQ(bytes(own), saved);
    // The whole list is compared, so a temporary file left beside the drawing fails the test as
    // surely as a missing house.dwg.
    EXPECT_EQ(filesIn(plans), std::vector<std::wstring>{L"house.dwg"});
    EXPECT_EQ(ThisApp->explodeType(), 0);
}

// A drawing holding every kind of thing of the add-on beside plain ones of other applications: the
// written drawing keeps only the plain ones, and the user's drawing stays as it was.
TEST_F(ExportEndToEndTest, EverythingOfTheAddOnGoesAndEverythingElseStays)
{
    // A block holding an add-on object, inserted.
    {
        // The block is filled and closed before a reference to it is made. Its wall is reachable
        // only through that reference, so the export has to deal with add-on objects below model
        // space too.
        KoDbObjectPointer<KoDbBlockTable> table(db()->blockTableId(), KoDb::kForWrite);
        auto* room = new KoDbBlockTableRecord;
        room->setName(L"ROOM");
        KoDbObjectId roomId;
        ASSERT_EQ(table->add(roomId, room), Kova::eOk);
        auto* wall = new OxaDbWall(KoGePoint3d(0, 0, 0), KoGePoint3d(5, 0, 0), 0.2, 3);
        wall->setDatabaseDefaults(db());
        ASSERT_EQ(room->appendKoDbEntity(wall), Kova::eOk);
        wall->close();
        room->close();
        table.close();
        addToModelSpace(new KoDbBlockReference(KoGePoint3d(30, 0, 0), roomId));
    }
    // Extended data and dictionaries of the add-on, and of another application.
    const KoDbObjectId line = addToModelSpace(new KoDbLine(KoGePoint3d(0, 20, 0), KoGePoint3d(5, 20, 0)));
    // The line carries data of both applications, so the export has to remove one and keep the
    // other on the same object. The next entry but one puts add-on data on a layer, which is no
    // entity.
    putXdata(line, L"OXA_DATA");
    putXdata(line, L"OTHER_APP");
    putXdata(walls, L"KoOxaLayerStandard");
    addEntry(extDict(line), L"OXA_X");
    const KoDbObjectId nod = db()->namedObjectsDictionaryId();
    addEntry(nod, L"OXA_STYLES");
    // The inner call returns the id of the new KOOXA dictionary and the outer one puts an entry
    // into it. KOOXA therefore has to go although it is not empty.
    addEntry(addEntry(nod, L"KOOXA"), L"inside", true);
    addEntry(nod, L"OTHER_DICT", true);
    // A field of an evaluator the registry names as the add-on's.
    listFieldEvaluators({{L"Core", L"OxaEval"}});
    // The evaluator's name has to match the one listed just above, since only listed evaluators
    // mark a field as the add-on's.
    textWithField(L"OxaEval", L"Room 101");
    // An external reference beside the drawing, to be bound.
    {
        KoDbDatabase other(true, true);
        auto* l = new KoDbLine(KoGePoint3d(0, 0, 0), KoGePoint3d(1, 0, 0));
        l->setDatabaseDefaults(&other);
        KoDbObjectPointer<KoDbBlockTableRecord> space(other.modelSpaceId(), KoDb::kForWrite);
        ASSERT_EQ(space->appendKoDbEntity(l), Kova::eOk);
        l->close();
        space.close();
        // Saved into the folder of house.dwg, because the attach below names the file without a
        // path.
        ASSERT_EQ(other.saveAs((plans / "site.dwg").wstring().c_str()), Kova::eOk);
    }
    own = saveDrawingAs(plans / "house.dwg");
    ASSERT_EQ(koedXrefAttach(L"site.dwg", L"SITE", nullptr), Kova::eOk);
    // Saved again after the attach. Otherwise the file on disk would lack the reference that the
    // open drawing already has.
    own = saveDrawingAs(plans / "house.dwg");

    const std::string saved = bytes(own);
    const std::string before = content(*db());
    const fs::path out = tempDir("rich") / "plain.dwg";
    OxaObjectExploderImp exporter;
    ASSERT_EQ(exporter.exportToMorvik_Guts(out.wstring(), KoDb::kDwgVersion31, true), Kova::eOk) << log();
    EXPECT_EQ(content(*db()), before) << "the user's drawing is as it was";
    EXPECT_EQ(bytes(own), saved);
    EXPECT_EQ(filesIn(plans), (std::vector<std::wstring>{L"house.dwg", L"site.dwg"})) << "nothing left behind";

    KoDbDatabase back(false, true);
    ASSERT_EQ(back.readDwgFile(out.wstring().c_str()), Kova::eOk);
    EXPECT_EQ(addOnObjects(back), 0);
    std::vector<std::wstring> applications, texts, references;
    int plainOfTheAddOn = 0;
    std::vector<KoDbObjectId> ids;
    // The walk only collects ids. The objects are opened afterwards in a plain loop, where a
    // failed ASSERT ends the test; inside the lambda it would end only the lambda.
    back.kohostForEachObject([&](KoDbObject* o) { ids.push_back(o->objectId()); });
    for (KoDbObjectId id : ids) {
        KoDbObjectPointer<KoDbObject> open(id, KoDb::kForRead);
        ASSERT_EQ(open.openStatus(), Kova::eOk);
        KoDbObject* o = open.object();
        // Names are collected per object without removing duplicates, so the single OTHER_APP
        // expected below also means that exactly one object still carries extended data.
        for (const std::wstring& app : o->xDataApplications())
            applications.push_back(app);
        // The || chain makes one bool, so an object counts once at most. It covers objects derived
        // from OxaDbObject as well as both kinds of proxy, which addOnObjects does not look for.
        plainOfTheAddOn += o->isKindOf(OxaDbObject::desc()) || KoDbProxyObject::cast(o) || KoDbProxyEntity::cast(o);
        // A text that still has a field gets a suffix, so one comparison catches both a lost value
        // and a field left in place: "Room 101 (field)" would not match.
        if (auto* t = KoDbText::cast(o))
            texts.push_back(t->textString() + (kodbGetField(t, L"TEXT").isNull() ? L"" : L" (field)"));
        if (auto* b = KoDbBlockTableRecord::cast(o); b && b->isFromExternalReference())
            references.push_back(b->name());
    }
    EXPECT_EQ(plainOfTheAddOn, 0) << "no add-on object and no proxy";
    EXPECT_EQ(applications, std::vector<std::wstring>{L"OTHER_APP"});
    EXPECT_EQ(texts, std::vector<std::wstring>{L"Room 101"}) << "the field became its text";
    EXPECT_TRUE(references.empty()) << "the reference was bound";
    KoDbObjectPointer<KoDbDictionary> dict(back.namedObjectsDictionaryId(), KoDb::kForRead);
    EXPECT_TRUE(dict->has(L"OTHER_DICT"));
    for (const wchar_t* key : {L"OXA_STYLES", L"KOOXA"})
        EXPECT_FALSE(dict->has(key)) << kohost::toUtf8(key);
    KoDbObjectPointer<KoDbRegAppTable> apps(back.regAppTableId(), KoDb::kForRead);
    // The registrations have to go as well as the data, for the one used on the line and the one
    // used on the layer.
    for (const wchar_t* app : {L"OXA_DATA", L"KoOxaLayerStandard"})
        EXPECT_FALSE(apps->has(app)) << kohost::toUtf8(app);
    KoDbObjectPointer<KoDbBlockTable> blocks(back.blockTableId(), KoDb::kForRead);
    EXPECT_TRUE(blocks->has(L"SITE")) << "bound under its own name";

    // Written as DXF instead, the same drawing audits cleanly in a reader of its own, with the same
    // entities on each layer of its layouts.
    std::map<std::wstring, int> perLayer;
    for (KoDbObjectId id : blocks->recordIds()) {
        KoDbObjectPointer<KoDbBlockTableRecord> block(id, KoDb::kForRead);
        // Only blocks of layouts are counted, since the script below goes through doc.layouts.
        // Entities inside named blocks are left out on both sides.
        if (block.openStatus() != Kova::eOk || !block->isLayout())
            continue;
        for (KoDbObjectId e : block->entityIds()) {
            KoDbObjectPointer<KoDbEntity> ent(e, KoDb::kForRead);
            KoDbObjectPointer<KoDbLayerTableRecord> layer(ent->layerId(), KoDb::kForRead);
            ++perLayer[layer->name()];
        }
    }
    ASSERT_TRUE(perLayer.count(L"Walls")) << "the walls' graphics stay on their layer";
    std::string expected;
    // The map runs in key order and each line reads "name count", which is the format the script
    // prints from sorted(c). Three entities on Walls, for example, give "Walls 3".
    for (const auto& [layer, n] : perLayer)
        expected += kohost::toUtf8(layer) + " " + std::to_string(n) + "\n";
    const fs::path dxf = tempDir("rich") / "plain.dxf";
    OxaObjectExploderImp dxfExporter;
    // The last argument selects the format: true writes DWG, false writes DXF.
    ASSERT_EQ(dxfExporter.exportToMorvik_Guts(dxf.wstring(), KoDb::kDwgVersion31, false), Kova::eOk) << log();
    // A single "\n" ends a line of the script, while "\\n" reaches Python as its own escape inside
    // the print format. With audit errors sys.exit prints their messages to stderr and returns 1;
    // "2>&1" brings that text into the pipe, where the failure message can show it.
    const std::string audit = "/usr/bin/python3 -c 'import collections, sys, ezdxf\n"
                              "doc = ezdxf.readfile(sys.argv[1])\n"
                              "errors = doc.audit().errors\n"
                              "if errors: sys.exit(str([e.message for e in errors]))\n"
                              "c = collections.Counter(e.dxf.layer for l in doc.layouts for e in l)\n"
                              "print(\"\".join(\"%s %d\\n\" % (k, c[k]) for k in sorted(c)), end=\"\")' " +
                              dxf.string() + " 2>&1";
    std::string printed;
    FILE* pipe = popen(audit.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char buffer[256];
    // Output is read to its end before pclose, in pieces of up to 255 characters that are joined
    // again here.
    while (fgets(buffer, sizeof buffer, pipe))
        printed += buffer;
    // Zero only if the script ran through: a Python error and reported audit errors both end with
    // another status.
    EXPECT_EQ(pclose(pipe), 0) << printed;
    EXPECT_EQ(printed, expected);
}

// R12 reaches the writer only as a stored choice of the command, R14 as DXF only through the entry
// for other modules: both convert a working copy and then refuse to write it.
TEST_F(ExportEndToEndTest, OldVersionsFailWithStatusThreeAndChangeNothing)
{
    struct Case {
        const char* label;
        // Chooses between exportToMorvikOE, which takes version and format from the stored
        // preference, and exportToMorvik, which gets them as arguments.
        bool throughCommand;
    };
    for (const Case& c : {Case{"R12 as DWG, the command", true}, Case{"R14 as DXF, the entry", false}}) {
        // A folder of its own for each case, so that anything found in it later was written by
        // this export.
        const fs::path dir = tempDir(c.throughCommand ? "r12" : "r14");
        const fs::path out = dir / (c.throughCommand ? "plain.dwg" : "plain.dxf");
        const std::string saved = bytes(own);
        const std::string before = content(*db());
        OxaObjectExploderImp exporter;
        Kova::ErrorStatus es;
        if (c.throughCommand) {
            OxaBasePreferences::setExportExplodedToKovaExportFormat(KoDb::kDwgVersion16, true);
            // Scripted answers, taken in order: the option Suffix, its new value -old, and at the
            // end the output path.
            replies({L"Suffix", L"-old", L"", out.wstring()});
            es = exporter.exportToMorvikOE();
            EXPECT_EQ(OxaBasePreferences::exportExplodedToKovaFileSuffix(true), L"-old")
                << "the answers are kept although the export failed";
        } else {
            // Version and format are arguments here, so the path is the only answer needed.
            replies({out.wstring()});
            es = exporter.exportToMorvik(KoDb::kDwgVersion21, false, false);
        }
        EXPECT_EQ(es, Kova::eInvalidInput) << c.label;
        // No answer is left over, so the export got through its questions and the refusal came
        // after them.
        EXPECT_EQ(input().pending(), 0u) << c.label;
        EXPECT_NE(log().find(L"eInvalidInput (3)"), std::wstring::npos) << c.label << ": the refusal is reported";
        EXPECT_TRUE(filesIn(dir).empty()) << c.label << ": nothing written";
        EXPECT_EQ(filesIn(plans), std::vector<std::wstring>{L"house.dwg"}) << c.label << ": no temporary file left";
        EXPECT_EQ(content(*db()), before) << c.label;
        EXPECT_EQ(bytes(own), saved) << c.label;
        EXPECT_EQ(ThisApp->explodeType(), 0) << c.label;
    }
}

TEST_F(ExportEndToEndTest, R14KeepsItsNamesShort)
{
    auto* layer = new KoDbLayerTableRecord;
    // The expected name drops the blanks and keeps 20 characters: "ALayerWithAVeryLongName" has
    // 23, so the last three go and "ALayerWithAVeryLongN" remains.
    layer->setName(L"A Layer With A Very Long Name");
    {
        KoDbObjectPointer<KoDbLayerTable> layers(db()->layerTableId(), KoDb::kForWrite);
        layers->add(layer);
        layer->close();
    }
    const fs::path out = tempDir("r14") / "plain.dwg";
    OxaObjectExploderImp exporter;
    ASSERT_EQ(exporter.exportToMorvik_Guts(out.wstring(), KoDb::kDwgVersion21, true), Kova::eOk) << log();
    KoDbDatabase back(false, true);
    ASSERT_EQ(back.readDwgFile(out.wstring().c_str()), Kova::eOk);
    // Makes sure that the file really has the old format; the short name alone would not show
    // that.
    EXPECT_EQ(back.originalFileVersion(), KoDb::kDwgVersion21);
    KoDbObjectPointer<KoDbLayerTable> layers(back.layerTableId(), KoDb::kForRead);
    EXPECT_TRUE(layers->has(L"ALayerWithAVeryLongN"));
    EXPECT_EQ(addOnObjects(back), 0);
}

TEST_F(ExportEndToEndTest, TheEntryForOtherModulesAsksInTheDialogFilediaChoosesAndNeverAboutOverwriting)
{
    // The dialog is used only when useSetting is true and FILEDIA is 1. FILEDIA 0 leads to the
    // command line, and so does useSetting false even with FILEDIA 1.
    struct Case {
        int filedia;
        bool useSetting;
        bool commandLine;
    };
    int n = 0;
    for (const Case& c : {Case{0, true, true}, Case{1, true, false}, Case{1, false, true}}) {
        ASSERT_EQ(Oxau::setSysVar(L"FILEDIA", c.filedia), Kova::eOk);
        const fs::path out = tempDir("entry") / ("plain" + std::to_string(n++) + ".dxf");
        // The temporary stream is destroyed at the end of this statement, which closes the file,
        // so the old content is on disk before the export starts.
        std::ofstream(out) << "old";
        // One answer only, the path. A question about overwriting would have none to take.
        replies({out.wstring()});
        OxaObjectExploderImp exporter;
        EXPECT_EQ(exporter.exportToMorvik(KoDb::kDwgVersion29, false, c.useSetting), Kova::eOk) << log();
        EXPECT_EQ(exporter.fromCommandLine, c.commandLine) << c.filedia << c.useSetting;
        EXPECT_EQ(input().pending(), 0u) << "an existing file is replaced without a question";
        EXPECT_NE(bytes(out), "old");
    }
}

} // namespace

// The add-on's objects inside a reference the export binds exist only in the bound copy, never in
// the user's reference block: they still come out as their plain graphics, on the reference's layers.
TEST_F(ExportEndToEndTest, AddOnObjectsOfABoundReferenceBecomeItsPlainGraphics)
{
    {
        // The site lives in this scope only, so its database is gone before its file is attached
        // to the drawing.
        KoDbDatabase site(true, true);
        KoDbObjectId columns;
        auto* layer = new KoDbLayerTableRecord;
        layer->setName(L"Columns");
        KoDbObjectPointer<KoDbLayerTable> layers(site.layerTableId(), KoDb::kForWrite);
        ASSERT_EQ(layers->add(columns, layer), Kova::eOk);
        layer->close();
        layers.close();
        auto* wall = new OxaDbWall(KoGePoint3d(0, 50, 0), KoGePoint3d(10, 50, 0), 0.4, 3);
        wall->setDatabaseDefaults(&site);
        wall->setLayer(columns);
        KoDbObjectPointer<KoDbBlockTableRecord> space(site.modelSpaceId(), KoDb::kForWrite);
        ASSERT_EQ(space->appendKoDbEntity(wall), Kova::eOk);
        wall->close();
        space.close();
        ASSERT_EQ(site.saveAs((plans / "site.dwg").wstring().c_str()), Kova::eOk);
    }
    ASSERT_EQ(koedXrefAttach(L"site.dwg", L"SITE", nullptr), Kova::eOk);
    own = saveDrawingAs(plans / "house.dwg");

    const fs::path out = tempDir("bound") / "plain.dwg";
    OxaObjectExploderImp exporter;
    ASSERT_EQ(exporter.exportToMorvik_Guts(out.wstring(), KoDb::kDwgVersion31, true), Kova::eOk) << log();
    KoDbDatabase back(false, true);
    ASSERT_EQ(back.readDwgFile(out.wstring().c_str()), Kova::eOk);
    EXPECT_EQ(addOnObjects(back), 0);

    // What model space shows, through every block it inserts, per layer.
    std::map<std::wstring, int> shown;
    // A std::function, because the lambda has to call itself. References are followed and not
    // counted, so an entity in a block that is inserted twice counts twice, as it is shown twice.
    std::function<void(KoDbObjectId, int)> walk = [&](KoDbObjectId blockId, int depth) {
        KoDbObjectPointer<KoDbBlockTableRecord> block(blockId, KoDb::kForRead);
        // A failed ASSERT leaves only the current call of walk, but the failure stays recorded and
        // the test still fails.
        ASSERT_EQ(block.openStatus(), Kova::eOk);
        // Ends the recursion if blocks insert each other in a circle.
        ASSERT_LT(depth, 16);
        for (KoDbObjectId e : block->entityIds()) {
            KoDbObjectPointer<KoDbEntity> ent(e, KoDb::kForRead);
            if (auto* ref = KoDbBlockReference::cast(ent.object())) {
                walk(ref->blockTableRecord(), depth + 1);
                continue;
            }
            KoDbObjectPointer<KoDbLayerTableRecord> layer(ent->layerId(), KoDb::kForRead);
            ++shown[layer->name()];
        }
    };
    walk(back.modelSpaceId(), 0);
    // Binding renames the reference's layer from its reference name, "$0$" and its old name: SITE
    // and Columns give SITE$0$Columns. The [] operator adds a missing layer with 0, so an absent
    // one fails the comparison.
    EXPECT_GT(shown[L"SITE$0$Columns"], 0) << "the bound site's wall shows in model space";
    EXPECT_GT(shown[L"Walls"], 0) << "and the drawing's own walls still do";
}
