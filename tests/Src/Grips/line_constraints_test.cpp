// Grips dragged through the straight-locus constraints: where the grip lands, the guides and
// the limit badge.
#include "GripSession.h"

#include "Grips/OxaGripConstrainLinearCurvesToPlane.h"
#include "Grips/OxaGripConstrainToCircleSegment.h"
#include "Grips/OxaGripConstrainToKoDbCurveSegment.h"
#include "Grips/OxaGripConstrainToLine.h"
#include "Grips/OxaGripConstrainToLineRayByValues.h"
#include "Grips/OxaGripConstrainToLineSegmentByValues.h"
#include "Grips/OxaGripConstrainToPlaneLineCircle.h"
#include "Grips/OxaGripConstrainToPlaneLineLine.h"
#include "Grips/OxaGripConstrainToPolyline.h"
#include "Grips/OxaGripConstrainToRadialRay.h"
#include "Grips/OxaGripConstrainToSpacePlaneLineLine.h"
#include "ge/KoGePlane.h"
#include "win/CBitmap.h"

namespace {

using LineConstraints = GripSession;

// The constraint is built before the grip has a base point, so there is no line to project onto
// and process() fails without writing to its argument. The locus is made later, inside process(),
// once the base point is known.
TEST_F(LineConstraints, LineBuildsItsLocusOnceTheBasePointIsSet)
{
    OxaGripConstrainToLine c(&grip, KoGeVector3d(0, 0, 0));
    KoGePoint3d result(9, 9, 9);
    c.filterInputPoint(KoGePoint3d(3, 4, 0));
    EXPECT_EQ(c.process(result), Kova::eInvalidInput);
    EXPECT_EQ(result, KoGePoint3d(9, 9, 9)) << "left untouched without a locus";

    // The cursor point filtered above is still held, so process() runs again without a new
    // filterInputPoint(). The line now runs through (1,2,0) along x, and (3,4,0) drops onto it at
    // (3,2,0).
    grip.setBasePoint(KoGePoint3d(1, 2, 0));
    ASSERT_EQ(c.process(result), Kova::eOk);
    EXPECT_EQ(result, KoGePoint3d(3, 2, 0)) << "a zero direction runs along x through the base point";
}

TEST_F(LineConstraints, LineMapsTheRawCursorThroughItsWorkingPlane)
{
    // Setting the base point before construction matters here: the working plane is checked
    // straight away, before any drag could have built it.
    grip.setBasePoint(KoGePoint3d(0, 0, 0));
    OxaGripConstrainToLine c(&grip, KoGeVector3d(1, 0, 0), KoGeVector3d(0, 0, 0));
    ASSERT_NE(c.plane(), nullptr);
    EXPECT_EQ(c.plane()->normal(), KoGeVector3d(0, 0, -1)) << "zero normal: the direction turned about y";
    EXPECT_EQ(c.direction(), KoGeVector3d(1, 0, 0));

    KoGePoint3d result(7, 7, 7); // never read: the raw cursor point counts
    // The cursor travels in two steps: (4,3,5) drops along z to (4,3,0) in the plane z = 0, then
    // goes square onto the x axis at (4,0,0). The 7s passed in take no part.
    EXPECT_EQ(drag(c, KoGePoint3d(4, 3, 5), result), Kova::eOk);
    EXPECT_EQ(result, KoGePoint3d(4, 0, 0));
    // Guides: the cursor down to the plane, on to the grip, back to the base point.
    ASSERT_EQ(stream.lines.size(), 3u);
    EXPECT_TRUE(stream.hasLine(KoGePoint3d(4, 3, 5), KoGePoint3d(4, 3, 0)));
    EXPECT_TRUE(stream.hasLine(KoGePoint3d(4, 3, 0), KoGePoint3d(4, 0, 0)));
    EXPECT_TRUE(stream.hasLine(KoGePoint3d(4, 0, 0), KoGePoint3d(0, 0, 0)));
    EXPECT_EQ(stream.lines[0].color, OxaGripConstraint::kGuideColor);
    EXPECT_EQ(badge(), nullptr) << "an unbounded line never shows the badge";
}

TEST_F(LineConstraints, LineWithAProjectionDirectionReachesThePlaneAlongIt)
{
    // Working plane: the plane x = 0 through the base point; the line runs along y.
    grip.setBasePoint(KoGePoint3d(0, 0, 0));
    OxaGripConstrainToLine c(&grip, KoGeVector3d(0, 1, 0), KoGeVector3d(1, 0, 0));
    // From (2,0,0) the point moves by t times (1,1,0) until x is 0. That gives t = -2 and the
    // point (0,-2,0), which already lies on the line along y.
    c.setProjectionDirection(KoGeVector3d(1, 1, 0));
    KoGePoint3d result;
    ASSERT_EQ(drag(c, KoGePoint3d(2, 0, 0), result), Kova::eOk);
    EXPECT_EQ(result, KoGePoint3d(0, -2, 0)) << "along (1,1,0) the cursor meets the plane at y = -2";
    EXPECT_TRUE(stream.hasLine(KoGePoint3d(2, 0, 0), KoGePoint3d(0, 0, 0)))
        << "the guide shows the perpendicular foot all the same";

    // A zero vector switches back to the perpendicular projection, so the same cursor now lands on
    // the foot (0,0,0) that the guide showed before.
    c.setProjectionDirection(KoGeVector3d(0, 0, 0));
    ASSERT_EQ(drag(c, KoGePoint3d(2, 0, 0), result), Kova::eOk);
    EXPECT_EQ(result, KoGePoint3d(0, 0, 0));
}

TEST_F(LineConstraints, NoGuidesWhileTheCursorIsOnTheBasePoint)
{
    grip.setBasePoint(KoGePoint3d(5, 0, 0));
    OxaGripConstrainToLineRay ray(&grip, KoGePoint3d(0, 0, 0), KoGeVector3d(1, 0, 0));
    KoGePoint3d result;
    // Going behind the origin first puts the badge up, so that the next drag can show that a
    // cursor on the base point neither draws guides nor touches the badge.
    drag(ray, KoGePoint3d(-3, 0, 0), result);
    ASSERT_NE(badge(), nullptr);
    ASSERT_EQ(drag(ray, KoGePoint3d(5, 0, 0), result), Kova::eOk);
    EXPECT_TRUE(stream.lines.empty());
    EXPECT_NE(badge(), nullptr) << "the badge stays as it was";

    OxaGripConstrainToLine line(&grip, KoGeVector3d(1, 0, 0));
    drag(line, KoGePoint3d(5, 0, 0), result);
    EXPECT_TRUE(stream.lines.empty());
}

TEST_F(LineConstraints, RayClampsAtItsOriginAndShowsTheBadgeThere)
{
    // Stands for a badge that was already on the cursor. Only its address is compared below, so
    // its pixels are left unset.
    CBitmap before;
    ASSERT_TRUE(before.CreateBitmap(2, 2, 1, 32, nullptr));
    ASSERT_TRUE(koedSetSupplementalCursorBitmap(&before));

    grip.setBasePoint(KoGePoint3d(5, 0, 0));
    // The direction is given with length 2 and must come back as a unit vector.
    OxaGripConstrainToLineRay ray(&grip, KoGePoint3d(0, 0, 0), KoGeVector3d(2, 0, 0));
    EXPECT_EQ(ray.direction(), KoGeVector3d(1, 0, 0));
    KoGePoint3d result;

    // The cursor's foot on the axis is (-3,0,0), behind the origin, so it is clamped to (0,0,0).
    // The origin snap then replaces the result by the base point (5,0,0), while lastPoint() keeps
    // the clamped point.
    ASSERT_EQ(drag(ray, KoGePoint3d(-3, 2, 0), result), Kova::eOk);
    EXPECT_EQ(result, KoGePoint3d(5, 0, 0)) << "the snap puts the grip back onto its base point";
    EXPECT_EQ(ray.lastPoint(), KoGePoint3d(0, 0, 0));
    ASSERT_FALSE(stream.lines.empty());
    EXPECT_EQ(stream.lines[0].color, OxaGripConstraint::kLimitColor);
    EXPECT_TRUE(stream.hasLine(KoGePoint3d(-3, 2, 0), KoGePoint3d(-3, 0, 0)));
    EXPECT_TRUE(stream.hasLine(KoGePoint3d(-3, 0, 0), KoGePoint3d(0, 0, 0))) << "the path ends at the origin";
    CBitmap* shown = badge();
    ASSERT_NE(shown, nullptr);
    EXPECT_NE(shown, &before);
    BITMAP info{};
    // GetBitmap() returns the number of bytes it stored and 0 on failure, so a positive value
    // proves there is a real bitmap behind the object.
    EXPECT_GT(shown->GetBitmap(&info), 0) << "the badge bitmap was loaded";

    drag(ray, KoGePoint3d(-4, 1, 0), result);
    // If this second drag took the badge on show as the one to restore, leaving the limit below
    // would bring back that badge instead of &before.
    EXPECT_EQ(badge(), shown) << "held at the limit again: the same badge, installed once";

    ASSERT_EQ(drag(ray, KoGePoint3d(3, 1, 0), result), Kova::eOk);
    EXPECT_EQ(result, KoGePoint3d(3, 0, 0));
    EXPECT_EQ(stream.lines[0].color, OxaGripConstraint::kGuideColor);
    EXPECT_EQ(badge(), &before) << "leaving the limit restores the badge shown before";

    // The snap is on by default, as the first drag showed. With it off, the clamped point itself
    // becomes the result.
    ray.setSnapAtOrigin(false);
    drag(ray, KoGePoint3d(-1, 0, 0), result);
    EXPECT_EQ(result, KoGePoint3d(0, 0, 0)) << "without the snap the grip stays on the origin";
    koedSetSupplementalCursorBitmap(nullptr);
}

TEST_F(LineConstraints, SegmentClampsAtBothEnds)
{
    // The base point lies inside the segment and away from both ends, so a snap back to x = 4
    // can't be mistaken for a clamp to 0 or 10.
    grip.setBasePoint(KoGePoint3d(4, 0, 0));
    OxaGripConstrainToLineSegment seg(&grip, KoGePoint3d(0, 0, 0), KoGePoint3d(10, 0, 0));
    struct Case {
        KoGePoint3d cursor;
        KoGePoint3d result;
        bool atLimit;
    };
    // The free position comes last on purpose: the same constraint runs through all cases, so the
    // third one also checks that the limit colour and the badge go away again after two drags at a
    // limit.
    const Case cases[] = {
        {{-2, 3, 0}, {4, 0, 0}, true},
        {{12, -1, 0}, {4, 0, 0}, true},
        {{7, 2, 0}, {7, 0, 0}, false},
    };
    for (const Case& c : cases) {
        KoGePoint3d result;
        ASSERT_EQ(drag(seg, c.cursor, result), Kova::eOk);
        EXPECT_EQ(result, c.result) << c.cursor.x;
        EXPECT_EQ(stream.lines.front().color,
                  c.atLimit ? OxaGripConstraint::kLimitColor : OxaGripConstraint::kGuideColor)
            << c.cursor.x;
        EXPECT_EQ(badge() != nullptr, c.atLimit) << c.cursor.x;
    }
    // The projection line is drawn even when the cursor already lies on the line.
    KoGePoint3d result;
    drag(seg, KoGePoint3d(6, 0, 0), result);
    EXPECT_TRUE(stream.hasLine(KoGePoint3d(6, 0, 0), KoGePoint3d(6, 0, 0)));

    // Only the snap at the far end is turned off. The foot (15,0,0) is past the end and now stays
    // clamped at (10,0,0) instead of going back to the base point.
    seg.setSnapAtEnd(false);
    drag(seg, KoGePoint3d(15, 0, 0), result);
    EXPECT_EQ(result, KoGePoint3d(10, 0, 0));
}

TEST_F(LineConstraints, DegenerateLoci)
{
    grip.setBasePoint(KoGePoint3d(0, 0, 0));
    OxaGripConstrainToLineSegment seg(&grip, KoGePoint3d(2, 2, 0), KoGePoint3d(2, 2, 0));
    EXPECT_EQ(seg.endPoint(), KoGePoint3d(3, 2, 0)) << "equal ends: a unit segment along x";
    KoGePoint3d result;
    // Without this the drag below would return the base point (0,0,0) and say nothing about the
    // replaced end. The cursor (9,0,0) has its foot at (9,2,0), which is clamped to (3,2,0).
    seg.setSnapAtEnd(false);
    drag(seg, KoGePoint3d(9, 0, 0), result);
    EXPECT_EQ(result, KoGePoint3d(3, 2, 0));

    // Unlike the unbounded line, which takes x for a zero direction, the ray has no fallback: the
    // drag fails and the result keeps its old value.
    OxaGripConstrainToLineRay ray(&grip, KoGePoint3d(1, 1, 1), KoGeVector3d(0, 0, 0));
    result = KoGePoint3d(8, 8, 8);
    EXPECT_EQ(drag(ray, KoGePoint3d(5, 5, 5), result), Kova::eInvalidInput);
    EXPECT_EQ(result, KoGePoint3d(8, 8, 8));

    // A normal along the direction gives no working plane.
    OxaGripConstrainToLineRay along(&grip, KoGePoint3d(0, 0, 0), KoGeVector3d(1, 0, 0), KoGeVector3d(-3, 0, 0));
    EXPECT_EQ(along.plane(), nullptr);
}

TEST_F(LineConstraints, RayAndSegmentMadeBeforeTheDragHaveNoWorkingPlane)
{
    // A ray or segment sets up its plane at construction and needs the base point for it. Setting
    // the base point afterwards doesn't make up for that, whereas the unbounded line builds its
    // plane later. Without a plane the cursor goes straight to the nearest point of the axis, from
    // (3,4,5) to (3,0,0).
    OxaGripConstrainToLineRay ray(&grip, KoGePoint3d(0, 0, 0), KoGeVector3d(1, 0, 0), KoGeVector3d(0, 1, 1));
    OxaGripConstrainToLineSegment seg(&grip, KoGePoint3d(0, 0, 0), KoGePoint3d(10, 0, 0), KoGeVector3d(0, 1, 1));
    grip.setBasePoint(KoGePoint3d(1, 0, 0));
    KoGePoint3d result;
    ASSERT_EQ(drag(ray, KoGePoint3d(3, 4, 5), result), Kova::eOk);
    EXPECT_EQ(ray.plane(), nullptr);
    EXPECT_EQ(result, KoGePoint3d(3, 0, 0));
    ASSERT_EQ(drag(seg, KoGePoint3d(3, 4, 5), result), Kova::eOk);
    EXPECT_EQ(result, KoGePoint3d(3, 0, 0));

    // Made during the drag, the normal becomes the perpendicular of the direction in the plane
    // of both, and the cursor is brought into that plane first.
    OxaGripConstrainToLineRay planar(&grip, KoGePoint3d(0, 0, 0), KoGeVector3d(1, 0, 0), KoGeVector3d(1, 0, 1));
    ASSERT_NE(planar.plane(), nullptr);
    // Taking the part along x out of (1,0,1) leaves the z axis. The check accepts either sign,
    // since both describe the same plane z = 0.
    EXPECT_TRUE(planar.normal()->isParallelTo(KoGeVector3d(0, 0, 1)));
    drag(planar, KoGePoint3d(3, 4, 5), result);
    EXPECT_TRUE(stream.hasLine(KoGePoint3d(3, 4, 5), KoGePoint3d(3, 4, 0)));
}

TEST_F(LineConstraints, BadgeFollowsTheGripManagerSwitchAndTheConstraintsLife)
{
    grip.setBasePoint(KoGePoint3d(5, 0, 0));
    // The switch governs the bitmap alone; the clamp and the limit colour of the guides don't
    // depend on it.
    grips()->setShowLimitCursorBadge(false);
    {
        OxaGripConstrainToLineRay ray(&grip, KoGePoint3d(0, 0, 0), KoGeVector3d(1, 0, 0));
        KoGePoint3d result;
        drag(ray, KoGePoint3d(-1, 0, 0), result);
        ASSERT_FALSE(stream.lines.empty());
        EXPECT_EQ(stream.lines[0].color, OxaGripConstraint::kLimitColor) << "still drawn as at a limit";
        EXPECT_EQ(badge(), nullptr);
    }
    // Has to be on again before the next ray is dragged, because the rest of the test needs a
    // badge to take off.
    grips()->setShowLimitCursorBadge(true);
    CBitmap before;
    ASSERT_TRUE(before.CreateBitmap(1, 1, 1, 32, nullptr));
    koedSetSupplementalCursorBitmap(&before);
    {
        OxaGripConstrainToLineRay ray(&grip, KoGePoint3d(0, 0, 0), KoGeVector3d(1, 0, 0));
        KoGePoint3d result;
        drag(ray, KoGePoint3d(-1, 0, 0), result);
        EXPECT_NE(badge(), &before);
        ray.reset();
        EXPECT_EQ(badge(), &before) << "reset takes the badge off";
        // After reset() the badge is gone, so it is put up once more; otherwise the destructor at
        // the end of this block would have nothing to restore.
        drag(ray, KoGePoint3d(-1, 0, 0), result);
        EXPECT_NE(badge(), &before);
    }
    EXPECT_EQ(badge(), &before) << "destroying the constraint restores the earlier badge";
    // The cursor holds the address of a local bitmap, which must be taken off before that bitmap
    // is destroyed on return.
    koedSetSupplementalCursorBitmap(nullptr);
}

TEST_F(LineConstraints, ReorientTurnsTheNormalForTheNextBuild)
{
    OxaGripConstrainToLine c(&grip, KoGeVector3d(1, 0, 0), KoGeVector3d(0, 0, 1));
    c.reorient(KoGeVector3d(0, 1, 0), KoGeVector3d(0, 0, 1));
    EXPECT_EQ(*c.normal(), KoGeVector3d(0, 0, 1)) << "first axis not along the direction";
    // The first axis need only be parallel to the direction; its length of 2 plays no part. The
    // normal turns from z to x cross z, which is (0,-1,0).
    c.reorient(KoGeVector3d(2, 0, 0), KoGeVector3d(0, 0, 1));
    EXPECT_EQ(*c.normal(), KoGeVector3d(0, -1, 0));
    // The base point is set only after both calls, so the plane built during the drag is the first
    // one and takes the turned normal.
    grip.setBasePoint(KoGePoint3d(0, 0, 0));
    KoGePoint3d result;
    ASSERT_EQ(drag(c, KoGePoint3d(1, 1, 1), result), Kova::eOk);
    EXPECT_EQ(c.plane()->normal(), KoGeVector3d(0, -1, 0));
}

TEST_F(LineConstraints, RuntimeClasses)
{
    // Each entry pairs a class with the registered name of its direct parent. The by-values
    // variants must sit below the plain ray or segment, not directly below the cursor-based class.
    const std::pair<KoRxClass*, const wchar_t*> classes[] = {
        {OxaGripConstraintCursorBased::desc(), L"OxaGripConstraint"},
        {OxaGripConstrainToLine::desc(), L"OxaGripConstraintCursorBased"},
        {OxaGripConstrainToLineRay::desc(), L"OxaGripConstraintCursorBased"},
        {OxaGripConstrainToLineSegment::desc(), L"OxaGripConstraintCursorBased"},
        {OxaGripConstrainToLineRayByValues::desc(), L"OxaGripConstrainToLineRay"},
        {OxaGripConstrainToLineSegmentByValues::desc(), L"OxaGripConstrainToLineSegment"},
        {OxaGripConstrainToCircle::desc(), L"OxaGripConstraintCursorBased"},
        {OxaGripConstrainToCircleSegment::desc(), L"OxaGripConstrainToCircle"},
        {OxaGripConstrainToPlane::desc(), L"OxaGripConstraintCursorBased"},
        {OxaGripConstrainLinearCurvesToPlane::desc(), L"OxaGripConstrainToPlane"},
        {OxaGripConstrainToKoDbCurve::desc(), L"OxaGripConstraintCursorBased"},
        {OxaGripConstrainToKoDbCurveSegment::desc(), L"OxaGripConstrainToKoDbCurve"},
        {OxaGripConstrainToPlaneLineLine::desc(), L"OxaGripConstraintCursorBased"},
        {OxaGripConstrainToPlaneLineCircle::desc(), L"OxaGripConstraintCursorBased"},
        {OxaGripConstrainToSpacePlaneLineLine::desc(), L"OxaGripConstraintCursorBased"},
        {OxaGripConstrainToPolyline::desc(), L"OxaGripConstraintCursorBased"},
        {OxaGripConstrainToRadialRay::desc(), L"OxaGripConstraintCursorBased"},
    };
    for (const auto& [cls, parent] : classes) {
        // The ASSERT checks end the test at the first null, since the lines after them dereference
        // the pointer.
        ASSERT_NE(cls, nullptr);
        ASSERT_NE(cls->myParent(), nullptr);
        EXPECT_STREQ(cls->myParent()->name(), parent) << cls->name();
    }
}

} // namespace
