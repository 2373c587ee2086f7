/*
 * Checks planes, 3D lines, rays, segments and circular arcs: their construction, nearest points,
 * intersections, parameters, reversal and transforms. Expected values come from simple figures,
 * mostly on the coordinate axes, and are compared through samePoint. Tests with several line kinds
 * hold them by base pointer, so one call is exercised for each kind of bound. Output arguments are
 * often preset to values no right answer has, which shows whether a call wrote them. The last test
 * feeds in NaN and huge coordinates and only requires that any claimed crossing is finite.
 */
#include "koge.h"

#include "GeExpect.h"
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <vector>

namespace {

constexpr double pi = std::numbers::pi;

TEST(GePlane, CoordinateSystemsAndDistances)
{
    KoGePoint3d o;
    KoGeVector3d u, v;
    // From a normal: the arbitrary-axis rule gives u.
    const KoGePlane fromNormal(KoGePoint3d(1, 2, 3), KoGeVector3d(0, 0, 2));
    fromNormal.getCoordSystem(o, u, v);
    EXPECT_TRUE(samePoint(o, {1, 2, 3}));
    EXPECT_TRUE(u.isEqualTo(KoGeVector3d::kXAxis));
    EXPECT_TRUE(v.isEqualTo(KoGeVector3d::kYAxis));
    EXPECT_TRUE(fromNormal.normal().isEqualTo(KoGeVector3d::kZAxis));

    // From three points: u towards the second, v towards the third, right-handed.
    const KoGePlane fromPoints(KoGePoint3d(0, 0, 1), KoGePoint3d(0, 3, 1), KoGePoint3d(-5, 4, 1));
    fromPoints.getCoordSystem(o, u, v);
    EXPECT_TRUE(u.isEqualTo(KoGeVector3d::kYAxis));
    EXPECT_TRUE(v.isEqualTo(-KoGeVector3d::kXAxis));
    EXPECT_TRUE(fromPoints.normal().isEqualTo(KoGeVector3d::kZAxis));
    // The plane is z = 1 with its normal up, so z = 4 is 3 above and z = -1 is 2 below, with a
    // negative sign.
    EXPECT_NEAR(fromPoints.signedDistanceTo({7, 7, 4}), 3.0, 1e-12);
    EXPECT_NEAR(fromPoints.signedDistanceTo({7, 7, -1}), -2.0, 1e-12);
    EXPECT_TRUE(fromPoints.isOn({100, -3, 1}));
    EXPECT_TRUE(samePoint(fromPoints.closestPointTo({2, 3, 9}), {2, 3, 1}));
    EXPECT_NEAR(fromPoints.distanceTo({2, 3, 9}), 8.0, 1e-12);

    // Degenerate input gives an invalid plane instead of garbage axes.
    EXPECT_FALSE(KoGePlane(KoGePoint3d(0, 0, 0), KoGePoint3d(1, 1, 1), KoGePoint3d(2, 2, 2)).isValid());
    EXPECT_FALSE(KoGePlane(KoGePoint3d(0, 0, 0), KoGeVector3d(0, 0, 0)).isValid());

    double a, b, c, d;
    // The coefficients stand for ax + by + cz + d = 0, here x = 4. The normal is already of unit
    // length, so a and d come back as given.
    KoGePlane(1, 0, 0, -4).getCoefficients(a, b, c, d);
    EXPECT_NEAR(a, 1, 1e-12);
    EXPECT_NEAR(d, -4, 1e-12);
    // 2z - 4 = 0 is the plane z = 2; the coefficients need not be normalised.
    EXPECT_TRUE(KoGePlane(0, 0, 2, -4).isOn({9, 9, 2}));
    // Neither another origin in the plane nor an opposite normal stops two planes from being
    // coplanar.
    EXPECT_TRUE(KoGePlane::kXYPlane.isCoplanarTo(KoGePlane(KoGePoint3d(5, 5, 0), -KoGeVector3d::kZAxis)));
}

TEST(GePlane, IntersectionWithLinearEntities)
{
    const KoGePlane plane(KoGePoint3d(0, 0, 2), KoGeVector3d::kZAxis);
    struct Case {
        const char* name;
        std::unique_ptr<KoGeLinearEnt3d> line;
        bool hits;
        KoGePoint3d at;
    };
    // The rows own their lines through unique_ptr and cannot be copied, so they are pushed one by
    // one; an initializer list would need copies.
    std::vector<Case> cases;
    cases.push_back(
        {"line", std::make_unique<KoGeLine3d>(KoGePoint3d(1, 1, 0), KoGeVector3d(1, 0, 1)), true, {3, 1, 2}});
    // The line starts above the plane and points away from it, yet hits because it runs both ways.
    // A ray with the same data would miss.
    cases.push_back({"line from the far side",
                     std::make_unique<KoGeLine3d>(KoGePoint3d(1, 1, 9), KoGeVector3d(0, 0, 1)),
                     true,
                     {1, 1, 2}});
    cases.push_back({"parallel line",
                     std::make_unique<KoGeLine3d>(KoGePoint3d(0, 0, 1), KoGeVector3d(1, 1, 0)),
                     false,
                     {}});
    // An end lying exactly on the plane counts as a hit; the next segment stops 0.1 short and does
    // not.
    cases.push_back({"segment reaching",
                     std::make_unique<KoGeLineSeg3d>(KoGePoint3d(0, 0, 0), KoGePoint3d(0, 0, 2)),
                     true,
                     {0, 0, 2}});
    cases.push_back({"segment short",
                     std::make_unique<KoGeLineSeg3d>(KoGePoint3d(0, 0, 0), KoGePoint3d(0, 0, 1.9)),
                     false,
                     {}});
    cases.push_back(
        {"ray away", std::make_unique<KoGeRay3d>(KoGePoint3d(0, 0, 0), KoGeVector3d(0, 0, -1)), false, {}});
    // From the origin along (0,1,1), z reaches 2 when y does too, giving (0,2,2).
    cases.push_back({"ray towards",
                     std::make_unique<KoGeRay3d>(KoGePoint3d(0, 0, 0), KoGeVector3d(0, 1, 1)),
                     true,
                     {0, 2, 2}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts at a point that no row expects, so a reported hit that leaves p unwritten fails
        // below.
        KoGePoint3d p(-99, -99, -99);
        EXPECT_EQ(plane.intersectWith(*c.line, p), c.hits);
        if (c.hits) {
            EXPECT_TRUE(samePoint(p, c.at));
        }
    }
}

TEST(GeLinear, ClosestPointsAreClampedToTheBounds)
{
    const KoGeLine3d line(KoGePoint3d(0, 0, 0), KoGePoint3d(2, 0, 0));
    // The vector gives only the direction; its length of 2 does not end the ray, as the pick at x
    // = 9 shows.
    const KoGeRay3d ray(KoGePoint3d(0, 0, 0), KoGeVector3d(2, 0, 0));
    const KoGeLineSeg3d seg(KoGePoint3d(0, 0, 0), KoGePoint3d(2, 0, 0));
    struct Case {
        KoGePoint3d pick, onLine, onRay, onSeg;
    };
    // All three entities lie on the x axis and differ only in their bounds. At x = -3 the ray and
    // the segment stop at 0; at x = 9 only the segment stops, at 2.
    const std::vector<Case> cases = {
        {{1, 5, 0}, {1, 0, 0}, {1, 0, 0}, {1, 0, 0}},
        {{-3, 1, 1}, {-3, 0, 0}, {0, 0, 0}, {0, 0, 0}},
        {{9, 0, -4}, {9, 0, 0}, {9, 0, 0}, {2, 0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(samePoint(line.closestPointTo(c.pick), c.onLine));
        EXPECT_TRUE(samePoint(ray.closestPointTo(c.pick), c.onRay));
        EXPECT_TRUE(samePoint(seg.closestPointTo(c.pick), c.onSeg));
    }
    // The distance is to the clamped end (2,0,0), 7 away in x and 4 in z, not to the endless line.
    EXPECT_NEAR(seg.distanceTo({9, 0, -4}), std::hypot(7, 4), 1e-12);
    // A segment's parameter runs from 0 to 1 over its length, so x = 1.5 of 2 gives 0.75.
    EXPECT_NEAR(seg.paramOf({1.5, 3, 0}), 0.75, 1e-12);
    EXPECT_TRUE(samePoint(seg.evalPoint(0.5), seg.midPoint()));
    EXPECT_NEAR(seg.length(), 2.0, 1e-12);
    EXPECT_TRUE(seg.isOn({0.5, 0, 0}));
    EXPECT_FALSE(seg.isOn({2.5, 0, 0}));
    EXPECT_TRUE(line.isOn({2.5, 0, 0}));
    EXPECT_EQ(line.type(), KoGe::kLine3d);
    // Pins the numeric value of the enumerator, so inserting or reordering entries before it makes
    // this fail.
    EXPECT_EQ(static_cast<int>(KoGe::kLine3d), 19);
    // isKindOf accepts the base kinds of a segment but not its sibling, the line.
    EXPECT_TRUE(seg.isKindOf(KoGe::kLinearEnt3d));
    EXPECT_TRUE(seg.isKindOf(KoGe::kCurve3d));
    EXPECT_FALSE(seg.isKindOf(KoGe::kLine3d));

    KoGeLineSeg3d reversed = seg;
    reversed.reverseParam();
    EXPECT_TRUE(samePoint(reversed.startPoint(), {2, 0, 0}));
    EXPECT_TRUE(samePoint(reversed.endPoint(), {0, 0, 0}));
}

TEST(GeLinear, IntersectionsAndClosestPairs)
{
    const KoGeLineSeg3d a(KoGePoint3d(0, 0, 0), KoGePoint3d(4, 0, 0));
    KoGePoint3d p;
    EXPECT_TRUE(a.intersectWith(KoGeLineSeg3d(KoGePoint3d(1, -1, 0), KoGePoint3d(1, 1, 0)), p));
    EXPECT_TRUE(samePoint(p, {1, 0, 0}));
    // Crossing lines beyond a segment's end do not count; skew and parallel never do.
    EXPECT_FALSE(a.intersectWith(KoGeLineSeg3d(KoGePoint3d(5, -1, 0), KoGePoint3d(5, 1, 0)), p));
    EXPECT_TRUE(a.intersectWith(KoGeLine3d(KoGePoint3d(5, -1, 0), KoGePoint3d(5, 1, 0)), p) == false);
    // This line passes 1 above the segment without touching it; the one after runs parallel at y =
    // 1.
    EXPECT_FALSE(a.intersectWith(KoGeLine3d(KoGePoint3d(1, -1, 1), KoGeVector3d(0, 1, 0)), p));
    EXPECT_FALSE(a.intersectWith(KoGeLine3d(KoGePoint3d(0, 1, 0), KoGeVector3d(1, 0, 0)), p));

    // Segment against segment whose unclamped nearest points fall outside both.
    const KoGeLineSeg3d b(KoGePoint3d(6, 1, 0), KoGePoint3d(8, 3, 0));
    KoGePoint3d onB;
    // Returns the nearest point on `a` and writes its partner on the other entity to onB. The
    // endless lines would meet at (5,0,0), beyond the end of `a` at x = 4 and before the start of
    // `b` at x = 6, so both points are clamped to those ends.
    const KoGePoint3d onA = a.closestPointTo(b, onB);
    EXPECT_TRUE(samePoint(onA, {4, 0, 0}));
    EXPECT_TRUE(samePoint(onB, {6, 1, 0}));
    // Skew lines.
    const KoGeLine3d skew(KoGePoint3d(2, 5, 3), KoGeVector3d(0, 1, 0));
    // The skew line runs along y at x = 2, z = 3, so the closest pair differs only in z, by 3.
    EXPECT_TRUE(samePoint(a.closestPointTo(skew, onB), {2, 0, 0}));
    EXPECT_TRUE(samePoint(onB, {2, 0, 3}));
    EXPECT_NEAR(a.distanceTo(skew), 3.0, 1e-12);
}

TEST(GeCircArc, ThroughThreePoints)
{
    struct Case {
        KoGePoint3d p1, p2, p3;
        KoGePoint3d center;
        double radius;
        KoGeVector3d normal;
        double sweep;
    };
    // There is no clockwise flag in 3D: the sweep is counter-clockwise about the normal, so
    // walking the same half circle backwards flips the normal to -z. In the fourth row the arc
    // leaves along +x from the bottom of a circle in the xz plane, which gives the normal -y.
    const std::vector<Case> cases = {
        {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, 0, 0}, 1, {0, 0, 1}, pi},
        {{-1, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 0, 0}, 1, {0, 0, -1}, pi},
        {{3, 0, 5}, {2 + std::sqrt(0.5), std::sqrt(0.5), 5}, {2, 1, 5}, {2, 0, 5}, 1, {0, 0, 1}, pi / 2},
        {{0, 0, 0}, {2, 0, 2}, {0, 0, 4}, {0, 0, 2}, 2, {0, -1, 0}, pi},
        // Going round past the start: three quarters.
        {{1, 0, 0}, {-1, 0, 0}, {0, -1, 0}, {0, 0, 0}, 1, {0, 0, 1}, 3 * pi / 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sweep);
        const KoGeCircArc3d arc(c.p1, c.p2, c.p3);
        EXPECT_TRUE(samePoint(arc.center(), c.center));
        EXPECT_NEAR(arc.radius(), c.radius, 1e-9);
        EXPECT_TRUE(arc.normal().isEqualTo(c.normal, KoGeTol(1e-9, 1e-9)));
        EXPECT_NEAR(arc.endAng() - arc.startAng(), c.sweep, 1e-9);
        EXPECT_TRUE(samePoint(arc.startPoint(), c.p1));
        EXPECT_TRUE(samePoint(arc.endPoint(), c.p3));
        // The end points alone would also fit the other part of the circle; the middle point
        // settles which part was built.
        EXPECT_TRUE(arc.isOn(c.p2));
    }
    KoGe::ErrorCondition err = KoGe::kOk;
    KoGeCircArc3d collinear;
    // Points on one line define no circle: err reports it and the arc keeps a zero normal.
    collinear.set({0, 0, 0}, {1, 1, 0}, {2, 2, 0}, err);
    EXPECT_EQ(err, KoGe::kLinearlyDependentArg1Arg2Arg3);
    EXPECT_TRUE(collinear.normal().isZeroLength());
    // Preset to 7 so that the 0 expected below proves the count was written even when nothing is
    // hit.
    int n = 7;
    KoGePoint3d p1, p2;
    EXPECT_FALSE(collinear.intersectWith(KoGeLine3d::kXAxis, n, p1, p2));
    EXPECT_EQ(n, 0);
}

TEST(GeCircArc, ParametersAndClosestPoints)
{
    // Quarter arc from (2,0) to (0,2) about the origin.
    const KoGeCircArc3d arc(KoGePoint3d(0, 0, 0), KoGeVector3d::kZAxis, KoGeVector3d::kXAxis, 2, 0, pi / 2);
    struct Case {
        KoGePoint3d pick, closest;
    };
    // A pick is dropped onto the arc's plane first, so its height of 3 has no effect in the first
    // row. The last two rows lie just on either side of the diagonal where both ends are equally
    // near: (-2,-1.9) has squared distances 19.21 to (0,2) and 19.61 to (2,0).
    const std::vector<Case> cases = {
        {{5, 5, 3}, {std::sqrt(2.0), std::sqrt(2.0), 0}},
        {{3, -0.1, 0}, {2, 0, 0}},  // just past the start
        {{-1, 3, 0}, {0, 2, 0}},    // past the end
        {{-2, -1.9, 0}, {0, 2, 0}}, // opposite side: the nearer end
        {{-1.9, -2, 0}, {2, 0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(samePoint(arc.closestPointTo(c.pick), c.closest));
    // The parameter is the angle, whatever the distance from the centre.
    EXPECT_NEAR(arc.paramOf({0, 7, 0}), pi / 2, 1e-12);
    // Arc length is radius times sweep: 2 * pi/2 = pi.
    EXPECT_NEAR(arc.length(arc.startAng(), arc.endAng()), pi, 1e-12);
    KoGeInterval range;
    arc.getInterval(range);
    EXPECT_TRUE(range.isBounded());
    EXPECT_FALSE(arc.isClosed());

    const KoGeCircArc3d circle(KoGePoint3d(1, 1, 1), KoGeVector3d::kZAxis, 3);
    circle.getInterval(range);
    // A full circle is closed but still has a bounded parameter range, one turn long.
    EXPECT_TRUE(range.isBounded());
    EXPECT_NEAR(range.length(), 2 * pi, 1e-12);
    EXPECT_TRUE(circle.isClosed());
    // In the circle's plane the pick is straight below the centre (1,1,1), so the nearest point is
    // 3 down in y.
    EXPECT_TRUE(samePoint(circle.closestPointTo({1, -9, 4}), {1, -2, 1}));

    KoGeVector3dArray d;
    // d[0] holds the first derivative and d[1] the second. For (2 cos t, 2 sin t) at pi/2 these
    // are (-2,0) and (0,-2), so their lengths carry the radius.
    const KoGePoint3d at = arc.evalPoint(pi / 2, 2, d);
    EXPECT_TRUE(samePoint(at, {0, 2, 0}));
    ASSERT_EQ(d.length(), 2);
    EXPECT_TRUE(d[0].isEqualTo({-2, 0, 0}));
    EXPECT_TRUE(d[1].isEqualTo({0, -2, 0}));

    KoGeLine3d tangent;
    ASSERT_TRUE(arc.tangent({2, 0, 0}, tangent));
    EXPECT_TRUE(tangent.direction().isEqualTo(KoGeVector3d::kYAxis));

    KoGeCircArc3d split = arc;
    // The new interval trims the arc on the same circle, moving its end to 45 degrees.
    split.setInterval(KoGeInterval(0, pi / 4));
    EXPECT_TRUE(samePoint(split.endPoint(), {std::sqrt(2.0), std::sqrt(2.0), 0}));

    KoGeCircArc3d rev = arc;
    rev.reverseParam();
    EXPECT_TRUE(samePoint(rev.startPoint(), arc.endPoint()));
    EXPECT_TRUE(samePoint(rev.endPoint(), arc.startPoint()));
    // Swapped ends alone could also describe the other three quarters; this point shows that the
    // same quarter is kept.
    EXPECT_TRUE(rev.isOn({std::sqrt(2.0), std::sqrt(2.0), 0}));
}

TEST(GeCircArc, IntersectionWithLines)
{
    // The upper half of the unit circle, so a crossing must also have y >= 0 to count.
    const KoGeCircArc3d half(KoGePoint3d(0, 0, 0), KoGeVector3d::kZAxis, KoGeVector3d::kXAxis, 1, 0, pi);
    struct Case {
        const char* name;
        std::unique_ptr<KoGeLinearEnt3d> line;
        int count;
    };
    std::vector<Case> cases;
    // At y = 0.5 the circle is crossed at x = -0.866 and 0.866, both within the sweep.
    cases.push_back({"through both sides",
                     std::make_unique<KoGeLine3d>(KoGePoint3d(-5, 0.5, 0), KoGeVector3d(1, 0, 0)), 2});
    cases.push_back({"below: misses the sweep",
                     std::make_unique<KoGeLine3d>(KoGePoint3d(-5, -0.5, 0), KoGeVector3d(1, 0, 0)), 0});
    // The line touches the circle at one point, which is counted once, not as two equal crossings.
    cases.push_back({"tangent at the top",
                     std::make_unique<KoGeLine3d>(KoGePoint3d(-5, 1, 0), KoGeVector3d(1, 0, 0)), 1});
    cases.push_back(
        {"outside", std::make_unique<KoGeLine3d>(KoGePoint3d(-5, 2, 0), KoGeVector3d(1, 0, 0)), 0});
    // The segment begins at x = 0 and so reaches only the crossing at x = 0.866.
    cases.push_back({"short segment",
                     std::make_unique<KoGeLineSeg3d>(KoGePoint3d(0, 0.5, 0), KoGePoint3d(5, 0.5, 0)), 1});
    // A line across the arc's plane meets it at one point, which must lie on the curve itself:
    // (0,1) does, while (0,0.5) in the next row is only inside the circle.
    cases.push_back({"piercing the plane",
                     std::make_unique<KoGeLine3d>(KoGePoint3d(0, 1, -3), KoGeVector3d(0, 0, 1)), 1});
    cases.push_back(
        {"piercing inside", std::make_unique<KoGeLine3d>(KoGePoint3d(0, 0.5, -3), KoGeVector3d(0, 0, 1)), 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int n = -1;
        KoGePoint3d p1, p2;
        // The return value and the count must agree: true exactly when at least one point is
        // found.
        EXPECT_EQ(half.intersectWith(*c.line, n, p1, p2), c.count > 0);
        EXPECT_EQ(n, c.count);
        // p1 and p2 are read only as far as the count says they are filled.
        if (n >= 1) {
            EXPECT_NEAR(p1.distanceTo(KoGePoint3d::kOrigin), 1.0, 1e-9);
        }
        if (n == 2) {
            EXPECT_NEAR(p2.distanceTo(KoGePoint3d::kOrigin), 1.0, 1e-9);
            EXPECT_FALSE(p1.isEqualTo(p2));
        }
    }
}

TEST(GeCircArc, TransformsAndNearestToARay)
{
    KoGeCircArc3d arc(KoGePoint3d(0, 0, 0), KoGeVector3d::kZAxis, KoGeVector3d::kXAxis, 1, 0, pi / 2);
    // Taken before the transform, so that the moved arc can be compared with the moved original
    // ends.
    const KoGePoint3d s = arc.startPoint(), e = arc.endPoint();
    // The rightmost factor applies first: scale by 2, turn, then shift. Only the scaling changes
    // the radius, from 1 to 2.
    const KoGeMatrix3d m = KoGeMatrix3d::translation({5, 0, 0}) * KoGeMatrix3d::rotation(0.4, {1, 2, 3}) *
                           KoGeMatrix3d::scaling(2);
    arc.transformBy(m);
    EXPECT_NEAR(arc.radius(), 2.0, 1e-12);
    EXPECT_TRUE(samePoint(arc.startPoint(), m * s));
    EXPECT_TRUE(samePoint(arc.endPoint(), m * e));

    // A reflection keeps the end points where the matrix puts them.
    KoGeCircArc3d mirrored(KoGePoint3d(0, 0, 0), KoGeVector3d::kZAxis, KoGeVector3d::kXAxis, 1, 0, pi / 2);
    const KoGeMatrix3d flip = KoGeMatrix3d::mirroring(KoGePlane::kYZPlane);
    // The mirror negates x and so reverses the sense of rotation. The arc must still run from
    // (-1,0) to (0,1) through the mirrored middle, not round the other side.
    mirrored.transformBy(flip);
    EXPECT_TRUE(samePoint(mirrored.startPoint(), flip * s));
    EXPECT_TRUE(samePoint(mirrored.endPoint(), flip * e));
    EXPECT_TRUE(mirrored.isOn(flip * KoGePoint3d(std::sqrt(0.5), std::sqrt(0.5), 0)));

    // The nearest point of an arc to a ray shooting down at it from above.
    const KoGeCircArc3d circle(KoGePoint3d(0, 0, 0), KoGeVector3d::kZAxis, 1);
    const KoGeRay3d ray(KoGePoint3d(3, 0, 10), KoGeVector3d(0, 0, -1));
    KoGePoint3d onRay;
    // The ray passes the circle's plane at (3,0,0), 2 outside the circle, and that pair is the
    // closest. These results are compared within 1e-6, wider than the default tolerance.
    const KoGePoint3d onArc = circle.closestPointTo(ray, onRay);
    EXPECT_TRUE(samePoint(onArc, {1, 0, 0}, 1e-6));
    EXPECT_TRUE(samePoint(onRay, {3, 0, 0}, 1e-6));
    EXPECT_NEAR(ray.distanceTo(circle), 2.0, 1e-6);

    KoGePoint3dArray samples;
    // Three samples over half a turn include both ends, so the middle one falls at pi/2.
    KoGeCircArc3d(KoGePoint3d(0, 0, 0), KoGeVector3d::kZAxis, KoGeVector3d::kXAxis, 1, 0, pi)
        .getSamplePoints(3, samples);
    ASSERT_EQ(samples.length(), 3);
    EXPECT_TRUE(samePoint(samples[1], {0, 1, 0}));

    std::unique_ptr<KoGeCurve3d> copy(circle.copy());
    EXPECT_EQ(copy->type(), KoGe::kCircArc3d);
    EXPECT_TRUE(copy->isOn({0, -1, 0}));
}

} // namespace

namespace {

// Lines at no number (a damaged drawing's) or so far out that products overflow: where they
// cannot be met, no crossing is claimed with a point of no number.
TEST(GeLinear, CrossingsAtNoNumberAreNotClaimed)
{
    // Products of two values near 1e300 exceed the range of double and become infinite, and an
    // infinity can then turn into NaN in later steps.
    const double nan = std::numeric_limits<double>::quiet_NaN(), far = 1e300;
    const KoGePlane plane(KoGePoint3d(0, 0, 2), KoGeVector3d(0, 0, 1));
    const KoGeLineSeg3d seg3(KoGePoint3d(0, 0, 0), KoGePoint3d(4, 0, 0));
    const KoGeLineSeg2d seg2(KoGePoint2d(0, 0), KoGePoint2d(4, 0));
    const struct {
        const char* name;
        KoGePoint3d from, to;
    } cases[] = {
        {"a start of no number", {nan, 0, 0}, {1, 1, 9}},
        {"an end of no number", {1, -1, 0}, {1, nan, 9}},
        {"far out", {-far, -far, -far}, {far, far, far}},
    };
    // A hit and a miss are both accepted for these lines; the only demand is that a claimed hit
    // comes with finite coordinates.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const KoGeLineSeg3d line(c.from, c.to);
        auto finite3 = [](const KoGePoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); };
        KoGePoint3d p;
        if (plane.intersectWith(line, p)) {
            EXPECT_TRUE(finite3(p));
        }
        if (seg3.intersectWith(line, p)) {
            EXPECT_TRUE(finite3(p));
        }
        KoGePoint2d q;
        // The 2D check reuses the row with z dropped; each NaN sits in x or y, so it is still
        // present.
        if (seg2.intersectWith(KoGeLineSeg2d(KoGePoint2d(c.from.x, c.from.y), KoGePoint2d(c.to.x, c.to.y)), q)) {
            EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.y));
        }
        int n = 0;
        KoGePoint3d p1, p2;
        if (KoGeCircArc3d(KoGePoint3d(), KoGeVector3d::kZAxis, 1).intersectWith(line, n, p1, p2)) {
            // Each point is checked only if the count covers it, since the other may not have been
            // set.
            EXPECT_TRUE(n < 1 || finite3(p1));
            EXPECT_TRUE(n < 2 || finite3(p2));
        }
    }
}

} // namespace
