/*
 * Answers the general queries on a curve by combining a few primitives that a curve class such as
 * KoDbEllipse supplies: curveRange, curvePoint, curveDeriv, curveLength, curveParamAtLength and
 * curveClosestParam. A query by parameter first passes paramInRange, while one by point or by
 * distance is first turned into a parameter by getParamAtPoint or getParamAtDist. Outputs are
 * written only after the input is accepted, so a refused query leaves the caller's variable as it
 * was.
 */
#include "db/entities/KoDbCurve.h"

#include "ge/KoGeTol.h"

#include <algorithm>

#include <cmath>

KORX_DEFINE(KoDbCurve, KoDbEntity)

namespace {
// The slack grows with the size of the range: 0 to 1000 allows 1e-7, while a short range such as 0
// to 0.5 stays at the floor of 1e-10.
double paramTol(double s, double e)
{
    return 1e-10 * std::max(1.0, std::fabs(s) + std::fabs(e));
}
} // namespace

// Besides testing, this pulls an accepted parameter onto the range, so the primitives get no value
// past an end. With a range of 0 to 1, 1 + 5e-11 passes and becomes 1. NaN needs the isfinite
// test, because both comparisons are false for it.
bool KoDbCurve::paramInRange(double& param) const
{
    double s, e;
    curveRange(s, e);
    double tol = paramTol(s, e);
    if (!std::isfinite(param) || param < s - tol || param > e + tol)
        return false;
    param = std::clamp(param, s, e);
    return true;
}

Kova::ErrorStatus KoDbCurve::getStartParam(double& param) const
{
    assertReadEnabled();
    double e;
    curveRange(param, e);
    return Kova::eOk;
}

Kova::ErrorStatus KoDbCurve::getEndParam(double& param) const
{
    assertReadEnabled();
    double s;
    curveRange(s, param);
    return Kova::eOk;
}

Kova::ErrorStatus KoDbCurve::getStartPoint(KoGePoint3d& point) const
{
    double s;
    getStartParam(s);
    point = curvePoint(s);
    return Kova::eOk;
}

Kova::ErrorStatus KoDbCurve::getEndPoint(KoGePoint3d& point) const
{
    double e;
    getEndParam(e);
    point = curvePoint(e);
    return Kova::eOk;
}

Kova::ErrorStatus KoDbCurve::getPointAtParam(double param, KoGePoint3d& point) const
{
    assertReadEnabled();
    if (!paramInRange(param))
        return Kova::eInvalidInput;
    point = curvePoint(param);
    return Kova::eOk;
}

Kova::ErrorStatus KoDbCurve::getParamAtPoint(const KoGePoint3d& point, double& param) const
{
    assertReadEnabled();
    // Without extension the search stays on the curve itself, so a point that lies only on its
    // continuation fails the distance test below.
    double t = curveClosestParam(point, false);
    if (curvePoint(t).distanceTo(point) > KoGeContext::gTol.equalPoint())
        return Kova::eInvalidInput;
    param = t;
    return Kova::eOk;
}

Kova::ErrorStatus KoDbCurve::getDistAtParam(double param, double& dist) const
{
    assertReadEnabled();
    if (!paramInRange(param))
        return Kova::eInvalidInput;
    dist = curveLength(param);
    return Kova::eOk;
}

Kova::ErrorStatus KoDbCurve::getParamAtDist(double dist, double& param) const
{
    assertReadEnabled();
    double s, e;
    curveRange(s, e);
    double total = curveLength(e);
    double tol = 1e-10 * std::max(1.0, total);
    if (!std::isfinite(dist) || dist < -tol || dist > total + tol)
        return Kova::eInvalidInput;
    // A distance a hair outside passed the test above, so it is brought back into 0 to total
    // before the inverse lookup.
    param = curveParamAtLength(std::clamp(dist, 0.0, total));
    return Kova::eOk;
}

Kova::ErrorStatus KoDbCurve::getDistAtPoint(const KoGePoint3d& point, double& dist) const
{
    double t;
    if (Kova::ErrorStatus es = getParamAtPoint(point, t); es != Kova::eOk)
        return es;
    dist = curveLength(t);
    return Kova::eOk;
}

Kova::ErrorStatus KoDbCurve::getPointAtDist(double dist, KoGePoint3d& point) const
{
    double t;
    if (Kova::ErrorStatus es = getParamAtDist(dist, t); es != Kova::eOk)
        return es;
    point = curvePoint(t);
    return Kova::eOk;
}

Kova::ErrorStatus KoDbCurve::getFirstDeriv(double param, KoGeVector3d& deriv) const
{
    assertReadEnabled();
    if (!paramInRange(param))
        return Kova::eInvalidInput;
    deriv = curveDeriv(param);
    return Kova::eOk;
}

Kova::ErrorStatus KoDbCurve::getFirstDeriv(const KoGePoint3d& point, KoGeVector3d& deriv) const
{
    double t;
    if (Kova::ErrorStatus es = getParamAtPoint(point, t); es != Kova::eOk)
        return es;
    deriv = curveDeriv(t);
    return Kova::eOk;
}

Kova::ErrorStatus KoDbCurve::getClosestPointTo(const KoGePoint3d& point, KoGePoint3d& closest,
                                               bool extend) const
{
    assertReadEnabled();
    closest = curvePoint(curveClosestParam(point, extend));
    return Kova::eOk;
}

Kova::ErrorStatus KoDbCurve::getArea(double& area) const
{
    assertReadEnabled();
    // Shoelace over a fine sampling, in the plane of the first three
    // non-collinear samples; exact for polygons, close for arcs.
    double s, e;
    curveRange(s, e);
    const int n = 512;
    std::vector<KoGePoint3d> pts;
    pts.reserve(n + 1);
    for (int i = 0; i <= n; ++i)
        pts.push_back(curvePoint(s + (e - s) * i / n));
    // Each cross product is twice the signed area of a triangle fanned out from the first sample.
    // An open curve is thereby closed by the chord between its ends: half a unit circle gives
    // about pi / 2.
    KoGeVector3d sum(0, 0, 0);
    for (size_t i = 1; i + 1 < pts.size(); ++i)
        sum = sum + (pts[i] - pts[0]).crossProduct(pts[i + 1] - pts[0]);
    area = sum.length() / 2.0;
    return Kova::eOk;
}
