// Parameter functions of the curve entities.
#include "db/entities/KoDbArc.h"
#include "db/entities/KoDbCircle.h"
#include "db/entities/KoDbEllipse.h"
#include "db/entities/KoDbLine.h"
#include "db/entities/KoDbPolyline.h"

#include "entity_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace {

using namespace entitytest;

// A square 0,0 - 10,0 - 10,10 - 0,10 whose last side is a half circle
// bulging out to the left (centre 0,5, radius 5) and closed by the line back.
std::unique_ptr<KoDbPolyline> squareWithArc()
{
    auto p = std::make_unique<KoDbPolyline>();
    p->addVertexAt(0, KoGePoint2d(0, 0));
    p->addVertexAt(1, KoGePoint2d(10, 0));
    p->addVertexAt(2, KoGePoint2d(10, 10));
    p->addVertexAt(3, KoGePoint2d(0, 10), 1.0);
    p->addVertexAt(4, KoGePoint2d(0, 0));
    return p;
}

struct CurveCase {
    const char* name;
    std::function<std::unique_ptr<KoDbCurve>()> make;
    double startParam, endParam;
    KoGePoint3d startPoint, endPoint;
    double length;
    double midParam;       // a parameter inside
    KoGePoint3d midPoint;  // the point there
    double midDist;        // distance along the curve to it
    KoGeVector3d midDeriv; // first derivative there
};

void PrintTo(const CurveCase& c, std::ostream* os)
{
    *os << c.name;
}

class CurveParams : public ::testing::TestWithParam<CurveCase> {};

TEST_P(CurveParams, ParametersPointsAndDistancesAgree)
{
    const CurveCase& c = GetParam();
    std::unique_ptr<KoDbCurve> curve = c.make();
    double s, e, d, t;
    KoGePoint3d p;
    KoGeVector3d v;
    ASSERT_EQ(curve->getStartParam(s), Kova::eOk);
    ASSERT_EQ(curve->getEndParam(e), Kova::eOk);
    EXPECT_NEAR(s, c.startParam, 1e-12);
    EXPECT_NEAR(e, c.endParam, 1e-12);
    curve->getStartPoint(p);
    expectNear(p, c.startPoint);
    curve->getEndPoint(p);
    expectNear(p, c.endPoint);
    ASSERT_EQ(curve->getDistAtParam(e, d), Kova::eOk);
    EXPECT_NEAR(d, c.length, 1e-6);

    ASSERT_EQ(curve->getPointAtParam(c.midParam, p), Kova::eOk);
    expectNear(p, c.midPoint);
    ASSERT_EQ(curve->getParamAtPoint(c.midPoint, t), Kova::eOk);
    EXPECT_NEAR(t, c.midParam, 1e-7);
    ASSERT_EQ(curve->getDistAtPoint(c.midPoint, d), Kova::eOk);
    EXPECT_NEAR(d, c.midDist, 1e-6);
    ASSERT_EQ(curve->getParamAtDist(c.midDist, t), Kova::eOk);
    EXPECT_NEAR(t, c.midParam, 1e-7);
    ASSERT_EQ(curve->getPointAtDist(c.midDist, p), Kova::eOk);
    expectNear(p, c.midPoint, 1e-6);
    ASSERT_EQ(curve->getFirstDeriv(c.midParam, v), Kova::eOk);
    EXPECT_NEAR(v.x, c.midDeriv.x, 1e-6);
    EXPECT_NEAR(v.y, c.midDeriv.y, 1e-6);
    EXPECT_NEAR(v.z, c.midDeriv.z, 1e-6);

    // Outside the curve every query says so and leaves its result alone.
    double untouched = -123;
    EXPECT_EQ(curve->getPointAtParam(e + 1, p), Kova::eInvalidInput);
    EXPECT_EQ(curve->getDistAtParam(s - 1, untouched), Kova::eInvalidInput);
    EXPECT_EQ(curve->getParamAtDist(c.length + 1, untouched), Kova::eInvalidInput);
    EXPECT_EQ(curve->getParamAtPoint(KoGePoint3d(100, 100, 100), untouched), Kova::eInvalidInput);
    EXPECT_EQ(untouched, -123);
}

INSTANTIATE_TEST_SUITE_P(
    Curves, CurveParams,
    ::testing::Values(
        CurveCase{"line",
                  [] { return std::make_unique<KoDbLine>(KoGePoint3d(1, 1, 0), KoGePoint3d(4, 5, 0)); },
                  0,
                  5,
                  {1, 1, 0},
                  {4, 5, 0},
                  5,
                  2.5,
                  {2.5, 3, 0},
                  2.5,
                  {0.6, 0.8, 0}},
        CurveCase{"circle",
                  [] { return std::make_unique<KoDbCircle>(KoGePoint3d(0, 0, 0), KoGeVector3d(0, 0, 1), 2); },
                  0,
                  2 * kPi,
                  {2, 0, 0},
                  {2, 0, 0},
                  4 * kPi,
                  kPi / 2,
                  {0, 2, 0},
                  kPi,
                  {-2, 0, 0}},
        // Counter-clockwise from 270 to 90 degrees: the end angle is the
        // smaller, so the end parameter is 90 degrees plus a turn.
        CurveCase{"arc through zero",
                  [] {
                      return std::make_unique<KoDbArc>(KoGePoint3d(1, 0, 0), KoGeVector3d(0, 0, 1), 1,
                                                       1.5 * kPi, 0.5 * kPi);
                  },
                  1.5 * kPi,
                  2.5 * kPi,
                  {1, -1, 0},
                  {1, 1, 0},
                  kPi,
                  2 * kPi,
                  {2, 0, 0},
                  kPi / 2,
                  {0, 1, 0}},
        CurveCase{"ellipse",
                  [] {
                      return std::make_unique<KoDbEllipse>(KoGePoint3d(0, 0, 0), KoGeVector3d(0, 0, 1),
                                                           KoGeVector3d(4, 0, 0), 0.5);
                  },
                  // Perimeter of a 4 x 2 ellipse (Ramanujan's second
                  // approximation, exact to far below the tolerance here).
                  0,
                  2 * kPi,
                  {4, 0, 0},
                  {4, 0, 0},
                  19.376896441095,
                  kPi / 2,
                  {0, 2, 0},
                  19.376896441095 / 4,
                  {-4, 0, 0}},
        CurveCase{"polyline with a bulge",
                  [] { return squareWithArc(); },
                  0,
                  4,
                  {0, 0, 0},
                  {0, 0, 0},
                  30 + 5 * kPi,
                  3.5,
                  {-5, 5, 0},
                  30 + 2.5 * kPi,
                  {0, -5 * kPi, 0}}),
    [](const auto& info) { return underscored(info.param.name); });

TEST(CurveClosestPoint, ExtensionReachesBeyondTheEnds)
{
    KoDbLine line(KoGePoint3d(0, 0, 0), KoGePoint3d(10, 0, 0));
    KoGePoint3d p;
    line.getClosestPointTo(KoGePoint3d(15, 3, 0), p);
    expectNear(p, {10, 0, 0});
    line.getClosestPointTo(KoGePoint3d(15, 3, 0), p, true);
    expectNear(p, {15, 0, 0});

    // A quarter arc from 0 to 90 degrees: a point below the centre is
    // nearest the start unless the arc runs on as a circle.
    KoDbArc arc(KoGePoint3d(0, 0, 0), KoGeVector3d(0, 0, 1), 1, 0, kPi / 2);
    arc.getClosestPointTo(KoGePoint3d(0.1, -3, 0), p);
    expectNear(p, {1, 0, 0});
    arc.getClosestPointTo(KoGePoint3d(0, -3, 0), p, true);
    expectNear(p, {0, -1, 0});
}

TEST(CurveClosestPoint, PolylinePicksTheNearestSegment)
{
    auto pl = squareWithArc();
    KoGePoint3d p;
    pl->getClosestPointTo(KoGePoint3d(-9, 5, 0), p);
    expectNear(p, {-5, 5, 0});
    pl->getClosestPointTo(KoGePoint3d(11, 4, 0), p);
    expectNear(p, {10, 4, 0});
    double t;
    ASSERT_EQ(pl->getParamAtPoint(KoGePoint3d(10, 4, 0), t), Kova::eOk);
    EXPECT_NEAR(t, 1.4, 1e-12);
}

// A vertex of no number (a damaged drawing, a script's NaN) spoils only its own segments.
TEST(CurveClosestPoint, PolylineSkipsSegmentsThroughAVertexOfNoNumber)
{
    KoDbPolyline pl;
    pl.addVertexAt(0, KoGePoint2d(std::nan(""), 0));
    pl.addVertexAt(1, KoGePoint2d(1, 0));
    pl.addVertexAt(2, KoGePoint2d(2, 0));
    KoGePoint3d p;
    ASSERT_EQ(pl.getClosestPointTo(KoGePoint3d(1.5, 1, 0), p), Kova::eOk);
    expectNear(p, {1.5, 0, 0});
    double t;
    ASSERT_EQ(pl.getParamAtPoint(KoGePoint3d(1.5, 0, 0), t), Kova::eOk);
    EXPECT_NEAR(t, 1.5, 1e-12);
}

TEST(CurveParamsWhenTilted, ArcInAnotherPlaneUsesThePlanesAxes)
{
    // Normal along world X: by the arbitrary-axis rule the plane's X axis is
    // world Y and its Y axis world Z.
    KoDbArc arc(KoGePoint3d(0, 0, 0), KoGeVector3d(1, 0, 0), 2, 0, kPi / 2);
    KoGePoint3d s, e;
    arc.getStartPoint(s);
    arc.getEndPoint(e);
    expectNear(s, {0, 2, 0});
    expectNear(e, {0, 0, 2});
}

TEST(CurveArea, ClosedCurvesEncloseTheirArea)
{
    double a;
    auto pl = squareWithArc();
    pl->setClosed(true);
    ASSERT_EQ(pl->getArea(a), Kova::eOk);
    EXPECT_NEAR(a, 100 + kPi * 25 / 2, 1e-9);
    KoDbCircle c(KoGePoint3d(3, 3, 0), KoGeVector3d(0, 0, 1), 2);
    c.getArea(a);
    EXPECT_NEAR(a, 4 * kPi, 1e-12);
}

} // namespace
