// A reference edit between drawings of different insertion units: the work set is re-expressed
// in the drawing edited at check-out and put back at check-in.
#include "ReactSession.h"

#include "App/OxaBaseLongTransactionReactor.h"
#include "OxaAppEditorServices.h"
#include "OxaDbWall.h"
#include "OxaMsgObject.h"
#include "OxaObjRelGraph.h"
#include "ap/KoApLongTransactionManager.h"
#include "db/KoDbAnnotative.h"
#include "db/KoDbBlockTable.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbIdMapping.h"
#include "db/KoDbLongTransaction.h"
#include "db/KoDbObjectPointer.h"
#include "db/entities/KoDbBlockReference.h"

#include <memory>
#include <vector>

namespace {

// Runs long-transaction edits on objects of a millimetre drawing, xref, that is shown in a metre
// drawing, db(), and compares sizes and positions during and after the edit. SetUp links the two
// through the PLAN block; the helpers then fill xref, check objects out into db()'s model space
// and find their clones through the transaction's id. The clone is read while the transaction is
// open, the original once checkIn has put the edit back.
constexpr std::int16_t kMillimetres = 4;
constexpr std::int16_t kMetres = 6;

class ReactLongTransUnitsTest : public ReactSession {
protected:
    void SetUp() override
    {
        ReactSession::SetUp();
        // A fatal failure in the base SetUp leaves only that function, so it has to be asked for
        // here; otherwise hub and db() would be used on a session that did not start.
        if (HasFatalFailure())
            return;
        reactor = hub->longTransactionReactor();
        xref = std::make_unique<KoDbDatabase>(true, true);
        ASSERT_EQ(xref->setInsunits(kMillimetres), Kova::eOk);
        ASSERT_EQ(db()->setInsunits(kMetres), Kova::eOk);
        KoDbObjectPointer<KoDbBlockTable> bt(db()->blockTableId(), KoDb::kForWrite);
        auto* shown = new KoDbBlockTableRecord();
        shown->setName(L"PLAN");
        shown->setPathName(L"plan.dwg");
        // The record is given a raw pointer while the fixture's unique_ptr stays the owner, so
        // xref has to live as long as the session's drawing refers to it.
        shown->setXrefDatabase(xref.get());
        ASSERT_EQ(bt->add(planBlock, shown), Kova::eOk);
        shown->close();
    }
    void TearDown() override
    {
        // The session goes first because its drawing has the PLAN record pointing at xref; freeing
        // xref earlier would leave that pointer dangling during the teardown.
        ReactSession::TearDown();
        xref.reset();
    }
    KoDbObjectId block(const wchar_t* name, bool annotative = false, const wchar_t* path = nullptr)
    {
        KoDbObjectPointer<KoDbBlockTable> bt(xref->blockTableId(), KoDb::kForWrite);
        auto* btr = new KoDbBlockTableRecord();
        btr->setName(name);
        if (path)
            btr->setPathName(path);
        KoDbObjectId id;
        // EXPECT rather than ASSERT, since a fatal assertion returns without a value and compiles
        // only in void functions.
        EXPECT_EQ(bt->add(id, btr), Kova::eOk);
        if (annotative) {
            EXPECT_EQ(kodbSetAnnotative(btr, true), Kova::eOk);
        }
        btr->close();
        return id;
    }
    KoDbObjectId put(const KoDbObjectId& owner, KoDbEntity* ent)
    {
        KoDbObjectPointer<KoDbBlockTableRecord> btr(owner, KoDb::kForWrite);
        // Defaults are taken with the owner's database, so an entity meant for xref is not set up
        // from the drawing edited.
        ent->setDatabaseDefaults(owner.database());
        KoDbObjectId id;
        EXPECT_EQ(btr->appendKoDbEntity(id, ent), Kova::eOk);
        ent->close();
        return id;
    }
    KoDbObjectId reference(const KoDbObjectId& owner, const KoDbObjectId& def, const KoGePoint3d& at = {},
                           double scale = 1)
    {
        auto* ref = new KoDbBlockReference(at, def);
        ref->setScaleFactors(KoGeScale3d(scale));
        return put(owner, ref);
    }
    KoDbObjectId checkOut(KoDbObjectIdArray ids)
    {
        KoDbIdMapping map;
        KoDbObjectId lt;
        EXPECT_EQ(koapLongTransactionManagerPtr()->checkOut(lt, ids, db()->modelSpaceId(), map), Kova::eOk);
        return lt;
    }
    // A transaction that cannot be opened gives a null id, which scaleOf turns into -1, so a test
    // fails on a number instead of using an unopened object.
    KoDbObjectId cloneOf(const KoDbObjectId& lt, const KoDbObjectId& original)
    {
        KoDbObjectPointer<KoDbLongTransaction> t(lt, KoDb::kForRead);
        return t.openStatus() == Kova::eOk ? t->cloneOf(original) : KoDbObjectId();
    }
    static double scaleOf(const KoDbObjectId& ref)
    {
        KoDbObjectPointer<KoDbBlockReference> r(ref, KoDb::kForRead);
        return r.openStatus() == Kova::eOk ? r->scaleFactors().sx : -1;
    }
    void checkIn(const KoDbObjectId& lt)
    {
        KoDbIdMapping errors;
        ASSERT_EQ(koapLongTransactionManagerPtr()->checkIn(lt, errors), Kova::eOk);
    }

    OxaBaseLongTransactionReactor* reactor = nullptr;
    std::unique_ptr<KoDbDatabase> xref;
    KoDbObjectId planBlock; // the reference's block in the drawing edited
};

struct Heard : OxaMsgObject {
    std::vector<int>* codes;
    explicit Heard(std::vector<int>* codes) : codes(codes) {}
    void message(int code, const KoDbObjectId&) override { codes->push_back(code); }
};

TEST_F(ReactLongTransUnitsTest, TheEditIsOfTheReferencesDrawingAndItsDrawingsHearOfIt)
{
    const KoDbObjectId plain = reference(xref->modelSpaceId(), block(L"DOOR"));
    std::vector<int> onPlan;
    ASSERT_EQ(graph()->registerMsgObject(planBlock, new Heard(&onPlan)), Kova::eOk);
    const KoDbObjectId lt = checkOut({plain});
    OxaAppEditorServices* services = base->editorServices();
    ASSERT_NE(services, nullptr);
    EXPECT_EQ(services->getLTransactionRefDb(lt, db()), xref.get());
    checkIn(lt);
    // Registered before check-out, the listener covers the whole edit: comparing the full vector
    // demands one message in total, not merely one of that kind.
    EXPECT_EQ(onPlan, std::vector<int>{OxaMsgObject::kBlockModified}) << "told through the reference's block";
}

TEST_F(ReactLongTransUnitsTest, PlainBlockReferencesAreRescaledOutAndBack)
{
    const KoDbObjectId ms = xref->modelSpaceId();
    const KoDbObjectId plain = reference(ms, block(L"DOOR"));
    const KoDbObjectId anno = reference(ms, block(L"TAG", true));
    const KoDbObjectId nested = reference(ms, block(L"SITE", false, L"site.dwg"));
    const KoDbObjectId lt = checkOut({plain, anno, nested});
    EXPECT_DOUBLE_EQ(scaleOf(cloneOf(lt, plain)), 1000) << "millimetres shown in metres";
    EXPECT_DOUBLE_EQ(scaleOf(cloneOf(lt, anno)), 1) << "an annotative block keeps its size";
    EXPECT_DOUBLE_EQ(scaleOf(cloneOf(lt, nested)), 1) << "a reference's block keeps its size";
    // The list takes in the annotative and the nested reference as well, although their scale
    // factors stay at 1, so its length is not a count of changed sizes.
    EXPECT_EQ(reactor->scaledObjects().length(), 3);
    checkIn(lt);
    EXPECT_DOUBLE_EQ(scaleOf(plain), 1);
    EXPECT_DOUBLE_EQ(scaleOf(anno), 1);
}

TEST_F(ReactLongTransUnitsTest, ObjectsOfANestedBlockKeepTheirSizesAndComeBackWhereTheyWere)
{
    // The edited block is shown through a reference that doubles it: its walls keep their own
    // width while they are edited, and the edit leaves them exactly as they were.
    const KoDbObjectId room = block(L"ROOM");
    reference(xref->modelSpaceId(), room, KoGePoint3d(5000, 0, 0), 2);
    const KoDbObjectId wall = put(room, new OxaDbWall({0, 0, 0}, {4000, 0, 0}, 200, 2500));
    const KoDbObjectId lt = checkOut({wall});
    {
        KoDbObjectPointer<OxaDbWall> clone(cloneOf(lt, wall), KoDb::kForRead);
        ASSERT_EQ(clone.openStatus(), Kova::eOk);
        EXPECT_NEAR(clone->width(), 200, 1e-9);
        EXPECT_NEAR(clone->height(), 2500, 1e-9);
        // Clone positions undo the reference's placement: (0 - 5000) / 2 = -2500 for the start and
        // (4000 - 5000) / 2 = -500 for the end. The length is halved to 2000 while width and
        // height keep their values.
        EXPECT_NEAR(clone->startPoint().distanceTo({-2500, 0, 0}), 0, 1e-9);
        EXPECT_NEAR(clone->endPoint().distanceTo({-500, 0, 0}), 0, 1e-9);
    }
    checkIn(lt);
    KoDbObjectPointer<OxaDbWall> back(wall, KoDb::kForRead);
    EXPECT_NEAR(back->width(), 200, 1e-9);
    EXPECT_NEAR(back->height(), 2500, 1e-9);
    EXPECT_NEAR(back->startPoint().distanceTo({0, 0, 0}), 0, 1e-9);
    EXPECT_NEAR(back->endPoint().distanceTo({4000, 0, 0}), 0, 1e-9);
}

TEST_F(ReactLongTransUnitsTest, OnlyWhatCheckOutRescaledIsPutBack)
{
    const KoDbObjectId plain = reference(xref->modelSpaceId(), block(L"DOOR"));
    const KoDbObjectId lt = checkOut({plain});
    // Declared outside the inner scope, which has to end before checkIn so that the clone and the
    // transaction are closed again by then.
    KoDbObjectId later;
    {
        KoDbObjectPointer<KoDbBlockReference> clone(cloneOf(lt, plain), KoDb::kForRead);
        // Built on the clone's block, which belongs to the drawing edited; the original's
        // definition lives in xref.
        later = appendEntity(db()->modelSpaceId(), new KoDbBlockReference(KoGePoint3d(), clone->blockTableRecord()));
        KoDbObjectPointer<KoDbLongTransaction> t(lt, KoDb::kForWrite);
        ASSERT_EQ(t->addToWorkSet(later), Kova::eOk);
    }
    checkIn(lt);
    // Had check-in undone the factor on the whole work set, this reference would stand at 1 / 1000
    // = 0.001.
    EXPECT_DOUBLE_EQ(scaleOf(later), 1) << "added after check-out: not compensated";
    EXPECT_DOUBLE_EQ(scaleOf(plain), 1);
}

TEST_F(ReactLongTransUnitsTest, EqualOrMissingUnitsChangeNothing)
{
    const KoDbObjectId plain = reference(xref->modelSpaceId(), block(L"DOOR"));
    // A first round trip in millimetres leaves one entry in the list, the starting point for the
    // loop, whose own check-outs are expected to leave the list alone.
    checkIn(checkOut({plain}));
    ASSERT_EQ(reactor->scaledObjects().length(), 1);
    // Metres equal the units of the drawing edited, and 0 stands for missing units. The cast is
    // needed because the braced list must have a single element type.
    for (std::int16_t units : {kMetres, std::int16_t(0)}) {
        SCOPED_TRACE(units);
        ASSERT_EQ(xref->setInsunits(units), Kova::eOk);
        const KoDbObjectId lt = checkOut({plain});
        EXPECT_DOUBLE_EQ(scaleOf(cloneOf(lt, plain)), 1);
        EXPECT_EQ(reactor->scaledObjects().length(), 1) << "the last compensation's list stays";
        checkIn(lt);
    }
}

} // namespace
