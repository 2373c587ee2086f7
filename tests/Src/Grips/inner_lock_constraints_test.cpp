// Constraints with inner locks: typed values lock a dragged grip onto lines, circles and planes,
// one value after another, through the dimensions that take them.
#include "GripSession.h"

#include "EditDimensions/OxaEditDimensionLength.h"
#include "Grips/OxaGripConstrainToPlaneLineLine.h"
#include "OxaEditDimension.h"
#include "ge/KoGeLinearEnt3d.h"

namespace {

using InnerLocks = GripSession;

const KoGeVector3d kX(1, 0, 0), kY(0, 1, 0), kZ(0, 0, 1);

TEST_F(InnerLocks, TwoLinesLockOneCoordinateEach)
{
    grip.setBasePoint(KoGePoint3d(0, 0, 0));
    OxaGripConstrainToPlaneLineLine c(&grip, kX, kY, kZ);
    KoGePoint3d result;
    ASSERT_EQ(drag(c, KoGePoint3d(2, 3, 4), result), Kova::eOk);
    EXPECT_EQ(result, KoGePoint3d(2, 3, 0)) << "free in the plane";

    ASSERT_EQ(c.switchConstraint(0, KoGeVector3d(5, 0, 0)), Kova::eOk);
    EXPECT_EQ(c.lockBits(), OxaGripConstrainToPlaneLineLine::kLineY);
    EXPECT_FALSE(c.allInnerConstraintsInitialized());
    ASSERT_EQ(drag(c, KoGePoint3d(2, 3, 4), result), Kova::eOk);
    EXPECT_EQ(result, KoGePoint3d(5, 3, 0));

    // The y value adds the X line; the x value typed first still holds.
    ASSERT_EQ(c.switchConstraint(1, KoGeVector3d(0, 7, 0)), Kova::eOk);
    EXPECT_TRUE(c.allInnerConstraintsInitialized());
    for (const KoGePoint3d& cursor : {KoGePoint3d(2, 3, 4), KoGePoint3d(-9, 1, 0)}) {
        ASSERT_EQ(drag(c, cursor, result), Kova::eOk);
        EXPECT_EQ(result, KoGePoint3d(5, 7, 0));
    }
    // Typing x again moves only that lock.
    ASSERT_EQ(c.switchConstraint(0, KoGeVector3d(1, 0, 0)), Kova::eOk);
    drag(c, KoGePoint3d(2, 3, 4), result);
    EXPECT_EQ(result, KoGePoint3d(1, 7, 0));

    EXPECT_EQ(c.switchConstraint(2, KoGeVector3d(1, 1, 0)), Kova::eInvalidInput);
    EXPECT_TRUE(c.allInnerConstraintsInitialized()) << "an unknown index changes nothing";
    c.releaseInnerConstraints();
    EXPECT_EQ(c.lockBits(), 0);
    drag(c, KoGePoint3d(2, 3, 4), result);
    EXPECT_EQ(result, KoGePoint3d(2, 3, 0));
}

TEST_F(InnerLocks, ALineTheWorkingPlaneCannotHoldFails)
{
    grip.setBasePoint(KoGePoint3d(0, 0, 0));
    OxaGripConstrainToPlaneLineLine c(&grip, kZ, kY, kZ);
    EXPECT_EQ(c.switchConstraint(1, KoGeVector3d(0, 2, 0)), Kova::eInvalidInput);
    EXPECT_EQ(c.lockBits(), 0);
    EXPECT_EQ(c.lineX(), nullptr);
    ASSERT_EQ(c.switchConstraint(0, KoGeVector3d(3, 0, 0)), Kova::eOk);
    // With the partner in place the failing line is tried again and still fails.
    EXPECT_EQ(c.switchConstraint(1, KoGeVector3d(0, 2, 0)), Kova::eOk) << "the Y line's status";
    EXPECT_EQ(c.lockBits(), OxaGripConstrainToPlaneLineLine::kLineY);

    // Locked before the drag began: the bit is there, the line is not.
    OxaGrip early;
    OxaGripConstrainToPlaneLineLine e(&early, kX, kY, kZ);
    ASSERT_EQ(e.switchConstraint(0, KoGeVector3d(1, 0, 0)), Kova::eOk);
    EXPECT_EQ(e.lockBits(), OxaGripConstrainToPlaneLineLine::kLineY);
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
    OxaGripDynamicConstraintSwitch sw(&c);
    OxaGripDimSetValue xValue(&grip, nullptr, &sw), yValue(&grip, nullptr, &sw);
    // The x value is measured from the y axis, the y value from the x axis.
    OxaEditDimensionLength xDim(KoGePoint3d(0, 3, 0), KoGePoint3d(2, 3, 0), false, kZ, 1.0, &xValue,
                                KoDbObjectId(), true);
    OxaEditDimensionLength yDim(KoGePoint3d(2, 0, 0), KoGePoint3d(2, 3, 0), true, kZ, 1.0, &yValue,
                                KoDbObjectId(), true);
    xValue.setHotDimension(&xDim);
    yValue.setHotDimension(&yDim);
    sw.setDimensionOrder({&xDim, &yDim});

    KoGeVector3d offset;
    ASSERT_TRUE(c.calculateOffsetVec(&xValue, 5.0, KoGeVector3d(), offset));
    EXPECT_EQ(offset, KoGeVector3d(3, 0, 0));

    KoGeVector3d moved;
    ASSERT_EQ(xValue.setDimValue(5.0, KoGeVector3d(), moved), Kova::eOk);
    EXPECT_EQ(grip.proposedPoint(), KoGePoint3d(5, 3, 0));
    ASSERT_EQ(yValue.setDimValue(7.0, KoGeVector3d(), moved), Kova::eOk);
    EXPECT_EQ(grip.proposedPoint(), KoGePoint3d(5, 7, 0)) << "both values hold";
    EXPECT_EQ(moved, KoGeVector3d(3, 4, 0));

    // A set value of another constraint's switch, or none, gives no offset.
    OxaGripConstrainToPlaneLineLine other(&grip, kX, kY, kZ);
    OxaGripDynamicConstraintSwitch otherSw(&other);
    OxaGripDimSetValue foreign(&grip, nullptr, &otherSw);
    foreign.setHotDimension(&xDim);
    offset = KoGeVector3d(1, 1, 1);
    EXPECT_FALSE(c.calculateOffsetVec(&foreign, 5.0, KoGeVector3d(), offset));
    EXPECT_EQ(offset, KoGeVector3d(0, 0, 0));
    EXPECT_FALSE(c.calculateOffsetVec(nullptr, 5.0, KoGeVector3d(), offset));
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
    drag(c, KoGePoint3d(3, 4, 2), result);
    EXPECT_TRUE(stream.hasLine(KoGePoint3d(3, 4, 2), KoGePoint3d(3, 4, 0))) << "projection";
    EXPECT_TRUE(stream.hasLine(KoGePoint3d(3, 4, 0), KoGePoint3d(3, 4, 0))) << "cursor line";
    EXPECT_TRUE(stream.hasLine(KoGePoint3d(3, 4, 0), KoGePoint3d(3, 0, 0))) << "down to the x axis";
    EXPECT_TRUE(stream.hasLine(KoGePoint3d(3, 0, 0), KoGePoint3d(0, 0, 0))) << "along it to the base point";
    EXPECT_EQ(stream.lines.size(), 4u);
}

} // namespace
