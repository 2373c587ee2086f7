// The detach grip of an object anchored to another object, as the framework asks the grip
// manager for it: where it goes, when it is left out, and what clicking it does.
#include "GripSession.h"

#include "Anchor/OxaGripAdditionalGraphicsObjAnchor.h"
#include "Anchor/OxaGripFactoryObjAnchor.h"
#include "Anchor/OxaGripObjAnchorDetach.h"
#include "OxaDbAnchorEntToCurve.h"
#include "OxaDbAnchorEntToEnt.h"
#include "OxaDbGeo.h"
#include "OxaDbMvBlock.h"
#include "OxaDictBlockRefPath.h"
#include "OxaGripDrag.h"
#include "OxaRmCString.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbObjectPointer.h"
#include "db/entities/KoDbBlockReference.h"
#include "db/entities/KoDbLine.h"
#include "ed/jig/KoGiTransientManager.h"

#include <functional>
#include <numbers>

namespace {

// Builds small scenes of geo symbols, one anchored to another, and asks the session's grip manager
// for their grips. The tests usually create the objects, anchor them, make the grips and then
// inspect or click them.
class AnchorDetach : public GripSession {
protected:
    KoDbObjectId geoAt(const KoGePoint3d& at, const KoDbObjectId& block = KoDbObjectId())
    {
        auto* geo = new OxaDbGeoSymbol();
        geo->setLocation(at);
        return appendEntity(block.isNull() ? db()->modelSpaceId() : block, geo);
    }
    void anchor(const KoDbObjectId& object, const OxaDbObjectId& target)
    {
        // The ASSERT macros return from the function they stand in, so a failure here ends this
        // helper and not the calling test.
        KoDbObjectPointer<OxaDbGeo> geo(object, KoDb::kForWrite);
        ASSERT_EQ(geo.openStatus(), Kova::eOk);
        ASSERT_EQ(geo->setAnchorObject(new OxaDbAnchorEntToEnt(target)), Kova::eOk);
    }
    // The grips the registered factories give the entity for a view from above.
    Kova::ErrorStatus gripsOf(const KoDbObjectId& id, OxaGripPointArray2& out,
                              const KoGeVector3d& viewDir = KoGeVector3d::kZAxis)
    {
        // The entity is open only for this call, so the grips handed back must work without it
        // being open. EXPECT is used because ASSERT cannot stand in a function that returns a
        // value.
        KoDbObjectPointer<OxaDbEntity> entity(id, KoDb::kForRead);
        EXPECT_EQ(entity.openStatus(), Kova::eOk);
        return grips()->createGrips(entity.object(), 1.0, viewDir, out);
    }
    OxaGripObjAnchorDetach* onlyDetachGrip(OxaGripPointArray2& made)
    {
        // Gives null for any other number of grips or for a grip of another class, so callers
        // check the result before using it.
        EXPECT_EQ(made.length(), 1);
        return made.length() == 1 ? OxaGripObjAnchorDetach::cast(made.at(0)) : nullptr;
    }
    static void expectNear(const KoGePoint3d& a, const KoGePoint3d& b)
    {
        EXPECT_LT(a.distanceTo(b), 1e-9) << a.x << "," << a.y << "," << a.z << " vs " << b.x << "," << b.y << ","
                                         << b.z;
    }
};

// Object (1,2) and target (7,2) are 6 apart: the midpoint is (4,2) and a sixth of the distance is
// 1, so the expected offset is exactly one unit perpendicular.
TEST_F(AnchorDetach, GripStandsBesideTheMidpointASixthOfTheDistanceAside)
{
    const KoDbObjectId object = geoAt({1, 2, 0}), target = geoAt({7, 2, 0});
    anchor(object, OxaDbObjectId(target));
    OxaGripPointArray2 made;
    ASSERT_EQ(gripsOf(object, made), Kova::eOk);
    OxaGripObjAnchorDetach* grip = onlyDetachGrip(made);
    ASSERT_NE(grip, nullptr);

    // The side is taken from perpVector() rather than written out, so the test follows the
    // geometry library's choice among the possible perpendiculars.
    const KoGeVector3d perp = KoGeVector3d(1, 0, 0).perpVector();
    expectNear(grip->basePoint(), KoGePoint3d(4, 2, 0) + perp);
    EXPECT_EQ(grip->xDir(), KoGeVector3d(1, 0, 0));
    EXPECT_EQ(grip->yDir(), perp);
    EXPECT_EQ(grip->entId(), object);
    ASSERT_TRUE(grip->glyph());
    EXPECT_EQ(grip->glyph()->glyphType(), 5);
    const OxaGripData* data = grip->gripData();
    EXPECT_EQ(data->viewDirVisibilityType(), 2);
    EXPECT_EQ(data->gripNumber(), 4);
    EXPECT_EQ(data->flags(), 106u);
    EXPECT_TRUE(data->dispRepClasses().empty());
    OxaRmCString tip;
    tip.LoadString(L"OxaCore70", 11291);
    // Checked first, since two empty strings would also compare equal below.
    EXPECT_FALSE(tip.IsEmpty());
    EXPECT_STREQ(grip->toolTip(), tip.GetString());

    // The target is no anchored object: it has no detach grip of its own.
    OxaGripPointArray2 none;
    // The factory itself refuses an object without an anchor with eInvalidInput; through the
    // manager the same case is eOk with an empty list.
    EXPECT_EQ(gripsOf(target, none), Kova::eOk);
    EXPECT_EQ(none.length(), 0);
}

TEST_F(AnchorDetach, TargetInsideABlockReferenceIsMeasuredInTheWorld)
{
    const KoDbObjectId block = addBlock(L"HOLDER");
    const KoDbObjectId inner = geoAt({2, 0, 0}, block);
    auto* ref = new KoDbBlockReference(KoGePoint3d(10, 0, 0), block);
    // The quarter turn takes the inner (2,0) to (0,2), and the insertion point adds (10,0).
    ref->setRotation(std::numbers::pi / 2); // the inner object lands at (10, 2)
    const KoDbObjectId refId = appendEntity(db()->modelSpaceId(), ref);
    auto* path = new OxaDbBlockRefPath();
    // The chain names the reference that leads to the inner object. The path is stored in the
    // database because the anchor's target refers to it by id.
    path->setBlockRefChain(KoDbObjectIdArray{refId});
    KoDbObjectId pathId;
    ASSERT_EQ(db()->addKoDbObject(pathId, path), Kova::eOk);
    path->close();

    const KoDbObjectId object = geoAt({10, 8, 0});
    // The inner id alone would only say (2,0) in the block's own coordinates; the path id beside
    // it says through which reference the target is seen.
    anchor(object, OxaDbObjectId(inner, pathId));
    KoDbObjectPointer<OxaDbGeo> geo(object, KoDb::kForRead);
    OxaGripFactoryObjAnchorTData data;
    // The factory's working data is filled directly, so the intermediate points can be checked and
    // not only the finished grip.
    ASSERT_EQ(data.set(geo.object()), Kova::eOk);
    ASSERT_TRUE(data.valid);
    expectNear(data.targetLocation, {10, 2, 0});
    expectNear(data.objectLocation, {10, 8, 0});
    // The direction runs from the object to the target: (10,2) minus (10,8) is (0,-6), of unit
    // length (0,-1,0).
    EXPECT_LT((data.direction - KoGeVector3d(0, -1, 0)).length(), 1e-12);
    // The midpoint of (10,8) and (10,2) is (10,5), and with a distance of 6 the sixth is again 1,
    // so the perpendicular is added unscaled.
    expectNear(data.gripLocation, KoGePoint3d(10, 5, 0) + data.perpendicular);
}

TEST_F(AnchorDetach, NoGripWhenTheTargetIsNotShownOrTheGripTypeIsOff)
{
    // Each case starts from a scene that would give a grip and changes one thing after the anchor
    // is set.
    struct Case {
        const char* name;
        std::function<void(const KoDbObjectId& target)> spoil;
    };
    const Case cases[] = {
        {"target invisible",
         [](const KoDbObjectId& t) {
             KoDbObjectPointer<OxaDbGeo> g(t, KoDb::kForWrite);
             g->setVisibility(KoDb::kInvisible);
         }},
        {"target erased",
         [](const KoDbObjectId& t) {
             KoDbObjectPointer<OxaDbGeo> g(t, KoDb::kForWrite);
             g->erase();
         }},
        {"object on its target",
         [](const KoDbObjectId& t) {
             KoDbObjectPointer<OxaDbGeo> g(t, KoDb::kForWrite);
             // This puts the target exactly on the object, so the distance is zero and there is no
             // direction to place a grip along.
             g->setLocation({0, 0, 0});
         }},
        {"grip type off",
         [this](const KoDbObjectId&) {
             grips()->setGripTypeVisible(OxaGripObjAnchorDetach::desc(), false);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Switched on again at every pass, so that a case placed after the one that turns the type
        // off would not find an empty list for that reason.
        grips()->setGripTypeVisible(OxaGripObjAnchorDetach::desc(), true);
        const KoDbObjectId object = geoAt({0, 0, 0}), target = geoAt({6, 0, 0});
        anchor(object, OxaDbObjectId(target));
        c.spoil(target);
        OxaGripPointArray2 made;
        EXPECT_EQ(gripsOf(object, made), Kova::eOk);
        EXPECT_EQ(made.length(), 0);
    }
}

TEST_F(AnchorDetach, ObjectsWithoutAUsableAnchorAreRefused)
{
    // The factory is called directly because its status codes tell the refusals apart.
    OxaGripFactoryObjAnchor factory;
    OxaGripPointArray2 made;
    auto* ref = new OxaDbMvBlockRef();
    const KoDbObjectId refId = appendEntity(db()->modelSpaceId(), ref);
    {
        KoDbObjectPointer<OxaDbEntity> e(refId, KoDb::kForRead);
        // An object of an unsupported class gets its own status; the geo symbols below are of the
        // right class but fail on their anchor.
        EXPECT_EQ(factory.createGrips(e.object(), 1, KoGeVector3d::kZAxis, made), Kova::eWrongObjectType);
    }

    const KoDbObjectId bare = geoAt({0, 0, 0});
    const KoDbObjectId onCurve = geoAt({0, 0, 0});
    const KoDbObjectId line = appendEntity(db()->modelSpaceId(), new KoDbLine({0, 0, 0}, {5, 0, 0}));
    {
        KoDbObjectPointer<OxaDbGeo> g(onCurve, KoDb::kForWrite);
        // There is an anchor here, but it ties the object to a curve and not to another entity.
        ASSERT_EQ(g->setAnchor(new OxaDbAnchorEntToCurve(line, OxaAnchorToCurveX::kFromStart, 1)), Kova::eOk);
    }
    const KoDbObjectId toNothing = geoAt({0, 0, 0});
    // The anchor is of the right kind, but its target id is null.
    anchor(toNothing, OxaDbObjectId());
    for (const KoDbObjectId& id : {bare, onCurve, toNothing}) {
        KoDbObjectPointer<OxaDbGeo> g(id, KoDb::kForRead);
        EXPECT_EQ(factory.createGrips(g.object(), 1, KoGeVector3d::kZAxis, made), Kova::eInvalidInput);
    }
    // The same array went through all four calls, so this one check shows that no refusal left a
    // grip behind.
    EXPECT_EQ(made.length(), 0);
    KoArray<KoRxClass*> types;
    factory.supportsGripTypes(types);
    EXPECT_EQ(types, KoArray<KoRxClass*>{OxaGripObjAnchorDetach::desc()});
}

TEST_F(AnchorDetach, ViewedEdgeOnTheGripIsLeftOut)
{
    const KoDbObjectId object = geoAt({0, 0, 0}), target = geoAt({6, 0, 0});
    anchor(object, OxaDbObjectId(target));
    OxaGripPointArray2 made;
    // The grip's axes span the plane of the object and its target's side: x and perp.
    const KoGeVector3d normal = KoGeVector3d(1, 0, 0).crossProduct(KoGeVector3d(1, 0, 0).perpVector());
    // A vector perpendicular to the normal lies in the grip's plane, so looking along it shows
    // that plane as a line.
    const KoGeVector3d edgeOn = normal.perpVector();
    EXPECT_EQ(gripsOf(object, made, edgeOn), Kova::eOk);
    EXPECT_EQ(made.length(), 0);
    // The same object seen along the normal gives its grip, which proves that the view direction
    // alone caused the empty list. The array is still empty here, so the count of one belongs to
    // this call.
    EXPECT_EQ(gripsOf(object, made, normal), Kova::eOk);
    EXPECT_EQ(made.length(), 1);
}

TEST_F(AnchorDetach, ClickingTheGripReleasesTheAnchor)
{
    // The framework may pass the entity or null. Each pass builds a new pair, because the click
    // uses up the anchor.
    for (bool handedOpen : {false, true}) {
        SCOPED_TRACE(handedOpen ? "entity handed in open for write" : "grip opens its entity");
        const KoDbObjectId object = geoAt({0, 0, 0}), target = geoAt({6, 0, 0});
        anchor(object, OxaDbObjectId(target));
        KoDbObjectId anchorId;
        {
            KoDbObjectPointer<OxaDbGeo> g(object, KoDb::kForRead);
            // Kept before the click, since afterwards the object no longer names its anchor. The
            // inner scope closes the object again so that it can be opened for write.
            anchorId = g->anchorId();
        }
        OxaGripPointArray2 made;
        ASSERT_EQ(gripsOf(object, made), Kova::eOk);
        OxaGripObjAnchorDetach* grip = onlyDetachGrip(made);
        ASSERT_NE(grip, nullptr);
        if (handedOpen) {
            // The object stays open for write during the call, so the grip has to work on the
            // pointer it is given.
            KoDbObjectPointer<OxaDbGeo> g(object, KoDb::kForWrite);
            EXPECT_EQ(grip->hotGrip(g.object()), KoDbGripOperations::eGetNewGripPoints);
        } else {
            EXPECT_EQ(grip->hotGrip(nullptr), KoDbGripOperations::eGetNewGripPoints);
        }
        KoDbObjectPointer<OxaDbGeo> g(object, KoDb::kForRead);
        EXPECT_TRUE(g->anchorId().isNull());
        // Releasing the anchor leaves the object where it stood.
        EXPECT_TRUE(g->location() == KoGePoint3d(0, 0, 0));
        KoDbObject* gone = nullptr;
        // Opening without asking for erased objects fails on an erased one, so a status other than
        // eOk is the expected answer.
        EXPECT_NE(kodbOpenObject(gone, anchorId, KoDb::kForRead), Kova::eOk) << "the anchor is erased";
    }
}

TEST_F(AnchorDetach, ClickingAGripWhoseObjectIsGoneStillAnswersDone)
{
    const KoDbObjectId object = geoAt({0, 0, 0}), target = geoAt({6, 0, 0});
    anchor(object, OxaDbObjectId(target));
    OxaGripPointArray2 made;
    ASSERT_EQ(gripsOf(object, made), Kova::eOk);
    ASSERT_EQ(made.length(), 1);
    {
        // Erased after the grip was made, so the grip is left with the id of an object it can no
        // longer open normally.
        KoDbObjectPointer<OxaDbGeo> g(object, KoDb::kForWrite);
        g->erase();
    }
    // The answer is the same as after a successful release: the framework is told to fetch the
    // grips anew.
    EXPECT_EQ(made.at(0)->hotGrip(nullptr), KoDbGripOperations::eGetNewGripPoints);
}

TEST_F(AnchorDetach, HoverShowsTheArcFromTheObjectThroughTheGripToTheTarget)
{
    const KoDbObjectId object = geoAt({0, 0, 0}), target = geoAt({6, 0, 0});
    anchor(object, OxaDbObjectId(target));
    OxaGripPointArray2 made;
    ASSERT_EQ(gripsOf(object, made), Kova::eOk);
    ASSERT_EQ(made.length(), 1);
    OxaGrip* grip = made.at(0);
    // The framework asks the grip; its graphics object is made at the first request.
    grip->drawAdditionalGraphics(&stream, KoDbGripOperations::kWarmGrip, 1);
    // The warm state draws no arc, yet the request has already created the graphics object checked
    // next.
    EXPECT_TRUE(stream.arcs.empty());
    ASSERT_NE(OxaGripAdditionalGraphicsObjAnchor::cast(grip->additionalGraphics()), nullptr);
    grip->drawAdditionalGraphics(&stream, KoDbGripOperations::kHoverGrip, 1);
    EXPECT_TRUE(grip->additionalGraphics()->isDrawn(KoDbGripOperations::kHoverGrip));
    ASSERT_EQ(stream.arcs.size(), 1u);
    const KoGeCircArc3d& arc = stream.arcs[0];
    expectNear(arc.startPoint(), {0, 0, 0});
    expectNear(arc.endPoint(), {6, 0, 0});
    // With both ends fixed, the grip's distance from the centre settles the circle. The chord is 6
    // and the grip stands 1 off its midpoint, so the radius is (3*3 + 1*1) / 2 = 5 and the centre
    // lies 4 beyond the chord on the other side.
    EXPECT_NEAR(arc.center().distanceTo(grip->basePoint()), arc.radius(), 1e-9) << "through the grip";
    EXPECT_TRUE(stream.isBalanced());

    // The arc follows the target at the next draw.
    {
        KoDbObjectPointer<OxaDbGeo> t(target, KoDb::kForWrite);
        t->setLocation({0, 6, 0});
    }
    // The stream collects arcs over several draws; emptied here, its count of one covers the next
    // draw alone.
    stream.arcs.clear();
    grip->drawAdditionalGraphicsObject(&stream, KoDbGripOperations::kDragImageGrip);
    ASSERT_EQ(stream.arcs.size(), 1u);
    expectNear(stream.arcs[0].endPoint(), {0, 6, 0});
}

// Follows one grip through the drag object's states: hover, end of hover, begin, move and end. The
// arcs are read from the transient manager, so the test sees what is registered for display and
// not just what the grip would draw.
TEST_F(AnchorDetach, TheFrameworksDragShowsTheArcHoveredHotAndAsTheDragImage)
{
    const KoDbObjectId object = geoAt({0, 0, 0}), target = geoAt({6, 0, 0});
    anchor(object, OxaDbObjectId(target));
    OxaGripPointArray2 made;
    ASSERT_EQ(gripsOf(object, made), Kova::eOk);
    OxaGripObjAnchorDetach* grip = onlyDetachGrip(made);
    ASSERT_NE(grip, nullptr);
    OxaGripDrag drag(grip, nullptr, nullptr, 1.0);
    // The arcs on screen, in the additional graphics' colour.
    auto arcsShown = [&]() {
        std::vector<KoGeCircArc3d> arcs;
        // Null both when the drag has no additional graphics yet and when they are not registered;
        // either way the list comes back empty.
        const KoGiTransientManager::KoTransient* t =
            drag.additionalGraphics() ? kogiGetTransientManager()->find(drag.additionalGraphics()) : nullptr;
        if (t)
            for (const kohost::KoGiPrimitive& p : t->graphics)
                if (p.kind == kohost::KoGiPrimitiveKind::Arc) {
                    // Checked inside the helper, so each arc found at any stage is tested for its
                    // colour too.
                    EXPECT_EQ(p.traits.color, 254);
                    arcs.push_back(p.arc);
                }
        return arcs;
    };

    drag.hover();
    std::vector<KoGeCircArc3d> arcs = arcsShown();
    ASSERT_EQ(arcs.size(), 1u);
    expectNear(arcs[0].startPoint(), {0, 0, 0});
    expectNear(arcs[0].endPoint(), {6, 0, 0});
    EXPECT_NEAR(arcs[0].center().distanceTo(grip->basePoint()), arcs[0].radius(), 1e-9);
    ASSERT_NE(grip->additionalGraphics(), nullptr);
    EXPECT_TRUE(grip->additionalGraphics()->isDrawn(KoDbGripOperations::kHoverGrip));
    // Ending the hover must undo both things: the transient on screen and the drawn mark kept by
    // the graphics object.
    drag.endHover();
    EXPECT_TRUE(arcsShown().empty());
    EXPECT_FALSE(grip->additionalGraphics()->isDrawn(KoDbGripOperations::kHoverGrip));

    drag.begin(grip->basePoint());
    EXPECT_EQ(arcsShown().size(), 1u);
    EXPECT_TRUE(grip->additionalGraphics()->isDrawn(KoDbGripOperations::kHotGrip));
    // The target moves while the grip is dragged: the next sample draws the arc to it.
    {
        KoDbObjectPointer<OxaDbGeo> t(target, KoDb::kForWrite);
        t->setLocation({0, 6, 0});
    }
    // The cursor goes to (5,5,0) while the target stands at (0,6,0); the arc must end at the
    // target, not at the cursor.
    drag.move({5, 5, 0});
    arcs = arcsShown();
    // Still a single arc, so the new sample replaced the old picture and did not add to it.
    ASSERT_EQ(arcs.size(), 1u);
    expectNear(arcs[0].endPoint(), {0, 6, 0});
    EXPECT_TRUE(grip->additionalGraphics()->isDrawn(KoDbGripOperations::kDragImageGrip));

    drag.end();
    // The whole list is checked, so a leftover of any kind from the drag would fail here, not only
    // a leftover arc.
    EXPECT_TRUE(kogiGetTransientManager()->transients().empty());
}

} // namespace
