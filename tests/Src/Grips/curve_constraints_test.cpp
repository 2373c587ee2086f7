// Grips dragged along drawing curves: never past the curve's ends, the badge at the ends, the
// grip's axes along the tangent.
#include "GripSession.h"

#include "Grips/OxaGripConstrainToKoDbCurveSegment.h"
#include "db/entities/KoDbArc.h"
#include "db/entities/KoDbCircle.h"
#include "db/entities/KoDbLine.h"
#include "db/entities/KoDbPolyline.h"

#include <cmath>
#include <numbers>

namespace {

using CurveConstraints = GripSession;

const KoGeVector3d kUp(0, 0, 1);

TEST_F(CurveConstraints, OpenCurveEndsAreLimits)
{
    // A quarter arc of radius 2 from (2,0,0) to (0,2,0). The base point is its middle, so neither
    // end is where the grip starts.
    KoDbArc arc(KoGePoint3d(0, 0, 0), kUp, 2.0, 0.0, std::numbers::pi / 2);
    grip.setBasePoint(KoGePoint3d(std::sqrt(2.0), std::sqrt(2.0), 0));
    OxaGripConstrainToKoDbCurve c(&grip, &arc, kUp);
    ASSERT_TRUE(c.isPlanar());
    KoGePoint3d result;
    // The cursor first drops to (5,-3,0) in the arc's plane. Seen from the centre it lies about 31
    // degrees before the start, so the nearest point of the arc is the start itself. On the full
    // circle the grip would have gone to about (1.71,-1.03,0).
    ASSERT_EQ(drag(c, KoGePoint3d(5, -3, 4), result), Kova::eOk);
    EXPECT_EQ(result, KoGePoint3d(2, 0, 0)) << "no extension past the start";
    EXPECT_EQ(stream.lines.front().color, OxaGripConstraint::kLimitColor);
    EXPECT_NE(badge(), nullptr);
    EXPECT_TRUE(stream.hasLine(KoGePoint3d(5, -3, 0), KoGePoint3d(5, -3, 4))) << "into the arc's plane";
    EXPECT_TRUE(stream.hasLine(KoGePoint3d(2, 0, 0), KoGePoint3d(5, -3, 0))) << "cursor line";

    ASSERT_EQ(drag(c, KoGePoint3d(0, 3, 0), result), Kova::eOk);
    EXPECT_EQ(result, KoGePoint3d(0, 2, 0));
    // The cursor (3,3,0) lies on the 45 degree ray, inside the sweep. This drag follows two that
    // stopped at the ends, so it also shows that the limit colour and the badge are taken back
    // once the grip leaves an end.
    ASSERT_EQ(drag(c, KoGePoint3d(3, 3, 0), result), Kova::eOk);
    EXPECT_EQ(stream.lines.front().color, OxaGripConstraint::kGuideColor);
    EXPECT_EQ(badge(), nullptr);
    EXPECT_EQ(stream.lines.size(), 1u) << "in the plane: no projection line";
}

TEST_F(CurveConstraints, ClosedCurveShowsTheBadgeOnItsSeam)
{
    KoDbCircle circle(KoGePoint3d(0, 0, 0), kUp, 1.0);
    grip.setBasePoint(KoGePoint3d(0, 1, 0));
    OxaGripConstrainToKoDbCurve c(&grip, &circle, kUp);
    ASSERT_EQ(c.startPoint(), c.endPoint());
    KoGePoint3d result;
    // Scaling the start point by 3 moves the cursor straight outwards, because the circle is
    // centred on the origin. The test thus meets the seam without knowing where the circle starts;
    // the later drag to (0,-3,0) just needs the seam to be elsewhere than (0,-1,0).
    drag(c, c.startPoint() * 3.0, result);
    EXPECT_EQ(result, c.startPoint());
    EXPECT_NE(badge(), nullptr);
    drag(c, KoGePoint3d(0, -3, 0), result);
    EXPECT_EQ(badge(), nullptr);
}

TEST_F(CurveConstraints, SegmentClampsByParameter)
{
    KoDbLine line(KoGePoint3d(0, 0, 0), KoGePoint3d(10, 0, 0));
    grip.setBasePoint(KoGePoint3d(5, 0, 0));
    // From and to lie off the line: they are moved onto it first.
    OxaGripConstrainToKoDbCurveSegment c(&grip, &line, kUp, KoGePoint3d(2, 3, 0), KoGePoint3d(8, -1, 0));
    EXPECT_EQ(c.startPoint(), KoGePoint3d(2, 0, 0));
    EXPECT_EQ(c.endPoint(), KoGePoint3d(8, 0, 0));
    struct Case {
        double cursorX;
        double resultX;
    };
    // The cursor runs beside the line at y = 1. Its foot at x = 1 or -4 lies before the segment's
    // start and becomes 2, the foot at 9 lies past the end and becomes 8, and 6 is inside and
    // stays.
    for (const Case& k : {Case{1, 2}, Case{-4, 2}, Case{9, 8}, Case{6, 6}}) {
        KoGePoint3d result;
        ASSERT_EQ(drag(c, KoGePoint3d(k.cursorX, 1, 0), result), Kova::eOk);
        EXPECT_EQ(result, KoGePoint3d(k.resultX, 0, 0)) << k.cursorX;
    }

    // To before from: only the two points are ever reached.
    OxaGripConstrainToKoDbCurveSegment back(&grip, &line, kUp, KoGePoint3d(8, 0, 0), KoGePoint3d(2, 0, 0));
    // The cursors at 3, 5 and 7 lie between the two points and still must not be returned. Which
    // of the two points a cursor gets is left open on purpose: the check accepts either.
    for (double x : {0.0, 3.0, 5.0, 7.0, 10.0}) {
        KoGePoint3d result;
        ASSERT_EQ(drag(back, KoGePoint3d(x, 0, 0), result), Kova::eOk);
        EXPECT_TRUE(result == KoGePoint3d(8, 0, 0) || result == KoGePoint3d(2, 0, 0)) << x;
    }
}

TEST_F(CurveConstraints, AxesFollowTheTangent)
{
    KoDbArc arc(KoGePoint3d(0, 0, 0), kUp, 2.0, 0.0, std::numbers::pi);
    grip.setBasePoint(KoGePoint3d(2, 0, 0));
    // At the base point the half circle runs towards +y, so this x axis points along the curve and
    // the y axis towards the centre.
    grip.setAxes(KoGeVector3d(0, 1, 0), KoGeVector3d(-1, 0, 0));
    OxaGripConstrainToKoDbCurve c(&grip, &arc, kUp);
    // No drag is run here: the axes have to follow from the proposed point alone. At (0,2,0) the
    // tangent is (-1,0,0), a quarter turn from the one at the base point, and both axes turn by
    // the same quarter.
    grip.setProposedPoint(KoGePoint3d(0, 2, 0));
    KoGeVector3d x, y;
    ASSERT_EQ(c.processGripXYAxes(x, y), Kova::eOk);
    EXPECT_EQ(x, KoGeVector3d(-1, 0, 0));
    EXPECT_EQ(y, KoGeVector3d(0, -1, 0));

    // A grip whose x axis ran against the curve keeps running against it.
    grip.setAxes(KoGeVector3d(0, -1, 0), KoGeVector3d(1, 0, 0));
    ASSERT_EQ(c.processGripXYAxes(x, y), Kova::eOk);
    EXPECT_EQ(x, KoGeVector3d(1, 0, 0));
    EXPECT_EQ(y, KoGeVector3d(0, 1, 0));
}

TEST_F(CurveConstraints, NoCurveAndNoDragYet)
{
    // Without a curve, process fails and leaves the caller's point as it was, whereas
    // processGripXYAxes reports success and leaves the axes as they were. A caller can't tell from
    // the second status that nothing was computed.
    OxaGripConstrainToKoDbCurve none(&grip, nullptr, kUp);
    KoGePoint3d result(7, 7, 7);
    none.filterInputPoint(KoGePoint3d(1, 1, 1));
    EXPECT_EQ(none.process(result), Kova::eInvalidInput);
    EXPECT_EQ(result, KoGePoint3d(7, 7, 7));
    KoGeVector3d x(9, 9, 9), y(9, 9, 9);
    EXPECT_EQ(none.processGripXYAxes(x, y), Kova::eOk);
    EXPECT_EQ(x, KoGeVector3d(9, 9, 9));

    // Made before the drag began, the curve's plane was never read: the cursor maps in space.
    KoDbLine line(KoGePoint3d(0, 0, 0), KoGePoint3d(10, 0, 0));
    OxaGripConstrainToKoDbCurve c(&grip, &line, kUp);
    // The base point has to come after the constructor here. Setting it later doesn't make the
    // constraint catch up on the plane, which the next check confirms.
    grip.setBasePoint(KoGePoint3d(1, 0, 0));
    EXPECT_FALSE(c.isPlanar());
    ASSERT_EQ(drag(c, KoGePoint3d(4, 2, 3), result), Kova::eOk);
    EXPECT_EQ(result, KoGePoint3d(4, 0, 0));
    EXPECT_EQ(stream.lines.size(), 1u) << "no projection line";
}

} // namespace
