// Colour, pixel rectangle and rounder values.
#include "Utils/OxaColor.h"
#include "Utils/OxaGuiRounder.h"
#include "Utils/OxaRectangle.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// Checks small value types that need no session, which is why plain TEST is used. Rectangles are
// intersected and asked about points, including at the end of the int range; the rounder keeps a
// number of significant digits taken from a range; colours are compared by component.
TEST(PixelRectangle, IntersectionAxisByAxis)
{
    // Each axis is cut on its own. In the last row x runs from 5 to 8 and y from 2 to 4, giving 3
    // by 2. In the third row x has no overlap and becomes 0 with width 0, while y keeps its height
    // of 10.
    const struct {
        OxaRectangle a, b;
        int x, y;
        unsigned w, h;
    } cases[] = {
        {{0, 0, 10, 10}, {5, 5, 10, 10}, 5, 5, 5, 5},
        {{0, 0, 10, 10}, {2, 2, 3, 3}, 2, 2, 3, 3},
        {{0, 0, 10, 10}, {20, 0, 5, 10}, 0, 0, 0, 10},
        {{5, 5, 3, 3}, {0, 0, 20, 20}, 5, 5, 3, 3},
        {{5, 0, 10, 4}, {0, 2, 8, 10}, 5, 2, 3, 2},
    };
    for (const auto& c : cases) {
        const OxaRectangle r = c.a & c.b;
        EXPECT_EQ(r.x(), c.x);
        EXPECT_EQ(r.y(), c.y);
        EXPECT_EQ(r.width(), c.w);
        EXPECT_EQ(r.height(), c.h);
    }
    EXPECT_TRUE((OxaRectangle(0, 0, 10, 10) & OxaRectangle(20, 0, 5, 10)).empty());
}

TEST(PixelRectangle, PointsInside)
{
    const OxaRectangle r(2, 3, 4, 5);
    EXPECT_TRUE(r.inside(2, 3));
    // Width 4 from x = 2 covers 2 to 5 and height 5 from y = 3 covers 3 to 7, so (5, 7) is the
    // last point inside.
    EXPECT_TRUE(r.inside(5, 7));
    EXPECT_FALSE(r.inside(6, 7));
    EXPECT_FALSE(r.inside(5, 8));
    EXPECT_FALSE(OxaRectangle(2, 3, 0, 5).inside(2, 3)) << "no width, no points";
    EXPECT_TRUE(OxaRectangle(0, 0, 0, 0).empty());
    // Near the end of the range a rectangle does not wrap round to negative points.
    const OxaRectangle edge(INT_MAX - 1, 0, 10, 1);
    // The right edge, INT_MAX + 9, does not fit an int. This point lies 1 from the left edge,
    // within the width of 10.
    EXPECT_TRUE(edge.inside(INT_MAX, 0));
    EXPECT_FALSE(edge.inside(INT_MIN, 0));
}

TEST(GuiRounder, SignificantDigitsOfTheRange)
{
    const OxaGuiRounder r(2, 0, 200);
    EXPECT_DOUBLE_EQ(r.factor(), 0.1);
    // Scaled by the factor, rounded and scaled back: 123 x 0.1 = 12.3, then 12, then 120.
    EXPECT_DOUBLE_EQ(r.round(123), 120);
    EXPECT_DOUBLE_EQ(r.round(-126), -130);
    EXPECT_DOUBLE_EQ(r.round(125), 130) << "half away from zero";
    const OxaGuiRounder fine(3, -0.5, 0.25);
    EXPECT_DOUBLE_EQ(fine.factor(), 1000);
    EXPECT_NEAR(fine.round(0.123456), 0.123, 1e-12);
    const OxaGuiRounder none(2, 0, 1e-12);
    EXPECT_DOUBLE_EQ(none.round(3.14159), 3.14159) << "a range of about zero rounds nothing";
}

TEST(UiColor, ComparesItsComponents)
{
    EXPECT_EQ(OxaColor(1, 2, 3), OxaColor(1, 2, 3));
    EXPECT_NE(OxaColor(1, 2, 3), OxaColor(1, 2, 4));
    EXPECT_EQ(OxaColor(), OxaColor(0, 0, 0));
    EXPECT_EQ(OxaColor(9, 8, 7).g(), 8);
}

} // namespace
