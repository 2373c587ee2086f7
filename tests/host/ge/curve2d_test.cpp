/*
 * Checks 2D arcs and linear entities, the 3D composite curve, parameter intervals and bounding
 * boxes against values worked out by hand. The curve tests build a curve, query it, then reverse,
 * copy or transform it and query again, so later expectations depend on the earlier steps. The
 * table-driven tests run each row through the same checks and use SCOPED_TRACE to show which row
 * failed. Points are compared through samePoint, within a distance of 1e-9 here.
 */
#include "koge.h"

#include "GeExpect.h"
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace {

constexpr double pi = std::numbers::pi;

TEST(GeCircArc2d, ThroughThreePoints)
{
    struct Case {
        KoGePoint2d p1, p2, p3, center;
        double radius, sweep;
        bool clockwise;
    };
    const double h = std::sqrt(0.5);
    // The middle point picks the way round. Rows one and two hold the same half circle walked in
    // opposite directions, so only the clockwise flag differs. In row four, going from (1,0)
    // through (-1,0) to (0,-1) passes angles 0, pi and 3*pi/2, hence a sweep of three quarters,
    // not the short quarter.
    const std::vector<Case> cases = {
        {{1, 0}, {0, 1}, {-1, 0}, {0, 0}, 1, pi, false},
        {{-1, 0}, {0, 1}, {1, 0}, {0, 0}, 1, pi, true},
        {{3, 2}, {2 + h, 2 + h}, {2, 3}, {2, 2}, 1, pi / 2, false},
        {{1, 0}, {-1, 0}, {0, -1}, {0, 0}, 1, 3 * pi / 2, false},
        {{0, 1}, {-1, 0}, {0, -1}, {0, 0}, 1, pi, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sweep);
        const KoGeCircArc2d arc(c.p1, c.p2, c.p3);
        EXPECT_TRUE(samePoint(arc.center(), c.center));
        EXPECT_NEAR(arc.radius(), c.radius, 1e-9);
        EXPECT_EQ(arc.isClockWise(), c.clockwise);
        // The sweep is positive for clockwise arcs too; the direction is carried by isClockWise
        // alone.
        EXPECT_NEAR(arc.endAng() - arc.startAng(), c.sweep, 1e-9);
        EXPECT_TRUE(samePoint(arc.startPoint(), c.p1));
        EXPECT_TRUE(samePoint(arc.endPoint(), c.p3));
        // Start and end would also fit the complementary arc; the middle point shows that the
        // right one was taken.
        EXPECT_TRUE(arc.isOn(c.p2));
        KoGePoint2d s, e;
        ASSERT_TRUE(arc.hasStartPoint(s) && arc.hasEndPoint(e));
        EXPECT_TRUE(samePoint(s, c.p1));
        EXPECT_TRUE(samePoint(e, c.p3));
    }
    KoGeCircArc2d bad;
    KoGe::ErrorCondition err = KoGe::kOk;
    // The three points lie on y = x, so no circle passes through them. The failure is reported
    // through err, and the arc is left with a radius of exactly 0.
    bad.set({0, 0}, {1, 1}, {3, 3}, err);
    EXPECT_EQ(err, KoGe::kLinearlyDependentArg1Arg2Arg3);
    EXPECT_EQ(bad.radius(), 0.0);
}

TEST(GeCircArc2d, ClockwiseSweepAndReversal)
{
    // Clockwise from (0,1) to (1,0) about the origin: the upper right quarter.
    const KoGeCircArc2d cw(KoGePoint2d(0, 0), 1, 0, pi / 2, KoGeVector2d(0, 1), true);
    // Angles run clockwise from the reference vector (0,1), so angle t is the point (sin t, cos t)
    // and pi/2 gives (1,0).
    EXPECT_TRUE(samePoint(cw.endPoint(), {1, 0}));
    EXPECT_TRUE(samePoint(cw.closestPointTo({3, 3}), {std::sqrt(0.5), std::sqrt(0.5)}));
    EXPECT_TRUE(samePoint(cw.closestPointTo({-2, 0.5}), {0, 1})); // off the sweep: nearer end
    EXPECT_TRUE(samePoint(cw.closestPointTo({0.5, -2}), {1, 0}));
    // The parameter depends on the direction from the centre, not on the distance: (5,5) lies 45
    // degrees clockwise from (0,1).
    EXPECT_NEAR(cw.paramOf({5, 5}), pi / 4, 1e-12);
    EXPECT_NEAR(cw.length(0, pi / 2), pi / 2, 1e-12);

    KoGeCircArc2d rev = cw;
    // Reversal swaps the ends and flips the direction flag, so the same quarter is still covered.
    // The point opposite is on the circle but outside the sweep.
    rev.reverseParam();
    EXPECT_FALSE(rev.isClockWise());
    EXPECT_TRUE(samePoint(rev.startPoint(), {1, 0}));
    EXPECT_TRUE(samePoint(rev.endPoint(), {0, 1}));
    EXPECT_TRUE(rev.isOn({std::sqrt(0.5), std::sqrt(0.5)}));
    EXPECT_FALSE(rev.isOn({-std::sqrt(0.5), -std::sqrt(0.5)}));
    // The caller owns what copy() returns. The type is asked through the base pointer, so it must
    // come from the copied object itself.
    std::unique_ptr<KoGeCurve2d> copy(cw.copy());
    EXPECT_TRUE(copy->isKindOf(KoGe::kCurve2d));
    EXPECT_EQ(copy->type(), KoGe::kCircArc2d);
}

TEST(GeLinear2d, SegmentsAndLines)
{
    const KoGeLineSeg2d seg(KoGePoint2d(0, 0), KoGePoint2d(4, 0));
    const KoGeLine2d line(KoGePoint2d(1, -1), KoGePoint2d(1, 1));
    KoGePoint2d p;
    ASSERT_TRUE(seg.intersectWith(line, p));
    EXPECT_TRUE(samePoint(p, {1, 0}));
    // The segment at x = 5 would cross the extension of seg, but seg ends at x = 4. The next line,
    // y = 1, is parallel to it.
    EXPECT_FALSE(seg.intersectWith(KoGeLineSeg2d(KoGePoint2d(5, -1), KoGePoint2d(5, 1)), p));
    EXPECT_FALSE(seg.intersectWith(KoGeLine2d(KoGePoint2d(0, 1), KoGeVector2d(2, 0)), p));
    // A segment clamps to its ends, so x = -3 gives the start; the line below has no ends and
    // follows the pick to y = 9.
    EXPECT_TRUE(samePoint(seg.closestPointTo({-3, 2}), {0, 0}));
    EXPECT_TRUE(samePoint(line.closestPointTo({7, 9}), {1, 9}));
    EXPECT_TRUE(samePoint(line.pointOnLine(), {1, -1}));
    // The defining points are (0,2) apart, so direction() must return a unit vector.
    EXPECT_TRUE(line.direction().isEqualTo({0, 1}));
    KoGePoint2d none;
    // An unbounded line has no start point, and the query says so by returning false.
    EXPECT_FALSE(line.hasStartPoint(none));
    KoGeLineSeg2d rev = seg;
    rev.reverseParam();
    EXPECT_TRUE(samePoint(rev.startPoint(), {4, 0}));
    EXPECT_TRUE(samePoint(rev.endPoint(), {0, 0}));
    EXPECT_EQ(KoGeLine2d().type(), KoGe::kLine2d);
    EXPECT_TRUE(seg.isKindOf(KoGe::kLinearEnt2d));
}

TEST(GeCompositeCurve, ChainsItsPieces)
{
    // Segment (0,0)-(2,0), quarter arc up to (3,1), segment up to (3,3).
    KoArray<KoGeCurve3d*> pieces;
    pieces.append(new KoGeLineSeg3d(KoGePoint3d(0, 0, 0), KoGePoint3d(2, 0, 0)));
    // The centre is (2,1,0) and angle 0 points along -y, so the arc starts at (2,0,0). A quarter
    // turn about z leads to +x, ending at (3,1,0), where the next segment begins.
    pieces.append(
        new KoGeCircArc3d(KoGePoint3d(2, 1, 0), KoGeVector3d::kZAxis, -KoGeVector3d::kYAxis, 1, 0, pi / 2));
    KoGeLineSeg3d kept(KoGePoint3d(3, 1, 0), KoGePoint3d(3, 3, 0));
    pieces.append(&kept);
    pieces.append(new KoGeLine3d(KoGePoint3d(0, 0, 0), KoGeVector3d::kXAxis)); // unbounded: dropped
    // One flag for each piece: 1 hands it to the path for deletion, 0 leaves it with the caller.
    // `kept` lives on the stack, so its flag must be 0.
    KoGeIntArray owned{1, 1, 0, 1};
    auto path = std::make_unique<KoGeCompositeCurve3d>(pieces, owned);

    KoArray<KoGeCurve3d*> list;
    path->getCurveList(list);
    ASSERT_EQ(list.length(), 3);
    KoGeInterval range;
    path->getInterval(range);
    EXPECT_NEAR(range.lowerBound(), 0.0, 1e-12);
    // The pieces' parameter ranges are laid end to end: 0 to 1 for the first segment, pi/2 for the
    // arc, and 1 for the last segment although it is 2 long.
    EXPECT_NEAR(range.upperBound(), 1 + pi / 2 + 1, 1e-12);
    EXPECT_TRUE(samePoint(path->evalPoint(0.5), {1, 0, 0}));
    EXPECT_TRUE(samePoint(path->evalPoint(1.0), {2, 0, 0}));
    EXPECT_TRUE(samePoint(path->evalPoint(1 + pi / 2), {3, 1, 0}));
    EXPECT_TRUE(samePoint(path->evalPoint(range.upperBound()), {3, 3, 0}));
    KoGeVector3dArray d;
    // 1 + pi/4 is halfway along the arc, where the path heads equally in x and y. Only the
    // direction is compared, as both vectors are normalised.
    path->evalPoint(1 + pi / 4, 1, d);
    ASSERT_EQ(d.length(), 1);
    EXPECT_TRUE(d[0].normal().isEqualTo(KoGeVector3d(1, 1, 0).normal()));

    EXPECT_TRUE(samePoint(path->closestPointTo({5, 2, 0}), {3, 2, 0}));
    EXPECT_TRUE(samePoint(path->closestPointTo({1, -4, 0}), {1, 0, 0}));
    // (3,2,0) is the middle of the last segment: 1 + pi/2 to reach that piece, then half of its
    // range.
    EXPECT_NEAR(path->paramOf({3, 2, 0}), 1 + pi / 2 + 0.5, 1e-9);
    // Pieces keep their own parameters: half the first segment is 1 long.
    EXPECT_NEAR(path->length(0.5, range.upperBound()), 1 + pi / 2 + 2, 1e-9);

    // A copy owns copies: it survives the original and moves on its own.
    std::unique_ptr<KoGeCompositeCurve3d> copy(path->copy());
    path.reset(); // deletes the owned pieces, not `kept`
    EXPECT_TRUE(samePoint(kept.endPoint(), {3, 3, 0}));
    copy->transformBy(KoGeMatrix3d::translation({0, 0, 5}));
    EXPECT_TRUE(samePoint(copy->evalPoint(0), {0, 0, 5}));
    EXPECT_TRUE(samePoint(kept.startPoint(), {3, 1, 0}));

    // Both segments span 1 in parameter, so the arc still begins at 1 after the reversal and 1 +
    // pi/4 is still its middle.
    copy->reverseParam();
    KoGePoint3d s, e;
    ASSERT_TRUE(copy->hasStartPoint(s) && copy->hasEndPoint(e));
    EXPECT_TRUE(samePoint(s, {3, 3, 5}));
    EXPECT_TRUE(samePoint(e, {0, 0, 5}));
    EXPECT_TRUE(samePoint(copy->evalPoint(1 + pi / 4), {2 + std::sqrt(0.5), 1 - std::sqrt(0.5), 5}));
}

} // namespace

namespace {

TEST(GeInterval, BoundsAndTolerance)
{
    struct Case {
        const char* name;
        KoGeInterval range;
        double inside, outside;
        bool bounded;
    };
    KoGeInterval below, above, open;
    // The flag chooses the bounded side: true sets a lower bound of 2, false an upper bound of 2.
    // `open` stays as constructed, with neither.
    below.set(true, 2.0);
    above.set(false, 2.0);
    // Each inside and outside pair straddles a bound widened by the tolerance. With 0.1 the upper
    // bound 3 reaches 3.1, so 3.09 is in and 3.11 is out. Bounds given as (3, 1) are put in order.
    const std::vector<Case> cases = {
        {"bounded", KoGeInterval(1, 3), 3 + 0.5e-12, 3 + 2e-12, true},
        {"given reversed", KoGeInterval(3, 1), 1 - 0.5e-12, 1 - 2e-12, true},
        {"loose tolerance", KoGeInterval(1, 3, 0.1), 3.09, 3.11, true},
        {"bounded below", below, 1e9, 2 - 1e-9, false},
        {"bounded above", above, -1e9, 2 + 1e-9, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(c.range.contains(c.inside));
        EXPECT_FALSE(c.range.contains(c.outside));
        EXPECT_EQ(c.range.isBounded(), c.bounded);
    }
    EXPECT_TRUE(open.isUnBounded());
    EXPECT_TRUE(open.contains(-1e300));
    // -1 marks an interval without a finite length; it is not a measured value.
    EXPECT_EQ(open.length(), -1.0);
    EXPECT_NEAR(KoGeInterval(3, 1).length(), 2.0, 1e-15);
    // Bounds closer than the tolerance count as one value, and the equality below allows the same
    // slack.
    EXPECT_TRUE(KoGeInterval(1, 1 + 1e-13).isSingleton());
    EXPECT_TRUE(KoGeInterval(1, 3) == KoGeInterval(1, 3 + 1e-13));
    EXPECT_FALSE(KoGeInterval(1, 3) == below);
}

TEST(GeExtents, BoxesOfPoints)
{
    KoGeExtents3d box;
    EXPECT_FALSE(box.isValid());
    EXPECT_FALSE(box.contains({0, 0, 0}));
    // Each point supplies some coordinates of both corners, so neither corner is simply one of the
    // points.
    box.addPoint({1, 5, -2});
    box.addPoint({-1, 2, 3});
    EXPECT_TRUE(samePoint(box.minPoint(), {-1, 2, -2}));
    EXPECT_TRUE(samePoint(box.maxPoint(), {1, 5, 3}));
    EXPECT_TRUE(box.contains({0, 3, 0}));
    EXPECT_FALSE(box.contains({0, 6, 0}));
    box.addExt(KoGeExtents3d()); // an empty box adds nothing
    EXPECT_TRUE(samePoint(box.maxPoint(), {1, 5, 3}));
    EXPECT_TRUE(box.intersects(KoGeExtents3d({1, 5, 3}, {9, 9, 9}))); // touching
    // The boxes overlap in y and z; the gap from 1 to 1.1 in x alone separates them.
    EXPECT_FALSE(box.intersects(KoGeExtents3d({1.1, 0, 0}, {9, 9, 9})));

    // Turned a quarter about z, the box of the turned corners.
    KoGeExtents3d unit({0, 0, 0}, {2, 1, 1});
    // The turn maps (x, y) to (-y, x), so x runs from -1 to 0 and y from 0 to 2, while z is
    // unchanged.
    unit.transformBy(KoGeMatrix3d::rotation(std::numbers::pi / 2, KoGeVector3d::kZAxis));
    EXPECT_TRUE(samePoint(unit.minPoint(), {-1, 0, 0}));
    EXPECT_TRUE(samePoint(unit.maxPoint(), {0, 2, 1}));
    // A negative component moves the minimum out: z goes from 0 to -4.
    unit.expandBy({0, 0, -4});
    EXPECT_TRUE(samePoint(unit.minPoint(), {-1, 0, -4}));
}

} // namespace
