/*
 * Works out parameters, nearest points, lengths and ends of plane curves, for straight entities
 * and circular arcs. The base class builds distance and on-curve tests from closestPointTo, and
 * its end and closure tests from the interval and evalPoint, so a derived curve gets them by
 * supplying those. A straight entity is m_point + t * m_vec, with clampParam holding t to its
 * bounds. An arc keeps a centre, a radius, a unit reference vector and two angles measured from
 * that vector in the direction m_clockwise gives, so these fields must change together.
 */
#include "ge/KoGeCurve2d.h"

#include "KoGeAngles.h"
#include "KoGeCurveShared.h"

#include <cmath>

// Each class tests its own id and then asks its base, so a query climbs the hierarchy; type() adds
// the concrete class.
bool KoGeCurve2d::isKindOf(KoGe::EntityId entType) const
{
    return entType == KoGe::kEntity2d || entType == KoGe::kCurve2d || entType == type();
}

double KoGeCurve2d::distanceTo(const KoGePoint2d& pnt, const KoGeTol& tol) const
{
    return closestPointTo(pnt, tol).distanceTo(pnt);
}

bool KoGeCurve2d::isOn(const KoGePoint2d& pnt, const KoGeTol& tol) const
{
    return distanceTo(pnt, tol) <= tol.equalPoint();
}

// Returns false and leaves startPoint as it was when the curve is unbounded below.
bool KoGeCurve2d::hasStartPoint(KoGePoint2d& startPoint) const
{
    return kohost::ge::curveEnd(*this, true, startPoint);
}

bool KoGeCurve2d::hasEndPoint(KoGePoint2d& endPoint) const
{
    return kohost::ge::curveEnd(*this, false, endPoint);
}

// A curve unbounded at either side is not closed, since curveEnd fails there before the two ends
// are compared.
bool KoGeCurve2d::isClosed(const KoGeTol& tol) const
{
    return kohost::ge::curveIsClosed<KoGeCurve2d, KoGePoint2d>(*this, tol);
}

bool KoGeLinearEnt2d::isKindOf(KoGe::EntityId entType) const
{
    return entType == KoGe::kLinearEnt2d || KoGeCurve2d::isKindOf(entType);
}

// Projects pnt onto the carrier line, then limits the result. From origin (0,0) with vector
// (10,0), the point (3,4) gives 30 / 100 = 0.3. A zero vector gives 0 before clamping.
double KoGeLinearEnt2d::paramOf(const KoGePoint2d& pnt, const KoGeTol&) const
{
    return clampParam(kohost::ge::linearParam(m_point, m_vec, pnt));
}

KoGePoint2d KoGeLinearEnt2d::closestPointTo(const KoGePoint2d& pnt, const KoGeTol& tol) const
{
    return evalPoint(paramOf(pnt, tol));
}

// Parameters count multiples of m_vec, not units of distance: from 0.2 to 0.7 on a vector of
// length 10 is 5. The order of the two parameters does not matter.
double KoGeLinearEnt2d::length(double fromParam, double toParam, double) const
{
    return std::fabs(toParam - fromParam) * m_vec.length();
}

KoGeLinearEnt2d& KoGeLinearEnt2d::reverseParam()
{
    KoGeInterval range;
    getInterval(range);
    kohost::ge::reverseLinear(m_point, m_vec, range.isBounded());
    return *this;
}

bool KoGeLinearEnt2d::isParallelTo(const KoGeLinearEnt2d& line, const KoGeTol& tol) const
{
    return m_vec.isParallelTo(line.m_vec, tol);
}

bool KoGeLinearEnt2d::intersectWith(const KoGeLinearEnt2d& line, KoGePoint2d& intPnt,
                                    const KoGeTol& tol) const
{
    const double den = m_vec.crossProduct(line.m_vec);
    // Must come before the divisions by den, which is zero for parallel or zero vectors.
    if (m_vec.isZeroLength(tol) || line.m_vec.isZeroLength(tol) || isParallelTo(line, tol))
        return false;
    const KoGeVector2d w = line.m_point - m_point;
    const double s = w.crossProduct(line.m_vec) / den, t = w.crossProduct(m_vec) / den;
    // Within each bound, give or take the point tolerance; a distance of no number is none.
    if (!(std::fabs(clampParam(s) - s) * m_vec.length() <= tol.equalPoint()) ||
        !(std::fabs(line.clampParam(t) - t) * line.m_vec.length() <= tol.equalPoint()))
        return false;
    // Written on success alone, and from the unclamped s, so the point may lie up to the tolerance
    // past a bound.
    intPnt = evalPoint(s);
    return true;
}

KoGeLine2d& KoGeLine2d::set(const KoGePoint2d& pnt, const KoGeVector2d& vec)
{
    m_point = pnt;
    m_vec = vec;
    return *this;
}

KoGeLineSeg2d& KoGeLineSeg2d::set(const KoGePoint2d& pnt1, const KoGePoint2d& pnt2)
{
    m_point = pnt1;
    m_vec = pnt2 - pnt1;
    return *this;
}

KoGeCircArc2d::KoGeCircArc2d(const KoGePoint2d& cent, double radius) : m_center(cent), m_radius(radius) {}

KoGeCircArc2d::KoGeCircArc2d(const KoGePoint2d& cent, double radius, double startAngle, double endAngle,
                             const KoGeVector2d& refVec, bool isClockWise)
{
    set(cent, radius, startAngle, endAngle, refVec, isClockWise);
}

KoGeCircArc2d::KoGeCircArc2d(const KoGePoint2d& startPoint, const KoGePoint2d& pnt,
                             const KoGePoint2d& endPoint)
{
    // The condition stays local here; a caller of this constructor can recognise dependent points
    // by the zero radius.
    KoGe::ErrorCondition error;
    set(startPoint, pnt, endPoint, error);
}

KoGeCircArc2d& KoGeCircArc2d::set(const KoGePoint2d& cent, double radius, double startAngle, double endAngle,
                                  const KoGeVector2d& refVec, bool isClockWise)
{
    m_center = cent;
    m_radius = radius;
    // m_ref has to be a unit vector because evalPoint scales it by m_radius; a zero refVec falls
    // back to the X axis.
    m_ref = refVec.isZeroLength() ? KoGeVector2d(1, 0) : refVec.normal();
    m_clockwise = isClockWise;
    return setAngles(startAngle, endAngle);
}

KoGeCircArc2d& KoGeCircArc2d::set(const KoGePoint2d& startPoint, const KoGePoint2d& pnt,
                                  const KoGePoint2d& endPoint, KoGe::ErrorCondition& error)
{
    const KoGeVector2d a = pnt - startPoint, b = endPoint - startPoint;
    const double cross = a.crossProduct(b);
    // Besides coinciding points this rejects nearly collinear ones: cross / (|a| |b|) is the sine
    // of the angle at startPoint, so the test does not depend on the size of the figure.
    if (a.isZeroLength() || b.isZeroLength() || (endPoint - pnt).isZeroLength() ||
        std::fabs(cross) <= KoGeContext::gTol.equalVector() * a.length() * b.length()) {
        error = KoGe::kLinearlyDependentArg1Arg2Arg3;
        // The arc collapses to a point at startPoint; m_ref and m_clockwise keep their earlier
        // values.
        m_center = startPoint;
        m_radius = 0.0;
        m_start = m_end = 0.0;
        return *this;
    }
    error = KoGe::kOk;
    // Circumcentre relative to startPoint.
    const double d = 2.0 * cross;
    // For (0,0), (1,1), (2,0): cross is -2, d is -4 and rel is (1,0), so the radius is 1 and the
    // arc runs clockwise.
    const KoGeVector2d rel((b.y * a.lengthSqrd() - a.y * b.lengthSqrd()) / d,
                           (a.x * b.lengthSqrd() - b.x * a.lengthSqrd()) / d);
    m_center = startPoint + rel;
    m_radius = rel.length();
    m_clockwise = cross < 0.0; // the middle point lies clockwise
    // Pointing the reference at startPoint makes the start angle 0. Centre, direction and
    // reference must all be set before angleOf is called below.
    m_ref = (startPoint - m_center).normal();
    m_start = 0.0;
    m_end = kohost::ge::sweepOf(0.0, angleOf(endPoint - m_center));
    return *this;
}

bool KoGeCircArc2d::isKindOf(KoGe::EntityId entType) const
{
    return entType == KoGe::kConic2d || KoGeCurve2d::isKindOf(entType);
}

// Measures in the arc's own direction; negating for a clockwise arc matches evalPoint, which
// rotates by -param there.
double KoGeCircArc2d::angleOf(const KoGeVector2d& v) const
{
    const double a = m_ref.angleTo(v);
    return m_clockwise ? kohost::ge::angleIn2Pi(-a) : a;
}

KoGePoint2d KoGeCircArc2d::evalPoint(double param) const
{
    KoGeVector2d v = m_ref;
    v.rotateBy(m_clockwise ? -param : param);
    return m_center + v * m_radius;
}

double KoGeCircArc2d::paramOf(const KoGePoint2d& pnt, const KoGeTol& tol) const
{
    const KoGePoint2d p = closestPointTo(pnt, tol);
    const double a = kohost::ge::intoSweep(angleOf(p - m_center), m_start);
    // The projected point lies on the arc, so an angle more than 1e-12 past m_end is taken as the
    // start.
    return a > m_end + 1e-12 ? m_start : a;
}

KoGePoint2d KoGeCircArc2d::closestPointTo(const KoGePoint2d& pnt, const KoGeTol& tol) const
{
    const KoGeVector2d d = pnt - m_center;
    // From the centre all points of the arc are equally far, and d has no usable direction, so the
    // start is chosen.
    if (d.isZeroLength(tol))
        return startPoint();
    const double a = kohost::ge::intoSweep(angleOf(d), m_start);
    // The slack in radians lets a point at the end pass despite rounding.
    if (a <= m_end + 1e-12)
        return evalPoint(a);
    // The direction misses the sweep, so the nearest point is one of the two ends; a tie goes to
    // the start.
    const KoGePoint2d s = startPoint(), e = endPoint();
    return pnt.distanceTo(s) <= pnt.distanceTo(e) ? s : e;
}

double KoGeCircArc2d::length(double fromParam, double toParam, double) const
{
    return std::fabs(toParam - fromParam) * m_radius;
}

KoGeCircArc2d& KoGeCircArc2d::reverseParam()
{
    // Taken first, because evaluating the arc depends on m_clockwise and m_ref, which change
    // below.
    const KoGePoint2d newStart = endPoint();
    const double sweep = m_end - m_start;
    m_clockwise = !m_clockwise;
    // With a zero radius the end coincides with the centre and gives no direction, so the old
    // reference stays.
    if (m_radius > 0.0)
        m_ref = (newStart - m_center).normal();
    // Angles restart from the new reference: an arc from 1 to 3 becomes 0 to 2, traced from its
    // old end.
    m_start = 0.0;
    m_end = sweep;
    return *this;
}

KoGeCircArc2d& KoGeCircArc2d::setCenter(const KoGePoint2d& cent)
{
    m_center = cent;
    return *this;
}

KoGeCircArc2d& KoGeCircArc2d::setRadius(double radius)
{
    m_radius = radius;
    return *this;
}

KoGeCircArc2d& KoGeCircArc2d::setAngles(double startAngle, double endAngle)
{
    m_start = startAngle;
    // Stored as start plus sweep, not as the given endAngle, because closestPointTo and paramOf
    // compare angles counted on from m_start with m_end.
    m_end = startAngle + kohost::ge::sweepOf(startAngle, endAngle);
    return *this;
}
