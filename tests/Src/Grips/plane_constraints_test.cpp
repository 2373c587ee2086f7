// Grips dragged in a plane, with and without a pivot that the grip turns about.
#include "GripSession.h"

#include "Grips/OxaGripConstrainLinearCurvesToPlane.h"
#include "ge/KoGeCircArc3d.h"
#include "ge/KoGePlane.h"

#include <cmath>

namespace {

using PlaneConstraints = GripSession;

TEST_F(PlaneConstraints, CursorReachesThePlanePerpendicularlyOrAlongTheProjection)
{
    // The plane goes through the grip's base point, so it lies at z = 5 here.
    grip.setBasePoint(KoGePoint3d(0, 0, 5));
    OxaGripConstrainToPlane c(&grip, KoGeVector3d(0, 0, 1));
    KoGePoint3d result;
    ASSERT_EQ(drag(c, KoGePoint3d(3, 4, 9), result), Kova::eOk);
    EXPECT_EQ(result, KoGePoint3d(3, 4, 5));
    // The exact count shows that there is no guide besides the two checked below.
    ASSERT_EQ(stream.lines.size(), 2u);
    EXPECT_TRUE(stream.hasLine(KoGePoint3d(3, 4, 9), KoGePoint3d(3, 4, 5))) << "projection";
    EXPECT_TRUE(stream.hasLine(KoGePoint3d(3, 4, 5), KoGePoint3d(0, 0, 5))) << "base line";

    // Changing the direction affects the existing constraint's next drag. From (3,4,9) the plane
    // is 4 down in z, and along (0,1,1) that also takes 4 off y, giving (3,0,5).
    c.setProjectionDirection(KoGeVector3d(0, 1, 1));
    ASSERT_EQ(drag(c, KoGePoint3d(3, 4, 9), result), Kova::eOk);
    EXPECT_EQ(result, KoGePoint3d(3, 0, 5));
}

TEST_F(PlaneConstraints, PlaneWaitsForTheBasePoint)
{
    // u x v of parallel vectors is no normal: the plane lies flat.
    OxaGripConstrainToPlane c(&grip, KoGeVector3d(1, 0, 0), KoGeVector3d(2, 0, 0));
    EXPECT_EQ(c.normal(), KoGeVector3d(0, 0, 1));
    KoGePoint3d origin(9, 9, 9);
    KoGeVector3d x(9, 9, 9), y(9, 9, 9);
    // Without a plane the call leaves its three outputs alone, so a caller must give them values
    // beforehand.
    c.getCoordSystem(origin, x, y);
    EXPECT_EQ(origin, KoGePoint3d(9, 9, 9)) << "untouched without a plane";

    KoGePoint3d result(7, 7, 7);
    EXPECT_EQ(drag(c, KoGePoint3d(1, 2, 3), result), Kova::eInvalidInput);
    EXPECT_EQ(result, KoGePoint3d(7, 7, 7));
    // The proposed point is set by hand, so that drawing can be tried although the drag was
    // refused.
    grip.setProposedPoint(KoGePoint3d(1, 1, 0));
    // Emptied so that the count below comes from this one draw call.
    stream.lines.clear();
    c.draw(&stream);
    ASSERT_EQ(stream.lines.size(), 1u) << "no projection line without a plane, only the base line";

    // The base point arrives after the constraint was made and used. The plane is then found at z
    // = 2 and the same constraint works.
    grip.setBasePoint(KoGePoint3d(0, 0, 2));
    ASSERT_EQ(drag(c, KoGePoint3d(1, 2, 3), result), Kova::eOk);
    EXPECT_EQ(result, KoGePoint3d(1, 2, 2));
    c.getCoordSystem(origin, x, y);
    // The origin may be any point of the plane and the axes may have any turn in it. The checks
    // ask for no more than that.
    EXPECT_TRUE(c.plane()->isOn(origin));
    EXPECT_TRUE(x.isPerpendicularTo(KoGeVector3d(0, 0, 1)));
    EXPECT_TRUE(y.isPerpendicularTo(x));
}

TEST_F(PlaneConstraints, PivotTurnsTheAxesAndShowsTheTurn)
{
    // The pivot is the origin, so the base point sits at radius 2 and angle 0, from which turns
    // are measured.
    grip.setBasePoint(KoGePoint3d(2, 0, 0));
    grip.setAxes(KoGeVector3d(1, 0, 0), KoGeVector3d(0, 1, 0));
    OxaGripConstrainLinearCurvesToPlane c(&grip, KoGeVector3d(0, 0, 1), KoGePoint3d(0, 0, 0));
    KoGePoint3d result;
    // The cursor at 90 degrees turns the grip's axes by a quarter: x becomes (0,1,0) and y becomes
    // (-1,0,0).
    ASSERT_EQ(drag(c, KoGePoint3d(0, 1, 0), result), Kova::eOk);
    KoGeVector3d x, y;
    ASSERT_EQ(c.processGripXYAxes(x, y), Kova::eOk);
    EXPECT_EQ(x, KoGeVector3d(0, 1, 0));
    EXPECT_EQ(y, KoGeVector3d(-1, 0, 0));

    // The sweep at radius 2 from the base point through 45 degrees to (0,2), and the radial
    // line out from the grip to that radius.
    ASSERT_EQ(stream.arcs.size(), 1u);
    // A reference into the stream's list, to be used before the next drag replaces the arcs.
    const KoGeCircArc3d& arc = stream.arcs[0];
    EXPECT_EQ(arc.startPoint(), KoGePoint3d(2, 0, 0));
    EXPECT_EQ(arc.endPoint(), KoGePoint3d(0, 2, 0));
    // The end points alone would also fit the 270 degree sweep. The point at 45 degrees tells the
    // two apart.
    EXPECT_TRUE(arc.isOn(KoGePoint3d(std::sqrt(2.0), std::sqrt(2.0), 0)));
    ASSERT_EQ(stream.lines.size(), 1u) << "the base line is not drawn here";
    EXPECT_TRUE(stream.hasLine(KoGePoint3d(0, 1, 0), KoGePoint3d(0, 2, 0)));

    // The grip farther out than its base point: the guides run at the grip's distance.
    ASSERT_EQ(drag(c, KoGePoint3d(0, 3, 0), result), Kova::eOk);
    ASSERT_EQ(stream.arcs.size(), 1u);
    // The arc now begins at the grip and ends in the base point's direction, the reverse of the
    // first case. Its radius is 3, the larger of the distances 2 and 3.
    EXPECT_EQ(stream.arcs[0].startPoint(), KoGePoint3d(0, 3, 0));
    EXPECT_EQ(stream.arcs[0].endPoint(), KoGePoint3d(3, 0, 0));
    // The radial line moves to the other side: it brings the base point out from 2 to 3.
    EXPECT_TRUE(stream.hasLine(KoGePoint3d(2, 0, 0), KoGePoint3d(3, 0, 0)));
}

TEST_F(PlaneConstraints, PivotUnderTheGripOrNoTurn)
{
    grip.setBasePoint(KoGePoint3d(2, 0, 0));
    OxaGripConstrainLinearCurvesToPlane c(&grip, KoGeVector3d(0, 0, 1), KoGePoint3d(0, 0, 0));
    KoGePoint3d result;
    // A cursor on the pivot has no direction from it, so there is no angle to turn the axes by.
    drag(c, KoGePoint3d(0, 0, 0), result);
    KoGeVector3d x(9, 9, 9), y(9, 9, 9);
    // The axes are refused with this status and keep what the caller put in them.
    EXPECT_EQ(c.processGripXYAxes(x, y), Kova::eInvalidDimStyle);
    EXPECT_EQ(x, KoGeVector3d(9, 9, 9));
    EXPECT_TRUE(stream.arcs.empty());
    EXPECT_TRUE(stream.lines.empty());

    // Straight out from the pivot: a radial line, no arc.
    drag(c, KoGePoint3d(5, 0, 0), result);
    EXPECT_TRUE(stream.arcs.empty());
    EXPECT_TRUE(stream.hasLine(KoGePoint3d(2, 0, 0), KoGePoint3d(5, 0, 0)));
}

} // namespace
