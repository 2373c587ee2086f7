// What the host's dimensions measure: a rotated dimension along its rotated line, a three-point
// angle on the side of its arc point.
#include "db/entities/KoDbDimension.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

TEST(HostDimensions, RotatedMeasuresAlongItsLine)
{
    struct Case {
        KoGeVector3d normal;
        double rotation;
        KoGePoint3d x2;
        double length;
    };
    const Case cases[] = {
        {{0, 0, 1}, 0.0, {10, 4, 0}, 10.0},
        {{0, 0, 1}, kPi / 2, {10, 4, 0}, 4.0},
        {{0, 0, 1}, kPi, {-3, 4, 0}, 3.0},
        {{0, 0, 1}, kPi / 4, {1, 1, 0}, std::sqrt(2.0)},
        // The x axis of a normal along x is y, of a normal along -z it is -x.
        {{1, 0, 0}, 0.0, {0, 5, 3}, 5.0},
        {{1, 0, 0}, kPi / 2, {0, 5, 3}, 3.0},
        {{0, 0, -1}, kPi / 2, {2, 7, 0}, 7.0},
    };
    for (const Case& c : cases) {
        KoDbRotatedDimension dim;
        ASSERT_EQ(dim.setNormal(c.normal), Kova::eOk);
        dim.setXLine1Point(KoGePoint3d(0, 0, 0));
        dim.setXLine2Point(c.x2);
        ASSERT_EQ(dim.setRotation(c.rotation), Kova::eOk);
        double value = -1;
        ASSERT_EQ(dim.measurement(value), Kova::eOk);
        EXPECT_NEAR(value, c.length, 1e-9) << c.rotation;
    }
    KoDbRotatedDimension dim;
    EXPECT_EQ(dim.setRotation(std::nan("")), Kova::eInvalidInput);
    EXPECT_EQ(dim.rotation(), 0.0);
}

TEST(HostDimensions, ThreePointAngleFollowsTheArcPoint)
{
    struct Case {
        KoGePoint3d x1, x2, arc;
        double angle;
    };
    const Case cases[] = {
        {{1, 0, 0}, {0, 1, 0}, {1, 1, 0}, kPi / 2},
        {{1, 0, 0}, {0, 1, 0}, {-1, -1, 0}, 3 * kPi / 2},
        {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, kPi},
        {{1, 0, 0}, {-1, 0, 0}, {0, -1, 0}, kPi},
        // Seen along the normal: points above the plane count by their foot.
        {{2, 0, 5}, {0, 3, -1}, {1, 1, 9}, kPi / 2},
        // Degenerate: an arm on the centre.
        {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, 0.0},
    };
    for (const Case& c : cases) {
        KoDb3PointAngularDimension dim;
        dim.setCenterPoint(KoGePoint3d(0, 0, 0));
        dim.setXLine1Point(c.x1);
        dim.setXLine2Point(c.x2);
        dim.setArcPoint(c.arc);
        double value = -1;
        ASSERT_EQ(dim.measurement(value), Kova::eOk);
        EXPECT_NEAR(value, c.angle, 1e-12) << c.arc.x << "," << c.arc.y;
    }
}

} // namespace
