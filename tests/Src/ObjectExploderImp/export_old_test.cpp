// The older exporter: a caller's drawing converted in place for transmittal, its set-ups and
// answers about the drawing, its own choices in the explosion, and its retired entries, which
// never write anything.
#include "ExportSession.h"
#include "OxaBaseServices.h"
#include "OxaObjRelGraph.h"
#include "OxaNotificationMgr.h"

#include "App/OxaCoreApp.h"
#include "ObjectExploderImp/OxaObjectExploderImpOld.h"
#include "OxaDbEntRef.h"
#include "OxaDbEntity.h"
#include "OxaDbUtils.h"
#include "OxaDbWall.h"
#include "db/KoDbBlockTable.h"
#include "db/KoDbDatabaseSummaryInfo.h"
#include "db/KoDbIdMapping.h"
#include "db/KoDbLayerTable.h"
#include "db/KoDbLayout.h"
#include "db/KoDbSortentsTable.h"
#include "db/KoDbXrecord.h"
#include "db/entities/KoDbBlockReference.h"
#include "db/entities/KoDbViewport.h"
#include "ap/KoApLongTransactionManager.h"
#include "ed/KoEdXref.h"

#include <algorithm>
#include <stdexcept>

namespace {

namespace fs = std::filesystem;

// Filled by TypeProbe and shared by the whole process, so a test that reads it clears it first.
std::vector<int> explodeTypesSeen;
// Set, a probe throws when it is drawn, as an object's code may while it is exploded.
bool probeThrows = false;

// A wall that notes the explode type it is drawn for.
class TypeProbe : public OxaDbWall {
public:
    KORX_DECLARE(TypeProbe);
    using OxaDbWall::OxaDbWall;
    // Throws before noting or drawing anything. Otherwise it goes on to the wall's own drawing, so
    // that the explosion still has graphics to put in its place.
    void drawRepresentation(OxaStreamKova* stream, OxaDispRepKind rep) override
    {
        if (probeThrows)
            throw std::runtime_error("probe");
        // The explode type is set on the application for the length of a conversion, so it has to
        // be read while drawing; afterwards it is back at 0.
        explodeTypesSeen.push_back(OxaCoreApp::getApp()->explodeType());
        OxaDbWall::drawRepresentation(stream, rep);
    }
};
KORX_DEFINE(TypeProbe, OxaDbWall)

// An object reference that throws while it is drawn.
class OldThrowingRef : public OxaDbEntRef {
public:
    KORX_DECLARE(OldThrowingRef);
    void drawRepresentation(OxaStreamKova*, OxaDispRepKind) override { throw std::runtime_error("reference"); }
};
KORX_DEFINE(OldThrowingRef, OxaDbEntRef)

class UnfileableRecord : public KoDbXrecord {
public:
    // Makes saving fail for a drawing that holds this record, without needing a full disk or a
    // locked folder.
    Kova::ErrorStatus dwgOutFields(KoDbDwgFiler*) const override { return Kova::eFileAccessErr; }
};

// The helpers build small drawings in the session's database and return ids, since the conversion
// erases and replaces the objects themselves. Each object is closed before its id is handed out,
// so the exporter can open it.
class ExportOldTest : public ExportSession {
protected:
    static std::wstring text(unsigned int number)
    {
        OxaRmCString s;
        s.LoadString(L"OxaCore70", number);
        return std::wstring(s.GetString());
    }
    // Takes over a newly made entity: the block owns it after the append, and the caller keeps
    // just the id.
    KoDbObjectId append(KoDbObjectId owner, KoDbEntity* ent)
    {
        ent->setDatabaseDefaults(db());
        KoDbObjectPointer<KoDbBlockTableRecord> rec(owner, KoDb::kForWrite);
        KoDbObjectId id;
        EXPECT_EQ(rec->appendKoDbEntity(id, ent), Kova::eOk);
        ent->close();
        return id;
    }
    KoDbObjectId wall(KoDbObjectId owner, double y)
    {
        return append(owner, new OxaDbWall(KoGePoint3d(0, y, 0), KoGePoint3d(10, y, 0), 0.3, 2));
    }
    KoDbObjectId block(const wchar_t* name)
    {
        KoDbObjectId id;
        EXPECT_EQ(OxaObjectExploderImp::defineNewBlock(name, id, db()), Kova::eOk);
        return id;
    }
    KoDbObjectId layer(const wchar_t* name)
    {
        KoDbObjectId id;
        EXPECT_EQ(Oxa::addNewLayer(name, db(), id), Kova::eOk);
        return id;
    }
    // ASSERT_EQ can be used here because the function returns nothing; in the helpers that return
    // an id it would not compile.
    static void erase(KoDbObjectId id)
    {
        KoDbObjectPointer<KoDbObject> obj(id, KoDb::kForWrite);
        ASSERT_EQ(obj.openStatus(), Kova::eOk);
        obj->erase();
    }
    // The first viewport added to paper space plays the sheet's own viewport. Tests that need a
    // real view therefore add a second one, at another x.
    KoDbObjectId viewport(double x)
    {
        auto* v = new KoDbViewport;
        v->setCenterPoint(KoGePoint3d(x, 5, 0));
        v->setWidth(8);
        v->setHeight(8);
        return append(db()->paperSpaceId(), v);
    }
    // Looks through the whole database, so objects left in block definitions count as well as
    // those in the spaces. Erased objects are still visited and must be left out.
    int addOnEntities()
    {
        int n = 0;
        db()->kohostForEachObject([&](KoDbObject* o) { n += o->isKindOf(OxaDbEntity::desc()) && !o->isErased(); });
        return n;
    }
    // Copies the ids, so the block is closed again when this returns and the caller may open or
    // change its contents.
    std::vector<KoDbObjectId> entitiesOf(KoDbObjectId owner)
    {
        std::vector<KoDbObjectId> out;
        KoDbObjectPointer<KoDbBlockTableRecord> rec(owner, KoDb::kForRead);
        for (KoDbObjectId id : rec->entityIds())
            if (!id.isErased())
                out.push_back(id);
        return out;
    }
    bool hasEntry(const wchar_t* key)
    {
        KoDbObjectPointer<KoDbDictionary> nod(db()->namedObjectsDictionaryId(), KoDb::kForRead);
        return nod->has(key);
    }

    OxaObjectExploderImpOld exporter;
};

TEST_F(ExportOldTest, TheTransmittalEntryConvertsTheCallersDrawingInPlace)
{
    // The class must be registered before an instance goes into the drawing, as the exporter
    // recognizes objects by their class.
    TypeProbe::rxInit();
    explodeTypesSeen.clear();
    append(db()->modelSpaceId(), new TypeProbe(KoGePoint3d(0, 0, 0), KoGePoint3d(10, 0, 0), 0.3, 2));
    const KoDbObjectId door = block(L"DOOR");
    wall(door, 0);
    // The block holds a wall and is shown in model space, so the reference has to be turned to a
    // copy without add-on objects.
    append(db()->modelSpaceId(), new KoDbBlockReference(KoGePoint3d(5, 5, 0), door));
    // One empty dictionary has the add-on's prefix and one does not, and the sweep may take the
    // first alone.
    addEntry(db()->namedObjectsDictionaryId(), L"OXA_EMPTY");
    addEntry(db()->namedObjectsDictionaryId(), L"Other");
    // As an earlier conversion on this exporter left them, for a block of the same name.
    exporter.nameCounters[L"DOOR"] = 7;

    ASSERT_EQ(exporter.exportToMorvikePackage(KoDb::kDwgVersion31, db(), false), Kova::eOk) << log();
    EXPECT_EQ(addOnEntities(), 0);
    EXPECT_GT(entitiesOf(db()->modelSpaceId()).size(), 1u) << "the walls' graphics took their place";
    ASSERT_FALSE(explodeTypesSeen.empty());
    EXPECT_TRUE(std::all_of(explodeTypesSeen.begin(), explodeTypesSeen.end(), [](int t) { return t == 3; }));
    // The type belongs to the application and not to this exporter, so a leftover 3 would change
    // later explosions too.
    EXPECT_EQ(OxaCoreApp::getApp()->explodeType(), 0);
    EXPECT_FALSE(hasEntry(L"OXA_EMPTY"));
    EXPECT_TRUE(hasEntry(L"Other"));
    bool splitCopy = false;
    // The walls' graphics are not block references, so opening them as such fails and the status
    // check passes over them.
    for (KoDbObjectId id : entitiesOf(db()->modelSpaceId()))
        if (KoDbObjectPointer<KoDbBlockReference> ref(id, KoDb::kForRead); ref.openStatus() == Kova::eOk)
            splitCopy = ref->blockTableRecord() != door;
    EXPECT_TRUE(splitCopy) << "the reference now shows a plain copy of its block";
    {
        KoDbObjectPointer<KoDbBlockTable> blocks(db()->blockTableId(), KoDb::kForRead);
        // Had the counter kept the 7 set above, the copy would have got a higher number than 1.
        EXPECT_TRUE(blocks->has(L"DOOR_1")) << "copies are numbered for this drawing alone";
    }

    // The call passed no settings beyond version, drawing and one flag, so the values checked from
    // here on come from the entry's own set-up.
    EXPECT_EQ(exporter.viewState, 0);
    // Were the message not loaded, the comparison below would also hold for a text that was not
    // set.
    ASSERT_FALSE(text(11992).empty());
    EXPECT_EQ(std::wstring(exporter.viewStateText.GetString()), text(11992));
    EXPECT_EQ(exporter.exportLayouts, 0);
    EXPECT_FALSE(exporter.shortNames);
    EXPECT_FALSE(exporter.bindXrefs);
    EXPECT_EQ(exporter.bindType, 1);
    EXPECT_EQ(exporter.maxNameLength, 20);
    EXPECT_TRUE(exporter.transmittal);
    EXPECT_FALSE(exporter.verbose);
}

TEST_F(ExportOldTest, ANullDrawingOrAReferenceEditIsRefusedWithoutChange)
{
    // The type must still be 0 afterwards, whether the refusal comes before the type is changed or
    // puts it back.
    EXPECT_EQ(exporter.exportToMorvikePackage(KoDb::kDwgVersion31, nullptr, false), Kova::eInvalidInput);
    EXPECT_EQ(OxaCoreApp::getApp()->explodeType(), 0);

    const KoDbObjectId w = wall(db()->modelSpaceId(), 0);
    KoDbObjectIdArray objects(1, 1);
    objects.append(append(db()->modelSpaceId(), new KoDbLine(KoGePoint3d(0, 0, 0), KoGePoint3d(1, 1, 0))));
    KoDbObjectId transaction;
    KoDbIdMapping errors;
    // Checking a line out into a long transaction puts the drawing in the state of a reference
    // edit in progress.
    ASSERT_EQ(koapLongTransactionManagerPtr()->checkOut(transaction, objects, db()->modelSpaceId(), errors), Kova::eOk);
    EXPECT_EQ(exporter.exportToMorvikePackage(KoDb::kDwgVersion31, db(), false), Kova::eInvalidInput);
    // One number for the two refusals: a null drawing is turned down without a message.
    EXPECT_EQ(numbers(), std::vector<int>{11961});
    EXPECT_FALSE(w.isErased());
    // The transaction is ended here so that it does not reach the fixture's tear-down.
    ASSERT_EQ(koapLongTransactionManagerPtr()->abortLongTransaction(transaction), Kova::eOk);
}

TEST_F(ExportOldTest, OnlyTheR14FormatAndEarlierShortenNames)
{
    struct Case {
        KoDb::KoDbDwgVersion version;
        bool shortNames;
    };
    // The limit lies between kDwgVersion21 and kDwgVersion23. One exporter serves all cases, the
    // true ones first, so the set-up must also clear the flag and not just set it.
    for (const Case& c : {Case{KoDb::kDwgVersion16, true}, Case{KoDb::kDwgVersion21, true},
                          Case{KoDb::kDwgVersion23, false}, Case{KoDb::kDwgVersion31, false}}) {
        exporter.setUpExportToKovaOptionsEPackage(db(), c.version, false);
        EXPECT_EQ(exporter.shortNames, c.shortNames) << c.version;
    }
    // The name has 31 characters, so it has to change to pass the limit of 20.
    const KoDbObjectId longName = layer(L"A layer name well beyond twenty");
    ASSERT_EQ(exporter.exportToMorvikePackage(KoDb::kDwgVersion21, db(), false), Kova::eOk) << log();
    KoDbObjectPointer<KoDbLayerTableRecord> rec(longName, KoDb::kForRead);
    std::wstring name;
    rec->getName(name);
    EXPECT_LE(name.size(), 20u) << std::string(name.begin(), name.end());
}

TEST_F(ExportOldTest, ReferencesOnTheTransmittalRoadAreOnlyAnnounced)
{
    const fs::path dir = tempDir("package");
    {
        // The scope destroys this database before its file is attached below.
        KoDbDatabase other(true, true);
        ASSERT_EQ(other.saveAs((dir / "b.dwg").wstring().c_str()), Kova::eOk);
    }
    // The host is saved beside b.dwg because the reference is attached by bare file name and needs
    // a folder to be looked up from.
    saveDrawingAs(dir / "host.dwg");
    KoDbObjectId reference;
    ASSERT_EQ(koedXrefAttach(L"b.dwg", L"B", &reference), Kova::eOk);

    ASSERT_EQ(exporter.exportToMorvikePackage(KoDb::kDwgVersion31, db(), false), Kova::eOk) << log();
    EXPECT_TRUE(exporter.xrefsPresent);
    EXPECT_EQ(argsOf(12015), std::vector<std::wstring>{L"B"});
    EXPECT_FALSE(printed(12013));
    KoDbObjectPointer<KoDbBlockTableRecord> rec(reference, KoDb::kForRead);
    EXPECT_TRUE(rec->isFromExternalReference()) << "nothing was asked and nothing bound";
}

TEST_F(ExportOldTest, OffTheTransmittalRoadGoingOnWithoutBindingIsAsked)
{
    const fs::path dir = tempDir("asked");
    {
        KoDbDatabase other(true, true);
        ASSERT_EQ(other.saveAs((dir / "b.dwg").wstring().c_str()), Kova::eOk);
    }
    saveDrawingAs(dir / "host.dwg");
    ASSERT_EQ(koedXrefAttach(L"b.dwg", L"B", nullptr), Kova::eOk);
    // Binding is off and no transmittal is set, which leaves the question whether to go on without
    // it.
    exporter.bindXrefs = false;
    exporter.fromCommandLine = true;

    // No and cancel both stop the export but with different codes, eXRefDependent and
    // eInvalidInput, so a caller can tell them apart.
    replies({L"No"});
    EXPECT_EQ(exporter.processXrefs(db()), Kova::eXRefDependent);
    replies({L"^C"});
    EXPECT_EQ(exporter.processXrefs(db()), Kova::eInvalidInput);
    // Checked before the Yes, because the reference may be announced once the user has agreed to
    // go on.
    EXPECT_FALSE(printed(12015));
    replies({L"Yes"});
    EXPECT_EQ(exporter.processXrefs(db()), Kova::eOk);
    EXPECT_EQ(argsOf(12015), std::vector<std::wstring>{L"B"});
}

TEST_F(ExportOldTest, LayersOfAnEarlierExportAreKnownByTheirPrefix)
{
    struct Case {
        const wchar_t* name;
        bool earlier;
    };
    EXPECT_FALSE(exporter.ranBefore(db()));
    // The underscore is part of the prefix and case does not matter: "x_PLAN" counts, "XPlan" does
    // not, and neither does "Plan_X_", where it is not at the start.
    for (const Case& c : {Case{L"X_plan", true}, Case{L"x_PLAN", true}, Case{L"oxaobjexplode_Layout1", true},
                          Case{L"X", false}, Case{L"XPlan", false}, Case{L"Plan_X_", false}}) {
        const KoDbObjectId id = layer(c.name);
        EXPECT_EQ(exporter.ranBefore(db()), c.earlier) << std::wstring(c.name).size();
        // Each layer is judged alone. The later cases that expect false also show that an erased
        // layer is ignored.
        erase(id);
    }
}

TEST_F(ExportOldTest, ALayoutHasContentBeyondItsSheetViewportAndTitleBlocks)
{
    EXPECT_FALSE(exporter.hasLayouts(db()));
    // Stands for the sheet's own viewport, which is not content.
    viewport(0);
    // The block is taken for a title block by its name, so another name here would make the
    // reference count as content.
    const KoDbObjectId title = block(L"QYLADD_ZZ");
    append(title, new KoDbLine(KoGePoint3d(0, 0, 0), KoGePoint3d(1, 0, 0)));
    append(db()->paperSpaceId(), new KoDbBlockReference(KoGePoint3d(0, 0, 0), title));
    EXPECT_FALSE(exporter.hasLayouts(db())) << "sheet viewport and title block only";
    wall(db()->modelSpaceId(), 0);
    EXPECT_FALSE(exporter.hasLayouts(db())) << "model space is no layout";
    viewport(10);
    EXPECT_TRUE(exporter.hasLayouts(db())) << "a second viewport counts";
}

TEST_F(ExportOldTest, OnlyTheTwoOldPrefixesOfEmptyDictionariesAreRemoved)
{
    const KoDbObjectId nod = db()->namedObjectsDictionaryId();
    addEntry(nod, L"OXA_STYLES");
    addEntry(nod, L"oxas_lower");
    addEntry(nod, L"OXAB_KEPT");
    // This dictionary has an entry in it and goes all the same, but it is missing from the names
    // reported below, so its removal is not announced with message 11989.
    addEntry(addEntry(nod, L"KOOXA"), L"inside", true);
    // The removed names are collected from messages, which need the verbose setting.
    exporter.verbose = true;
    EXPECT_EQ(exporter.eraseAllEmptyOxaDicts(db()), Kova::eOk);
    EXPECT_FALSE(hasEntry(L"OXA_STYLES"));
    EXPECT_FALSE(hasEntry(L"oxas_lower"));
    EXPECT_TRUE(hasEntry(L"OXAB_KEPT")) << "the current exporter's prefix only";
    EXPECT_FALSE(hasEntry(L"KOOXA"));
    std::vector<std::wstring> removed;
    for (const auto& m : messages())
        if (m.number == 11989)
            removed.push_back(m.args.at(0));
    // Sorted because the order of removal is not part of what is tested.
    std::sort(removed.begin(), removed.end());
    EXPECT_EQ(removed, (std::vector<std::wstring>{L"OXA_STYLES", L"oxas_lower"}));
}

TEST_F(ExportOldTest, ThePlainRoadExplodesByOwnerBlockWithLayoutsLast)
{
    const KoDbObjectId door = block(L"DOOR");
    const KoDbObjectId inSpace = wall(db()->modelSpaceId(), 0);
    const KoDbObjectId inDoor = wall(door, 0);
    const KoDbObjectId gone = wall(door, 5);
    const KoDbObjectId inSpace2 = wall(db()->modelSpaceId(), 9);
    // Erased after the list's objects exist, so its id is still valid to pass on although nothing
    // is left to explode.
    erase(gone);
    KoDbObjectIdArray list{inSpace, inDoor, gone, inSpace2}, owners, processed;
    std::vector<KoDbObjectIdArray> buckets;
    EXPECT_EQ(exporter.bucketOxaEnts(list, owners, buckets, processed), Kova::eOk);
    // The door block comes first although a model space wall heads the list, since layouts go
    // last. Each bucket belongs to the owner at the same index.
    EXPECT_EQ(owners, (KoDbObjectIdArray{door, db()->modelSpaceId()}));
    ASSERT_EQ(buckets.size(), 2u);
    EXPECT_EQ(buckets[0], (KoDbObjectIdArray{inDoor}));
    EXPECT_EQ(buckets[1], (KoDbObjectIdArray{inSpace, inSpace2}));
    EXPECT_EQ(processed, list) << "the erased one counts as processed";
    EXPECT_TRUE(messages().empty());

    exporter.setUpExportToKovaOptions(db(), false);
    // Set after the set-up call, which could otherwise overwrite it.
    exporter.transmittal = false;
    ASSERT_EQ(exporter.explodeAllImp(db()), Kova::eOk) << log();
    EXPECT_EQ(addOnEntities(), 0);
    EXPECT_FALSE(entitiesOf(door).empty()) << "the block holds its wall's graphics";
    // The alert for objects left over is a dialog, shown on the command line.
    ASSERT_FALSE(text(11994).empty());
    EXPECT_EQ(log().find(text(11994)), std::wstring::npos) << log();
}

TEST_F(ExportOldTest, AnObjectThatThrowsLeavesNoNotificationHeldBack)
{
    TypeProbe::rxInit();
    append(db()->modelSpaceId(), new TypeProbe(KoGePoint3d(0, 0, 0), KoGePoint3d(10, 0, 0), 0.3, 2));
    OxaObjRelGraph* graph = OxaBaseServices::service()->objRelGraph(db());
    OxaNotificationMgr* notifications = OxaBaseServices::service()->notificationMgr();
    ASSERT_NE(graph, nullptr);
    ASSERT_NE(notifications, nullptr);
    // The state is noted before the run, since the point is that it comes back to where it was,
    // whatever that may be.
    const int held = graph->suppressionCount();
    const bool notificationsHeld = notifications->isSuppressed();
    exporter.setUpExportToKovaOptions(db(), false);
    exporter.transmittal = false;
    probeThrows = true;
    // The exception is expected to reach the caller, so the counts checked below can be restored
    // only while the stack unwinds.
    EXPECT_THROW(exporter.explodeAllImp(db()), std::runtime_error);
    // The flag is global, and left set it would make later tests throw.
    probeThrows = false;
    EXPECT_EQ(graph->suppressionCount(), held);
    EXPECT_EQ(notifications->isSuppressed(), notificationsHeld);
}

// On the transmittal road the copies object references make are gathered while they are exploded: a
// reference that throws leaves nothing gathering into a list that is gone.
TEST_F(ExportOldTest, AnObjectReferenceThatThrowsLeavesTheConvertedDrawingUngathered)
{
    OldThrowingRef::rxInit();
    append(db()->modelSpaceId(), new OldThrowingRef);
    KoDbDatabase user(true, false);
    exporter.setUpExportToKovaOptions(db(), false);
    exporter.transmittal = true;
    exporter.mappings.srcDatabase(&user);
    exporter.mappings.dstDatabase(db());
    // Checked so that the explosion below runs with a complete pair of databases and throws for
    // the reference alone.
    ASSERT_TRUE(exporter.mappings.isInitialized(false));
    EXPECT_THROW(exporter.explodeAllOxaObjects(db()), std::runtime_error);
    // Told to a gathering left behind, these would go into the list of a frame that has ended.
    for (int i = 0; i < 64; ++i)
        wall(db()->modelSpaceId(), 20 + i);
    // The mapping is a member of the exporter, which outlives the local database. It is cleared
    // here so that it does not keep a pointer to one already destroyed.
    exporter.mappings.dstDatabase(nullptr);
    exporter.mappings.srcDatabase(nullptr);
}

// The user's tables are held still while the converted drawing explodes; a reference that throws
// there gives them their switches back all the same.
TEST_F(ExportOldTest, AnObjectReferenceThatThrowsGivesTheUsersScheduleTablesTheirSwitchesBack)
{
    OldThrowingRef::rxInit();
    append(db()->modelSpaceId(), new OldThrowingRef);
    exporter.setUpExportToKovaOptions(db(), false);
    exporter.transmittal = true;
    // The throw is caught inside the lambda, so control returns normally to the helper, which can
    // then look at the switches.
    expectUsersTableKeepsItsSwitches(
        exporter, [&] { EXPECT_THROW(exporter.explodeAllOxaObjects(db()), std::runtime_error); });
}

TEST_F(ExportOldTest, ABlockIsSplitInItsOwnOrderAndKeptReferencesStayWhole)
{
    const KoDbObjectId target = block(L"TARGET");
    const KoDbObjectId room = block(L"ROOM");
    const KoDbObjectId a = append(room, new KoDbLine(KoGePoint3d(0, 0, 0), KoGePoint3d(1, 0, 0)));
    const KoDbObjectId b = append(room, new KoDbLine(KoGePoint3d(0, 1, 0), KoGePoint3d(1, 1, 0)));
    // The two references show the same block. They end up in different lists merely because this
    // one is named in the last argument of the call.
    const KoDbObjectId kept = append(room, new KoDbBlockReference(KoGePoint3d(0, 0, 0), target));
    const KoDbObjectId nested = append(room, new KoDbBlockReference(KoGePoint3d(1, 0, 0), target));
    const KoDbObjectId w = wall(room, 0);
    KoDbSortentsTable* order = nullptr;
    ASSERT_EQ(kodbGetSortentsTable(room, order, KoDb::kForWrite, true), Kova::eOk);
    // Moving the first line to the top changes the draw order but not the order in the block, and
    // the expected list still begins with it.
    ASSERT_EQ(order->moveToTop(KoDbObjectIdArray{a}), Kova::eOk);
    // The table is open for writing until this point and has to be released before the split reads
    // the block.
    order->close();

    KoDbObjectIdArray references, oxa, others;
    EXPECT_EQ(exporter.splitBlockIntoEntBuckets(room, references, oxa, others, KoDbObjectIdArray{kept}), Kova::eOk);
    EXPECT_EQ(others, (KoDbObjectIdArray{a, b, kept}));
    EXPECT_EQ(references, (KoDbObjectIdArray{nested}));
    EXPECT_EQ(oxa, (KoDbObjectIdArray{w}));
}

TEST_F(ExportOldTest, ABlockWhoseViewCannotBeReadGetsNothingAtAll)
{
    const KoDbObjectId room = block(L"ROOM");
    const KoDbObjectId w = wall(room, 0);
    const KoDbObjectId line = append(room, new KoDbLine(KoGePoint3d(0, 0, 0), KoGePoint3d(1, 0, 0)));
    const KoDbObjectId target = block(L"ROOM_COPY");
    viewport(0);
    const KoDbObjectId lost = viewport(10);
    // Erasing the view leaves an id that is not null but can no longer be opened for its settings.
    erase(lost);
    KoDbObjectIdArray cloned, collected;
    std::map<KoDbObjectId, KoDbObjectId> cloneToSource;
    // The wall needs the view to be drawn, so the call gives up with message 11980. It must do so
    // before copying anything, or the line would already be in the target.
    EXPECT_EQ(exporter.explodeIntoBlock(room, target, KoDbObjectIdArray(), KoDbObjectIdArray{w},
                                        KoDbObjectIdArray{line}, KoDbObjectIdArray(), KoDbObjectIdArray(), lost, db(),
                                        cloned, cloneToSource, collected),
              static_cast<Kova::ErrorStatus>(2));
    EXPECT_TRUE(entitiesOf(target).empty()) << "neither graphics nor copies";
    EXPECT_EQ(numbers(), std::vector<int>{11980});

    // The same erased view does no harm here: the list of walls is empty, so the view is not
    // needed and the line is copied.
    EXPECT_EQ(exporter.explodeIntoBlock(room, target, KoDbObjectIdArray(), KoDbObjectIdArray(), KoDbObjectIdArray{line},
                                        KoDbObjectIdArray(), KoDbObjectIdArray(), lost, db(), cloned, cloneToSource,
                                        collected),
              Kova::eOk)
        << "without add-on objects the rest is copied at once";
    EXPECT_EQ(entitiesOf(target).size(), 1u);
}

TEST_F(ExportOldTest, ViewNamesGetACounterWhenTakenNamesAreNotReused)
{
    viewport(0);
    viewport(10);
    KoDbObjectIdArray paperViews, model;
    ASSERT_EQ(exporter.findPspaceVportsAndMviews(db()->paperSpaceId(), paperViews, model), Kova::eOk);
    // Two viewports were added but one view is found, because the first is the sheet's own.
    ASSERT_EQ(paperViews.length(), 1);
    OxaRmCString format, modelFormat, name;
    exporter.setNameFormats(format, modelFormat);
    OxaRmCStringArray layoutNames;
    KoDbObjectIdArray layoutIds;
    exporter.generateUniqueVportName(false, paperViews[0], name, format, layoutNames, layoutIds);
    const std::wstring first = name.GetString();
    // A layer now holds the generated name, which makes it a taken name for the calls that follow.
    layer(first.c_str());
    exporter.generateUniqueVportName(false, paperViews[0], name, format, layoutNames, layoutIds);
    EXPECT_EQ(std::wstring(name.GetString()), first) << "names are reused by default";

    // With reuse switched off the taken name gets a counter. The layer forces "_1", and once a
    // block has that name the next call must go on to "_2".
    exporter.reuseViewNames = false;
    exporter.generateUniqueVportName(false, paperViews[0], name, format, layoutNames, layoutIds);
    EXPECT_EQ(std::wstring(name.GetString()), first + L"_1");
    block((first + L"_1").c_str());
    exporter.generateUniqueVportName(false, paperViews[0], name, format, layoutNames, layoutIds);
    EXPECT_EQ(std::wstring(name.GetString()), first + L"_2") << "a block of the name counts too";
}

TEST_F(ExportOldTest, TheRetiredEntriesNeverWrite)
{
    const fs::path plans = tempDir("plans");
    saveDrawingAs(plans / "house.dwg");
    EXPECT_EQ(exporter.exportToMorvik(), Kova::eInvalidInput);
    EXPECT_EQ(exporter.exportToMorvik_Guts((plans / "a.dwg").wstring().c_str(), KoDb::kDwgVersion31, true),
              Kova::eInvalidInput);

    const fs::path wanted = plans / "plain.dwg";
    // The first folder is missing, and the second has the file house.dwg where a folder should be.
    // The third name is acceptable, so the refusal that follows comes from the entry itself and
    // not from the name.
    replies({(plans / "nowhere" / "plain.dwg").wstring(), (plans / "house.dwg" / "plain.dwg").wstring(),
             wanted.wstring()});
    EXPECT_EQ(exporter.exportToMorvik(KoDb::kDwgVersion31, true, false), Kova::eInvalidInput);
    EXPECT_EQ(numbers(), (std::vector<int>{12010, 12010})) << "a missing folder and a file posing as one";
    EXPECT_TRUE(exporter.fromCommandLine);
    EXPECT_FALSE(fs::exists(wanted));
    // Comparing the whole listing also covers a.dwg from the call above and anything a folder
    // probe might leave.
    EXPECT_EQ(filesIn(plans), std::vector<std::wstring>{L"house.dwg"});
}

TEST_F(ExportOldTest, AFileThatCannotBeWrittenIsAlwaysReportedOnTheCommandLine)
{
    const fs::path busy = tempDir("plans") / "busy.dwg";
    fs::create_directories(busy);
    exporter.fromCommandLine = false;
    OxaRmCString path;
    // No answer for an alert's button is queued, although the exporter is in dialog mode. The
    // refusal goes to the command line, and the next answer cancels the file question.
    replies({busy.wstring(), L"^C"});
    EXPECT_NE(exporter.getFilenameFromUser(path, true, false), Kova::eOk);
    EXPECT_EQ(argsOf(12011), std::vector<std::wstring>{busy.wstring()});
}

TEST(ExportOldFormats, FourFormatsAndTheSettingsLineNamesTheOneWritten)
{
    struct Case {
        KoDb::KoDbDwgVersion version;
        int index;
        KoDb::KoDbDwgVersion fromIndex;
    };
    for (const Case& c : {Case{KoDb::kDwgVersion21, 0, KoDb::kDwgVersion21}, Case{KoDb::kDwgVersion23, 1, KoDb::kDwgVersion23},
                          Case{KoDb::kDwgVersion25, 2, KoDb::kDwgVersion25}, Case{KoDb::kDwgVersion27, 3, KoDb::kDwgVersion31},
                          Case{KoDb::kDwgVersion29, 3, KoDb::kDwgVersion31}, Case{KoDb::kDwgVersion31, 3, KoDb::kDwgVersion31}}) {
        // The first call, with -1, turns a version into an index, and the second turns that index
        // back. Version 27 gives 3 and comes back as 31, so versions 27 to 31 share one output
        // format.
        int index = -1;
        KoDb::KoDbDwgVersion version = c.version;
        OxaObjectExploderImpOld::exportFormatOption(index, version);
        EXPECT_EQ(index, c.index) << c.version;
        OxaObjectExploderImpOld::exportFormatOption(index, version);
        EXPECT_EQ(version, c.fromIndex) << c.version;
    }
    // One past the last index: the version must become the newest format and not stay at the 21
    // passed in.
    int index = 4;
    KoDb::KoDbDwgVersion version = KoDb::kDwgVersion21;
    OxaObjectExploderImpOld::exportFormatOption(index, version);
    EXPECT_EQ(version, KoDb::kDwgVersion31);
}

TEST_F(ExportOldTest, TheSettingsLineNamesTheFormatThatIsWritten)
{
    OxaRmCString formats;
    formats.LoadString(L"OxaCore70", 11965);
    std::vector<std::wstring> names;
    std::wstring all = formats.GetString();
    // Splits at each slash. For "a/bc" the slash at 1 gives "a", then the end at 4 gives "bc", and
    // start becomes 5, which ends the loop. Using <= lets a trailing slash yield an empty last
    // name.
    for (size_t start = 0, slash; start <= all.size(); start = slash + 1) {
        slash = all.find(L'/', start);
        if (slash == std::wstring::npos)
            slash = all.size();
        names.push_back(all.substr(start, slash - start));
    }
    // Fatal, because the entries are used as indexes up to 5 below.
    ASSERT_EQ(names.size(), 6u);
    // Version 29 is expected under the last name, since it is written in the newest format. These
    // six names are therefore not numbered like the four indexes of exportFormatOption.
    for (auto [version, entry] : {std::pair{KoDb::kDwgVersion21, 0}, std::pair{KoDb::kDwgVersion25, 2},
                                  std::pair{KoDb::kDwgVersion29, 5}}) {
        // Old output is dropped so that argsOf() finds the line of this version and not that of an
        // earlier pass.
        clearLog();
        exporter.showCurrentSettings(version);
        const auto args = argsOf(12019);
        ASSERT_FALSE(args.empty());
        EXPECT_EQ(args[0], names[static_cast<size_t>(entry)]) << version;
        EXPECT_EQ(args[3], L"KOVA-");
    }
}

TEST_F(ExportOldTest, AWorkingCopyThatCannotBeSavedIsDroppedAndItsNameKept)
{
    saveDrawingAs(tempDir("plans") / "house.dwg");
    // Made with new because saveAndReload takes the pointer by reference and replaces or clears
    // it.
    KoDbDatabase* copy = new KoDbDatabase(true, true);
    KoDbDictionary* nod = nullptr;
    ASSERT_EQ(copy->getNamedObjectsDictionary(nod, KoDb::kForWrite), Kova::eOk);
    auto* record = new UnfileableRecord;
    KoDbObjectId id;
    ASSERT_EQ(nod->setAt(L"Unfileable", record, id), Kova::eOk);
    // Record and dictionary are closed before the save, so the failure comes from the record's
    // filing and not from an object still open.
    record->close();
    nod->close();
    OxaRmCString temp;
    EXPECT_EQ(exporter.saveAndReload(copy, true, temp), Kova::eFileAccessErr);
    // The failed copy is disposed of by the call and the pointer cleared, so the caller has
    // nothing to delete.
    EXPECT_EQ(copy, nullptr);
    // The name is returned even on failure, so the caller can still clean up whatever was left
    // under it.
    EXPECT_FALSE(temp.IsEmpty());
    EXPECT_NE(std::wstring(temp.GetString()), L"temp.dwg") << "a temporary file's name";
}

TEST_F(ExportOldTest, ASavedAndReloadedCopyKeepsItsSummaryAndItsFiles)
{
    saveDrawingAs(tempDir("plans") / "house.dwg");
    KoDbDatabase* copy = new KoDbDatabase(true, true);
    {
        KoDbDatabaseSummaryInfo* info = nullptr;
        ASSERT_EQ(kodbGetSummaryInfo(copy, info), Kova::eOk);
        // The title is put on the old database, so finding it later shows that the summary went
        // through the file and back.
        info->setTitle(L"Package");
        ASSERT_EQ(kodbPutSummaryInfo(info, copy), Kova::eOk);
        // The summary object is handed out for the caller to delete, also after it has been put
        // back.
        delete info;
    }
    OxaRmCString temp;
    ASSERT_EQ(exporter.saveAndReload(copy, true, temp), Kova::eOk) << log();
    ASSERT_NE(copy, nullptr);
    KoDbDatabaseSummaryInfo* info = nullptr;
    ASSERT_EQ(kodbGetSummaryInfo(copy, info), Kova::eOk);
    std::wstring title;
    info->getTitle(title);
    EXPECT_EQ(title, L"Package");
    delete info;
    // On success the pointer holds the reloaded database, which now belongs to the caller.
    delete copy;
    EXPECT_TRUE(fs::exists(temp.GetString())) << "the temporary files stay";
    // Deleting the database does not remove its files; that is a separate step left to the caller.
    OxaObjectExploderImpOld::removeTempFiles(temp);
}

TEST_F(ExportOldTest, TheBindingQuestionIsAskedOnlyWithReferences)
{
    // This answer must still be waiting after the first call, which shows that no question was
    // asked. The second call, with references present, then uses it up.
    replies({L"No"});
    exporter.askAboutXrefs();
    EXPECT_EQ(input().pending(), 1u) << "nothing asked";
    EXPECT_TRUE(exporter.bindXrefs);

    exporter.xrefsPresent = true;
    exporter.askAboutXrefs();
    EXPECT_FALSE(exporter.bindXrefs);
    // A Yes brings a second question for the bind type, so two answers are queued, and Insert is
    // stored as 1.
    replies({L"Yes", L"Insert"});
    exporter.askAboutXrefs();
    EXPECT_TRUE(exporter.bindXrefs);
    EXPECT_EQ(exporter.bindType, 1) << "the bind type was asked after yes";
}

} // namespace
