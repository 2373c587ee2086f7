// Constraints with inner locks: typed values lock a dragged grip onto lines, circles and planes,
// one value after another, through the dimensions that take them.
#include "GripSession.h"

#include "EditDimensions/OxaEditDimensionAngle.h"
#include "EditDimensions/OxaEditDimensionLength.h"
#include "Grips/OxaGripConstrainToPlaneLineCircle.h"
#include "Grips/OxaGripConstrainToPlaneLineLine.h"
#include "Grips/OxaGripConstrainToSpacePlaneLineLine.h"
#include "OxaEditDimension.h"
#include "ge/KoGeCircArc3d.h"
#include "ge/KoGeLinearEnt3d.h"

#include <numbers>

namespace {

using InnerLocks = GripSession;

const KoGeVector3d kX(1, 0, 0), kY(0, 1, 0), kZ(0, 0, 1);

// Offsets given to switchConstraint count from the base point. Index 0 fixes the x coordinate and
// so sets line Y, the one running along y; index 1 fixes y and sets line X.
TEST_F(InnerLocks, TwoLinesLockOneCoordinateEach)
{
    grip.setBasePoint(KoGePoint3d(0, 0, 0));
    OxaGripConstrainToPlaneLineLine c(&grip, kX, kY, kZ);
    KoGePoint3d result;
    ASSERT_EQ(drag(c, KoGePoint3d(2, 3, 4), result), Kova::eOk);
    EXPECT_EQ(result, KoGePoint3d(2, 3, 0)) << "free in the plane";

    // The offset (5,0,0) from the origin puts a line parallel to y at x = 5. The cursor (2,3,4)
    // first drops to (2,3,0) in the plane and from there to (5,3,0) on the line.
    ASSERT_EQ(c.switchConstraint(0, KoGeVector3d(5, 0, 0)), Kova::eOk);
    EXPECT_EQ(c.lockBits(), OxaGripConstrainToPlaneLineLine::kLineY);
    EXPECT_FALSE(c.allInnerConstraintsInitialized());
    ASSERT_EQ(drag(c, KoGePoint3d(2, 3, 4), result), Kova::eOk);
    EXPECT_EQ(result, KoGePoint3d(5, 3, 0));

    // The y value adds the X line; the x value typed first still holds.
    ASSERT_EQ(c.switchConstraint(1, KoGeVector3d(0, 7, 0)), Kova::eOk);
    EXPECT_TRUE(c.allInnerConstraintsInitialized());
    // With both lines set just their crossing is left, so two cursors far apart must give the same
    // point.
    for (const KoGePoint3d& cursor : {KoGePoint3d(2, 3, 4), KoGePoint3d(-9, 1, 0)}) {
        ASSERT_EQ(drag(c, cursor, result), Kova::eOk);
        EXPECT_EQ(result, KoGePoint3d(5, 7, 0));
    }
    // Typing x again moves only that lock.
    ASSERT_EQ(c.switchConstraint(0, KoGeVector3d(1, 0, 0)), Kova::eOk);
    drag(c, KoGePoint3d(2, 3, 4), result);
    EXPECT_EQ(result, KoGePoint3d(1, 7, 0));

    // This constraint has two locks, so index 2 is refused, and the refusal must leave both
    // existing locks in place.
    EXPECT_EQ(c.switchConstraint(2, KoGeVector3d(1, 1, 0)), Kova::eInvalidInput);
    EXPECT_TRUE(c.allInnerConstraintsInitialized()) << "an unknown index changes nothing";
    c.releaseInnerConstraints();
    EXPECT_EQ(c.lockBits(), 0);
    // The same cursor as at the start gives the same free point again, so no line lingers after
    // the release.
    drag(c, KoGePoint3d(2, 3, 4), result);
    EXPECT_EQ(result, KoGePoint3d(2, 3, 0));
}

TEST_F(InnerLocks, ALineTheWorkingPlaneCannotHoldFails)
{
    grip.setBasePoint(KoGePoint3d(0, 0, 0));
    // The x axis passed in equals the plane's normal. Line X would therefore stand upright on the
    // working plane and can't be built, while line Y along y still can.
    OxaGripConstrainToPlaneLineLine c(&grip, kZ, kY, kZ);
    EXPECT_EQ(c.switchConstraint(1, KoGeVector3d(0, 2, 0)), Kova::eInvalidInput);
    // A failed lock must leave neither its bit nor its line behind, or later drags would count on
    // a line that isn't there.
    EXPECT_EQ(c.lockBits(), 0);
    EXPECT_EQ(c.lineX(), nullptr);
    ASSERT_EQ(c.switchConstraint(0, KoGeVector3d(3, 0, 0)), Kova::eOk);
    // With the partner in place the failing line is tried again and still fails.
    EXPECT_EQ(c.switchConstraint(1, KoGeVector3d(0, 2, 0)), Kova::eInvalidInput)
        << "the typed line's failure, not the partner's success";
    // The second failure doesn't cost the partner its lock: line Y, set just before, is still
    // held.
    EXPECT_EQ(c.lockBits(), OxaGripConstrainToPlaneLineLine::kLineY);

    // Locked before the drag began: the bit is there, the line is not.
    OxaGrip early;
    // This grip has no base point yet, so the lock has nothing to be measured from. The call still
    // succeeds and sets the bit.
    OxaGripConstrainToPlaneLineLine e(&early, kX, kY, kZ);
    ASSERT_EQ(e.switchConstraint(0, KoGeVector3d(1, 0, 0)), Kova::eOk);
    EXPECT_EQ(e.lockBits(), OxaGripConstrainToPlaneLineLine::kLineY);
    // Giving the base point afterwards does not build the line. The process call below therefore
    // fails and leaves the result alone, so a set lock bit by itself doesn't promise a usable
    // line.
    early.setBasePoint(KoGePoint3d(0, 0, 0));
    KoGePoint3d result(7, 7, 7);
    e.filterInputPoint(KoGePoint3d(1, 1, 0));
    EXPECT_EQ(e.process(result), Kova::eInvalidInput);
    EXPECT_EQ(result, KoGePoint3d(7, 7, 7));
}

TEST_F(InnerLocks, TypedValuesReachTheLocksThroughTheirDimensions)
{
    grip.setBasePoint(KoGePoint3d(2, 3, 0));
    OxaGripConstrainToPlaneLineLine c(&grip, kX, kY, kZ);
    // The parts refer to each other, which fixes the order of setup: the switch needs the
    // constraint, the set values need the switch, and the dimensions need the set values. Each set
    // value learns its hot dimension last, once that exists.
    OxaGripDynamicConstraintSwitch sw(&c);
    OxaGripDimSetValue xValue(&grip, nullptr, &sw), yValue(&grip, nullptr, &sw);
    // The x value is measured from the y axis, the y value from the x axis.
    OxaEditDimensionLength xDim(KoGePoint3d(0, 3, 0), KoGePoint3d(2, 3, 0), false, kZ, 1.0, &xValue,
                                KoDbObjectId(), true);
    OxaEditDimensionLength yDim(KoGePoint3d(2, 0, 0), KoGePoint3d(2, 3, 0), true, kZ, 1.0, &yValue,
                                KoDbObjectId(), true);
    xValue.setHotDimension(&xDim);
    yValue.setHotDimension(&yDim);
    // Ties each set value to the index that switchConstraint takes: the x value moves line Y and
    // the y value line X.
    sw.setConstraintIndex(&xValue, 0);
    sw.setConstraintIndex(&yValue, 1);

    KoGeVector3d offset;
    // The x dimension runs from (0,3,0) to (2,3,0) and measures 2. Typing 5 asks for 3 more along
    // it, hence (3,0,0): the result is a displacement from the base point, not the typed value.
    ASSERT_TRUE(c.calculateOffsetVec(&xValue, 5.0, KoGeVector3d(), offset));
    EXPECT_EQ(offset, KoGeVector3d(3, 0, 0));

    KoGeVector3d moved;
    // Takes the whole way from a typed value: work out the offset, set the lock and move the grip,
    // from x = 2 to x = 5.
    ASSERT_EQ(xValue.setDimValue(5.0, KoGeVector3d(), moved), Kova::eOk);
    EXPECT_EQ(grip.proposedPoint(), KoGePoint3d(5, 3, 0));
    ASSERT_EQ(yValue.setDimValue(7.0, KoGeVector3d(), moved), Kova::eOk);
    EXPECT_EQ(grip.proposedPoint(), KoGePoint3d(5, 7, 0)) << "both values hold";
    // The displacement reported is the total from the base point (2,3,0) to (5,7,0), not just the
    // 4 added by the second value.
    EXPECT_EQ(moved, KoGeVector3d(3, 4, 0));

    // A set value of another constraint's switch, or none, gives no offset.
    OxaGripConstrainToPlaneLineLine other(&grip, kX, kY, kZ);
    OxaGripDynamicConstraintSwitch otherSw(&other);
    OxaGripDimSetValue foreign(&grip, nullptr, &otherSw);
    foreign.setHotDimension(&xDim);
    // Starts from a nonzero vector so that the reset to zero on refusal can be seen.
    offset = KoGeVector3d(1, 1, 1);
    EXPECT_FALSE(c.calculateOffsetVec(&foreign, 5.0, KoGeVector3d(), offset));
    EXPECT_EQ(offset, KoGeVector3d(0, 0, 0));
    EXPECT_FALSE(c.calculateOffsetVec(nullptr, 5.0, KoGeVector3d(), offset));
    // This value has the right switch but was given neither a hot dimension nor an index, so there
    // is no measurement to work from.
    OxaGripDimSetValue unlisted(&grip, nullptr, &sw);
    EXPECT_FALSE(c.calculateOffsetVec(&unlisted, 5.0, KoGeVector3d(), offset)) << "no hot dimension";
}

TEST_F(InnerLocks, TwoLinesGuides)
{
    grip.setBasePoint(KoGePoint3d(0, 0, 0));
    OxaGripConstrainToPlaneLineLine c(&grip, kX, kY, kZ);
    KoGePoint3d result;
    drag(c, KoGePoint3d(0, 0, 0), result);
    EXPECT_TRUE(stream.lines.empty()) << "the cursor on the base point";

    c.setDrawAxisLines(true);
    // Nothing is locked, so the grip lands exactly where the cursor drops into the plane, at
    // (3,4,0). The cursor line therefore has no length but is still drawn, and it counts among the
    // four.
    drag(c, KoGePoint3d(3, 4, 2), result);
    EXPECT_TRUE(stream.hasLine(KoGePoint3d(3, 4, 2), KoGePoint3d(3, 4, 0))) << "projection";
    EXPECT_TRUE(stream.hasLine(KoGePoint3d(3, 4, 0), KoGePoint3d(3, 4, 0))) << "cursor line";
    EXPECT_TRUE(stream.hasLine(KoGePoint3d(3, 4, 0), KoGePoint3d(3, 0, 0))) << "down to the x axis";
    EXPECT_TRUE(stream.hasLine(KoGePoint3d(3, 0, 0), KoGePoint3d(0, 0, 0))) << "along it to the base point";
    EXPECT_EQ(stream.lines.size(), 4u);
}

TEST_F(InnerLocks, CircleAndLineLockDistanceAndDirection)
{
    grip.setBasePoint(KoGePoint3d(10, 0, 0));
    // The last argument decides what happens while nothing is locked: with false the grip stays in
    // the plane, with true it follows the cursor through space, as the test FreeUntilTheFirstLock
    // shows.
    OxaGripConstrainToPlaneLineCircle c(&grip, KoGePoint3d(0, 0, 0), kZ, false);
    KoGePoint3d result;
    ASSERT_EQ(drag(c, KoGePoint3d(3, 4, 5), result), Kova::eOk);
    EXPECT_EQ(result, KoGePoint3d(3, 4, 0)) << "in the plane while nothing is locked";

    // Index 0 sets the circle. The offset takes the grip from (10,0,0) to (5,0,0), and its
    // distance from the centre, 5, becomes the radius.
    ASSERT_EQ(c.switchConstraint(0, KoGeVector3d(-5, 0, 0)), Kova::eOk);
    ASSERT_NE(c.circle(), nullptr);
    EXPECT_NEAR(c.circle()->radius(), 5.0, 1e-12);
    ASSERT_EQ(drag(c, KoGePoint3d(0, 8, 0), result), Kova::eOk);
    EXPECT_EQ(result, KoGePoint3d(0, 5, 0));

    // The direction north: the distance typed before stays.
    ASSERT_EQ(c.switchConstraint(1, KoGeVector3d(-10, 10, 0)), Kova::eOk);
    // The offset (-10,10,0) leads to (0,10,0). Only the direction from the centre to that point
    // counts, scaled to length 1; its distance of 10 does not replace the radius of 5.
    EXPECT_EQ(c.lineDirection(), KoGeVector3d(0, 1, 0));
    EXPECT_TRUE(c.allInnerConstraintsInitialized());
    // The line meets the circle at (0,5,0) and (0,-5,0). The cursor (0,-8,0) is nearer to the
    // second, yet the first must come back, because the typed direction points that way.
    for (const KoGePoint3d& cursor : {KoGePoint3d(0, 8, 0), KoGePoint3d(0, -8, 0), KoGePoint3d(7, 1, 3)}) {
        ASSERT_EQ(drag(c, cursor, result), Kova::eOk);
        EXPECT_EQ(result, KoGePoint3d(0, 5, 0)) << "the crossing on the ray, not its opposite";
    }

    // This offset puts the grip on the centre. Unlike an unknown index, a value that can't be
    // built gives up the lock it was meant to replace: the circle of radius 5 is gone and the line
    // alone remains.
    EXPECT_EQ(c.switchConstraint(0, KoGeVector3d(-10, 0, 0)), Kova::eInvalidInput) << "a circle of no radius";
    EXPECT_EQ(c.lockBits(), OxaGripConstrainToPlaneLineCircle::kLine);
    EXPECT_EQ(c.switchConstraint(5, KoGeVector3d(1, 0, 0)), Kova::eInvalidInput);
    // With the circle dropped, the cursor goes to its foot on the y axis at (0,8,0); were the
    // circle still held, the result would be (0,5,0).
    ASSERT_EQ(drag(c, KoGePoint3d(3, 8, 0), result), Kova::eOk);
    EXPECT_EQ(result, KoGePoint3d(0, 8, 0)) << "on the line alone";

    ASSERT_EQ(c.switchConstraint(0, KoGeVector3d(-5, 0, 0)), Kova::eOk);
    EXPECT_EQ(c.switchConstraint(1, KoGeVector3d(-10, 0, 0)), Kova::eInvalidInput)
        << "a direction through the centre has none, though the circle is rebuilt";
    // The same rule the other way round: the failed direction loses the line, and the circle set
    // just before stays.
    EXPECT_EQ(c.lockBits(), OxaGripConstrainToPlaneLineCircle::kCircle);
}

TEST_F(InnerLocks, FreeUntilTheFirstLock)
{
    grip.setBasePoint(KoGePoint3d(10, 0, 0));
    OxaGripConstrainToPlaneLineCircle c(&grip, KoGePoint3d(0, 0, 0), kZ, true);
    KoGePoint3d result;
    ASSERT_EQ(drag(c, KoGePoint3d(3, 4, 5), result), Kova::eOk);
    EXPECT_EQ(result, KoGePoint3d(3, 4, 5));
    // A zero offset is a valid direction here, since the base point (10,0,0) is away from the
    // centre and itself gives +x. From this lock on the grip is no longer free in space: (3,4,5)
    // falls to (3,0,0) on the x axis.
    ASSERT_EQ(c.switchConstraint(1, KoGeVector3d(0, 0, 0)), Kova::eOk);
    ASSERT_EQ(drag(c, KoGePoint3d(3, 4, 5), result), Kova::eOk);
    EXPECT_EQ(result, KoGePoint3d(3, 0, 0));

    // On the line through the centre, standing on the centre is a limit.
    ASSERT_EQ(drag(c, KoGePoint3d(0, 3, 0), result), Kova::eOk);
    EXPECT_EQ(result, KoGePoint3d(0, 0, 0));
    EXPECT_EQ(stream.lines.front().color, OxaGripConstraint::kLimitColor);
    EXPECT_NE(badge(), nullptr);
    // Moving off the centre to (4,0,0) on the same line has to take the badge away again.
    drag(c, KoGePoint3d(4, 3, 0), result);
    EXPECT_EQ(badge(), nullptr);
}

TEST_F(InnerLocks, TypedDistanceAndDirectionFollowTheGrip)
{
    grip.setBasePoint(KoGePoint3d(10, 0, 0));
    OxaGripConstrainToPlaneLineCircle c(&grip, KoGePoint3d(0, 0, 0), kZ, false);
    OxaGripDynamicConstraintSwitch sw(&c);
    OxaGripDimSetValue distance(&grip, nullptr, &sw), direction(&grip, nullptr, &sw);
    // Measures the radius from the centre to the base point, 10 at the start.
    OxaEditDimensionLength radius(KoGePoint3d(0, 0, 0), KoGePoint3d(10, 0, 0), false, kZ, 1.0, &distance,
                                  KoDbObjectId(), true);
    OxaEditDimensionAngle angle(KoGePoint3d(10, 0, 0), KoGePoint3d(7, 7, 0), KoGePoint3d(10, 0, 0),
                                KoGePoint3d(0, 0, 0), OxaEditDimensionAngle::kOutside, kZ, 0.0, &direction,
                                KoDbObjectId(), true);
    distance.setHotDimension(&radius);
    direction.setHotDimension(&angle);
    // Index 0 is the circle, so it goes with the distance; index 1 is the line, so it goes with
    // the direction.
    sw.setConstraintIndex(&distance, 0);
    sw.setConstraintIndex(&direction, 1);

    KoGeVector3d result;
    // Before the grip moved, the dimensions' own displacements count.
    ASSERT_TRUE(c.calculateOffsetVec(&distance, 6.0, KoGeVector3d(), result));
    // Typing 6 over a measured 10 moves the grip 4 towards the centre.
    EXPECT_EQ(result, KoGeVector3d(-4, 0, 0));
    ASSERT_TRUE(c.calculateOffsetVec(&direction, std::numbers::pi / 2, KoGeVector3d(), result));
    // A quarter turn takes (10,0,0) to (0,10,0) at an unchanged radius.
    EXPECT_EQ(result, KoGeVector3d(-10, 10, 0));
    // The grip stands a quarter turn on, at radius 10: the distance goes that way.
    ASSERT_TRUE(c.calculateOffsetVec(&distance, 6.0, KoGeVector3d(-10, 10, 0), result));
    // The offset counts from the base point even though the grip stands at (0,10,0): it is
    // (-10,6,0). Adding the base point checks where the grip lands. Had the current displacement
    // been ignored, the result would be (6,0,0).
    EXPECT_EQ(KoGePoint3d(10, 0, 0) + result, KoGePoint3d(0, 6, 0));
    // The grip stands at radius 4 on the x axis: the direction north at that radius.
    ASSERT_TRUE(c.calculateOffsetVec(&direction, std::numbers::pi / 2, KoGeVector3d(-6, 0, 0), result));
    // Here the current displacement (-6,0,0) supplies the radius: the grip stands at (4,0,0), so
    // the turn ends at (0,4,0) and not at (0,10,0).
    EXPECT_EQ(KoGePoint3d(10, 0, 0) + result, KoGePoint3d(0, 4, 0));

    // The whole road: distance 6, then a quarter turn.
    KoGeVector3d moved;
    ASSERT_EQ(distance.setDimValue(6.0, KoGeVector3d(), moved), Kova::eOk);
    EXPECT_EQ(grip.proposedPoint(), KoGePoint3d(6, 0, 0));
    // Passing on how far the grip has already moved, (-4,0,0), lets the turn start from radius 6
    // instead of the original 10.
    ASSERT_EQ(direction.setDimValue(std::numbers::pi / 2, grip.proposedPoint() - grip.basePoint(), moved),
              Kova::eOk);
    EXPECT_EQ(grip.proposedPoint(), KoGePoint3d(0, 6, 0));
}

TEST_F(InnerLocks, SpaceLocksPlaneThenLines)
{
    grip.setBasePoint(KoGePoint3d(0, 0, 0));
    OxaGripConstrainToSpacePlaneLineLine c(&grip, kX, kY, kZ);
    // One cursor serves all the steps below, so a change in the result can come only from the
    // locks.
    const KoGePoint3d cursor(1, 2, 9);
    KoGePoint3d result;
    ASSERT_EQ(drag(c, cursor, result), Kova::eOk);
    EXPECT_EQ(result, cursor) << "free in space";

    struct Step {
        int index;
        KoGeVector3d offset;
        KoGePoint3d result;
        std::uint8_t bits;
    };
    using S = OxaGripConstrainToSpacePlaneLineLine;
    // The rows are a sequence, not independent cases: each one starts from the locks the rows
    // before it left, so they can't be reordered. The offsets count from the base point at the
    // origin. The first typed value sets the plane, here z = 4, and the following values on other
    // axes set lines within it.
    const Step steps[] = {
        {2, {0, 0, 4}, {1, 2, 4}, S::kPlane},
        {0, {3, 0, 0}, {3, 2, 4}, S::kPlane | S::kLineY},
        // The y value adds line X; the x value typed before still holds.
        {1, {0, 5, 0}, {3, 5, 4}, S::kPlane | S::kLineX | S::kLineY},
        // The plane's own axis again: the plane moves, the lines go with it.
        {2, {0, 0, 6}, {3, 5, 6}, S::kPlane | S::kLineX | S::kLineY},
        {0, {-1, 0, 0}, {-1, 5, 6}, S::kPlane | S::kLineX | S::kLineY},
    };
    // Traced for the first two rows: the plane z = 4 takes the cursor (1,2,9) to (1,2,4), then
    // line Y at x = 3 takes that to (3,2,4).
    for (const Step& s : steps) {
        ASSERT_EQ(c.switchConstraint(s.index, s.offset), Kova::eOk) << s.index;
        EXPECT_EQ(c.lockBits(), s.bits) << s.index;
        ASSERT_EQ(drag(c, cursor, result), Kova::eOk);
        EXPECT_EQ(result, s.result) << s.index << " " << s.offset.x << s.offset.y << s.offset.z;
    }
    // These axis numbers run from 1 to 3, while the indexes of switchConstraint run from 0 to 2:
    // the plane set with index 2 reports axis 3. For a line the number names the axis it runs
    // along.
    EXPECT_EQ(c.planeAxis(), 3);
    EXPECT_EQ(c.lineXAxis(), 1);
    EXPECT_EQ(c.lineYAxis(), 2);
    EXPECT_EQ(c.switchConstraint(3, KoGeVector3d(1, 1, 1)), Kova::eInvalidInput);

    // On a null set value this constraint leaves the caller's vector alone, unlike the constraint
    // with two lines in a plane, which sets it to zero.
    KoGeVector3d untouched(4, 4, 4);
    EXPECT_FALSE(c.calculateOffsetVec(nullptr, 1.0, KoGeVector3d(), untouched));
    EXPECT_EQ(untouched, KoGeVector3d(4, 4, 4));

    c.releaseInnerConstraints();
    EXPECT_EQ(c.lockBits(), 0);
    // The axis outlives the release, so it does not show whether a plane is locked; the lock bits
    // do.
    EXPECT_EQ(c.planeAxis(), 3) << "the axis is remembered";
    drag(c, cursor, result);
    EXPECT_EQ(result, cursor);
}

TEST_F(InnerLocks, SpaceLocksOnAnXPlane)
{
    // A base point away from the origin keeps offsets and coordinates apart: the x offset of 2
    // gives the plane x = 3.
    grip.setBasePoint(KoGePoint3d(1, 1, 1));
    OxaGripConstrainToSpacePlaneLineLine c(&grip, kX, kY, kZ);
    ASSERT_EQ(c.switchConstraint(0, KoGeVector3d(2, 0, 0)), Kova::eOk);
    // On the plane x = 3 a typed z fixes z with line X (along y), a typed y with line Y (along z).
    ASSERT_EQ(c.switchConstraint(2, KoGeVector3d(0, 0, 4)), Kova::eOk);
    // Which line an index sets depends on the plane. On this x plane the z value sets line X,
    // whereas on a z plane line X came from the y value.
    EXPECT_EQ(c.lockBits(),
              OxaGripConstrainToSpacePlaneLineLine::kPlane | OxaGripConstrainToSpacePlaneLineLine::kLineX);
    EXPECT_EQ(c.lineXAxis(), 2);
    KoGePoint3d result;
    // The plane fixes x at 3 and the line fixes z at 1 + 4 = 5, so only y still follows the
    // cursor.
    ASSERT_EQ(drag(c, KoGePoint3d(0, 7, 0), result), Kova::eOk);
    EXPECT_EQ(result, KoGePoint3d(3, 7, 5));
    // The y value adds the last lock, y = 1 - 3 = -2. All three coordinates are now fixed and the
    // cursor no longer matters.
    ASSERT_EQ(c.switchConstraint(1, KoGeVector3d(0, -3, 0)), Kova::eOk);
    ASSERT_EQ(drag(c, KoGePoint3d(0, 7, 0), result), Kova::eOk);
    EXPECT_EQ(result, KoGePoint3d(3, -2, 5));

    // The grip's axes are the constraint's.
    KoGeVector3d x, y;
    // The axes passed in have lengths 2 and 3, while the grip must get them back at unit length.
    OxaGripConstrainToSpacePlaneLineLine slanted(&grip, KoGeVector3d(2, 0, 0), KoGeVector3d(0, 3, 0), kZ);
    ASSERT_EQ(slanted.processGripXYAxes(x, y), Kova::eOk);
    EXPECT_EQ(x, kX);
    EXPECT_EQ(y, kY);
}

TEST_F(InnerLocks, SpaceLockGuidesAndAxisLines)
{
    grip.setBasePoint(KoGePoint3d(0, 0, 0));
    OxaGripConstrainToSpacePlaneLineLine c(&grip, kX, kY, kZ);
    c.setDrawAxisLines(true);
    KoGePoint3d result;
    // Free in space, the grip sits on the cursor, so there is neither a projection nor a cursor
    // line to draw. The three lines checked below are all axis lines.
    ASSERT_EQ(drag(c, KoGePoint3d(1, 2, 3), result), Kova::eOk);
    // Free: the way back from the grip over its three axis planes.
    EXPECT_TRUE(stream.hasLine(KoGePoint3d(1, 2, 3), KoGePoint3d(1, 2, 0)));
    EXPECT_TRUE(stream.hasLine(KoGePoint3d(1, 2, 0), KoGePoint3d(1, 0, 0)));
    EXPECT_TRUE(stream.hasLine(KoGePoint3d(1, 0, 0), KoGePoint3d(0, 0, 0)));
    EXPECT_EQ(stream.lines.size(), 3u);

    c.setDrawAxisLines(false);
    c.switchConstraint(2, KoGeVector3d(0, 0, 1));
    c.switchConstraint(0, KoGeVector3d(2, 0, 0));
    // The plane z = 1 takes the cursor to (1,2,1) and the line at x = 2 takes it on to (2,2,1).
    // Each of the two moves gives one guide, and with the axis lines switched off nothing else may
    // be drawn.
    ASSERT_EQ(drag(c, KoGePoint3d(1, 2, 3), result), Kova::eOk);
    EXPECT_EQ(result, KoGePoint3d(2, 2, 1));
    EXPECT_TRUE(stream.hasLine(KoGePoint3d(1, 2, 3), KoGePoint3d(1, 2, 1))) << "projection";
    EXPECT_TRUE(stream.hasLine(KoGePoint3d(1, 2, 1), KoGePoint3d(2, 2, 1))) << "onto the line";
    EXPECT_EQ(stream.lines.size(), 2u);
}

} // namespace
