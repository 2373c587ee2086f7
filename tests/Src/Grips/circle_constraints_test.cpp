// Grips dragged around a circle or along an arc: where the grip lands, how its axes turn, the
// guides and the badge at the arc's ends.
#include "GripSession.h"

#include "Grips/OxaGripConstrainToCircle.h"
#include "Grips/OxaGripConstrainToCircleSegment.h"
#include "ge/KoGeCircArc3d.h"

#include <cmath>
#include <numbers>

namespace {

using CircleConstraints = GripSession;

// A centre on the base point would give a radius of zero, so the constructor picks another one.
// From the origin it goes one unit along X; from (5, 0, 0) it goes to the origin, giving radius 5.
TEST_F(CircleConstraints, CentreOnTheBasePointMovesOffIt)
{
    struct Case {
        KoGePoint3d base;
        KoGePoint3d centre;
        double radius;
    };
    const Case cases[] = {{{0, 0, 0}, {1, 0, 0}, 1.0}, {{5, 0, 0}, {0, 0, 0}, 5.0}};
    for (const Case& k : cases) {
        // A separate grip for each case, with its base point set before the constraint is made
        // because the radius is taken from it.
        OxaGrip g;
        g.setBasePoint(k.base);
        OxaGripConstrainToCircle c(&g, k.base, KoGeVector3d(0, 0, 0));
        ASSERT_NE(c.circle(), nullptr);
        EXPECT_EQ(c.centre(), k.centre);
        EXPECT_NEAR(c.circle()->radius(), k.radius, 1e-12);
        EXPECT_EQ(c.normal(), KoGeVector3d(0, 0, 1)) << "a zero normal is the z axis";
    }
}

// The base point 2 from the centre fixes the radius. The cursor (0, 4, 5) drops to (0, 4, 0) in
// the plane and is then pulled along the radius to (0, 2, 0). The normal has length 3, so it need
// not be a unit vector.
TEST_F(CircleConstraints, CursorAboveThePlaneComesDownOntoTheCircle)
{
    grip.setBasePoint(KoGePoint3d(2, 0, 0));
    OxaGripConstrainToCircle c(&grip, KoGePoint3d(0, 0, 0), KoGeVector3d(0, 0, 3));
    KoGePoint3d result;
    ASSERT_EQ(drag(c, KoGePoint3d(0, 4, 5), result), Kova::eOk);
    EXPECT_EQ(result, KoGePoint3d(0, 2, 0));
    EXPECT_TRUE(stream.hasLine(KoGePoint3d(0, 0, 0), KoGePoint3d(0, 2, 0))) << "radius";
    EXPECT_TRUE(stream.hasLine(KoGePoint3d(0, 4, 0), KoGePoint3d(0, 4, 5))) << "projection";
    EXPECT_TRUE(stream.hasLine(KoGePoint3d(0, 2, 0), KoGePoint3d(0, 4, 0))) << "cursor";
    EXPECT_EQ(stream.lines.size(), 3u);
    EXPECT_TRUE(stream.arcs.empty()) << "the sweep arc is off by default";

    // Exactly on the circle: only the radius line.
    drag(c, KoGePoint3d(-2, 0, 0), result);
    // The cursor, its projection and the result coincide here, so the other two guides would have
    // no length and are left out. The count also shows that lines of the earlier drag are gone.
    ASSERT_EQ(stream.lines.size(), 1u);
    EXPECT_TRUE(stream.hasLine(KoGePoint3d(0, 0, 0), KoGePoint3d(-2, 0, 0)));
}

TEST_F(CircleConstraints, SweepArcRunsTheShortWay)
{
    grip.setBasePoint(KoGePoint3d(2, 0, 0));
    OxaGripConstrainToCircle c(&grip, KoGePoint3d(0, 0, 0), KoGeVector3d(0, 0, 1));
    // Has to be switched on before the drag, as the arc is drawn along with the other guides.
    c.setDrawSweepArc(true);
    KoGePoint3d result;
    // Three quarters of a turn counter-clockwise is a quarter turn clockwise.
    drag(c, KoGePoint3d(0, -3, 0), result);
    ASSERT_EQ(result, KoGePoint3d(0, -2, 0));
    ASSERT_EQ(stream.arcs.size(), 1u);
    const KoGeCircArc3d& arc = stream.arcs[0];
    EXPECT_EQ(arc.center(), KoGePoint3d(0, 0, 0));
    EXPECT_NEAR(arc.radius(), 2.0, 1e-9);
    // Arcs run counter-clockwise, so the short way is drawn from the grip at 270 degrees to the
    // base point at 360.
    EXPECT_EQ(arc.startPoint(), KoGePoint3d(0, -2, 0));
    EXPECT_EQ(arc.endPoint(), KoGePoint3d(2, 0, 0));
    // The long way round would have the same two end points; only the angle and the point tested
    // below tell them apart.
    EXPECT_NEAR(arc.endAng() - arc.startAng(), std::numbers::pi / 2, 1e-9);
    EXPECT_TRUE(arc.isOn(KoGePoint3d(std::sqrt(2.0), -std::sqrt(2.0), 0))) << "through the south-east";
}

TEST_F(CircleConstraints, GripAxesTurnWithTheGrip)
{
    grip.setBasePoint(KoGePoint3d(2, 0, 0));
    // Lengths of 3 and 2 show that the turned axes come back as unit vectors.
    grip.setAxes(KoGeVector3d(3, 0, 0), KoGeVector3d(0, 2, 0));
    OxaGripConstrainToCircle c(&grip, KoGePoint3d(0, 0, 0), KoGeVector3d(0, 0, 1));
    // The turn is the angle from the base point to the proposed point about the centre, here a
    // quarter, so X becomes Y and Y becomes -X.
    grip.setProposedPoint(KoGePoint3d(0, 2, 0));
    KoGeVector3d x, y;
    ASSERT_EQ(c.processGripXYAxes(x, y), Kova::eOk);
    EXPECT_EQ(x, KoGeVector3d(0, 1, 0));
    EXPECT_EQ(y, KoGeVector3d(-1, 0, 0));

    grip.setProposedPoint(KoGePoint3d(0, 0, 0));
    // Marker values that show a refused call leaves both axes untouched.
    x = y = KoGeVector3d(9, 9, 9);
    EXPECT_EQ(c.processGripXYAxes(x, y), Kova::eInvalidDimStyle) << "on the centre the turn is undefined";
    EXPECT_EQ(x, KoGeVector3d(9, 9, 9));
}

TEST_F(CircleConstraints, ArcClampsAtItsEndsWithTheBadge)
{
    // The upper half of the circle of radius 2 about the origin, from (2,0) to (-2,0).
    grip.setBasePoint(KoGePoint3d(0, 2, 0));
    OxaGripConstrainToCircleSegment c(&grip, KoGePoint3d(2, 0, 0), KoGePoint3d(0, 2, 0), KoGePoint3d(-2, 0, 0));
    KoGePoint3d result;
    // The cursor lies below the X axis, off the arc and nearer its end at (2, 0), so the grip
    // stops there.
    ASSERT_EQ(drag(c, KoGePoint3d(3, -1, 0), result), Kova::eOk);
    EXPECT_EQ(result, KoGePoint3d(2, 0, 0));
    // Hitting an end shows in the colour of the first guide and in the badge.
    EXPECT_EQ(stream.lines.front().color, OxaGripConstraint::kLimitColor);
    EXPECT_NE(badge(), nullptr);

    ASSERT_EQ(drag(c, KoGePoint3d(0, 5, 0), result), Kova::eOk);
    EXPECT_EQ(result, KoGePoint3d(0, 2, 0));
    // At 45 degrees the cursor is back within the arc, so the limit colour and the badge both have
    // to disappear.
    ASSERT_EQ(drag(c, KoGePoint3d(1, 1, 0), result), Kova::eOk);
    EXPECT_EQ(stream.lines.front().color, OxaGripConstraint::kGuideColor);
    EXPECT_EQ(badge(), nullptr);
}

// The order matters: the constraint is made while the grip has no base point, so processing is
// refused and the result keeps its value.
TEST_F(CircleConstraints, ArcMadeBeforeTheDragBecomesTheFullCircle)
{
    OxaGripConstrainToCircleSegment c(&grip, KoGePoint3d(2, 0, 0), KoGePoint3d(0, 2, 0), KoGePoint3d(-2, 0, 0));
    KoGePoint3d result(7, 7, 7);
    c.filterInputPoint(KoGePoint3d(1, 1, 0));
    EXPECT_EQ(c.process(result), Kova::eInvalidInput);
    EXPECT_EQ(result, KoGePoint3d(7, 7, 7));

    // The radius now comes from the base point, 3, not from the arc's own 2; the centre is still
    // that of the three points.
    grip.setBasePoint(KoGePoint3d(0, 3, 0));
    ASSERT_EQ(drag(c, KoGePoint3d(0, -5, 0), result), Kova::eOk);
    EXPECT_EQ(result, KoGePoint3d(0, -3, 0)) << "no ends: the lower half is reachable";
    EXPECT_EQ(c.centre(), KoGePoint3d(0, 0, 0));
}

// No circle passes through three points on one line. The first point serves as the centre instead,
// and the base point 3 away from it gives the radius.
TEST_F(CircleConstraints, CollinearArcPointsGiveACircleAboutZ)
{
    grip.setBasePoint(KoGePoint3d(4, 1, 1));
    OxaGripConstrainToCircleSegment c(&grip, KoGePoint3d(1, 1, 1), KoGePoint3d(2, 2, 2), KoGePoint3d(3, 3, 3));
    ASSERT_NE(c.circle(), nullptr);
    EXPECT_EQ(c.normal(), KoGeVector3d(0, 0, 1));
    EXPECT_EQ(c.circle()->center(), KoGePoint3d(1, 1, 1));
    KoGePoint3d result;
    ASSERT_EQ(drag(c, KoGePoint3d(1, 9, 1), result), Kova::eOk);
    // The cursor is 8 above the centre in y and is pulled back to the radius of 3: 1 + 3 = 4.
    EXPECT_EQ(result, KoGePoint3d(1, 4, 1));
}

} // namespace
