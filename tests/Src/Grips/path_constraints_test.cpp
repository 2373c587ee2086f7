// Grips on a path of plane segments (with its extensions) and on a radial ray.
#include "GripSession.h"

#include "Grips/OxaGripConstrainToLineSegment.h"
#include "Grips/OxaGripConstrainToPolyline.h"
#include "Grips/OxaGripConstrainToRadialRay.h"
#include "OxaGeCompCurve2d.h"
#include "ge/KoGeCircArc3d.h"
#include "ge/KoGeCompositeCurve3d.h"
#include "ge/KoGeMatrix3d.h"

#include <cmath>
#include <initializer_list>
#include <numbers>

namespace {

using PathConstraints = GripSession;

// Plane normal for the radial rays. One test also passes it as the ray's direction, to make
// direction and normal parallel.
const KoGeVector3d kZ(0, 0, 1);

// A single segment of length 10 on the x axis, so expected results can be read off the cursor: x
// is kept or held to 0..10, and y and z become 0.
OxaGeCompCurve2d straight()
{
    OxaGeCompCurve2d c;
    c.appendLine(KoGePoint2d(0, 0), KoGePoint2d(10, 0));
    return c;
}

TEST_F(PathConstraints, PathEndsHoldUnlessExtended)
{
    grip.setBasePoint(KoGePoint3d(10, 0, 0));
    // The last two arguments extend the path at its start and at its end. Here only the end goes
    // on, past (10,0).
    OxaGripConstrainToPolyline extended(&grip, straight(), KoGeMatrix3d(), false, true);
    ASSERT_NE(extended.path(), nullptr);
    EXPECT_EQ(extended.endPoint(), KoGePoint3d(10, 0, 0));
    KoGePoint3d result;
    // The cursor drops at a right angle onto the line beyond x = 10: it is 1 away from (15,0,0),
    // but about 5.1 from the path's own end.
    ASSERT_EQ(drag(extended, KoGePoint3d(15, 1, 0), result), Kova::eOk);
    EXPECT_EQ(result, KoGePoint3d(15, 0, 0)) << "on the end extension";
    // The path is 2 away and the extension, which begins at x = 10, about 6.3, so the nearer piece
    // wins although the extension is enabled.
    ASSERT_EQ(drag(extended, KoGePoint3d(4, 2, 0), result), Kova::eOk);
    EXPECT_EQ(result, KoGePoint3d(4, 0, 0)) << "nearer the path than the extension";
    ASSERT_EQ(drag(extended, KoGePoint3d(-5, 1, 0), result), Kova::eOk);
    EXPECT_EQ(result, KoGePoint3d(0, 0, 0)) << "the start is not extended";
    // The first line drawn carries the limit colour when the result is held at an end that is not
    // extended.
    EXPECT_EQ(stream.lines.front().color, OxaGripConstraint::kLimitColor);
    EXPECT_EQ(badge(), nullptr) << "the path shows no badge";

    OxaGripConstrainToPolyline held(&grip, straight(), KoGeMatrix3d(), false, false);
    ASSERT_EQ(drag(held, KoGePoint3d(15, 1, 0), result), Kova::eOk);
    EXPECT_EQ(result, KoGePoint3d(10, 0, 0));
    EXPECT_EQ(stream.lines.front().color, OxaGripConstraint::kLimitColor);
    EXPECT_TRUE(stream.hasLine(KoGePoint3d(15, 1, 0), KoGePoint3d(10, 0, 0))) << "cursor line";
    // Back between the ends, the same constraint draws in the guide colour again, so the limit
    // colour belongs to one drag and does not stick.
    ASSERT_EQ(drag(held, KoGePoint3d(5, 1, 0), result), Kova::eOk);
    EXPECT_EQ(stream.lines.front().color, OxaGripConstraint::kGuideColor);
}

TEST_F(PathConstraints, PlacedPathWithAnArc)
{
    // Along x to (10,0), then a quarter circle counter-clockwise to (15,5); placed 2 up in z.
    OxaGeCompCurve2d c;
    c.appendLine(KoGePoint2d(0, 0), KoGePoint2d(10, 0));
    // Centre (10,5) and radius 5 at -90 degrees give (10,0), where the line ends, so the two
    // pieces join.
    c.appendArc(KoGeCircArc2d(KoGePoint2d(10, 5), 5.0, -std::numbers::pi / 2, 0.0));
    grip.setBasePoint(KoGePoint3d(5, 0, 2));
    // The matrix places the 2d path in space, and the end point is reported after placing. The
    // start is extended here and the end is not.
    OxaGripConstrainToPolyline p(&grip, c, KoGeMatrix3d::translation(KoGeVector3d(0, 0, 2)), true, false);
    EXPECT_EQ(p.endPoint(), KoGePoint3d(15, 5, 2));
    KoGePoint3d result;
    // The cursor first drops from z = 7 to the path's plane at z = 2. From (20,5,2) the nearest
    // point of the path is the arc's end, 5 away.
    ASSERT_EQ(drag(p, KoGePoint3d(20, 5, 7), result), Kova::eOk);
    EXPECT_EQ(result, KoGePoint3d(15, 5, 2)) << "into the path's plane, onto the arc's end";
    EXPECT_TRUE(stream.hasLine(KoGePoint3d(20, 5, 7), KoGePoint3d(20, 5, 2)));
    ASSERT_EQ(drag(p, KoGePoint3d(-3, 0, 2), result), Kova::eOk);
    EXPECT_EQ(result, KoGePoint3d(-3, 0, 2)) << "back along the start extension";
}

TEST_F(PathConstraints, PathWithoutCurvesHoldsNothing)
{
    OxaGeCompCurve2d none;
    grip.setBasePoint(KoGePoint3d(0, 0, 0));
    // Both extensions are asked for, but without a curve there is no end to extend from, so no
    // path is made.
    OxaGripConstrainToPolyline p(&grip, none, KoGeMatrix3d(), true, true);
    EXPECT_EQ(p.path(), nullptr);
    // A recognisable value: if it is still there after the refused drag, the output was not
    // written.
    KoGePoint3d result(7, 7, 7);
    EXPECT_EQ(drag(p, KoGePoint3d(1, 1, 0), result), Kova::eInvalidInput);
    EXPECT_EQ(result, KoGePoint3d(7, 7, 7));
}

TEST_F(PathConstraints, RadialRayTakesTheCursorsDistance)
{
    grip.setBasePoint(KoGePoint3d(5, 0, 0));
    // The direction has length 2 on purpose. If its length scaled the result, the first drag below
    // would give (6,0,0).
    OxaGripConstrainToRadialRay r(&grip, KoGePoint3d(0, 0, 0), KoGeVector3d(2, 0, 0), kZ);
    KoGePoint3d result;
    // The distance is measured in the working plane: (0,3,4) drops to (0,3,0), which is 3 from the
    // centre. Measured in space it would be 5.
    ASSERT_EQ(drag(r, KoGePoint3d(0, 3, 4), result), Kova::eOk);
    EXPECT_EQ(result, KoGePoint3d(3, 0, 0));
    // Only the distance counts, not the side: a cursor at -y still lands on the ray's positive x
    // side.
    ASSERT_EQ(drag(r, KoGePoint3d(0, -7, 0), result), Kova::eOk);
    EXPECT_EQ(result, KoGePoint3d(7, 0, 0));
    // Guides: the radii, the cursor's direction at the base radius, and the two arcs.
    EXPECT_TRUE(stream.hasLine(KoGePoint3d(0, 0, 0), KoGePoint3d(5, 0, 0)));
    EXPECT_TRUE(stream.hasLine(KoGePoint3d(5, 0, 0), KoGePoint3d(7, 0, 0)));
    EXPECT_TRUE(stream.hasLine(KoGePoint3d(0, 0, 0), KoGePoint3d(0, -5, 0)));
    EXPECT_TRUE(stream.hasLine(KoGePoint3d(0, -5, 0), KoGePoint3d(0, -7, 0)));
    ASSERT_EQ(stream.arcs.size(), 2u);
    // The first arc lies at the grip's distance and the second at the base point's.
    EXPECT_NEAR(stream.arcs[0].radius(), 7.0, 1e-9);
    // From the cursor's direction at -90 degrees to the ray at 0 the sweep is a quarter turn, not
    // the 270 degrees the other way round.
    EXPECT_NEAR(stream.arcs[0].endAng() - stream.arcs[0].startAng(), std::numbers::pi / 2, 1e-9)
        << "the short way";
    EXPECT_NEAR(stream.arcs[1].radius(), 5.0, 1e-9);

    // Hardly away from the base point: nothing.
    drag(r, KoGePoint3d(5, 1e-9, 0), result);
    // The guides of the drag before are gone as well, so the stream holds just what the latest
    // drag drew.
    EXPECT_TRUE(stream.lines.empty());
    EXPECT_TRUE(stream.arcs.empty());
}

TEST_F(PathConstraints, RadialRayWithoutAWorkingPlane)
{
    grip.setBasePoint(KoGePoint3d(5, 0, 0));
    // Direction and normal are parallel (z and -3z), so they span no working plane and the drag is
    // refused.
    OxaGripConstrainToRadialRay along(&grip, KoGePoint3d(0, 0, 0), kZ, KoGeVector3d(0, 0, -3));
    KoGePoint3d result(7, 7, 7);
    EXPECT_EQ(drag(along, KoGePoint3d(1, 2, 3), result), Kova::eInvalidInput);
    EXPECT_EQ(result, KoGePoint3d(7, 7, 7));

    // This grip has no base point yet when the constraint is made. The plane is missing at first,
    // and the constraint works once the point is set, without being made again.
    OxaGrip early;
    OxaGripConstrainToRadialRay later(&early, KoGePoint3d(0, 0, 0), KoGeVector3d(0, 1, 0), kZ);
    EXPECT_EQ(later.plane(), nullptr);
    early.setBasePoint(KoGePoint3d(0, 2, 0));
    // The cursor goes in first and is mapped by process afterwards. (3,4,0) is 5 from the centre,
    // which gives (0,5,0) on the y ray.
    later.filterInputPoint(KoGePoint3d(3, 4, 0));
    ASSERT_EQ(later.process(result), Kova::eOk);
    EXPECT_EQ(result, KoGePoint3d(0, 5, 0));
}

// A constraint made without a grip maps nothing that needs the grip's base point, and says so.
TEST_F(PathConstraints, WithoutAGripNothingIsMappedFromItsBasePoint)
{
    OxaGripConstrainToPolyline path(nullptr, straight(), KoGeMatrix3d(), true, true);
    OxaGripConstrainToLineSegment segment(nullptr, KoGePoint3d(0, 0, 0), KoGePoint3d(10, 0, 0));
    // The list's type is spelled out because the two addresses have different types, from which no
    // common element type can be deduced.
    for (OxaGripConstraint* c : std::initializer_list<OxaGripConstraint*>{&path, &segment}) {
        KoGePoint3d result(7, 7, 7);
        c->filterInputPoint(KoGePoint3d(12, 1, 0));
        EXPECT_EQ(c->process(result), Kova::eInvalidInput);
        EXPECT_EQ(result, KoGePoint3d(7, 7, 7));
    }
}

} // namespace
