/*
 * Implements lines, rays and segments in space as m_point + t * m_vec. They share the same
 * arithmetic and differ in the bounds that getInterval and clampParam apply. Projection, nearest
 * pairs and intersections find a parameter on the unbounded line first and then limit it. The
 * length of m_vec sets the parameter scale, so setters store it unnormalized.
 */
#include "ge/KoGeLinearEnt3d.h"

#include "ge/KoGeMatrix3d.h"
#include "ge/KoGePlane.h"

#include "KoGeCurveShared.h"

#include <cmath>

const KoGeLine3d KoGeLine3d::kXAxis(KoGePoint3d(0, 0, 0), KoGeVector3d(1, 0, 0));
const KoGeLine3d KoGeLine3d::kYAxis(KoGePoint3d(0, 0, 0), KoGeVector3d(0, 1, 0));
const KoGeLine3d KoGeLine3d::kZAxis(KoGePoint3d(0, 0, 0), KoGeVector3d(0, 0, 1));

bool KoGeLinearEnt3d::isKindOf(KoGe::EntityId entType) const
{
    return entType == KoGe::kLinearEnt3d || KoGeCurve3d::isKindOf(entType);
}

KoGeLinearEnt3d& KoGeLinearEnt3d::transformBy(const KoGeMatrix3d& xfm)
{
    // Both points are mapped and the vector rebuilt from them, so a translation cancels out and
    // scaling carries into m_vec. The end has to be computed before m_point is overwritten.
    const KoGePoint3d end = xfm * (m_point + m_vec);
    m_point = xfm * m_point;
    m_vec = end - m_point;
    return *this;
}

KoGePoint3d KoGeLinearEnt3d::evalPoint(double param, int numDeriv, KoGeVector3dArray& derivArray) const
{
    derivArray.removeAll();
    // The first derivative is m_vec and the higher ones are zero; the array holds no entry for the
    // point itself.
    for (int i = 0; i < numDeriv; ++i)
        derivArray.append(i == 0 ? m_vec : KoGeVector3d());
    return evalPoint(param);
}

double KoGeLinearEnt3d::paramOf(const KoGePoint3d& pnt, const KoGeTol&) const
{
    return clampParam(kohost::ge::linearParam(m_point, m_vec, pnt));
}

KoGePoint3d KoGeLinearEnt3d::closestPointTo(const KoGePoint3d& pnt, const KoGeTol& tol) const
{
    return evalPoint(paramOf(pnt, tol));
}

KoGePoint3d KoGeLinearEnt3d::closestPointTo(const KoGeCurve3d& curve, KoGePoint3d& pntOnOtherCrv,
                                            const KoGeTol& tol) const
{
    // Other kinds of curve use the sampled search of the base class; the cast below relies on this
    // test.
    if (!curve.isKindOf(KoGe::kLinearEnt3d))
        return KoGeCurve3d::closestPointTo(curve, pntOnOtherCrv, tol);
    const auto& other = static_cast<const KoGeLinearEnt3d&>(curve);
    // Closest parameters of the two unbounded lines; clamping one may move the
    // best point of the other, so re-project both ways after clamping.
    const KoGeVector3d w = m_point - other.m_point;
    // Setting both derivatives of the squared distance to zero gives s = (b * e - c * d) / den.
    // With (0,0,0) + s(2,0,0) and (1,-1,3) + t(0,1,0), a is 4, b is 0, c is 1, d is -2 and e is 1,
    // so s is 2/4 = 0.5, the point (1,0,0).
    const double a = m_vec.dotProduct(m_vec), b = m_vec.dotProduct(other.m_vec),
                 c = other.m_vec.dotProduct(other.m_vec);
    const double d = m_vec.dotProduct(w), e = other.m_vec.dotProduct(w);
    const double den = a * c - b * b;
    double s = 0.0;
    // den equals a * c times the squared sine of the angle between the vectors, so this is a
    // relative test. Nearly parallel or zero vectors keep s = 0, and the projections below find a
    // pair from there.
    if (a > 0.0 && den > tol.equalVector() * a * c)
        s = (b * e - c * d) / den;
    s = clampParam(s);
    KoGePoint3d onOther = other.closestPointTo(evalPoint(s), tol);
    KoGePoint3d onThis = closestPointTo(onOther, tol);
    pntOnOtherCrv = other.closestPointTo(onThis, tol);
    return onThis;
}

double KoGeLinearEnt3d::length(double fromParam, double toParam, double) const
{
    return std::fabs(toParam - fromParam) * m_vec.length();
}

KoGeLinearEnt3d& KoGeLinearEnt3d::reverseParam()
{
    KoGeInterval range;
    getInterval(range);
    kohost::ge::reverseLinear(m_point, m_vec, range.isBounded());
    return *this;
}

void KoGeLinearEnt3d::getLine(KoGeLine3d& line) const
{
    line.set(m_point, m_vec);
}

void KoGeLinearEnt3d::getPerpPlane(const KoGePoint3d& pnt, KoGePlane& plane) const
{
    plane.set(pnt, m_vec);
}

bool KoGeLinearEnt3d::isParallelTo(const KoGeLinearEnt3d& line, const KoGeTol& tol) const
{
    return m_vec.isParallelTo(line.m_vec, tol);
}

bool KoGeLinearEnt3d::isPerpendicularTo(const KoGeLinearEnt3d& line, const KoGeTol& tol) const
{
    return m_vec.isPerpendicularTo(line.m_vec, tol);
}

bool KoGeLinearEnt3d::isColinearTo(const KoGeLinearEnt3d& line, const KoGeTol& tol) const
{
    // Tests against an unbounded line, since the other entity may lie on the same carrier beyond
    // this one's bounds.
    KoGeLine3d mine;
    getLine(mine);
    return isParallelTo(line, tol) && mine.isOn(line.m_point, tol);
}

// Two entities meet when their nearest points agree within the tolerance. Parallel ones are
// refused even if they overlap, as they have no single crossing.
bool KoGeLinearEnt3d::intersectWith(const KoGeLinearEnt3d& line, KoGePoint3d& intPnt,
                                    const KoGeTol& tol) const
{
    if (isParallelTo(line, tol) || m_vec.isZeroLength(tol) || line.m_vec.isZeroLength(tol))
        return false;
    KoGePoint3d other;
    const KoGePoint3d mine = closestPointTo(line, other, tol);
    if (!mine.isEqualTo(other, tol))
        return false;
    intPnt = mine;
    return true;
}

bool KoGeLinearEnt3d::intersectWith(const KoGePlane& plane, KoGePoint3d& intPnt, const KoGeTol& tol) const
{
    const KoGeVector3d n = plane.normal();
    const double along = n.dotProduct(m_vec);
    // along over the vector's length is the sine of the angle to the plane, so a nearly parallel
    // entity is refused before the division.
    if (m_vec.isZeroLength(tol) || std::fabs(along) <= tol.equalVector() * m_vec.length())
        return false;
    // The distance to the plane changes by along per unit of t. From (0,0,5) with vector (0,0,-10)
    // to the plane z = 0 facing up, t is -5 / -10 = 0.5.
    const double t = -plane.signedDistanceTo(m_point) / along;
    const double tc = clampParam(t);
    // Allow the crossing to sit a point tolerance beyond a bound; a distance of no number is none.
    if (!(std::fabs(tc - t) * m_vec.length() <= tol.equalPoint()))
        return false;
    // Uses the clamped parameter, so the reported point stays within the bounds even when the
    // crossing is slightly past them.
    intPnt = evalPoint(tc);
    return true;
}

KoGeLine3d& KoGeLine3d::set(const KoGePoint3d& pnt, const KoGeVector3d& vec)
{
    m_point = pnt;
    m_vec = vec;
    return *this;
}

// The difference as vector puts parameter 0 at pnt1 and 1 at pnt2.
KoGeLine3d& KoGeLine3d::set(const KoGePoint3d& pnt1, const KoGePoint3d& pnt2)
{
    return set(pnt1, pnt2 - pnt1);
}

KoGeRay3d& KoGeRay3d::set(const KoGePoint3d& pnt, const KoGeVector3d& vec)
{
    m_point = pnt;
    m_vec = vec;
    return *this;
}

KoGeRay3d& KoGeRay3d::set(const KoGePoint3d& pnt1, const KoGePoint3d& pnt2)
{
    return set(pnt1, pnt2 - pnt1);
}

KoGeLineSeg3d& KoGeLineSeg3d::set(const KoGePoint3d& pnt1, const KoGePoint3d& pnt2)
{
    return set(pnt1, pnt2 - pnt1);
}

// The vector's length matters here: it spans the whole segment, as the two-point form shows by
// passing pnt2 - pnt1.
KoGeLineSeg3d& KoGeLineSeg3d::set(const KoGePoint3d& pnt, const KoGeVector3d& vec)
{
    m_point = pnt;
    m_vec = vec;
    return *this;
}
