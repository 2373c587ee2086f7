// The grip at an entity's schedule-data location override: where the factory puts it, and how
// a drag moves only its arrow until the drag ends and then the override by the whole drag.
#include "GripSession.h"

#include "OxaDbDispRepSet.h"
#include "OxaDbGeo.h"
#include "OxaDbMvBlock.h"
#include "OxaGripDrag.h"
#include "OxaOverrideScheduleDataLocation.h"
#include "OxaScheduleDataUtils.h"
#include "ScheduleData/OxaGripAdditionalGraphicsScheduleDataLocation.h"
#include "ScheduleData/OxaGripFactoryScheduleDataLocation.h"
#include "ScheduleData/OxaGripScheduleDataLocation.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbDatabaseReactor.h"
#include "db/KoDbDictionary.h"
#include "db/KoDbObjectPointer.h"
#include "ed/jig/KoGiTransientManager.h"

#include <numbers>
#include <stdexcept>
#include <utility>

namespace {

using KoDbGripOperations::kGripEnd;
using KoDbGripOperations::kGripStart;

// Checks the location grip from its creation to the end of a drag, on an object whose own axes are
// turned against the world's so that a mix-up of the two coordinate systems shows. The override is
// stored in the entity's coordinates, while grips, drag offsets and the arrow are in world
// coordinates. During a drag, move() changes just the arrow; the move that follows kGripEnd writes
// the override, so the order of dragStatus() and move() decides what a step does. The helpers open
// the entity for a single call and close it again, which lets the next one open it for write.
class LocationGrip : public GripSession {
protected:
    // A located object at (10, 5) turned to face +Y, its override 2 units ahead of it.
    void SetUp() override
    {
        GripSession::SetUp();
        if (HasFatalFailure())
            return;
        auto* geo = new OxaDbGeoSymbol();
        geo->setLocation({10, 5, 0});
        // The object's X axis is the world's +Y, so the local override (2, 0, 0) lies at (10, 7,
        // 0) in the world.
        geo->setPlacement(placement({10, 5, 0}, {0, 1, 0}));
        object = appendEntity(db()->modelSpaceId(), geo);
        setOverride(object, {2, 0, 0});
    }
    static KoGeMatrix3d placement(const KoGePoint3d& at, const KoGeVector3d& x)
    {
        KoGeMatrix3d m;
        // Y is taken as Z cross X to keep the system right-handed: for X = (0, 1, 0) it is (-1, 0,
        // 0).
        m.setCoordSystem(at, x, KoGeVector3d::kZAxis.crossProduct(x), KoGeVector3d::kZAxis);
        return m;
    }
    void setOverride(const KoDbObjectId& id, const KoGePoint3d& local)
    {
        KoDbObjectPointer<OxaDbEntity> e(id, KoDb::kForWrite);
        ASSERT_EQ(OxaScheduleDataUtils::setDataLocationOverride(e.object(), local), Kova::eOk);
    }
    // The override is handed back open. It is closed here once its location has been copied, or
    // later attempts to open it for write would run into this one.
    KoGePoint3d overrideOf(const KoDbObjectId& id)
    {
        KoDbObjectPointer<OxaDbEntity> e(id, KoDb::kForRead);
        OxaOverrideScheduleDataLocation* o = nullptr;
        EXPECT_EQ(OxaScheduleDataUtils::getDataLocationOverride(e.object(), o), Kova::eOk);
        if (!o) {
            ADD_FAILURE() << "no override";
            return {};
        }
        const KoGePoint3d at = o->location();
        o->close();
        return at;
    }
    Kova::ErrorStatus gripsOf(const KoDbObjectId& id, OxaGripPointArray2& out,
                              const KoGeVector3d& viewDir = KoGeVector3d::kZAxis)
    {
        // Read access is enough to make grips, and the pointer closes the entity on return, before
        // a test moves it.
        KoDbObjectPointer<OxaDbEntity> e(id, KoDb::kForRead);
        return grips()->createGrips(e.object(), 1.0, viewDir, out);
    }
    // The entity's location grip with its arrow, as the framework makes them for a drag.
    OxaGripScheduleDataLocation* locationGrip(OxaGripPointArray2& made, const KoDbObjectId& id)
    {
        EXPECT_EQ(gripsOf(id, made), Kova::eOk);
        EXPECT_EQ(made.length(), 1);
        auto* grip = made.length() == 1 ? OxaGripScheduleDataLocation::cast(made.at(0)) : nullptr;
        if (grip) {
            KoDbObjectPointer<OxaDbEntity> e(id, KoDb::kForRead);
            // The arrow has to be made before a drag, since the tests fetch it later with
            // additionalGraphics().
            EXPECT_NE(grip->makeAdditionalGraphics(e.object()), nullptr);
        }
        return grip;
    }
    Kova::ErrorStatus move(OxaGrip* grip, const KoDbObjectId& id, const KoGeVector3d& delta)
    {
        KoDbObjectPointer<OxaDbEntity> e(id, KoDb::kForWrite);
        return grip->move(e.object(), delta);
    }
    static void expectNear(const KoGePoint3d& a, const KoGePoint3d& b)
    {
        // Points that went through a rotation carry rounding errors, hence a distance limit
        // instead of equality.
        EXPECT_LT(a.distanceTo(b), 1e-9) << a.x << "," << a.y << "," << a.z << " vs " << b.x << "," << b.y << ","
                                         << b.z;
    }
    KoDbObjectId object;
};

TEST_F(LocationGrip, GripStandsAtTheOverrideInTheEntitysCoordinates)
{
    OxaGripPointArray2 made;
    OxaGripScheduleDataLocation* grip = locationGrip(made, object);
    ASSERT_NE(grip, nullptr);
    // The base point is (10, 5) plus 2 along the object's X axis (0, 1), which gives (10, 7).
    expectNear(grip->basePoint(), {10, 7, 0});
    EXPECT_LT((grip->xDir() - KoGeVector3d(0, 1, 0)).length(), 1e-12);
    EXPECT_LT((grip->yDir() - KoGeVector3d(-1, 0, 0)).length(), 1e-12);
    EXPECT_LT((grip->repositionDir() - KoGeVector3d(0, 1, 0)).length(), 1e-12);
    EXPECT_FALSE(grip->isRepositionDirLocked());
    EXPECT_EQ(grip->glyph()->glyphType(), 10);
    const OxaGripData* data = grip->gripData();
    EXPECT_EQ(data->gripNumber(), 99);
    EXPECT_EQ(data->flags(), 66u);
    EXPECT_EQ(data->dispRepClasses(), std::vector<KoRxClass*>{OxaDbDispRep::desc()});
    EXPECT_FALSE(grip->dragEnded());

    // The override lives with the entity in the drawing: a copy of the drawing keeps it.
    const std::wstring file = (home() / L"located.dwg").wstring();
    ASSERT_EQ(db()->saveAs(file.c_str()), Kova::eOk);
    KoDbDatabase copy(false, true);
    ASSERT_EQ(copy.readDwgFile(file.c_str()), Kova::eOk);
    KoDbObjectId again;
    // Object ids belong to one database, but the handle is saved with the drawing, so the copy is
    // searched by handle.
    ASSERT_EQ(copy.getObjectId(again, false, object.handle()), Kova::eOk);
    expectNear(overrideOf(again), {2, 0, 0});
}

TEST_F(LocationGrip, NoGripWithoutOverrideWithTheTypeOffOrSeenEdgeOn)
{
    // An entity without an override is no error: the factory returns eOk and adds no grip.
    auto* bare = new OxaDbGeoSymbol();
    const KoDbObjectId plain = appendEntity(db()->modelSpaceId(), bare);
    OxaGripPointArray2 made;
    EXPECT_EQ(gripsOf(plain, made), Kova::eOk);
    EXPECT_EQ(made.length(), 0);

    // The view direction (1, 0, 0) lies in the plane of the grip, whose axes are the world's Y and
    // -X.
    EXPECT_EQ(gripsOf(object, made, KoGeVector3d(1, 0, 0)), Kova::eOk);
    EXPECT_EQ(made.length(), 0) << "edge-on to the grip's plane";

    grips()->setGripTypeVisible(OxaGripScheduleDataLocation::desc(), false);
    EXPECT_EQ(gripsOf(object, made), Kova::eOk);
    EXPECT_EQ(made.length(), 0);
    grips()->setGripTypeVisible(OxaGripScheduleDataLocation::desc(), true);
    // With the type visible again the same entity gives its grip, so the empty result above came
    // from the switch alone.
    EXPECT_EQ(gripsOf(object, made), Kova::eOk);
    EXPECT_EQ(made.length(), 1);

    OxaGripFactoryScheduleDataLocation factory;
    EXPECT_EQ(factory.createGrips(nullptr, 1, KoGeVector3d::kZAxis, made), Kova::eNullObjectPointer);
    KoArray<KoRxClass*> types;
    factory.supportsGripTypes(types);
    EXPECT_EQ(types, KoArray<KoRxClass*>{OxaGripScheduleDataLocation::desc()});
}

TEST_F(LocationGrip, DragMovesTheArrowAndTheOverrideOnlyOnceItEnds)
{
    OxaGripPointArray2 made;
    OxaGripScheduleDataLocation* grip = locationGrip(made, object);
    ASSERT_NE(grip, nullptr);
    auto* arrow = OxaGripAdditionalGraphicsScheduleDataLocation::cast(grip->additionalGraphics());
    ASSERT_NE(arrow, nullptr);

    grip->dragStatus(nullptr, kGripStart);
    // A sample carries the whole drag so far, not the step since the last one: after 1 and then 3
    // the arrow's offset is 3, not 4, and the override has not moved.
    EXPECT_EQ(move(grip, object, {0, 1, 0}), Kova::eOk);
    EXPECT_EQ(move(grip, object, {0, 3, 0}), Kova::eOk);
    expectNear(overrideOf(object), {2, 0, 0});
    EXPECT_EQ(arrow->offset(), KoGeVector3d(0, 3, 0));
    EXPECT_EQ(move(grip, object, {0, 0, 0}), Kova::eOk);
    EXPECT_EQ(arrow->offset(), KoGeVector3d(0, 3, 0)) << "a zero step changes nothing";

    grip->dragStatus(nullptr, kGripEnd);
    EXPECT_TRUE(grip->dragEnded());
    // Once the drag has ended, the whole drag of 3 is applied to the override itself: 2 + 3 = 5
    // along the object's X axis.
    EXPECT_EQ(move(grip, object, {0, 3, 0}), Kova::eOk);
    // +Y of the world is the object's own +X.
    expectNear(overrideOf(object), {5, 0, 0});

    // The host may keep the grip for another drag: its samples must not pile up.
    grip->dragStatus(nullptr, kGripStart);
    // The new start has cleared the ended state, so this sample goes to the arrow again and leaves
    // the override at 5.
    EXPECT_EQ(move(grip, object, {1, 0, 0}), Kova::eOk);
    expectNear(overrideOf(object), {5, 0, 0});
    grip->dragStatus(nullptr, kGripEnd);
    EXPECT_EQ(move(grip, object, {1, 0, 0}), Kova::eOk);
    // The world's +X is the object's -Y, so a drag by (1, 0, 0) lowers the local Y from 0 to -1.
    // Neither the sample before the end nor the first drag is added a second time.
    expectNear(overrideOf(object), {5, -1, 0});
}

// A reactor that throws as the moved override closes: the exception reaches the caller, the override
// moved and closed. It ended the program.
TEST_F(LocationGrip, AReactorThatThrowsAsTheMovedOverrideClosesReachesTheCaller)
{
    struct Refusing : KoDbDatabaseReactor {
        bool armed = true;
        void objectModified(const KoDbDatabase*, const KoDbObject* obj) override
        {
            // The exchange disarms the reactor before the throw, so it throws once at most, and
            // just for a location override.
            if (OxaOverrideScheduleDataLocation::cast(obj) && std::exchange(armed, false))
                throw std::runtime_error("refused");
        }
    } refusing;
    OxaGripPointArray2 made;
    OxaGripScheduleDataLocation* grip = locationGrip(made, object);
    ASSERT_NE(grip, nullptr);
    grip->dragStatus(nullptr, kGripEnd);
    // The reactor is added after the grip is made, so the changes made while setting up cannot set
    // it off.
    db()->addReactor(&refusing);
    EXPECT_THROW(move(grip, object, {0, 3, 0}), std::runtime_error);
    db()->removeReactor(&refusing);
    // A disarmed reactor shows that the exception came from the change of the override and not
    // from elsewhere in the move.
    EXPECT_FALSE(refusing.armed);
    expectNear(overrideOf(object), {5, 0, 0});
    setOverride(object, {1, 0, 0}); // open for write again: it was closed
    expectNear(overrideOf(object), {1, 0, 0});
}

TEST_F(LocationGrip, EndOfDragOnAnEntityThatLostItsOverrideIsRefused)
{
    OxaGripPointArray2 made;
    OxaGripScheduleDataLocation* grip = locationGrip(made, object);
    ASSERT_NE(grip, nullptr);
    {
        KoDbObjectPointer<OxaDbEntity> e(object, KoDb::kForWrite);
        KoDbObjectPointer<KoDbDictionary> ext(e->extensionDictionary(), KoDb::kForWrite);
        ASSERT_EQ(ext->remove(OxaOverrideScheduleDataLocation::dictionaryKey()), Kova::eOk);
    }
    // The end has to be announced first, because a move during the drag would touch just the arrow
    // and not look for the override.
    grip->dragStatus(nullptr, kGripEnd);
    EXPECT_EQ(move(grip, object, {0, 3, 0}), Kova::eInvalidInput);
}

TEST_F(LocationGrip, EntitiesWithoutLocationMoveTheOverrideThroughTheirCoordinateSystem)
{
    // Turned a quarter: its own +X is the world's +Y.
    auto* ref = new OxaDbMvBlockRef(KoDbObjectId(), {0, 0, 0}, std::numbers::pi / 2);
    const KoDbObjectId refId = appendEntity(db()->modelSpaceId(), ref);
    setOverride(refId, {1, 1, 0});
    OxaGripPointArray2 made;
    OxaGripScheduleDataLocation* grip = locationGrip(made, refId);
    ASSERT_NE(grip, nullptr);
    // After the quarter turn the local X axis is (0, 1) and the local Y axis is (-1, 0), so the
    // local point (1, 1) stands at (-1, 1).
    expectNear(grip->basePoint(), {-1, 1, 0});
    grip->dragStatus(nullptr, kGripEnd);
    EXPECT_EQ(move(grip, refId, {2, 0, 0}), Kova::eOk);
    // A drag of 2 along the world's +X is 2 along the local -Y: (1, 1) becomes (1, -1).
    expectNear(overrideOf(refId), {1, -1, 0});
}

TEST_F(LocationGrip, ArrowRunsInTwoArcsFromTheOriginToTheDraggedLocation)
{
    OxaGripAdditionalGraphicsScheduleDataLocation arrow;
    {
        KoDbObjectPointer<OxaDbEntity> e(object, KoDb::kForRead);
        ASSERT_EQ(arrow.init(e.object()), Kova::eOk);
    }
    expectNear(arrow.origin(), {10, 5, 0});
    expectNear(arrow.location(), {10, 7, 0});
    // The image is marked as drawn by hand, so that the check after updateOffset() can show the
    // mark being taken away.
    arrow.setDrawnStatus(KoDbGripOperations::kDragImageGrip, true);
    arrow.updateOffset({4, 0, 0});
    EXPECT_FALSE(arrow.isDrawn(KoDbGripOperations::kDragImageGrip)) << "new data draw again";

    // A known colour is put on the stream first; if the arrow left its own colour behind, the
    // check after drawing would not find 7.
    stream.pushColor(7);
    arrow.draw(object, &stream);
    ASSERT_EQ(stream.arcs.size(), 2u);
    // d = (4, 2); q = d / 4; the S bends by a fifth of q to either side.
    const KoGePoint3d o(10, 5, 0), tip(14, 7, 0), mid(12, 6, 0);
    expectNear(stream.arcs[0].startPoint(), o);
    expectNear(stream.arcs[0].endPoint(), mid);
    expectNear(stream.arcs[1].startPoint(), mid);
    expectNear(stream.arcs[1].endPoint(), tip);
    // The vector p is q turned a quarter to the left and scaled by a fifth: (-0.5, 1) * 0.2 =
    // (-0.1, 0.2). The points o + q + p and o + 3q - p must lie on the circles of the first and
    // second arc, which bend to opposite sides.
    const KoGeVector3d q(1, 0.5, 0), p(-0.1, 0.2, 0);
    EXPECT_NEAR(stream.arcs[0].center().distanceTo(o + q + p), stream.arcs[0].radius(), 1e-9);
    EXPECT_NEAR(stream.arcs[1].center().distanceTo(o + q * 3 - p), stream.arcs[1].radius(), 1e-9);
    EXPECT_EQ(stream.colorIndex(), 7) << "the arrow's settings are popped";
    stream.popColor();
    EXPECT_TRUE(stream.isBalanced());

    // A tip on the origin, or straight above it, draws nothing and pushes nothing.
    for (const KoGeVector3d& offset : {KoGeVector3d(0, -2, 0), KoGeVector3d(0, -2, 5)}) {
        stream.arcs.clear();
        arrow.updateOffset(offset);
        RecordingStream fresh;
        arrow.draw(object, &fresh);
        EXPECT_TRUE(fresh.arcs.empty());
        EXPECT_TRUE(fresh.isBalanced());
    }

    OxaGripAdditionalGraphicsScheduleDataLocation none;
    auto* bare = new OxaDbGeoSymbol();
    const KoDbObjectId plain = appendEntity(db()->modelSpaceId(), bare);
    KoDbObjectPointer<OxaDbEntity> e(plain, KoDb::kForRead);
    // An entity without an override gives the arrow no location to point to, so init() refuses it,
    // with a different status than for a null entity.
    EXPECT_EQ(none.init(e.object()), Kova::eInvalidInput);
    EXPECT_EQ(none.init(nullptr), Kova::eNullObjectPointer);
}

TEST_F(LocationGrip, TheDragImageShowsTheArrowToTheSampledLocation)
{
    OxaGripPointArray2 made;
    ASSERT_EQ(gripsOf(object, made), Kova::eOk);
    ASSERT_EQ(made.length(), 1);
    OxaGrip* grip = made.at(0);
    OxaGripDrag drag(grip, nullptr, nullptr, 1.0);
    // Where the arrow on screen ends.
    auto arrowTip = [&]() {
        const KoGiTransientManager::KoTransient* t =
            drag.additionalGraphics() ? kogiGetTransientManager()->find(drag.additionalGraphics()) : nullptr;
        std::vector<KoGeCircArc3d> arcs;
        if (t)
            for (const kohost::KoGiPrimitive& p : t->graphics)
                if (p.kind == kohost::KoGiPrimitiveKind::Arc)
                    arcs.push_back(p.arc);
        EXPECT_EQ(arcs.size(), 2u);
        return arcs.size() == 2 ? arcs[1].endPoint() : KoGePoint3d(-1, -1, -1);
    };

    // Hovering already shows the arrow, ending at the override's current place because no offset
    // has been set yet.
    drag.hover();
    expectNear(arrowTip(), {10, 7, 0});
    drag.begin(grip->basePoint());
    grip->dragStatus(nullptr, kGripStart);
    // Each sample: the host moves the entity by the drag so far, then the image is drawn.
    for (const KoGeVector3d& soFar : {KoGeVector3d(3, 0, 0), KoGeVector3d(3, 4, 0)}) {
        // The entity is moved before the image is, since that move gives the arrow the offset to
        // be drawn. Both samples count from the base point: the tip goes to (13, 7) and then to
        // (13, 11).
        ASSERT_EQ(move(grip, object, soFar), Kova::eOk);
        drag.move(grip->basePoint() + soFar);
        expectNear(arrowTip(), KoGePoint3d(10, 7, 0) + soFar);
    }
    // The grip was not told that the drag ended, so the override still has its first value.
    expectNear(overrideOf(object), {2, 0, 0});
    drag.end();
    // Ending the drag takes its graphics off the screen, so no transient may be left behind.
    EXPECT_TRUE(kogiGetTransientManager()->transients().empty());
}

} // namespace
