// Grips on a ray or a segment that stop only at given distances: the value chosen, the ticks
// that mark the values and the guide to the cursor.
#include "GripSession.h"

#include "Grips/OxaGripConstrainToLineRayByValues.h"
#include "Grips/OxaGripConstrainToLineSegmentByValues.h"

namespace {

using LineValues = GripSession;

const KoGeVector3d kUp(0, 0, 1);

// Values are distances along the unit direction: had the length 2 of the direction counted, the
// value 1 would land at x = 2. The cursor at 1.5 is exactly 0.5 from both 1 and 2, and the earlier
// entry wins, so the order of the array matters.
TEST_F(LineValues, SnapsToTheNearestValueFirstOfEqualsWinning)
{
    grip.setBasePoint(KoGePoint3d(0, 0, 0));
    OxaGripConstrainToLineRayByValues c(&grip, KoGePoint3d(0, 0, 0), KoGeVector3d(2, 0, 0), kUp,
                                        KoArray<double>{1.0, 2.0, 3.0});
    c.setSnapAtOrigin(false);
    struct Case {
        double cursorX;
        double resultX;
    };
    // The last two cases lie outside the values: 40 is still on the ray but stops at the largest
    // value, and -5 is first clamped to the origin, from where 1 is nearest.
    const Case cases[] = {{1.5, 1.0}, {2.4, 2.0}, {2.6, 3.0}, {40.0, 3.0}, {-5.0, 1.0}};
    for (const Case& k : cases) {
        KoGePoint3d result;
        ASSERT_EQ(drag(c, KoGePoint3d(k.cursorX, 1, 0), result), Kova::eOk);
        EXPECT_EQ(result, KoGePoint3d(k.resultX, 0, 0)) << k.cursorX;
    }
}

TEST_F(LineValues, NegativeValuesSnapByTheirSizeAndGetShortRedTicks)
{
    grip.setBasePoint(KoGePoint3d(0, 0, 0));
    OxaGripConstrainToLineRayByValues c(&grip, KoGePoint3d(0, 0, 0), KoGeVector3d(1, 0, 0), kUp,
                                        KoArray<double>{-2.0, 4.0});
    // The sign is split off and kept apart, so -2 marks a place 2 along the ray, not 2 behind its
    // origin. It only changes how the tick looks.
    EXPECT_EQ(c.values()[0], 2.0);
    EXPECT_FALSE(c.valueSign(0));
    EXPECT_TRUE(c.valueSign(1));
    c.setTickOffset(0.25);
    // The ray keeps its normal as x cross (x cross z) = -z: across the locus is then -y.
    EXPECT_EQ(c.tickVector(), KoGeVector3d(0, -1, 0));

    KoGePoint3d result;
    ASSERT_EQ(drag(c, KoGePoint3d(1.8, 3, 2), result), Kova::eOk);
    EXPECT_EQ(result, KoGePoint3d(2, 0, 0));
    // Two strokes per value, one each side, starting 0.25 off the locus: 6 long, 3 for a
    // value given negative.
    struct Tick {
        KoGePoint3d from, to;
        std::int16_t color;
    };
    // The offset moves a stroke outwards without shortening it: 0.25 + 3 ends at 3.25 and 0.25 + 6
    // at 6.25.
    const Tick ticks[] = {
        {{2, -0.25, 0}, {2, -3.25, 0}, 1},
        {{2, 0.25, 0}, {2, 3.25, 0}, 1},
        {{4, -0.25, 0}, {4, -6.25, 0}, 253},
        {{4, 0.25, 0}, {4, 6.25, 0}, 253},
    };
    for (const Tick& t : ticks) {
        bool found = false;
        // The order of drawing is free, but the end points and the colour must match on one and
        // the same line, which hasLine() with its two points can't check.
        for (const GuideLine& l : stream.lines)
            found = found || (l.from == t.from && l.to == t.to && l.color == t.color);
        EXPECT_TRUE(found) << t.from.x << "," << t.from.y;
    }
    // The guide: a right angle from the snapped grip to the cursor; no path of the ray.
    EXPECT_TRUE(stream.hasLine(KoGePoint3d(2, 3, 0), KoGePoint3d(1.8, 3, 0)));
    EXPECT_TRUE(stream.hasLine(KoGePoint3d(2, 3, 0), KoGePoint3d(2, 0, 0)));
    EXPECT_EQ(stream.lines.size(), 2u + 4u + 1u) << "guide, ticks and the ray's projection line";
    EXPECT_TRUE(stream.isBalanced());

    // Neither switch reaches the ray's own projection line, from the cursor down to the plane, so
    // that one line remains.
    c.setDrawTicks(false);
    c.setDrawGuide(false);
    drag(c, KoGePoint3d(1.8, 3, 2), result);
    EXPECT_EQ(stream.lines.size(), 1u);
    EXPECT_TRUE(stream.hasLine(KoGePoint3d(1.8, 3, 2), KoGePoint3d(1.8, 3, 0)));
}

TEST_F(LineValues, ValueOffsetsAddUp)
{
    grip.setBasePoint(KoGePoint3d(0, 0, 0));
    OxaGripConstrainToLineSegmentByValues c(&grip, KoGePoint3d(0, 0, 0), KoGePoint3d(0, 10, 0), kUp,
                                            KoArray<double>{1.0, 2.0});
    KoGePoint3d result;
    c.setValueOffset(0.5);
    drag(c, KoGePoint3d(0, 1.6, 0), result);
    EXPECT_EQ(result, KoGePoint3d(0, 1.5, 0));
    // The offset is added to the stored values, not kept beside them: 1 and 2 became 1.5 and 2.5,
    // and now 2 and 3. Had this call replaced the first, the cursor at 2.6 would stop at 2.5.
    c.setValueOffset(0.5);
    EXPECT_EQ(c.values()[0], 2.0);
    EXPECT_EQ(c.values()[1], 3.0);
    drag(c, KoGePoint3d(0, 2.6, 0), result);
    EXPECT_EQ(result, KoGePoint3d(0, 3, 0));
}

TEST_F(LineValues, SegmentEndSnapMeasuresFromTheBasePoint)
{
    // Chosen so that the two orders of work differ: measured from the clamped end, x = 5 would
    // win, but the end snap comes first and 3.9 is nearest to 4.
    grip.setBasePoint(KoGePoint3d(3.9, 0, 0));
    OxaGripConstrainToLineSegmentByValues c(&grip, KoGePoint3d(0, 0, 0), KoGePoint3d(5, 0, 0), kUp,
                                            KoArray<double>{1.0, 4.0, 5.0});
    KoGePoint3d result;
    ASSERT_EQ(drag(c, KoGePoint3d(9, 0, 0), result), Kova::eOk);
    EXPECT_EQ(result, KoGePoint3d(4, 0, 0)) << "beyond the end the grip went back to 3.9: 4 is nearest";
    EXPECT_EQ(stream.lines.front().color, OxaGripConstraint::kLimitColor);
}

TEST_F(LineValues, FailuresPassThrough)
{
    grip.setBasePoint(KoGePoint3d(0, 0, 0));
    KoGePoint3d result(7, 7, 7);
    // The ray itself is valid, so the error comes from the empty list of values.
    OxaGripConstrainToLineRayByValues none(&grip, KoGePoint3d(0, 0, 0), KoGeVector3d(1, 0, 0), kUp,
                                           KoArray<double>{});
    EXPECT_EQ(drag(none, KoGePoint3d(2, 1, 0), result), Kova::eInvalidInput);
    for (const GuideLine& l : stream.lines)
        EXPECT_NE(l.color, 253) << "no values, no ticks";

    OxaGripConstrainToLineRayByValues noDir(&grip, KoGePoint3d(0, 0, 0), KoGeVector3d(0, 0, 0), kUp,
                                            KoArray<double>{1.0});
    // Set afresh because the drag above may have written to it; here the ray fails for want of a
    // direction, and the value 1 must not be applied to the point.
    result = KoGePoint3d(7, 7, 7);
    EXPECT_EQ(drag(noDir, KoGePoint3d(2, 1, 0), result), Kova::eInvalidInput);
    EXPECT_EQ(result, KoGePoint3d(7, 7, 7));
}

} // namespace
