// The explosion for each view: model space once per floating viewport, blocks that lead to add-on
// objects split per view under unique names, blocks without them shared and untouched.
#include "BlockDamage.h"
#include "ExportSession.h"

#include "OxaAnnoScaleUtil.h"
#include "OxaAppXdata.h"
#include "OxaBaseServices.h"
#include "OxaDbColumn.h"
#include "OxaDbDispRepConfig.h"
#include "OxaDbEntRef.h"
#include "OxaDbEntity.h"
#include "OxaDbGeo.h"
#include "OxaDbScheduleTable.h"
#include "OxaDbUtils.h"
#include "OxaDbVarsDwgSetup.h"
#include "OxaDbWall.h"
#include "OxaDispRepMgr.h"
#include "OxaNotificationMgr.h"
#include "OxaObjRelGraph.h"
#include "OxaStreamObjExplode.h"
#include "RefusingReactor.h"
#include "db/KoDbDatabaseReactor.h"
#include "db/KoDbIndexFilterManager.h"
#include "db/KoDbLayerTable.h"
#include "db/KoDbLayout.h"
#include "db/KoDbObjectContext.h"
#include "db/KoDbObjectPointer.h"
#include "db/KoDbSortentsTable.h"
#include "db/KoDbSpatialFilter.h"
#include "db/entities/KoDbBlockReference.h"
#include "db/entities/KoDbLine.h"
#include "db/entities/KoDbViewport.h"
#include "ed/KoEdXref.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace {

// What an add-on object is drawn for: the scale the stream hands it and the scale the drawing's
// annotation-scale collection answers while it draws.
struct ScaleSeen {
    // The order of the fields matters: the probe and the expectation table both fill this struct
    // by position, so the first three strings and flags must stay as they are or a value lands in
    // the wrong field.
    std::wstring streamScale;
    KoDbObjectId streamViewport;
    // Whether the collection was locked at the moment of drawing, which is not the same as its
    // state once the explosion has returned.
    bool locked = false;
    std::wstring drawnFor;
};
// Shared by all tests of this file and appended to by each probe that is drawn without throwing. A
// test that counts entries has to clear it just before the explosion it measures.
std::vector<ScaleSeen> scalesSeen;
// Set, a probe throws when it is drawn, as an object's code may while it is exploded.
bool probeThrows = false;

// A null scale gives an empty name, so a missing scale shows up as a failed comparison with a name
// such as "1:50" instead of a crash.
std::wstring nameOfScale(const KoDbAnnotationScale* scale)
{
    std::wstring name;
    if (scale)
        scale->getName(name);
    return name;
}

// The collection belongs to the drawing, so the pointer is borrowed. The probe reads the lock
// state from it while drawing, and the tests read the same collection again afterwards.
KoDbObjectContextCollection* scaleCollection(KoDbDatabase* d)
{
    return d->objectContextManager()->contextCollection(kodbAnnotationScaleCollectionName());
}

// An add-on object that notes the scales in force and then draws as its base does. A test
// registers it with rxInit before making one, and puts it into model space so that the explosion
// meets it.
class ScaleProbe : public OxaDbEntity {
public:
    KORX_DECLARE(ScaleProbe);
    void drawRepresentation(OxaStreamKova* stream, OxaDispRepKind rep) override
    {
        // The throw comes before anything is recorded or drawn, so a throwing probe adds no entry
        // to scalesSeen.
        if (probeThrows)
            throw std::runtime_error("probe");
        auto* explode = dynamic_cast<OxaStreamObjExplode*>(stream);
        // A fatal assertion returns from this function at once, so a stream of another kind fails
        // the test here and is not dereferenced below.
        ASSERT_NE(explode, nullptr);
        KoDbObjectContextCollection* scales = scaleCollection(database());
        // The collection hands over an object the caller must delete, hence the owning pointer.
        // While a scale is locked, this is the locked one.
        std::unique_ptr<KoDbAnnotationScale> current(scales->currentContext());
        // Taken before the base class draws, so the record shows what the explosion had set up and
        // not what drawing may have changed.
        scalesSeen.push_back(
            {nameOfScale(explode->annotationScale().get()), explode->viewportId(), scales->locked(), nameOfScale(current.get())});
        OxaDbEntity::drawRepresentation(stream, rep);
    }
};
KORX_DEFINE(ScaleProbe, OxaDbEntity)

// What a schedule table saw of itself each time it was drawn.
struct TableSeen {
    // Filled by position in the table probe, in the order automatic update, adding of new entries,
    // cached rows, drawing.
    bool automaticUpdate, addNewEntries, cached, inSource;
};
std::vector<TableSeen> tablesSeen;
KoDbDatabase* tableSource = nullptr;

// A schedule table that notes its own switches each time it is drawn and then draws normally. The
// switches are back or changed once the explosion ends, so what held during the drawing can be
// seen from here alone.
class TableProbe : public OxaDbScheduleTable {
public:
    KORX_DECLARE(TableProbe);
    void drawRepresentation(OxaStreamKova* stream, OxaDispRepKind rep) override
    {
        // Recorded ahead of the base call, so the switches are those the explosion set before
        // handing the table its stream.
        tablesSeen.push_back({automaticUpdate(), addNewEntriesAutomatically(), isUsingCachedData(), database() == tableSource});
        OxaDbScheduleTable::drawRepresentation(stream, rep);
    }
};
KORX_DEFINE(TableProbe, OxaDbScheduleTable)

// An object reference that throws while it is drawn.
class ThrowingRef : public OxaDbEntRef {
public:
    KORX_DECLARE(ThrowingRef);
    void drawRepresentation(OxaStreamKova*, OxaDispRepKind) override { throw std::runtime_error("reference"); }
};
KORX_DEFINE(ThrowingRef, OxaDbEntRef)

class ExportExplodeTest : public ExportSession {
protected:
    // Builds the drawing the tests start from: DOOR holds a wall and so must be split per view,
    // PLAIN holds one line and can stay shared, and model space shows each once beside a wall of
    // its own.
    void SetUp() override
    {
        ExportSession::SetUp();
        // A fatal failure in the base SetUp returns from that function alone. Without this test
        // the code below would go on with a drawing that may not exist.
        if (HasFatalFailure())
            return;
        door = block(L"DOOR");
        auto* wall = new OxaDbWall(KoGePoint3d(0, 0, 0), KoGePoint3d(1, 0, 0), 0.1, 2);
        // After this call the wall is closed and belongs to the database, so its pointer is not
        // used again.
        append(door, wall);
        plain = block(L"PLAIN");
        append(plain, new KoDbLine(KoGePoint3d(0, 0, 0), KoGePoint3d(1, 1, 0)));
        doorRef = append(db()->modelSpaceId(), new KoDbBlockReference(KoGePoint3d(5, 5, 0), door));
        plainRef = append(db()->modelSpaceId(), new KoDbBlockReference(KoGePoint3d(9, 5, 0), plain));
        append(db()->modelSpaceId(), new OxaDbWall(KoGePoint3d(0, 10, 0), KoGePoint3d(10, 10, 0), 0.2, 3));
        // The paper layout with its paper viewport and two floating ones.
        for (int i = 0; i < 3; ++i) {
            // The centres are at x = 5, 15 and 25. The first viewport appended stands for the
            // paper itself, which leaves two floating ones, and that is why the tests expect two
            // model views.
            auto* v = new KoDbViewport;
            v->setCenterPoint(KoGePoint3d(5 + 10 * i, 5, 0));
            v->setWidth(8);
            v->setHeight(8);
            append(db()->paperSpaceId(), v);
        }
        exporter.exportLayouts = 1;
        exporter.verbose = false;
    }
    // Makes an empty block and gives its id. The checks here and in append are non-fatal because a
    // fatal one cannot stand in a function that returns a value; on failure the id may be null.
    KoDbObjectId block(const wchar_t* name)
    {
        KoDbObjectId id;
        EXPECT_EQ(OxaObjectExploderImp::defineNewBlock(name, id, db()), Kova::eOk);
        return id;
    }
    // Adds a new entity to a block and hands it over to the database. The caller keeps the id and
    // opens the entity again when it needs it; the block closes when the object pointer leaves
    // scope, so calls can follow one another.
    KoDbObjectId append(KoDbObjectId owner, KoDbEntity* ent)
    {
        // Gives the entity the layer and other defaults of this drawing before it joins the block.
        ent->setDatabaseDefaults(db());
        KoDbObjectPointer<KoDbBlockTableRecord> rec(owner, KoDb::kForWrite);
        KoDbObjectId id;
        EXPECT_EQ(rec->appendKoDbEntity(id, ent), Kova::eOk);
        ent->close();
        return id;
    }
    // Gives the blocks that the references point at, not the references themselves. They come in
    // the order of the block's entities, and a block shown twice appears twice, so the tests can
    // count with the result.
    std::vector<KoDbObjectId> referencesIn(KoDbObjectId owner)
    {
        std::vector<KoDbObjectId> out;
        KoDbObjectPointer<KoDbBlockTableRecord> rec(owner, KoDb::kForRead);
        for (KoDbObjectId id : rec->entityIds())
            if (!id.isErased() && id.objectClass()->isDerivedFrom(KoDbBlockReference::desc())) {
                // Nothing here checks the open status: the class test on the id has already shown
                // that the entity is a block reference.
                KoDbObjectPointer<KoDbBlockReference> ref(id, KoDb::kForRead);
                out.push_back(ref->blockTableRecord());
            }
        return out;
    }
    std::wstring nameOf(KoDbObjectId id)
    {
        KoDbObjectPointer<KoDbBlockTableRecord> rec(id, KoDb::kForRead);
        std::wstring name;
        rec->getName(name);
        return name;
    }
    // Counts what is not an add-on object. Block references count as well as lines, so a block
    // whose one wall was replaced by one reference gives 1.
    int plainEntitiesIn(KoDbObjectId owner)
    {
        int n = 0;
        KoDbObjectPointer<KoDbBlockTableRecord> rec(owner, KoDb::kForRead);
        // The erased test comes first, so an erased entity counts as 0 without its class being
        // asked. Each comparison adds 0 or 1.
        for (KoDbObjectId id : rec->entityIds())
            n += !id.isErased() && !id.objectClass()->isDerivedFrom(OxaDbEntity::desc());
        return n;
    }

    // The first two are block definitions, the last two the references to them in model space.
    KoDbObjectId door, plain, doorRef, plainRef;
    // The framework builds a new fixture for each test, so switches set on the exporter do not
    // carry over from one test to the next.
    OxaObjectExploderImp exporter;
};

// The wall in model space is drawn into one block per floating viewport, and the door, which holds
// an add-on wall, gets a copy for each of those blocks. The plain block is left as it was.
TEST_F(ExportExplodeTest, ModelSpaceIsExplodedOncePerViewAndSplitBlocksGetUniqueNames)
{
    ASSERT_EQ(exporter.explodeAllOxaObjects(db()), Kova::eOk) << log();
    // Three viewports were appended and the first is the paper's own, so two views remain. The
    // check is fatal because the loop below indexes the view blocks up to 2.
    ASSERT_EQ(exporter.modelViews.length(), 2);
    std::vector<std::wstring> copies;
    for (int j = 0; j < 2; ++j) {
        const KoDbObjectId viewBlock = exporter.modelViewBlocks[j];
        ASSERT_FALSE(viewBlock.isNull());
        EXPECT_GT(plainEntitiesIn(viewBlock), 0) << "the wall of model space, drawn for this view";
        // Besides the wall's own block (one block per object), the door's replacing reference.
        for (KoDbObjectId target : referencesIn(viewBlock)) {
            // Searching backwards from position 0 can match at the start alone, so this is a test
            // for a prefix: "DOOR_1" gives 0, while a name with DOOR further in gives npos and is
            // passed over.
            if (nameOf(target).rfind(L"DOOR", 0) != 0)
                continue;
            copies.push_back(nameOf(target));
            EXPECT_GT(plainEntitiesIn(target), 0) << "the copy holds the door's wall for this view";
        }
    }
    // The names also show the order: the first view's block refers to DOOR_1 and the second's to
    // DOOR_2, so each view has its own copy.
    EXPECT_EQ(copies, (std::vector<std::wstring>{L"DOOR_1", L"DOOR_2"}));

    const auto inModel = referencesIn(db()->modelSpaceId());
    EXPECT_EQ(std::count(inModel.begin(), inModel.end(), door), 0) << "the followed reference is gone";
    EXPECT_EQ(std::count(inModel.begin(), inModel.end(), plain), 1) << "a block without add-on objects stays shared";
    // Model space ends up with one reference to each view block, which is how the exploded views
    // stay reachable from it.
    EXPECT_EQ(std::count(inModel.begin(), inModel.end(), exporter.modelViewBlocks[0]), 1);
    EXPECT_EQ(std::count(inModel.begin(), inModel.end(), exporter.modelViewBlocks[1]), 1);
}

// The boundary is set on the door's reference before the explosion and must be found on the
// reference that replaces it in each view.
TEST_F(ExportExplodeTest, ReplacingReferencesKeepTheClipBoundary)
{
    // A triangle that is not symmetrical, so a boundary whose points came over in another order
    // would fail at index 1.
    const std::vector<KoGePoint2d> boundary{{0, 0}, {0.5, 0}, {0.5, 0.5}};
    {
        auto* filter = new KoDbSpatialFilter;
        ASSERT_EQ(filter->setDefinition(boundary, KoGeVector3d::kZAxis, 0, 0, 0, true), Kova::eOk);
        KoDbObjectPointer<KoDbBlockReference> ref(doorRef, KoDb::kForWrite);
        ASSERT_EQ(KoDbIndexFilterManager::addFilter(ref.object(), filter), Kova::eOk);
        // The filter is closed here and the reference at the end of this scope. Both have to be
        // closed before the explosion opens the same objects.
        filter->close();
    }
    ASSERT_EQ(exporter.explodeAllOxaObjects(db()), Kova::eOk) << log();
    int clipped = 0;
    for (int j = 0; j < exporter.modelViewBlocks.length(); ++j) {
        KoDbObjectPointer<KoDbBlockTableRecord> view(exporter.modelViewBlocks[j], KoDb::kForRead);
        for (KoDbObjectId id : view->entityIds()) {
            KoDbObjectPointer<KoDbBlockReference> ref(id, KoDb::kForRead);
            // Opening through a typed pointer doubles as the class test: an entity that is not a
            // block reference gives a status other than eOk and is skipped. References to blocks
            // other than the door's copies are skipped by name.
            if (ref.openStatus() != Kova::eOk || nameOf(ref->blockTableRecord()).rfind(L"DOOR", 0) != 0)
                continue;
            KoDbFilter* filter = nullptr;
            // A fatal check, since the cast and the reads below need a filter that was really
            // opened.
            ASSERT_EQ(KoDbIndexFilterManager::getFilter(ref.object(), KoDbSpatialFilter::desc(), KoDb::kForRead, filter),
                      Kova::eOk);
            auto* spatial = KoDbSpatialFilter::cast(filter);
            ASSERT_NE(spatial, nullptr);
            EXPECT_EQ(spatial->boundary().size(), boundary.size());
            EXPECT_TRUE(spatial->boundary()[1].isEqualTo(boundary[1]));
            // Closed by hand because the filter came as a raw pointer, with no object pointer to
            // close it at the end of the scope.
            filter->close();
            ++clipped;
        }
    }
    // Guards the loop itself: with no door reference found, the checks inside would never run and
    // the test would pass empty.
    EXPECT_EQ(clipped, 2) << "each view's copy of the door";

    KoDbObjectPointer<KoDbBlockReference> plainOne(plainRef, KoDb::kForWrite);
    // A missing target is reported as an error, while a source without a boundary counts as
    // success, because there is nothing to carry over.
    EXPECT_EQ(OxaObjectExploderImp::applyXClipFromOldBlockToNewBlock(plainOne.object(), nullptr), Kova::eNullObjectPointer);
    EXPECT_EQ(OxaObjectExploderImp::applyXClipFromOldBlockToNewBlock(plainOne.object(), plainOne.object()), Kova::eOk)
        << "no boundary, nothing to copy";
}

// A table placed in the door's block is drawn once per view. Each time its updating has to be off
// and its rows have to come from the cache, and afterwards it reads live rows again.
TEST_F(ExportExplodeTest, ScheduleTablesHoldStillWhileExplodedAndDrawFromTheirCachedRows)
{
    TableProbe::rxInit();
    auto* made = new TableProbe;
    made->setAddNewEntriesAutomatically(false);
    // The table goes into the door and not into model space, so it is reached through the split of
    // that block: two views, two copies of the door, two drawings.
    const KoDbObjectId table = append(door, made);
    // Lets the probe note whether it is drawn from this drawing or from another. It has to be set
    // before the explosion, as the comparison is made while drawing.
    tableSource = db();
    ASSERT_EQ(exporter.explodeAllOxaObjects(db()), Kova::eOk) << log();
    ASSERT_EQ(tablesSeen.size(), 2u) << "the door's table, once per model view";
    for (const TableSeen& t : tablesSeen) {
        EXPECT_FALSE(t.automaticUpdate);
        EXPECT_FALSE(t.addNewEntries);
        EXPECT_TRUE(t.cached);
    }
    // The original table is opened again by its id, which also shows that the explosion did not
    // erase it.
    KoDbObjectPointer<TableProbe> after(table, KoDb::kForRead);
    ASSERT_EQ(after.openStatus(), Kova::eOk);
    EXPECT_FALSE(after->isUsingCachedData()) << "live rows again after its drawing";
    EXPECT_FALSE(after->automaticUpdate()) << "the converted drawing's tables stay off";
}

// Erased, a reference would take what it shows with it: only one whose replacement stands for
// every view it was split for goes.
TEST_F(ExportExplodeTest, AReferenceIsErasedOnlyWhereItsReplacementsStand)
{
    // A second reference to the door, whose two replacements will differ in fate: one can be made
    // and the other cannot.
    const KoDbObjectId halfRef = append(db()->modelSpaceId(), new KoDbBlockReference(KoGePoint3d(7, 5, 0), door));
    const KoDbObjectId door1 = block(L"DOOR_1"), door2 = block(L"DOOR_2");
    // The id "nowhere" is null, so no block can be opened through it and a replacement meant for
    // it fails.
    const KoDbObjectId space = db()->modelSpaceId(), nowhere;
    // Each entry names the old reference, the block to show instead and the block that is to hold
    // the new reference. For doorRef 2 of 2 can be made, for plainRef 0 of 1, and for halfRef 1 of
    // 2, so doorRef alone may be erased.
    exporter.replaceBlockRefs({{doorRef, door1, space},
                               {doorRef, door2, space},
                               {plainRef, door1, nowhere},
                               {halfRef, door1, space},
                               {halfRef, door2, nowhere}});
    EXPECT_TRUE(doorRef.isErased());
    EXPECT_FALSE(plainRef.isErased()) << "its one replacement could not be made";
    EXPECT_FALSE(halfRef.isErased()) << "one of its two views has no replacement";
    // The list holds each target as often as it is shown, so the comparison below also catches a
    // DOOR_1 left over from the half-replaced reference.
    std::vector<KoDbObjectId> shown = referencesIn(space);
    // Both lists are sorted, as the order in which the references were made is not what this test
    // is about.
    std::sort(shown.begin(), shown.end());
    // The half-replaced reference alone shows its block, in every view.
    std::vector<KoDbObjectId> expected{door1, door2, door, plain};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(shown, expected);
}

// A number is added to the name and raised until the name is free: DOOR_1 exists, so DOOR gives
// DOOR_2, while WIN gives WIN_1. Anonymous and empty names both become a bare "*U" without a
// number.
TEST_F(ExportExplodeTest, UniqueBlockNamesSkipTakenOnes)
{
    block(L"DOOR_1");
    struct Case {
        const wchar_t* in;
        const wchar_t* out;
    };
    for (const Case& c : {Case{L"DOOR", L"DOOR_2"}, Case{L"*U5", L"*U"}, Case{L"", L"*U"}, Case{L"WIN", L"WIN_1"}}) {
        // The name is changed in place, so each case starts from a fresh copy of its input.
        OxaRmCString name = c.in;
        exporter.convertToUniqueBlockName(db(), name);
        EXPECT_EQ(std::wstring(name.GetString()), c.out) << c.in;
    }
}

// LOOP_A refers to LOOP_B and LOOP_B back to LOOP_A. A search for add-on objects that simply
// followed references would not end here.
TEST_F(ExportExplodeTest, BlocksThatReferToEachOtherEndTheSplitQuestion)
{
    const KoDbObjectId a = block(L"LOOP_A"), b = block(L"LOOP_B");
    append(a, new KoDbBlockReference(KoGePoint3d::kOrigin, b));
    // The reference is first appended with a harmless target and then turned to LOOP_A, which
    // closes the cycle.
    forceBlockOfReference(append(b, new KoDbBlockReference(KoGePoint3d::kOrigin, block(L"LOOP_SPARE"))), a);
    // The same store of answers goes through all three calls, so what was noted for the cycle must
    // not spoil the answers for the two blocks asked about next.
    OxaObjectExploderImp::SplitAnswers answers;
    EXPECT_FALSE(exporter.blockNeedsToBeSplit(a, answers));
    // The door holds a wall, so the answer is true although the question just before it came out
    // false.
    EXPECT_TRUE(exporter.blockNeedsToBeSplit(door, answers));
    EXPECT_FALSE(exporter.blockNeedsToBeSplit(plain, answers));
}

// The door is split because of its wall, and its copies then meet the references back to the door.
// Following them would make further copies for each of the two references at every level.
TEST_F(ExportExplodeTest, ABlockThatHoldsItselfIsSplitOncePerPathNotRoundTheCycle)
{
    // The door's block holds, behind the database's back, two references to itself.
    for (double x : {1.0, 2.0})
        forceBlockOfReference(append(door, new KoDbBlockReference(KoGePoint3d(x, 0, 0), plain)), door);
    ASSERT_EQ(exporter.explodeAllOxaObjects(db()), Kova::eOk) << log();
    std::vector<std::wstring> copies;
    // The whole block table is read, not just what the views show, so a surplus copy that nothing
    // refers to would be found too.
    KoDbObjectPointer<KoDbBlockTable> table(db()->blockTableId(), KoDb::kForRead);
    KoDbBlockTableIterator* raw = nullptr;
    ASSERT_EQ(table->newIterator(raw), Kova::eOk);
    // The table hands out a raw iterator that the caller owns. The loop's own pointer takes it
    // over and deletes it when the loop ends.
    for (std::unique_ptr<KoDbBlockTableIterator> it(raw); !it->done(); it->step()) {
        KoDbObjectId id;
        it->getRecordId(id);
        // The underscore in the prefix leaves out the original DOOR, so the copies alone are
        // gathered.
        if (nameOf(id).rfind(L"DOOR_", 0) == 0)
            copies.push_back(nameOf(id));
    }
    // One copy for each view; the references back into the door are not followed round.
    EXPECT_EQ(copies, (std::vector<std::wstring>{L"DOOR_1", L"DOOR_2"}));
}

// The explosion holds back the relation graph, the notifications and the display manager, and
// locks the annotation scale. When a probe throws in the middle, each of these has to return to
// the state it had before.
TEST_F(ExportExplodeTest, AnObjectThatThrowsLeavesNothingHeldBackOrLocked)
{
    ScaleProbe::rxInit();
    append(db()->modelSpaceId(), new ScaleProbe);
    // The views draw with a scale of their own, locked while they draw.
    KoDbAnnotationScale ofViewport(L"1:20", 1, 20);
    {
        // The scale is set on each viewport in paper space, so every view has one to lock. The
        // scope closes the block and the viewports before the explosion needs them.
        KoDbObjectPointer<KoDbBlockTableRecord> paper(db()->paperSpaceId(), KoDb::kForRead);
        for (KoDbObjectId id : paper->entityIds())
            if (id.objectClass()->isDerivedFrom(KoDbViewport::desc())) {
                KoDbObjectPointer<KoDbViewport> vp(id, KoDb::kForWrite);
                ASSERT_EQ(vp->setAnnotationScale(&ofViewport), Kova::eOk);
            }
    }
    OxaObjRelGraph* graph = OxaBaseServices::service()->objRelGraph(db());
    OxaNotificationMgr* notifications = OxaBaseServices::service()->notificationMgr();
    ASSERT_NE(graph, nullptr);
    ASSERT_NE(notifications, nullptr);
    OxaDispRepMgr* display = OxaBaseServices::service()->dispRepMgr(db());
    ASSERT_NE(display, nullptr);
    // The state is read before the explosion and compared afterwards, not taken to be zero, so the
    // test also holds where something else already holds these back.
    const int held = graph->suppressionCount();
    const bool notificationsHeld = notifications->isSuppressed();
    const int initializing = display->initializationDepth();
    probeThrows = true;
    // A non-fatal check is needed here: a fatal one would leave the test at once on failure, and
    // probeThrows, which all tests share, would stay set.
    EXPECT_THROW(exporter.explodeAllImp(db()), std::runtime_error);
    probeThrows = false;
    // These are depths and not plain flags. A single missed release on the way out would leave the
    // count one too high.
    EXPECT_EQ(graph->suppressionCount(), held);
    EXPECT_EQ(notifications->isSuppressed(), notificationsHeld);
    EXPECT_EQ(display->initializationDepth(), initializing);
    EXPECT_FALSE(scaleCollection(db())->locked()) << "the annotation scales stay locked";
}

// The drawing's locked layers are open for the explosion and locked again after it: a reactor's
// throw as one is locked again reaches the caller, every other layer locked all the same.
TEST_F(ExportExplodeTest, AReactorThatThrowsAsALayerIsLockedAgainReachesTheCaller)
{
    // A reactor that throws once, at the first layer that reports a change while locked. After
    // that it lets everything pass, so the other layer can be locked again.
    struct RefusesRelock : KoDbDatabaseReactor {
        bool armed = false;
        void objectModified(const KoDbDatabase*, const KoDbObject* obj) override
        {
            // The cast gives null for objects of other classes, so changes to entities and blocks
            // are passed over.
            const auto* layer = KoDbLayerTableRecord::cast(obj);
            // The flag is exchanged last, and so just for a locked layer. Unlocking a layer also
            // reports a change, but there the second test fails and the reactor stays armed for
            // the relocking.
            if (layer && layer->isLocked() && std::exchange(armed, false))
                throw std::runtime_error("refused");
        }
    } reactor;
    // Gives the explosion one more add-on object in model space to work on.
    append(db()->modelSpaceId(), new OxaDbWall(KoGePoint3d(0, 0, 0), KoGePoint3d(5, 0, 0), 0.2, 3));
    std::vector<KoDbObjectId> layers(2);
    for (int i = 0; i < 2; ++i) {
        // The first pass makes LOCKED-A and the second LOCKED-B. Two layers are needed: one to be
        // refused and one to show that the work goes on after the throw.
        ASSERT_EQ(Oxa::addNewLayer(i ? L"LOCKED-B" : L"LOCKED-A", db(), layers[i]), Kova::eOk);
        KoDbObjectPointer<KoDbLayerTableRecord> layer(layers[i], KoDb::kForWrite);
        layer->setIsLocked(true);
    }
    // Added after the layers were locked above, so that the test's own locking is not what sets
    // the reactor off.
    db()->addReactor(&reactor);
    reactor.armed = true;
    EXPECT_THROW(exporter.explodeAllImp(db()), std::runtime_error);
    // The reactor is a local object, so the database has to let go of it before this test ends.
    // The check above is non-fatal, so this line is reached even if nothing was thrown.
    db()->removeReactor(&reactor);
    // The flag falls just before the throw, so a false here shows that the exception came from a
    // layer being locked again and not from elsewhere.
    EXPECT_FALSE(reactor.armed) << "the layers were locked again";
    for (const KoDbObjectId& id : layers)
        EXPECT_TRUE(KoDbObjectPointer<KoDbLayerTableRecord>(id, KoDb::kForRead)->isLocked());
}

// The objects' blocks are added to a block table opened once for them all: an object that throws
// after others got theirs leaves it closed, the blocks made before it kept.
TEST_F(ExportExplodeTest, AnObjectThatThrowsAfterOthersGotTheirBlocksLeavesTheBlockTableClosed)
{
    ScaleProbe::rxInit();
    exporter.explodeEachObjectToOwnBlock = true;
    // The order of this list is the point of the test: the two walls get their blocks first, and
    // the probe that throws comes last.
    KoDbObjectIdArray list;
    for (double y : {20.0, 21.0})
        list.append(append(db()->modelSpaceId(), new OxaDbWall(KoGePoint3d(0, y, 0), KoGePoint3d(4, y, 0), 0.2, 3)));
    list.append(append(db()->modelSpaceId(), new ScaleProbe));
    // Counts the blocks whose names start with "*U". The count is compared with one taken earlier,
    // because the drawing may already hold such blocks.
    const auto anonymousBlocks = [this] {
        int n = 0;
        KoDbObjectPointer<KoDbBlockTable> table(db()->blockTableId(), KoDb::kForRead);
        for (KoDbObjectId id : table->recordIds())
            n += nameOf(id).rfind(L"*U", 0) == 0;
        return n;
    };
    const int before = anonymousBlocks();
    probeThrows = true;
    // The objects are passed in directly with null ids for the viewport and the blocks, so this
    // runs without the views and the splitting around it.
    EXPECT_THROW(exporter.explodeGraphicsForViewport(KoDbObjectId(), KoDbObjectId(), KoDbObjectId(), list, db()),
                 std::runtime_error);
    probeThrows = false;
    // Opening for write succeeds if nobody else has the table open, so the status tells whether
    // the explosion closed it on its way out.
    KoDbObjectPointer<KoDbBlockTable> table(db()->blockTableId(), KoDb::kForWrite);
    EXPECT_EQ(table.openStatus(), Kova::eOk) << "the block table was left open";
    // The table is held for write here, and anonymousBlocks opens it again for read, so it has to
    // be closed first.
    table.close();
    // The blocks of the two walls are kept and the probe adds none: a count of 5 before would be 7
    // now.
    EXPECT_EQ(anonymousBlocks(), before + 2) << "one block for each wall";
}

// The copies that object references make in the converted drawing are gathered while the references
// are exploded; a reference that throws leaves nothing gathering into a list that is gone, to be
// told of what the drawing gains later.
TEST_F(ExportExplodeTest, AnObjectReferenceThatThrowsLeavesTheConvertedDrawingUngathered)
{
    ThrowingRef::rxInit();
    append(db()->modelSpaceId(), new ThrowingRef);
    // A second, empty drawing that stands for the user's. The explosion gathers copies when its
    // mappings have both a source and a destination.
    KoDbDatabase user(true, false);
    exporter.mappings.srcDatabase(&user);
    exporter.mappings.dstDatabase(db());
    // Makes sure the mappings really are in force. Without them the explosion would have nothing
    // to gather and the rest would prove little.
    ASSERT_TRUE(exporter.mappings.isInitialized(false));
    EXPECT_THROW(exporter.explodeAllOxaObjects(db()), std::runtime_error);
    // Told to a gathering left behind, these would go into the list of a frame that has ended.
    for (int i = 0; i < 64; ++i)
        append(db()->modelSpaceId(), new OxaDbWall(KoGePoint3d(0, 20 + i, 0), KoGePoint3d(5, 20 + i, 0), 0.2, 3));
    // The exporter belongs to the fixture and outlives the local drawing "user", so both ends of
    // the mapping are cleared before that drawing is destroyed.
    exporter.mappings.dstDatabase(nullptr);
    exporter.mappings.srcDatabase(nullptr);
}

// The user's tables are held still while the working copy explodes; a reference that throws there
// gives them their switches back all the same.
TEST_F(ExportExplodeTest, AnObjectReferenceThatThrowsGivesTheUsersScheduleTablesTheirSwitchesBack)
{
    ThrowingRef::rxInit();
    append(db()->modelSpaceId(), new ThrowingRef);
    // The throw is caught inside the function that is passed in, so the helper gets control back
    // and can go on to its checks.
    expectUsersTableKeepsItsSwitches(
        exporter, [&] { EXPECT_THROW(exporter.explodeAllOxaObjects(db()), std::runtime_error); });
}

// For each case one probe is exploded and its record compared: the scale the stream carries, the
// viewport, whether the collection was locked, and the scale the collection answered.
TEST_F(ExportExplodeTest, ObjectsAreDrawnWithTheAnnotationScaleOfTheirViewLocked)
{
    ScaleProbe::rxInit();
    // Two different scales, so the record shows whether the drawing's current scale or the
    // viewport's was used.
    KoDbAnnotationScale current(L"1:50", 1, 50), ofViewport(L"1:20", 1, 20);
    ASSERT_EQ(db()->setCannoscale(&current), Kova::eOk);
    const KoDbObjectId viewport = append(db()->paperSpaceId(), new KoDbViewport);
    {
        // The scope closes the viewport before the explosion reads its scale.
        KoDbObjectPointer<KoDbViewport> vp(viewport, KoDb::kForWrite);
        ASSERT_EQ(vp->setAnnotationScale(&ofViewport), Kova::eOk);
    }
    KoDbObjectIdArray probe;
    probe.append(append(db()->modelSpaceId(), new ScaleProbe));
    KoDbObjectContextCollection* scales = scaleCollection(db());

    struct Case {
        KoDbObjectId viewport;
        bool lockedByCaller;
        ScaleSeen expected;
    };
    // Without a viewport the drawing's current 1:50 is used, and with one its own 1:20. In the
    // last case the caller has already locked 1:5: the stream still carries 1:20, but the
    // collection goes on answering 1:5.
    for (const Case& c : {Case{KoDbObjectId(), false, {L"1:50", KoDbObjectId(), true, L"1:50"}},
                          Case{viewport, false, {L"1:20", viewport, true, L"1:20"}},
                          // A lock that cannot be had still draws the object, and leaves the
                          // caller's own lock in place.
                          Case{viewport, true, {L"1:20", viewport, true, L"1:5"}}}) {
        if (c.lockedByCaller) {
            // The lookup returns an object the caller owns. It is checked before use, as a drawing
            // without that scale would give null.
            std::unique_ptr<KoDbAnnotationScale> mine(OxaAnnoScaleUtil::findScale(db(), L"1:5"));
            ASSERT_TRUE(mine);
            ASSERT_EQ(scales->lockContext(*mine), Kova::eOk);
        }
        // Clears what earlier cases and tests left behind, so that the count of 1 below belongs to
        // this explosion.
        scalesSeen.clear();
        EXPECT_EQ(exporter.explodeGraphicsForViewport(c.viewport, KoDbObjectId(), KoDbObjectId(), probe, db()), Kova::eOk);
        ASSERT_EQ(scalesSeen.size(), 1u) << log();
        const ScaleSeen& seen = scalesSeen.front();
        EXPECT_EQ(seen.streamScale, c.expected.streamScale);
        EXPECT_EQ(seen.streamViewport, c.expected.streamViewport);
        EXPECT_EQ(seen.locked, c.expected.locked);
        EXPECT_EQ(seen.drawnFor, c.expected.drawnFor);
        // After the call the collection is locked just when the caller had locked it: the
        // explosion takes away its own lock and no other.
        EXPECT_EQ(scales->locked(), c.lockedByCaller) << "the export's own lock is released";
        if (c.lockedByCaller) {
            std::unique_ptr<KoDbAnnotationScale> after(scales->currentContext());
            EXPECT_EQ(nameOfScale(after.get()), L"1:5");
            // Takes off the lock this case set, so that a case added after it would start
            // unlocked.
            scales->unlockContext();
        }
    }
}

// The draw order of the door is made to differ from the order in which its entities were appended.
// The copies must follow the former.
TEST_F(ExportExplodeTest, SplitCopiesFollowTheBlocksDrawOrder)
{
    // The x values serve as marks: 100 for this line and 200 for the other, far from the door's
    // wall between 0 and 1. That way they can be told apart again in the copies.
    const KoDbObjectId a = append(door, new KoDbLine(KoGePoint3d(100, 0, 0), KoGePoint3d(101, 0, 0)));
    const KoDbObjectId nested = append(door, new KoDbBlockReference(KoGePoint3d(300, 0, 0), plain));
    const KoDbObjectId b = append(door, new KoDbLine(KoGePoint3d(200, 0, 0), KoGePoint3d(201, 0, 0)));
    // What is moved to the bottom keeps the order of this list, so the block draws b, the nested
    // reference, the wall and then a, though it was filled as wall, a, nested, b.
    KoDbObjectIdArray first;
    first.append(b);
    first.append(nested);
    {
        KoDbSortentsTable* table = nullptr;
        // The last argument asks for the table to be made if the block has none, which is the case
        // for a block just created.
        ASSERT_EQ(kodbGetSortentsTable(door, table, KoDb::kForWrite, true), Kova::eOk);
        ASSERT_EQ(table->moveToBottom(first), Kova::eOk);
        table->close();
    }

    KoDbObjectIdArray references, oxaEntities, others;
    ASSERT_EQ(exporter.splitBlockIntoEntBuckets(door, references, oxaEntities, others), Kova::eOk);
    // With the order b, nested, wall, a, the other entities come out as b then a. In the order of
    // appending it would have been a then b.
    EXPECT_EQ(std::vector<KoDbObjectId>(others.begin(), others.end()), (std::vector<KoDbObjectId>{b, a}));
    EXPECT_EQ(std::vector<KoDbObjectId>(references.begin(), references.end()), (std::vector<KoDbObjectId>{nested}));

    // In each view's copy: the wall's graphics, then the other entities, then the references,
    // each group in the block's draw order.
    ASSERT_EQ(exporter.explodeAllOxaObjects(db()), Kova::eOk) << log();
    int copies = 0;
    for (int j = 0; j < exporter.modelViewBlocks.length(); ++j)
        for (KoDbObjectId target : referencesIn(exporter.modelViewBlocks[j])) {
            if (nameOf(target).rfind(L"DOOR", 0) != 0)
                continue;
            ++copies;
            std::vector<std::wstring> marked;
            // The position of the first marked entity in the copy. It stays -1 if none is found,
            // so the check for more than 0 fails in that case as well.
            int firstMarked = -1, i = 0;
            KoDbObjectPointer<KoDbBlockTableRecord> rec(target, KoDb::kForRead);
            for (KoDbObjectId id : rec->entityIds()) {
                KoDbObjectPointer<KoDbEntity> ent(id, KoDb::kForRead);
                std::wstring mark;
                // Lines that start below x = 100 are the wall's graphics and get no mark. The
                // plain block needs no split, so the nested reference still points to it in each
                // copy and can be known by that.
                if (auto* line = KoDbLine::cast(ent.object()); line && line->startPoint().x >= 100)
                    mark = line->startPoint().x < 150 ? L"A" : L"B";
                else if (auto* ref = KoDbBlockReference::cast(ent.object()); ref && ref->blockTableRecord() == plain)
                    mark = L"nested";
                if (!mark.empty()) {
                    marked.push_back(mark);
                    if (firstMarked < 0)
                        firstMarked = i;
                }
                ++i;
            }
            // The groups come one after another, so the nested reference is last here although the
            // door itself draws it between the two lines.
            EXPECT_EQ(marked, (std::vector<std::wstring>{L"B", L"A", L"nested"})) << nameOf(target);
            EXPECT_GT(firstMarked, 0) << "the wall's graphics come first";
        }
    // Shows that the loop met both copies and that its checks were not passed over.
    EXPECT_EQ(copies, 2);
}

// One wall of two is invisible. It yields no block and no reference, and the call still succeeds
// and goes on to the second wall.
TEST_F(ExportExplodeTest, AnInvisibleObjectGivesNoGraphicsAndTheOthersAreStillExploded)
{
    const KoDbObjectId room = block(L"ROOM");
    auto* hidden = new OxaDbWall(KoGePoint3d(0, 0, 0), KoGePoint3d(4, 0, 0), 0.2, 3);
    hidden->setVisibility(KoDb::kInvisible);
    KoDbObjectIdArray walls;
    walls.append(append(room, hidden));
    walls.append(append(room, new OxaDbWall(KoGePoint3d(0, 5, 0), KoGePoint3d(4, 5, 0), 0.2, 3)));
    ASSERT_EQ(exporter.explodeGraphicsForViewport(KoDbObjectId(), KoDbObjectId(), KoDbObjectId(), walls, db()),
              Kova::eOk);
    // The reference itself is what is counted here. The walls are add-on objects and so do not
    // count, and the graphics lie in the reference's own block, not in the room.
    EXPECT_EQ(plainEntitiesIn(room), 1) << "one block of its own for the visible wall only";
    EXPECT_EQ(referencesIn(room).size(), 1u);
}

// Each object's graphics go to a block of its own in the object's own coordinates, and its
// reference shows them where the object shows them: turned, moved, upside down or not.
TEST_F(ExportExplodeTest, AnObjectsReferencePutsItsBlockWhereTheObjectWas)
{
    const KoDbObjectId room = block(L"ROOM");
    KoDbObjectIdArray objects;
    // The three walls run in different directions and the second lies at z = 1, so turning, moving
    // and height are all covered. The column brings an angle given directly instead of one derived
    // from two points.
    objects.append(append(room, new OxaDbWall(KoGePoint3d(1, 2, 0), KoGePoint3d(4, 6, 0), 0.2, 3)));
    objects.append(append(room, new OxaDbWall(KoGePoint3d(0, 0, 1), KoGePoint3d(-3, 0, 1), 0.3, 3)));
    objects.append(append(room, new OxaDbWall(KoGePoint3d(5, 5, 0), KoGePoint3d(5, 1, 0), 0.2, 3)));
    objects.append(append(room, new OxaDbColumn(KoGePoint3d(7, -2, 0), 0.4, 0.6, 3, 0.7)));
    const double pi = std::acos(-1.0);
    // The first wall runs 3 along x and 4 along y, so its angle is atan2(4, 3), about 0.927. The
    // third runs straight down, and its angle is expected as 1.5 pi and not as -0.5 pi.
    const struct {
        KoGePoint3d position;
        double rotation;
    } placements[] = {{{1, 2, 0}, std::atan2(4.0, 3.0)}, {{0, 0, 1}, pi}, {{5, 5, 0}, 1.5 * pi}, {{7, -2, 0}, 0.7}};
    // What each object shows, in the drawing's coordinates.
    std::vector<std::vector<KoGePoint3d>> shown;
    // Taken before the explosion, as the measure of what must still be seen afterwards. Each
    // object's line ends are kept in a list of their own, in the order of the objects.
    for (KoDbObjectId id : objects) {
        KoDbObjectPointer<KoDbEntity> object(id, KoDb::kForRead);
        KoRxObjectArray parts;
        ASSERT_EQ(object->explode(parts), Kova::eOk);
        std::vector<KoGePoint3d> ends;
        // The parts do not belong to a database, so each is deleted here once its ends have been
        // copied, whether it is a line or not.
        for (KoRxObject* part : parts) {
            if (auto* line = KoDbLine::cast(part))
                ends.insert(ends.end(), {line->startPoint(), line->endPoint()});
            delete part;
        }
        ASSERT_FALSE(ends.empty());
        shown.push_back(ends);
    }
    ASSERT_EQ(exporter.explodeGraphicsForViewport(KoDbObjectId(), KoDbObjectId(), KoDbObjectId(), objects, db()),
              Kova::eOk);

    std::vector<KoDbObjectId> references;
    {
        KoDbObjectPointer<KoDbBlockTableRecord> rec(room, KoDb::kForRead);
        for (KoDbObjectId id : rec->entityIds())
            if (!id.isErased() && id.objectClass()->isDerivedFrom(KoDbBlockReference::desc()))
                references.push_back(id);
    }
    // One reference per object. The loop below matches them by index and so relies on the
    // references being made in the order of the list.
    ASSERT_EQ(references.size(), shown.size());
    for (size_t i = 0; i < references.size(); ++i) {
        SCOPED_TRACE("object " + std::to_string(i));
        KoDbObjectPointer<KoDbBlockReference> ref(references[i], KoDb::kForRead);
        // Takes points from the block's own coordinates to the room's, so the ends can be compared
        // with those taken before.
        const KoGeMatrix3d placed = ref->blockTransform();
        // Scales of 1 and an upright normal rule out a reference that reaches the right place by
        // mirroring or stretching.
        EXPECT_DOUBLE_EQ(ref->scaleFactors().sx, 1.0);
        EXPECT_DOUBLE_EQ(ref->scaleFactors().sy, 1.0);
        EXPECT_NEAR(ref->normal().z, 1.0, 1e-12);
        std::vector<KoGePoint3d> ends;
        KoDbObjectPointer<KoDbBlockTableRecord> own(ref->blockTableRecord(), KoDb::kForRead);
        for (KoDbObjectId id : own->entityIds()) {
            KoDbObjectPointer<KoDbLine> line(id, KoDb::kForRead);
            // What is not a line is skipped, just as it was when the ends were first gathered, so
            // both lists hold the same kind of points.
            if (line.openStatus() == Kova::eOk)
                ends.insert(ends.end(), {placed * line->startPoint(), placed * line->endPoint()});
        }
        // Fatal, because the loop below uses the same index in both lists.
        ASSERT_EQ(ends.size(), shown[i].size());
        for (size_t k = 0; k < ends.size(); ++k)
            EXPECT_TRUE(ends[k].isEqualTo(shown[i][k], KoGeTol(1e-9, 1e-9))) << "end " << k;
        // In its own block the object stands at the origin, along x.
        EXPECT_TRUE(ref->position().isEqualTo(placements[i].position, KoGeTol(1e-12, 1e-12)));
        // The angle is compared as stored, so a value that differs by a full turn would fail even
        // though it shows the same picture.
        EXPECT_NEAR(ref->rotation(), placements[i].rotation, 1e-12);
    }
}

// An object turned out of the plane it lies in can have a placement whose axes are askew, which no
// reference takes: its graphics go where it stands, beside the references of the others.
TEST_F(ExportExplodeTest, AnObjectWhosePlacementNoReferenceTakesIsExplodedWhereItStands)
{
    const KoDbObjectId room = block(L"ROOM");
    auto* tilted = new OxaDbGeo;
    KoGeMatrix3d placement;
    // The x axis (1, 0, 1) and the z axis (0, 0, 1) have a dot product of 1 and not 0, so the axes
    // are not at right angles. A reference can turn, move and scale, but cannot show such a skew.
    placement.setCoordSystem(KoGePoint3d(5, 5, 0), KoGeVector3d(1, 0, 1), KoGeVector3d(0, 1, 0), KoGeVector3d(0, 0, 1));
    ASSERT_EQ(tilted->setPlacement(placement), Kova::eOk);
    ASSERT_EQ(tilted->setWidth(2), Kova::eOk);
    KoDbObjectIdArray objects;
    // The tilted object comes first, so its lines are appended to the room before the wall's
    // reference. The comparison by index further down depends on this order.
    objects.append(append(room, tilted));
    objects.append(append(room, new OxaDbWall(KoGePoint3d(1, 2, 0), KoGePoint3d(4, 6, 0), 0.2, 3)));
    // What the objects show, in the drawing's coordinates.
    std::vector<KoGePoint3d> shown;
    for (KoDbObjectId id : objects) {
        KoDbObjectPointer<KoDbEntity> object(id, KoDb::kForRead);
        KoRxObjectArray parts;
        ASSERT_EQ(object->explode(parts), Kova::eOk);
        for (KoRxObject* part : parts) {
            if (auto* line = KoDbLine::cast(part))
                shown.insert(shown.end(), {line->startPoint(), line->endPoint()});
            delete part;
        }
    }
    const double r = std::sqrt(0.5);
    // Checks the setup itself. The unit vector along x is (r, 0, r) with r about 0.707, and half
    // of the width 2 is 1, so this end lies at (5, 5, 0) minus (r, 0, r). It would differ if the
    // tilt had been lost.
    ASSERT_TRUE(shown[0].isEqualTo(KoGePoint3d(5 - r, 5, -r), KoGeTol(1e-12, 1e-12)));
    ASSERT_EQ(exporter.explodeGraphicsForViewport(KoDbObjectId(), KoDbObjectId(), KoDbObjectId(), objects, db()),
              Kova::eOk);

    // What the room shows now: its lines, and those of the blocks it refers to, placed.
    std::vector<KoGePoint3d> exploded;
    int references = 0;
    KoDbObjectPointer<KoDbBlockTableRecord> rec(room, KoDb::kForRead);
    for (KoDbObjectId id : rec->entityIds()) {
        if (id.isErased())
            continue;
        // Lines directly in the room are already in the drawing's coordinates and are taken as
        // they are.
        if (KoDbObjectPointer<KoDbLine> line(id, KoDb::kForRead); line.openStatus() == Kova::eOk) {
            exploded.insert(exploded.end(), {line->startPoint(), line->endPoint()});
            continue;
        }
        KoDbObjectPointer<KoDbBlockReference> ref(id, KoDb::kForRead);
        if (ref.openStatus() != Kova::eOk)
            continue;
        // Counted before the block is read, so a reference to an empty block would be counted too.
        ++references;
        const KoGeMatrix3d placed = ref->blockTransform();
        KoDbObjectPointer<KoDbBlockTableRecord> own(ref->blockTableRecord(), KoDb::kForRead);
        // Lines inside a referenced block are in that block's coordinates and have to be placed
        // first, unlike those above.
        for (KoDbObjectId e : own->entityIds())
            if (KoDbObjectPointer<KoDbLine> line(e, KoDb::kForRead); line.openStatus() == Kova::eOk)
                exploded.insert(exploded.end(), {placed * line->startPoint(), placed * line->endPoint()});
    }
    // Two objects but one reference: the tilted one was exploded straight into the room.
    EXPECT_EQ(references, 1) << "the wall's";
    ASSERT_EQ(exploded.size(), shown.size());
    for (size_t k = 0; k < shown.size(); ++k)
        EXPECT_TRUE(exploded[k].isEqualTo(shown[k], KoGeTol(1e-9, 1e-9)))
            << "end " << k << ": " << exploded[k].x << "," << exploded[k].y << "," << exploded[k].z;
}

// Counts the changes of draw-order tables.
struct DrawOrderWrites : KoDbDatabaseReactor {
    // One reactor is made for each pass of the loop in the test, so the count starts at 0 each
    // time.
    int count = 0;
    // The cast gives null for anything but a draw-order table, so other changes add 0.
    void objectModified(const KoDbDatabase*, const KoDbObject* obj) override { count += KoDbSortentsTable::cast(obj) != nullptr; }
};

TEST_F(ExportExplodeTest, ObjectsReplacedInTheirBlockTakeTheirPlacesInOneRewriteOfTheDrawOrder)
{
    // Walls between lines: what replaces each wall, a reference to a block of its own or its
    // graphics in the block itself, goes just above it.
    for (const bool ownBlocks : {true, false}) {
        SCOPED_TRACE(ownBlocks ? "own blocks" : "in the block");
        exporter.explodeEachObjectToOwnBlock = ownBlocks;
        // Both passes run in the same drawing, so each needs a block with a name of its own.
        const KoDbObjectId room = block(ownBlocks ? L"ROOM" : L"HALL");
        KoDbObjectIdArray walls;
        std::vector<KoDbObjectId> lines;
        for (int i = 0; i < 12; ++i) {
            lines.push_back(append(room, new KoDbLine(KoGePoint3d(0, i, 0), KoGePoint3d(1, i, 0))));
            walls.append(append(room, new OxaDbWall(KoGePoint3d(2, i, 0), KoGePoint3d(6, i, 0), 0.2, 3)));
        }
        {
            // The table is made ahead of the explosion and before the reactor is added, so that
            // making it is not counted as a rewrite.
            KoDbSortentsTable* made = nullptr;
            ASSERT_EQ(kodbGetSortentsTable(room, made, KoDb::kForRead, true), Kova::eOk);
            made->close();
        }
        DrawOrderWrites writes;
        db()->addReactor(&writes);
        const Kova::ErrorStatus es =
            exporter.explodeGraphicsForViewport(KoDbObjectId(), KoDbObjectId(), KoDbObjectId(), walls, db());
        // The reactor is local to this pass. It is removed before the status is asserted, as a
        // failed assertion returns from the test and would leave the database with a reactor that
        // is gone.
        db()->removeReactor(&writes);
        ASSERT_EQ(es, Kova::eOk);
        // Twelve walls are replaced, yet the table changes once: the new places are gathered and
        // written together, not one wall at a time.
        EXPECT_EQ(writes.count, 1);

        // What was made for each wall, in the order made.
        std::vector<std::vector<KoDbObjectId>> made(walls.length());
        {
            KoDbObjectPointer<KoDbBlockTableRecord> rec(room, KoDb::kForRead);
            const KoDbObjectIdArray& ids = rec->entityIds();
            // The first 24 ids are the lines and walls, and the rest were made by the explosion.
            // If there are 36 in all, each wall got (36 - 24) / 12 = 1, and id 25 belongs to wall
            // (25 - 24) / 1 = 1.
            const int first = 2 * walls.length(), per = (ids.length() - first) / walls.length();
            ASSERT_GT(per, 0);
            // Dividing the new entities evenly is right because the walls are alike and give
            // equally many. A remainder would mean that ids were put to the wrong wall.
            ASSERT_EQ((ids.length() - first) % walls.length(), 0);
            for (int i = first; i < ids.length(); ++i)
                made[static_cast<size_t>((i - first) / per)].push_back(ids[i]);
        }
        std::vector<KoDbObjectId> expected;
        for (size_t i = 0; i < lines.size(); ++i) {
            ASSERT_FALSE(made[i].empty());
            expected.insert(expected.end(), {lines[i], walls[static_cast<int>(i)]});
            expected.insert(expected.end(), made[i].begin(), made[i].end());
        }
        KoDbSortentsTable* table = nullptr;
        ASSERT_EQ(kodbGetSortentsTable(room, table, KoDb::kForRead), Kova::eOk);
        KoDbObjectIdArray order;
        // The full order lists the block's entities from bottom to top, including those whose
        // place was not changed.
        table->getFullDrawOrder(order);
        table->close();
        EXPECT_EQ(std::vector<KoDbObjectId>(order.begin(), order.end()), expected);
    }
}

// A view's display configuration: the first the references of the path name (outermost first; "/"
// ends the search, an unknown name does not), else the viewport's own, else the drawing's default.
struct ConfigCase {
    // The names set on the outer and the inner reference of the path. An empty string means that
    // the reference names none.
    const wchar_t* outer;
    const wchar_t* inner;
    bool viewportHasOwn;
    bool withViewport;
    const wchar_t* expected;
};

// Takes over the drawing of the explosion tests, as the path ends in the door and the viewport
// comes from the paper layout.
class ExportViewConfigTest : public ExportExplodeTest, public ::testing::WithParamInterface<ConfigCase> {};

TEST_P(ExportViewConfigTest, ThePathThenTheViewportThenTheDrawingChooseTheConfiguration)
{
    const ConfigCase c = GetParam();
    ASSERT_EQ(OxaDictDispRepConfig::createStandardConfigs(db()), Kova::eOk);
    // Finds a configuration by name. A name that is not there fails the test but gives a null id,
    // so the comparison that follows still runs.
    auto config = [&](const wchar_t* name) {
        KoDbObjectId id;
        EXPECT_EQ(OxaDictDispRepConfig(db(), true).getAt(name, id), Kova::eOk) << name;
        return id;
    };
    // The path has two steps: model space shows OUTER, and OUTER shows the door. Both references
    // can name a configuration.
    const KoDbObjectId outerBlock = block(L"OUTER");
    const KoDbObjectId outer = append(db()->modelSpaceId(), new KoDbBlockReference(KoGePoint3d(0, 0, 0), outerBlock));
    const KoDbObjectId inner = append(outerBlock, new KoDbBlockReference(KoGePoint3d(1, 0, 0), door));
    for (auto [ref, name] : {std::pair{outer, c.outer}, std::pair{inner, c.inner}})
        ASSERT_EQ(OxaAppXdata::setStringOf(ref, L"OXAGUIBASE", 100, name), Kova::eOk);
    KoDbObjectId viewport;
    {
        KoDbObjectPointer<KoDbBlockTableRecord> paper(db()->paperSpaceId(), KoDb::kForRead);
        // Index 0 is the paper's own viewport, so 1 is the first floating one.
        viewport = paper->entityIds()[1];
        KoDbObjectPointer<KoDbViewport> vp(viewport, KoDb::kForWrite);
        // A direction of length 5, so the last check would notice if it came back as a unit
        // vector.
        vp->setViewDirection(KoGeVector3d(0, 0, 5));
    }
    OxaDispRepMgr* manager = OxaBaseServices::service()->dispRepMgr(db());
    ASSERT_NE(manager, nullptr);
    if (c.viewportHasOwn) {
        // Model is given to the viewport because none of the cases names it in the path. Where it
        // is chosen, it came from the viewport.
        ASSERT_EQ(manager->setViewConfigId(viewport, config(L"Model")), Kova::eOk);
    }

    // The outermost reference goes first, as the search runs through the path in this order.
    KoDbObjectIdArray path;
    path.append(outer);
    path.append(inner);
    KoDbObjectId chosen;
    KoGeVector3d direction;
    // A null viewport id is a valid input: the viewport's own configuration is then left out and
    // the drawing's default follows the path.
    ASSERT_EQ(exporter.getVportParamsEx(manager, c.withViewport ? viewport : KoDbObjectId(), path, chosen, direction,
                                        db()),
              Kova::eOk);
    EXPECT_EQ(chosen, config(c.expected));
    if (c.withViewport) {
        EXPECT_EQ(direction, KoGeVector3d(0, 0, 5)) << "the viewport's direction as stored";
    }
}

// In the second case the unknown name is passed over and the inner Plan wins. In the third "/"
// stops the search before Plan is reached, so the viewport's Model is used. In the last the
// viewport has Model but is not passed in, so Standard remains.
INSTANTIATE_TEST_SUITE_P(Cases, ExportViewConfigTest,
                         ::testing::Values(ConfigCase{L"", L"Plan", true, true, L"Plan"},
                                           ConfigCase{L"Nowhere", L"Plan", true, true, L"Plan"},
                                           ConfigCase{L"/", L"Plan", true, true, L"Model"},
                                           ConfigCase{L"", L"", true, true, L"Model"},
                                           ConfigCase{L"", L"", false, true, L"Standard"},
                                           ConfigCase{L"/", L"", true, false, L"Standard"}));

// An overlaid reference whose drawing asks for it is drawn in that drawing's own default display
// configuration; an attached one, or a drawing that does not ask, imposes nothing.
struct OverlayCase {
    // The first two fields are set up in the drawings and the third is the result: own
    // configuration if both are true, nothing imposed otherwise.
    bool overlaid;
    bool ownConfig;
    bool expectOwn;
};

// Based on the plain session and not on the explosion fixture, since no door or viewport is
// needed, just a host drawing and a reference to another.
class ExportOverlayConfigTest : public ExportSession, public ::testing::WithParamInterface<OverlayCase> {};

TEST_P(ExportOverlayConfigTest, OverlaidReferencesUseTheirOwnDefaultWhenTheirDrawingAsks)
{
    const OverlayCase c = GetParam();
    const std::filesystem::path dir = tempDir("overlay");
    {
        // This drawing lives just long enough to be written to disk. What the test reads later
        // comes from the file, so the setting has to have been saved with it.
        KoDbDatabase other(true, true);
        ASSERT_EQ(OxaDictDispRepConfig::createStandardConfigs(&other), Kova::eOk);
        OxaDbVarsDwgSetup* setup = nullptr;
        ASSERT_EQ(OxaDbVarsDwgSetup::get(setup, KoDb::kForWrite, &other), Kova::eOk);
        setup->setXrefOverlaysUseOwnDisplayConfig(c.ownConfig);
        // Closed before saving, so the changed setting is in the database when the file is
        // written.
        setup->close();
        ASSERT_EQ(other.saveAs((dir / "other.dwg").wstring().c_str()), Kova::eOk);
    }
    // The host is saved into the same folder, which lets the bare name "other.dwg" below be found
    // beside it.
    saveDrawingAs(dir / "host.dwg");
    KoDbObjectId block, ref;
    ASSERT_EQ(koedXrefAttach(L"other.dwg", L"OTHER", &block, &ref), Kova::eOk);
    KoDbDatabase* otherDb = nullptr;
    {
        KoDbObjectPointer<KoDbBlockTableRecord> rec(block, KoDb::kForWrite);
        ASSERT_EQ(rec.openStatus(), Kova::eOk);
        // The reference is made as an attached one and the flag is then set on its block, so both
        // kinds go through the same steps. The block closes at the end of this scope, before the
        // exporter reads it.
        ASSERT_EQ(rec->setIsFromOverlayReference(c.overlaid), Kova::eOk);
        otherDb = rec->xrefDatabase(false);
    }
    ASSERT_NE(otherDb, nullptr);
    EXPECT_EQ(OxaDbVarsDwgSetup::xrefOverlaysUseOwnDisplayConfig(otherDb), c.ownConfig) << "filed with the drawing";
    KoDbObjectId standard;
    // Looked up in the referenced drawing. The host may have a Standard too, but with another id,
    // so the comparison tells the two apart.
    ASSERT_EQ(OxaDictDispRepConfig(otherDb, true).getAt(L"Standard", standard), Kova::eOk);

    OxaObjectExploderImp exporter;
    KoDbObjectIdArray path;
    path.append(ref);
    KoDbObjectId config;
    EXPECT_EQ(exporter.getConfigOverrideFromBlockRefPath(path, config), Kova::eOk);
    // A null id stands for no override. The call reports success in that case as well, so the id
    // has to be looked at, not the status.
    EXPECT_EQ(config, c.expectOwn ? standard : KoDbObjectId());
}

// Both conditions together, then each one missing in turn.
INSTANTIATE_TEST_SUITE_P(Cases, ExportOverlayConfigTest,
                         ::testing::Values(OverlayCase{true, true, true}, OverlayCase{true, false, false},
                                           OverlayCase{false, true, false}));

// The nth append of a kind of object that a reactor refuses by a throw during an explosion.
struct Refusal {
    const char* what;
    // Holds the function and not its result, so the class is asked for when the test runs and not
    // while the list of cases is being built, which may be before the class is registered.
    KoRxClass* (*kind)();
    // Counted from 1: with 2, the first append of that kind goes through and the second is
    // refused.
    int nth;
};

// Found by the test framework through the type of its argument and used to print a case, so the
// second reference case reads "reference 2" instead of raw bytes.
void PrintTo(const Refusal& r, std::ostream* os)
{
    *os << r.what << " " << r.nth;
}

// The same explosion is run for each case, with the refusal falling at a different moment of the
// work.
class ExportRefusedAppendTest : public ExportExplodeTest, public ::testing::WithParamInterface<Refusal> {};

// A reference or block the explosion makes, refused by a reactor's throw as it joins the drawing: the
// throw reaches the caller, what was made is freed (the sanitizers' leak check holds that) and no
// block or table is left open.
TEST_P(ExportRefusedAppendTest, WhatTheExplosionMakesARefusedAppendGivesBackIsFreed)
{
    RefusingReactor refusing;
    refusing.refuse(GetParam().kind(), GetParam().nth);
    db()->addReactor(&refusing);
    EXPECT_THROW(exporter.explodeAllImp(db()), std::runtime_error);
    // Removed before the checks, so the local reactor is out of the database before a fatal check
    // can leave the test.
    db()->removeReactor(&refusing);
    // If fewer objects of this kind were appended than the case asks for, the refusal was never
    // reached. This tells that apart from an exception that got lost.
    EXPECT_GE(refusing.seen(), GetParam().nth) << "the explosion made fewer of them";
    KoDbObjectPointer<KoDbBlockTable> table(db()->blockTableId(), KoDb::kForWrite);
    ASSERT_EQ(table.openStatus(), Kova::eOk) << "the block table was left open";
    // Each block is opened for write and closed again at the end of the statement, as the pointer
    // is a temporary. A block that the explosion still held open would refuse this.
    for (KoDbObjectId id : table->recordIds())
        EXPECT_EQ(KoDbObjectPointer<KoDbBlockTableRecord>(id, KoDb::kForWrite).openStatus(), Kova::eOk)
            << "a block was left open";
}

// The numbers spread the refusal over the run, from the first reference or block made to later
// ones, so that different steps of the explosion have to clean up after themselves.
INSTANTIATE_TEST_SUITE_P(Cases, ExportRefusedAppendTest,
                         ::testing::Values(Refusal{"reference", &KoDbBlockReference::desc, 1},
                                           Refusal{"reference", &KoDbBlockReference::desc, 2},
                                           Refusal{"reference", &KoDbBlockReference::desc, 3},
                                           Refusal{"reference", &KoDbBlockReference::desc, 4},
                                           Refusal{"reference", &KoDbBlockReference::desc, 6},
                                           Refusal{"reference", &KoDbBlockReference::desc, 8},
                                           Refusal{"block", &KoDbBlockTableRecord::desc, 1},
                                           Refusal{"block", &KoDbBlockTableRecord::desc, 2},
                                           Refusal{"block", &KoDbBlockTableRecord::desc, 4}));

} // namespace
