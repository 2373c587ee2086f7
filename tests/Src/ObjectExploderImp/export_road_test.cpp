// The road of the export: the final write by version and format, the save-and-reload passes, the
// scopes it runs in, and what it leaves of the user's drawing and the temporary files.
#include "ExportSession.h"

#include "App/OxaHostDialogs.h"
#include "ObjectExploderImp/OxaExportWalks.h"
#include "ObjectExploderImp/OxaObjExplodeAction.h"
#include "OxaBaseEventReactor.h"
#include "OxaBaseServices.h"
#include "OxaDbDispRepConfig.h"
#include "OxaDbScheduleTable.h"
#include "OxaDbWall.h"
#include "db/entities/KoDbBlockReference.h"
#include "Utils/OxauVariables.h"
#include "db/KoDbDatabaseReactor.h"
#include "db/KoDbDictionary.h"
#include "db/KoDbFreedMemory.h"
#include "db/KoDbObjectPointer.h"
#include "db/KoDbXrecord.h"
#include "ed/jig/KoEdView.h"
#include "rx/KoRxEvent.h"

#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>

namespace {

namespace fs = std::filesystem;

// Adds to the shared session what these tests need: an entity to export, a byte copy of a file to
// compare, and a look for temporary files in a folder.
class ExportRoadTest : public ExportSession {
protected:
    // Appends one line to the model space of the given drawing and returns its id. The line is
    // closed here and the space record as the function ends, so neither is still open when a test
    // copies or saves the drawing.
    KoDbObjectId addLine(KoDbDatabase* d)
    {
        auto* line = new KoDbLine(KoGePoint3d(0, 0, 0), KoGePoint3d(10, 5, 0));
        line->setDatabaseDefaults(d);
        KoDbObjectPointer<KoDbBlockTableRecord> space(d->modelSpaceId(), KoDb::kForWrite);
        KoDbObjectId id;
        EXPECT_EQ(space->appendKoDbEntity(id, line), Kova::eOk);
        line->close();
        return id;
    }
    static std::string bytes(const fs::path& p)
    {
        // Binary mode keeps line ends as they are, so two results compare byte for byte. A file
        // that cannot be opened reads as an empty string.
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static bool hasTempLeftovers(const fs::path& dir)
    {
        // With position 0, rfind can only match at the start of the name, so this is a test for a
        // prefix: "house.dwg" passes by, and a name beginning with "Oxa" or "ZEB" counts as left
        // over.
        for (const auto& name : filesIn(dir))
            if (name.rfind(L"Oxa", 0) == 0 || name.rfind(L"ZEB", 0) == 0)
                return true;
        return false;
    }
};

TEST_F(ExportRoadTest, TheFinalWriteRefusesR12AsDrawingAndR14AsDxf)
{
    struct Case {
        KoDb::KoDbDwgVersion version;
        bool dwg;
        Kova::ErrorStatus status;
    };
    // Version 16 is refused as a drawing and taken as DXF, version 21 the other way round. The
    // remaining cases, 27 and 31 as drawings and 29 as DXF, are to be written.
    const fs::path dir = tempDir("final");
    int n = 0;
    for (const Case& c : {Case{KoDb::kDwgVersion16, true, Kova::eInvalidInput},
                          Case{KoDb::kDwgVersion21, false, Kova::eInvalidInput}, Case{KoDb::kDwgVersion16, false, Kova::eOk},
                          Case{KoDb::kDwgVersion21, true, Kova::eOk}, Case{KoDb::kDwgVersion27, true, Kova::eOk},
                          Case{KoDb::kDwgVersion29, false, Kova::eOk}, Case{KoDb::kDwgVersion31, true, Kova::eOk}}) {
        // The running number gives each case a file of its own, "0.dwg", then "1.dxf" and so on,
        // so the check for existence cannot be answered by what an earlier case wrote.
        const fs::path file = dir / (std::to_string(n++) + (c.dwg ? ".dwg" : ".dxf"));
        EXPECT_EQ(OxaObjectExploderImp::exportTheDatabase(db(), c.version, c.dwg, file.wstring()), c.status)
            << c.version << (c.dwg ? " dwg" : " dxf");
        // A refused write must leave no file behind, not even an empty one.
        EXPECT_EQ(fs::exists(file), c.status == Kova::eOk);
        if (c.dwg && c.status == Kova::eOk) {
            // Only drawings are read back, into a database made without default contents. The
            // version found there shows that the file really has the asked version and not just
            // the right extension.
            KoDbDatabase back(false, true);
            ASSERT_EQ(back.readDwgFile(file.wstring().c_str()), Kova::eOk);
            EXPECT_EQ(back.originalFileVersion(), c.version);
        }
    }
}

TEST_F(ExportRoadTest, SaveAndReloadGivesAStandAloneCopyAndRemovesItsFiles)
{
    const fs::path plans = tempDir("plans");
    saveDrawingAs(plans / "house.dwg");
    // The line comes after the drawing was saved, so it is in the open drawing but not in
    // house.dwg. Finding its handle in the copy later shows that the copy follows the open
    // drawing.
    const KoDbObjectId line = addLine(db());
    KoDbDatabase* copy = nullptr;
    ASSERT_EQ(db()->wblock(copy), Kova::eOk);
    // The copy handed in goes; its successor may come at the same address, so the copy's own
    // goodbye tells them apart.
    struct Goodbye : KoDbDatabaseReactor {
        // Only the address is kept, to be compared and never followed, as the database is being
        // destroyed when it says goodbye.
        const KoDbDatabase* gone = nullptr;
        void goodbye(const KoDbDatabase* db) override { gone = db; }
    } watch;
    // saveAndReload takes the pointer by reference and replaces it, so the old address has to be
    // noted first.
    const KoDbDatabase* const before = copy;
    copy->addReactor(&watch);
    OxaObjectExploderImp exporter;
    ASSERT_EQ(exporter.saveAndReload(copy, true), Kova::eOk);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(watch.gone, before) << "a new database took the copy's place";
    copy->removeReactor(&watch);
    KoDbObjectId again;
    // The false asks for no new id to be made for an unknown handle, so eOk means that an object
    // with the line's handle is in the copy.
    EXPECT_EQ(copy->getObjectId(again, false, line.handle()), Kova::eOk) << "handles are kept";
    // The whole listing is compared, so a file left beside the drawing fails the test whatever its
    // name is.
    EXPECT_EQ(filesIn(plans), std::vector<std::wstring>{L"house.dwg"});
    delete copy;
}

// The module's own reactors of the working copy hear nothing of the conversion, and hear that drawing
// again however the conversion ends; the user's drawing, current meanwhile, keeps hearing throughout.
TEST_F(ExportRoadTest, TheWorkingCopysOwnReactorsAreOffWhileItIsConvertedAndBackOnItAfter)
{
    saveDrawingAs(tempDir("plans") / "house.dwg");
    KoDbDatabase* copy = nullptr;
    ASSERT_EQ(db()->wblock(copy), Kova::eOk);
    OxaObjectExploderImp exporter;
    ASSERT_EQ(exporter.saveAndReload(copy, true), Kova::eOk);
    // Owned from here on, so the reloaded copy is deleted also when an ASSERT returns from the
    // test early.
    const std::unique_ptr<KoDbDatabase> working(copy);
    // Whether the drawing's visual style reactor hears a viewport record opened for change (it
    // records the style) and changed (it forgets it again).
    const auto hears = [](KoDbDatabase* d) {
        // A drawing without data or without the reactor counts as not hearing. So does one whose
        // style is already recorded, because opening the record could then show nothing new.
        OxaDatabaseDataOxaCore* data = OxaCoreServices::service()->getDatabaseData(d);
        OxaVisualStyleReactor* style = data ? data->visualStyleReactor() : nullptr;
        if (!style || style->hasRecordedStyle())
            return false;
        KoDbObjectPointer<KoDbViewportTableRecord> record(d->activeViewportId(), KoDb::kForWrite);
        if (record.openStatus() != Kova::eOk)
            return false;
        const bool opened = style->hasRecordedStyle();
        // Setting the style it already has sends the change through the setter and leaves the
        // drawing as it was, so the probe can be used on the same drawing again and again.
        EXPECT_EQ(record->setVisualStyle(record->visualStyle()), Kova::eOk);
        record.close();
        return opened && !style->hasRecordedStyle();
    };
    // Both drawings must hear beforehand. Otherwise the silence expected below could come from a
    // reactor that never worked.
    ASSERT_TRUE(hears(working.get()));
    ASSERT_TRUE(hears(db()));
    OxaAnchorReactor* anchors = OxaCoreServices::service()->getDatabaseData(working.get())->anchorReactor();
    ASSERT_NE(anchors, nullptr);
    {
        // The scope needs a name: an unnamed object would end within its own statement, and the
        // reactors would be on again before the checks.
        const OxaExportWalks::OwnReactorsOff off(working.get());
        EXPECT_FALSE(hears(working.get())) << "while converted";
        EXPECT_TRUE(hears(db())) << "the user's drawing, while the copy is converted";
    }
    EXPECT_TRUE(hears(working.get())) << "once converted";
    EXPECT_TRUE(hears(db())) << "the user's drawing, after";
    EXPECT_TRUE(anchors->enabledFlag()) << "the anchors are switched as they were";
    try {
        // Unwinding destroys the scope before the handler is entered, so the reactors must be back
        // by the time the catch has run, with no call made for it.
        const OxaExportWalks::OwnReactorsOff off(working.get());
        throw std::runtime_error("an object that throws");
    } catch (const std::runtime_error&) {
    }
    EXPECT_TRUE(hears(working.get())) << "after a conversion that threw";
    EXPECT_TRUE(hears(db())) << "the user's drawing, after the throw";
}

// A record the drawing file cannot take, so that saving the working copy fails.
class UnfileableRecord : public KoDbXrecord {
public:
    // Fails before anything is written, the base class included. The same status is expected back
    // from saveAndReload, which shows that the cause is passed on and not replaced by a general
    // error.
    Kova::ErrorStatus dwgOutFields(KoDbDwgFiler*) const override { return Kova::eFileAccessErr; }
};

TEST_F(ExportRoadTest, AWorkingCopyThatCannotBeSavedIsDroppedAndItsFilesRemoved)
{
    const fs::path plans = tempDir("plans");
    saveDrawingAs(plans / "house.dwg");
    {
        OxaObjectExploderImp exporter;
        // The copy is made with default contents, so it has a named objects dictionary to put the
        // record in. The exporter holds it in its own member, as it does during an export.
        exporter.targetDatabase = new KoDbDatabase(true, true);
        KoDbDictionary* nod = nullptr;
        ASSERT_EQ(exporter.targetDatabase->getNamedObjectsDictionary(nod, KoDb::kForWrite), Kova::eOk);
        KoDbObjectId id;
        auto* record = new UnfileableRecord;
        ASSERT_EQ(nod->setAt(L"Unfileable", record, id), Kova::eOk);
        // Record and dictionary are both closed before the save, so that it fails on the record's
        // own answer and not on an object still open for write.
        record->close();
        nod->close();

        // The exporter's own member is handed in by reference, so dropping the copy also clears
        // the member. Left pointing at the freed database, it would be used again when the
        // exporter ends.
        EXPECT_EQ(exporter.saveAndReload(exporter.targetDatabase, true), Kova::eFileAccessErr);
        EXPECT_EQ(exporter.targetDatabase, nullptr) << "the exporter holds no working copy";
        EXPECT_NE(log().find(L"eFileAccessErr"), std::wstring::npos) << "the failure is reported";
    }
    // Looked at after the exporter is gone, so its destructor has had its turn as well.
    EXPECT_EQ(filesIn(plans), std::vector<std::wstring>{L"house.dwg"});
    EXPECT_NE(db()->numObjects(), 0u);
}

TEST_F(ExportRoadTest, TheExportLeavesTheUsersDrawingAndNoTemporaryFiles)
{
    const fs::path plans = tempDir("plans");
    // The line is added before the save, and the bytes and the object count are taken after it, so
    // both describe the same state of the drawing.
    addLine(db());
    const std::wstring own = saveDrawingAs(plans / "house.dwg");
    const std::string saved = bytes(own);
    const size_t objects = db()->numObjects();
    const fs::path out = tempDir("out") / "plain.dxf";
    {
        OxaObjectExploderImp exporter;
        // Version 21 as DXF is the pair the final write refuses, so this checks what is left
        // behind by an export that does not succeed. The status is looked at in the next test.
        exporter.exportToMorvik_Guts(out.wstring(), KoDb::kDwgVersion21, false);
        EXPECT_EQ(exporter.sourceDatabase, db());
        EXPECT_NE(exporter.targetDatabase, db());
    }
    EXPECT_FALSE(fs::exists(out)) << "R14 is never written as DXF";
    EXPECT_EQ(db()->numObjects(), objects);
    EXPECT_EQ(bytes(own), saved);
    EXPECT_FALSE(hasTempLeftovers(plans));
    // Zero is the value outside any scope, so the export's own scope has ended although nothing
    // was written.
    EXPECT_EQ(ThisApp->explodeType(), 0);
}

// The road ends with its status in the base library's words whatever it is, success included,
// and only once.
TEST_F(ExportRoadTest, TheRoadReportsItsStatusOnEveryEnding)
{
    // Each case names the one message expected for its status: 104 when the export succeeds, 101
    // when the final write refuses the input.
    struct Case {
        KoDb::KoDbDwgVersion version;
        bool dwg;
        Kova::ErrorStatus status;
        int message;
    };
    addLine(db());
    saveDrawingAs(tempDir("plans") / "house.dwg");
    const fs::path out = tempDir("out");
    for (const Case& c : {Case{KoDb::kDwgVersion31, true, Kova::eOk, 104}, Case{KoDb::kDwgVersion21, false,
                                                                              Kova::eInvalidInput, 101}}) {
        // Without this the second case would still find the message of the first, and the list of
        // numbers would hold two entries.
        clearLog();
        OxaObjectExploderImp exporter;
        // Both cases use the name plain.dwg, the refused one too: the format comes from the flag
        // and not from the extension.
        EXPECT_EQ(exporter.exportToMorvik_Guts((out / "plain.dwg").wstring(), c.version, c.dwg), c.status);
        // Comparing the whole list, and not searching it, is what proves that the message came
        // exactly once.
        EXPECT_EQ(numbersOf(L"OxaBase70"), std::vector<int>{c.message}) << log();
        // The message carries two arguments, the status as text and then the same status as a
        // number.
        EXPECT_EQ(HostSession::argsOf(L"OxaBase70", c.message),
                  (std::vector<std::wstring>{kovaErrorStatusText(c.status), std::to_wstring(int(c.status))}));
    }
}

// What the base library's reactor was told to carry along when each WBLOCK began.
class WblockWatcher : public KoEditorReactor {
public:
    void beginWblock(KoDbDatabase*, KoDbDatabase* from) override
    {
        // The list is stored as a copy, so a reset or an addition made later does not change what
        // was noted for this WBLOCK.
        seen.push_back({from, OxaBaseServices::service()->eventReactor()->importExportInfo()});
    }
    std::vector<std::pair<KoDbDatabase*, std::vector<OxaImportExportInfo>>> seen;
};

TEST_F(ExportRoadTest, TheFirstCopyCarriesTheDisplayConfigurationsAlong)
{
    // Makes sure the drawing has configurations to carry; with an empty list the comparison of ids
    // below would prove nothing.
    ASSERT_EQ(OxaDictDispRepConfig::createStandardConfigs(db()), Kova::eOk);
    OxaStrObjIdList configs;
    ASSERT_EQ(OxaDictDispRepConfig(db(), true).getRecordList(configs), Kova::eOk);
    ASSERT_FALSE(configs.isEmpty());
    addLine(db());
    saveDrawingAs(tempDir("plans") / "house.dwg");

    WblockWatcher watcher;
    koedEditor()->addReactor(&watcher);
    {
        OxaObjectExploderImp exporter;
        EXPECT_EQ(exporter.exportToMorvik_Guts((tempDir("out") / "plain.dwg").wstring(), KoDb::kDwgVersion31, true),
                  Kova::eOk) << log();
    }
    // The watcher lives on the stack, so it is taken off before the ASSERTs below, which may leave
    // the test early and would otherwise leave the editor with a dangling reactor.
    koedEditor()->removeReactor(&watcher);

    ASSERT_EQ(watcher.seen.size(), 2u) << "the drawing's copy and the final copy";
    ASSERT_EQ(watcher.seen[0].first, db());
    ASSERT_EQ(watcher.seen[0].second.size(), 1u);
    const OxaImportExportInfo& info = watcher.seen[0].second[0];
    EXPECT_EQ(info.objectClass, OxaDbDispRepConfig::desc());
    EXPECT_EQ(info.mergeKind, 1);
    EXPECT_TRUE(info.importing);
    // The lengths must agree before the loop indexes both lists. The loop then asks for the same
    // ids in the same order.
    ASSERT_EQ(info.ids.length(), configs.count());
    for (int i = 0; i < configs.count(); ++i)
        EXPECT_EQ(info.ids[i], configs.idAt(i));
    EXPECT_TRUE(watcher.seen[1].second.empty()) << "the list ends with the drawing's copy";
    EXPECT_TRUE(OxaBaseServices::service()->eventReactor()->importExportInfo().empty());
}

// Throws as the second copy of a WBLOCK begins: the copy of what the base library's reactor
// was asked to carry along.
struct CarryThrower : KoEditorReactor {
    // Counts the deep clones since the last WBLOCK began. The first makes it 1 and passes, the
    // second makes it 2 and throws.
    int clones = 0;
    bool armed = true;
    void beginWblock(KoDbDatabase*, KoDbDatabase*) override { clones = 0; }
    void beginDeepClone(KoDbDatabase*, KoDbIdMapping&) override
    {
        if (armed && ++clones == 2) {
            // Disarmed before the throw, so it throws once only, and the test can tell from the
            // flag that the exception came from here.
            armed = false;
            throw std::runtime_error("refused");
        }
    }
};

// A carry that a throw cuts short does not stop the next WBLOCK from carrying its objects.
TEST_F(ExportRoadTest, ACarryCutShortByAThrowLeavesLaterWblocksCarrying)
{
    ASSERT_EQ(OxaDictDispRepConfig::createStandardConfigs(db()), Kova::eOk);
    OxaStrObjIdList configs;
    ASSERT_EQ(OxaDictDispRepConfig(db(), true).getRecordList(configs), Kova::eOk);
    ASSERT_FALSE(configs.isEmpty());
    KoDbObjectIdArray ids;
    for (int i = 0; i < configs.count(); ++i)
        ids.append(configs.idAt(i));
    const KoDbObjectIdArray line{addLine(db())};
    OxaBaseEventReactor* reactor = OxaBaseServices::service()->eventReactor();
    ASSERT_NE(reactor, nullptr);
    // Gives the number of configurations in a copy, or -1 without a database or a readable list.
    // As the source list is not empty, -1 can never pass for the expected count.
    const auto carried = [&](KoDbDatabase* out) {
        OxaStrObjIdList got;
        return out && OxaDictDispRepConfig(out, false).getRecordList(got) == Kova::eOk ? got.count() : -1;
    };

    CarryThrower thrower;
    koedEditor()->addReactor(&thrower);
    // Emptied first, so that the list holds just the one entry added next.
    reactor->resetImportExportInfo();
    reactor->addImportExportInfo(ids, OxaDbDispRepConfig::desc(), 1, true);
    KoDbDatabase* out = nullptr;
    EXPECT_THROW(db()->wblock(out, line, KoGePoint3d::kOrigin), std::runtime_error);
    koedEditor()->removeReactor(&thrower);
    // The flag is cleared only at the second clone, so this shows that the WBLOCK had got as far
    // as the carry when it was cut short.
    EXPECT_FALSE(thrower.armed);
    delete out;

    // The request is made anew, with the same ids as before, so a difference between the two runs
    // can only come from what the throw left behind.
    reactor->resetImportExportInfo();
    reactor->addImportExportInfo(ids, OxaDbDispRepConfig::desc(), 1, true);
    out = nullptr;
    ASSERT_EQ(db()->wblock(out, line, KoGePoint3d::kOrigin), Kova::eOk);
    const std::unique_ptr<KoDbDatabase> copy(out);
    reactor->resetImportExportInfo();
    EXPECT_EQ(carried(copy.get()), configs.count());
}

// The switches of the user's table each time a table was drawn during the export.
std::vector<std::pair<bool, bool>> tableSwitchesSeen;
// The id of the table in the user's drawing. The probe looks at this one whichever table is being
// drawn.
KoDbObjectId usersTable;

class SourceTableProbe : public OxaDbScheduleTable {
public:
    KORX_DECLARE(SourceTableProbe);
    void drawRepresentation(OxaStreamKova* stream, OxaDispRepKind rep) override
    {
        // Opened for read through the id, and not taken from this object, which may be the table
        // of a copy. When it cannot be opened nothing is noted, so the test has to check that
        // something was.
        KoDbObjectPointer<SourceTableProbe> users(usersTable, KoDb::kForRead);
        if (users.openStatus() == Kova::eOk)
            tableSwitchesSeen.emplace_back(users->automaticUpdate(), users->addNewEntriesAutomatically());
        OxaDbScheduleTable::drawRepresentation(stream, rep);
    }
};
KORX_DEFINE(SourceTableProbe, OxaDbScheduleTable)

TEST_F(ExportRoadTest, TheUsersScheduleTablesAreHeldStillAndGetTheirSwitchesBack)
{
    // The class has to be registered before an object of it is made and filed in a drawing.
    SourceTableProbe::rxInit();
    KoDbObjectId table;
    {
        auto* made = new SourceTableProbe;
        made->setDatabaseDefaults(db());
        // One switch is turned off and the other stays on. A restore that simply turned both on
        // again, or left both off, would therefore fail the checks at the end.
        made->setAddNewEntriesAutomatically(false);
        KoDbObjectPointer<KoDbBlockTableRecord> space(db()->modelSpaceId(), KoDb::kForWrite);
        ASSERT_EQ(space->appendKoDbEntity(table, made), Kova::eOk);
        made->close();
    }
    usersTable = table;
    saveDrawingAs(tempDir("plans") / "house.dwg");
    // Drawing the table while it was set up or saved does not count; only what is seen during the
    // export does.
    tableSwitchesSeen.clear();
    {
        OxaObjectExploderImp exporter;
        EXPECT_EQ(exporter.exportToMorvik_Guts((tempDir("out") / "plain.dwg").wstring(), KoDb::kDwgVersion31, true),
                  Kova::eOk) << log();
    }
    // An empty list would let the loop below pass without a single check.
    ASSERT_FALSE(tableSwitchesSeen.empty());
    for (const auto& [update, addNew] : tableSwitchesSeen) {
        EXPECT_FALSE(update);
        EXPECT_FALSE(addNew);
    }
    KoDbObjectPointer<SourceTableProbe> after(table, KoDb::kForRead);
    ASSERT_EQ(after.openStatus(), Kova::eOk);
    EXPECT_TRUE(after->automaticUpdate());
    EXPECT_FALSE(after->addNewEntriesAutomatically());
}

// What the bound preview operation saw at each call.
struct PreviewCalls {
    // The test sets the answer and the output path before each export, and the operation fills in
    // the rest. The type starts at -1, so a call never made is not mistaken for one made outside
    // any scope, where the type is 0.
    int count = 0;
    bool outputExisted = false;
    int explodeType = -1;
    Kova::ErrorStatus answer = Kova::eOk;
    fs::path output;
};
PreviewCalls previewCalls;

Kova::ErrorStatus recordPreview(KoApHostDialogParams* params)
{
    ++previewCalls.count;
    // Looked up at the moment of the call, as the file will exist by the time the test can check
    // for itself.
    previewCalls.outputExisted = fs::exists(previewCalls.output);
    previewCalls.explodeType = ThisApp->explodeType();
    EXPECT_NE(kodbMakeDrawingPreviewParams::cast(params), nullptr);
    return previewCalls.answer;
}

TEST_F(ExportRoadTest, TheBoundPreviewOperationIsOfferedTheDrawingOnlyWhenPreviewsAreOn)
{
    struct Case {
        int rasterPreview;
        bool bound;
        Kova::ErrorStatus answer;
        int calls;
    };
    addLine(db());
    const fs::path dir = tempDir("preview");
    int n = 0;
    // In turn: previews on and bound, previews off, an operation that answers with an error, and
    // none bound. Only the first and third reach the operation, and all four exports must succeed.
    for (const Case& c : {Case{1, true, Kova::eOk, 1}, Case{0, true, Kova::eOk, 0},
                          Case{1, true, Kova::eNotApplicable, 1}, Case{1, false, Kova::eOk, 0}}) {
        previewCalls = PreviewCalls{};
        previewCalls.answer = c.answer;
        previewCalls.output = dir / (std::to_string(n++) + ".dwg");
        ASSERT_EQ(Oxau::setSysVar(L"RASTERPREVIEW", c.rasterPreview), Kova::eOk);
        // Binding null takes the operation away again, which is how the last case is made.
        koapBindHostDialog(KoApHostDialogkodbMakeDrawingPreview::instance(), c.bound ? &recordPreview : nullptr);
        OxaObjectExploderImp exporter;
        EXPECT_EQ(exporter.exportToMorvik_Guts(previewCalls.output.wstring(), KoDb::kDwgVersion31, true), Kova::eOk)
            << "a failing or missing preview never fails the export";
        EXPECT_TRUE(fs::exists(previewCalls.output));
        EXPECT_EQ(previewCalls.count, c.calls) << "RASTERPREVIEW " << c.rasterPreview << (c.bound ? " bound" : "");
        if (c.calls) {
            EXPECT_FALSE(previewCalls.outputExisted) << "offered before the drawing is written";
            EXPECT_EQ(previewCalls.explodeType, 2) << "offered inside the export's scope";
        }
    }
    // The binding belongs to the host and not to this test, so it would otherwise stay for the
    // tests that follow.
    koapBindHostDialog(KoApHostDialogkodbMakeDrawingPreview::instance(), nullptr);
}

TEST_F(ExportRoadTest, ExplodeTypeScopesNest)
{
    {
        OxaObjExplodeAction outer(OxaObjExplodeAction::kTransmittal);
        {
            OxaObjExplodeAction inner(OxaObjExplodeAction::kExport);
            EXPECT_EQ(ThisApp->explodeType(), 2);
        }
        // Ending the inner scope has to bring back the 3 that it found. Going straight to 0 would
        // end the caller's scope early.
        EXPECT_EQ(ThisApp->explodeType(), 3) << "the caller's own scope survives";
    }
    EXPECT_EQ(ThisApp->explodeType(), 0);
}

TEST_F(ExportRoadTest, TheUcsIsWorldDuringTheExportAndRestoredAfter)
{
    // Turned by 0.5 radians about the point (3, 4, 0), which also moves the origin, to about
    // (2.28, -0.95). So both the axes and the origin have to come back for the last comparison to
    // hold.
    KoGeMatrix3d turned = KoGeMatrix3d::rotation(0.5, KoGeVector3d::kZAxis, KoGePoint3d(3, 4, 0));
    ASSERT_EQ(koedSetCurrentUCS(turned), Kova::eOk);
    {
        OxaExportToMorvikUCSResetter scope;
        EXPECT_TRUE(scope.restoreUcs);
        EXPECT_FALSE(scope.restorePaperSpace) << "model space stays";
        KoGeMatrix3d now;
        koedGetCurrentUCS(now);
        EXPECT_TRUE(now.isEqualTo(KoGeMatrix3d::kIdentity));
    }
    KoGeMatrix3d after;
    koedGetCurrentUCS(after);
    EXPECT_TRUE(after.isEqualTo(turned));

    // With the world UCS already current there is nothing to replace, so the scope must not note
    // anything to restore.
    ASSERT_EQ(koedSetCurrentUCS(KoGeMatrix3d::kIdentity), Kova::eOk);
    OxaExportToMorvikUCSResetter untouched;
    EXPECT_FALSE(untouched.restoreUcs) << "the world UCS is not replaced";
}

} // namespace

// Hears drawings made and freed, and which of them were still there as the count was taken.
struct DrawingsMadeAndFreed : KoRxEventReactor {
    DrawingsMadeAndFreed() { korxEvent()->addReactor(this); }
    ~DrawingsMadeAndFreed() override { korxEvent()->removeReactor(this); }
    // The object is registered by its own address and takes itself off in its destructor. A copy
    // would never have been registered, so copying is ruled out.
    DrawingsMadeAndFreed(const DrawingsMadeAndFreed&) = delete;
    DrawingsMadeAndFreed& operator=(const DrawingsMadeAndFreed&) = delete;
    void databaseConstructed(KoDbDatabase*) override { ++made; }
    void databaseToBeDestroyed(KoDbDatabase*) override { ++freed; }
    int made = 0, freed = 0;
};

// Throws from inside the host's call, so the exception has to pass through the whole export before
// the test receives it.
Kova::ErrorStatus throwingPreview(KoApHostDialogParams*) { throw std::runtime_error("preview"); }

// A large export frees every drawing it made before it returns, also when the preview offered
// before the write throws, and gives the freed memory back to the system once, not once for each.
TEST_F(ExportRoadTest, ALargeExportFreesItsDrawingsWithinTheCallAndGivesMemoryBackOnce)
{
    // Walls enough for a working copy and a final drawing of more than 64k objects each.
    for (int i = 0; i < 4500; ++i) {
        // A grid of 100 walls to a row, 3 apart each way: wall 250 starts at (150, 6). Each is 2
        // long, which leaves a gap of 1, so no wall touches its neighbour.
        const double x = (i % 100) * 3.0, y = (i / 100) * 3.0;
        addToModelSpace(new OxaDbWall(KoGePoint3d(x, y, 0), KoGePoint3d(x + 2, y, 0), 0.2, 3));
    }
    saveDrawingAs(tempDir("plans") / "large.dwg");
    const fs::path dir = tempDir("out");
    ASSERT_EQ(Oxau::setSysVar(L"RASTERPREVIEW", 1), Kova::eOk);
    for (const bool previewThrows : {false, true}) {
        SCOPED_TRACE(previewThrows ? "the preview throws" : "the export ends");
        koapBindHostDialog(KoApHostDialogkodbMakeDrawingPreview::instance(), previewThrows ? &throwingPreview : nullptr);
        const fs::path out = dir / (previewThrows ? "thrown.dwg" : "plain.dwg");
        // Both starting values are taken anew for each round, so the second round does not count
        // the first.
        const std::size_t drawings = kodbActiveDatabaseArray().size();
        const unsigned long returns = kohost::freedMemoryReturns();
        // Declared outside the exporter's block, so it still listens while the exporter is
        // destroyed.
        DrawingsMadeAndFreed heard;
        {
            OxaObjectExploderImp exporter;
            if (previewThrows)
                EXPECT_THROW(exporter.exportToMorvik_Guts(out.wstring(), KoDb::kDwgVersion31, true), std::runtime_error);
            else
                EXPECT_EQ(exporter.exportToMorvik_Guts(out.wstring(), KoDb::kDwgVersion31, true), Kova::eOk) << log();
            // Checked while the exporter is still alive, so the drawings must have been freed by
            // the call itself and not by the exporter's destructor.
            EXPECT_EQ(kodbActiveDatabaseArray().size(), drawings) << "a drawing outlived the call";
            EXPECT_GE(heard.made, 4) << "the first copy, two reloads and the final drawing";
            EXPECT_EQ(heard.freed, heard.made);
            // At least four drawings are freed, but the count of returns may rise by just one. A
            // return for each drawing would raise it by four or more.
            EXPECT_EQ(kohost::freedMemoryReturns(), returns + 1);
        }
        // The same figures again after the exporter is gone: its destructor may neither leave a
        // drawing behind nor give memory back a second time.
        EXPECT_EQ(heard.freed, heard.made);
        EXPECT_EQ(kohost::freedMemoryReturns(), returns + 1);
        // The preview comes before the write, so when it throws there must be no file at all.
        EXPECT_EQ(fs::exists(out), !previewThrows);
    }
    koapBindHostDialog(KoApHostDialogkodbMakeDrawingPreview::instance(), nullptr);
}
