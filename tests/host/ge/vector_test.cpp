/*
 * Checks the tolerance rules, vectors, points and the point array of the geometry library.
 * Comparisons are tested with values just inside and just outside each limit, so a changed default
 * or a mixed-up tolerance shows as a failed row. Angles, projections and plane coordinates are
 * compared with results worked out by hand, and the array test runs one list through a sequence of
 * edits in which each step builds on the one before.
 */
#include "koge.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr double pi = std::numbers::pi;

TEST(GeTolerance, PointAndVectorComparisons)
{
    struct Case {
        double offset;
        KoGeTol tol;
        bool pointsEqual, vectorsEqual;
    };
    // The first value limits the distance between points, the second that between vectors, so an
    // offset of 0.9e-3 passes for points and fails for vectors.
    const KoGeTol loose(1e-3, 1e-6);
    const std::vector<Case> cases = {
        {0.0, KoGeContext::gTol, true, true},
        {0.5e-10, KoGeContext::gTol, true, false},
        {0.5e-12, KoGeContext::gTol, true, true},
        {2e-10, KoGeContext::gTol, false, false},
        {0.9e-3, loose, true, false},
        {1.1e-3, loose, false, false},
        {0.9e-6, loose, true, true},
    };
    const KoGePoint3d p(1e3, -2e3, 5);
    const KoGeVector3d v(0.3, 0.4, 0.5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        // The offset is spread over three axes but its length is exactly c.offset. At 1.1e-3 the
        // largest component is about 0.73e-3, under the limit of 1e-3, yet the points must differ:
        // the distance counts, not the single coordinates.
        const KoGeVector3d d = KoGeVector3d(1, 2, 2).normal() * c.offset;
        EXPECT_EQ(p.isEqualTo(p + d, c.tol), c.pointsEqual);
        EXPECT_EQ(v.isEqualTo(v + d, c.tol), c.vectorsEqual);
        // Dropping z shortens the offset to about 0.745 of its length, so the 2d answer can differ
        // from the 3d one and is worked out here instead of read from the table.
        EXPECT_EQ(KoGePoint2d(3, 4).isEqualTo(KoGePoint2d(3, 4) + KoGeVector2d(d.x, d.y), c.tol),
                  std::hypot(d.x, d.y) <= c.tol.equalPoint());
    }
    // The operators use the default tolerance.
    EXPECT_TRUE(p == p + KoGeVector3d(0, 0, 1e-11));
    EXPECT_TRUE(p != p + KoGeVector3d(0, 0, 1e-9));
}

TEST(GeTolerance, OrthoVectorFollowsTheArbitraryAxisRule)
{
    const double limit = 1.0 / 64.0;
    struct Case {
        KoGeVector3d normal;
        KoGeVector3d expected; // before normalising
    };
    // With x and y of the unit normal both under the limit the result is Wy x N, otherwise Wz x N.
    // It keeps the length of the cross product, as (0, 0, 5) giving (5, 0, 0) shows.
    const std::vector<Case> cases = {
        {{0, 0, 1}, {1, 0, 0}},
        {{0, 0, -1}, {-1, 0, 0}},
        {{0, 0, 5}, {5, 0, 0}}, // not normalised
        {{1, 0, 0}, {0, 1, 0}}, // Wz x N
        {{0, 1, 0}, {-1, 0, 0}},
        {{0.99 * limit, 0.99 * limit, 1}, KoGeVector3d::kYAxis.crossProduct({0.99 * limit, 0.99 * limit, 1})},
        {{1.01 * limit, 0, 1}, KoGeVector3d::kZAxis.crossProduct({1.01 * limit, 0, 1})},
        {{0, 1.01 * limit, 1}, KoGeVector3d::kZAxis.crossProduct({0, 1.01 * limit, 1})},
        {{0, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.normal.x << "," << c.normal.y << "," << c.normal.z);
        KoGeVector3d o;
        KoGeContext::gOrthoVector(c.normal, o);
        EXPECT_TRUE(o.isEqualTo(c.expected));
        EXPECT_TRUE(c.normal.perpVector().isEqualTo(c.expected));
        // A zero vector has no direction and counts as perpendicular to nothing, so that row is
        // left out.
        if (!c.normal.isZeroLength()) {
            EXPECT_TRUE(o.isPerpendicularTo(c.normal));
        }
    }
    // The rule tests the unit normal, so a long vector just past the limit still switches.
    KoGeVector3d big;
    KoGeContext::gOrthoVector({100 * 1.01 * limit, 0, 100}, big);
    // Wz x N is (0, 1.578, 0) here, while Wy x N would point almost along x, so the direction
    // tells which branch was taken.
    EXPECT_TRUE(big.isParallelTo(KoGeVector3d::kYAxis));
}

TEST(GeVector, DirectionTests)
{
    struct Case {
        KoGeVector3d a, b;
        bool parallel, codirectional, perpendicular;
    };
    // A sideways part of 1e-13 is within the default tolerance and one of 1e-9 is not. The zero
    // vector fails all three tests.
    const std::vector<Case> cases = {
        {{1, 0, 0}, {5, 0, 0}, true, true, false},      {{1, 0, 0}, {-2, 0, 0}, true, false, false},
        {{1, 1, 0}, {-1, 1, 0}, false, false, true},    {{1, 0, 0}, {1, 1e-13, 0}, true, true, false},
        {{1, 0, 0}, {1, 1e-9, 0}, false, false, false}, {{0, 0, 0}, {1, 0, 0}, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.b.x << "," << c.b.y);
        EXPECT_EQ(c.a.isParallelTo(c.b), c.parallel);
        EXPECT_EQ(c.a.isCodirectionalTo(c.b), c.codirectional);
        EXPECT_EQ(c.a.isPerpendicularTo(c.b), c.perpendicular);
    }
    EXPECT_TRUE(KoGeVector3d(0, 0, 1e-13).isZeroLength());
    EXPECT_FALSE(KoGeVector3d(0, 0, 1e-11).isZeroLength());
    KoGe::ErrorCondition flag = KoGe::kOk;
    KoGeVector3d zero;
    zero.normalize(KoGeContext::gTol, flag);
    EXPECT_EQ(flag, KoGe::k0This);
    EXPECT_TRUE(zero.isZeroLength());
    KoGeVector3d v(3, 0, 4);
    v.normalize(KoGeContext::gTol, flag);
    // The flag still held k0This from the zero vector, so this also shows that success writes it.
    EXPECT_EQ(flag, KoGe::kOk);
    EXPECT_TRUE(v.isEqualTo({0.6, 0, 0.8}));
}

TEST(GeVector, Angles)
{
    const KoGeVector3d x = KoGeVector3d::kXAxis, y = KoGeVector3d::kYAxis, z = KoGeVector3d::kZAxis;
    EXPECT_NEAR(x.angleTo(y), pi / 2, 1e-12);
    EXPECT_NEAR(x.angleTo(-x), pi, 1e-12);
    EXPECT_NEAR(x.angleTo(x * 3), 0.0, 1e-12);
    // With a reference: counter-clockwise seen from its tip, in [0, 2pi).
    EXPECT_NEAR(x.angleTo(y, z), pi / 2, 1e-12);
    EXPECT_NEAR(x.angleTo(y, -z), 3 * pi / 2, 1e-12);
    EXPECT_NEAR(x.angleTo(-y, z), 3 * pi / 2, 1e-12);
    EXPECT_NEAR(x.angleTo(x, z), 0.0, 1e-12);

    // On a plane: measured from the plane's u axis about its normal, the
    // normal part is ignored.
    const KoGePlane plane(KoGePoint3d(5, 5, 5), y, z); // normal +x
    EXPECT_NEAR(KoGeVector3d(7, 0, 1).angleOnPlane(plane), pi / 2, 1e-12);
    // In the plane's axes y and z this is (-1, -1), in the third quadrant: pi plus pi / 4.
    EXPECT_NEAR(KoGeVector3d(0, -1, -1).angleOnPlane(plane), 5 * pi / 4, 1e-12);
    EXPECT_NEAR(y.angleOnPlane(plane), 0.0, 1e-12);

    EXPECT_NEAR(KoGeVector2d(0, -1).angle(), 3 * pi / 2, 1e-12);
    EXPECT_NEAR(KoGeVector2d(1, 0).angleTo({0, -1}), 3 * pi / 2, 1e-12);
}

TEST(GePoint, ProjectionsAndPlaneCoordinates)
{
    const KoGePlane plane(KoGePoint3d(0, 0, 2), KoGeVector3d::kZAxis);
    const KoGePoint3d p(1, 1, 5);
    EXPECT_TRUE(p.orthoProject(plane).isEqualTo({1, 1, 2}));
    // The point is 3 above the plane, so it moves by -3 times (1, 0, 1), from (1, 1, 5) to (-2, 1,
    // 2).
    EXPECT_TRUE(p.project(plane, {1, 0, 1}).isEqualTo({-2, 1, 2}));
    // Along a direction in the plane nothing moves.
    EXPECT_TRUE(p.project(plane, {1, 0, 0}).isEqualTo(p));

    const KoGePlane tilted(KoGePoint3d(1, 2, 3), KoGeVector3d(0, 1, 0), KoGeVector3d(0, 0, 1));
    const KoGePoint3d q(9, 4, 7);
    // The offset (8, 2, 4) from the plane's origin has 2 along y and 4 along z. The 8 along the
    // normal is lost, so going back to 3d gives x = 1, not 9.
    const KoGePoint2d uv = q.convert2d(tilted);
    EXPECT_TRUE(uv.isEqualTo({2, 4}));
    EXPECT_TRUE(KoGePoint3d(tilted, uv).isEqualTo({1, 4, 7}));
    EXPECT_TRUE(KoGeVector3d(tilted, KoGeVector2d(1, 0)).isEqualTo(KoGeVector3d::kYAxis));

    KoGePoint3d m(1, 2, 5);
    EXPECT_TRUE(m.mirror(plane).isEqualTo({1, 2, -1}));
    EXPECT_TRUE(KoGePoint3d(2, 0, 0).scaleBy(3, {1, 0, 0}).isEqualTo({4, 0, 0}));
    EXPECT_TRUE(KoGePoint2d(2, 1).rotateBy(pi / 2, {1, 1}).isEqualTo({1, 2}));
}

TEST(GeArray, BehavesLikeAList)
{
    KoGePoint3dArray pts(0, 8);
    EXPECT_TRUE(pts.isEmpty());
    EXPECT_EQ(pts.append({1, 0, 0}), 0);
    EXPECT_EQ(pts.append({2, 0, 0}), 1);
    pts.insertAt(1, {1.5, 0, 0});
    EXPECT_EQ(pts.length(), 3);
    EXPECT_EQ(pts.logicalLength(), 3);
    int at = -1;
    // The insertion at 1 pushed this point from index 1 to 2.
    ASSERT_TRUE(pts.find({2, 0, 0}, at));
    EXPECT_EQ(at, 2);
    EXPECT_TRUE(pts.remove({1.5, 0, 0}));
    EXPECT_FALSE(pts.remove({7, 0, 0}));
    EXPECT_TRUE(pts.last().isEqualTo({2, 0, 0}));
    // Two points are left after the removal, so growing to 5 adds three, and the last of them must
    // be the origin.
    pts.setLogicalLength(5);
    EXPECT_EQ(pts.length(), 5);
    EXPECT_TRUE(pts[4].isEqualTo(KoGePoint3d::kOrigin));
    pts.reverse();
    EXPECT_TRUE(pts.last().isEqualTo({1, 0, 0}));
}

} // namespace
