/*
 * Represents a circle or circular arc in space and answers questions about points, parameters,
 * tangents and line intersections on it. A parameter is an angle in radians, measured from the
 * reference vector towards normal x reference, and evalPoint turns it into a point. The other way
 * round, angleOf gives the raw angle of a point and toSweep shifts it into the turn that begins at
 * the start angle. The setters keep the normal and the reference vector at unit length and
 * perpendicular, which the evaluation and the projections rely on.
 */
#include "ge/KoGeCircArc3d.h"

#include "KoGeAngles.h"

#include "ge/KoGeLinearEnt3d.h"
#include "ge/KoGeMatrix3d.h"
#include "ge/KoGePlane.h"

#include <cmath>
#include <numbers>

using kohost::ge::kGeTwoPi;

KoGeCircArc3d::KoGeCircArc3d() = default;

KoGeCircArc3d::KoGeCircArc3d(const KoGePoint3d& cent, const KoGeVector3d& nrm, double radius)
{
    set(cent, nrm, radius);
}

KoGeCircArc3d::KoGeCircArc3d(const KoGePoint3d& cent, const KoGeVector3d& nrm, const KoGeVector3d& refVec,
                             double radius, double startAngle, double endAngle)
{
    set(cent, nrm, refVec, radius, startAngle, endAngle);
}

KoGeCircArc3d::KoGeCircArc3d(const KoGePoint3d& startPoint, const KoGePoint3d& pnt,
                             const KoGePoint3d& endPoint)
{
    set(startPoint, pnt, endPoint);
}

KoGeCircArc3d& KoGeCircArc3d::set(const KoGePoint3d& cent, const KoGeVector3d& nrm, double radius)
{
    // No reference direction is given, so any vector perpendicular to the normal will do; for a
    // full circle it only decides where parameter 0 lies.
    return set(cent, nrm, nrm.perpVector(), radius, 0.0, kGeTwoPi);
}

KoGeCircArc3d& KoGeCircArc3d::set(const KoGePoint3d& cent, const KoGeVector3d& nrm,
                                  const KoGeVector3d& refVec, double radius, double startAngle,
                                  double endAngle)
{
    m_center = cent;
    m_radius = radius;
    // The axes do not depend on the angles, but both must be set before a point can be evaluated.
    setAxes(nrm, refVec);
    return setAngles(startAngle, endAngle);
}

KoGeCircArc3d& KoGeCircArc3d::set(const KoGePoint3d& startPoint, const KoGePoint3d& pnt,
                                  const KoGePoint3d& endPoint)
{
    KoGe::ErrorCondition error;
    return set(startPoint, pnt, endPoint, error);
}

KoGeCircArc3d& KoGeCircArc3d::set(const KoGePoint3d& startPoint, const KoGePoint3d& pnt,
                                  const KoGePoint3d& endPoint, KoGe::ErrorCondition& error)
{
    const KoGeVector3d a = pnt - startPoint, b = endPoint - startPoint;
    const KoGeVector3d n = a.crossProduct(b);
    const double n2 = n.lengthSqrd();
    // The cross product's length is |a||b| times the sine of the angle at startPoint, so the last
    // test compares that sine with the tolerance and does not depend on the size of the triangle.
    if (a.isZeroLength() || b.isZeroLength() || (pnt - endPoint).isZeroLength() ||
        n.length() <= KoGeContext::gTol.equalVector() * a.length() * b.length()) {
        // Coinciding or collinear points leave a zero-radius arc at startPoint with a zero normal.
        // tangent and intersectWith test for that normal and return false.
        error = KoGe::kLinearlyDependentArg1Arg2Arg3;
        m_center = startPoint;
        m_normal = KoGeVector3d();
        m_ref = KoGeVector3d::kXAxis;
        m_radius = 0.0;
        m_start = 0.0;
        m_end = 0.0;
        return *this;
    }
    error = KoGe::kOk;
    // Circumcentre of the triangle, relative to startPoint.
    const KoGeVector3d rel =
        (n.crossProduct(a) * b.lengthSqrd() + b.crossProduct(n) * a.lengthSqrd()) / (2.0 * n2);
    // For (0,0,0), (1,1,0), (2,0,0): a = (1,1,0), b = (2,0,0), n = (0,0,-2), and rel comes to
    // (8,0,0) / 8 = (1,0,0), so the centre is (1,0,0) and the radius 1.
    m_center = startPoint + rel;
    m_normal = n.normal();
    m_radius = rel.length();
    // Measuring from startPoint puts it at angle 0. As the normal follows a x b, the sweep passes
    // pnt before it reaches endPoint; in the example above pnt lies at pi/2 and the end at pi.
    m_ref = (startPoint - m_center).normal();
    m_start = 0.0;
    m_end = angleOf(endPoint);
    // An arc has to have a positive sweep, so an end angle of zero is taken as a full turn.
    if (m_end <= 0.0)
        m_end = kGeTwoPi;
    return *this;
}

bool KoGeCircArc3d::isKindOf(KoGe::EntityId entType) const
{
    return entType == KoGe::kCircArc3d || entType == KoGe::kConic3d || KoGeCurve3d::isKindOf(entType);
}

KoGeCircArc3d& KoGeCircArc3d::transformBy(const KoGeMatrix3d& xfm)
{
    // Taken before the members change, because it needs the old normal and reference vector.
    const KoGeVector3d perp = m_normal.crossProduct(m_ref);
    const KoGeVector3d u = xfm * m_ref, v = xfm * perp;
    m_center = xfm * m_center;
    // Both axes start at unit length, so their new lengths are the scale factors. A uniform scale
    // of 2 gives 0.5 * (2 + 2) = 2; with unequal factors the radius takes their mean and the
    // result is still a circle. The angles stay as they are.
    m_radius *= 0.5 * (u.length() + v.length());
    // u x v keeps the sweep's orientation through reflections.
    m_normal = u.crossProduct(v).normal();
    m_ref = u.normal();
    return *this;
}

void KoGeCircArc3d::getInterval(KoGeInterval& range) const
{
    range.set(m_start, m_end);
}

KoGePoint3d KoGeCircArc3d::evalPoint(double param) const
{
    const KoGeVector3d perp = m_normal.crossProduct(m_ref);
    return m_center + (m_ref * std::cos(param) + perp * std::sin(param)) * m_radius;
}

KoGePoint3d KoGeCircArc3d::evalPoint(double param, int numDeriv, KoGeVector3dArray& derivArray) const
{
    // The array is emptied first, so entry 0 is the first derivative whatever it held before. Each
    // entry is scaled by the radius.
    derivArray.removeAll();
    const KoGeVector3d perp = m_normal.crossProduct(m_ref);
    const double c = std::cos(param), s = std::sin(param);
    // Derivatives cycle through (-s, c), (-c, -s), (s, -c), (c, s).
    for (int i = 1; i <= numDeriv; ++i) {
        double cu = 0, cv = 0;
        switch (i % 4) {
        case 1:
            cu = -s, cv = c;
            break;
        case 2:
            cu = -c, cv = -s;
            break;
        case 3:
            cu = s, cv = -c;
            break;
        default:
            cu = c, cv = s;
            break;
        }
        derivArray.append((m_ref * cu + perp * cv) * m_radius);
    }
    return evalPoint(param);
}

// Gives the angle from the reference vector in [0, 2pi), without regard to the start angle. Any
// offset along the normal drops out in the two dot products, so the point need not lie in the
// plane.
double KoGeCircArc3d::angleOf(const KoGePoint3d& pnt) const
{
    const KoGeVector3d d = pnt - m_center;
    const KoGeVector3d perp = m_normal.crossProduct(m_ref);
    return kohost::ge::angleIn2Pi(std::atan2(d.dotProduct(perp), d.dotProduct(m_ref)));
}

// An arc that starts at 3pi/2 and sweeps by pi ends at 5pi/2. The raw angle 0 becomes 2pi here,
// which lies inside that range and can be compared with m_end.
double KoGeCircArc3d::toSweep(double angle) const
{
    return kohost::ge::intoSweep(angle, m_start);
}

double KoGeCircArc3d::paramOf(const KoGePoint3d& pnt, const KoGeTol& tol) const
{
    // The point is moved onto the arc first, so a point away from the curve yields the parameter
    // of its nearest arc point.
    const KoGePoint3d p = closestPointTo(pnt, tol);
    double a = toSweep(angleOf(p));
    // The end point of a closed sweep maps to the start.
    if (a > m_end + 1e-12)
        a = m_start;
    return a;
}

KoGePoint3d KoGeCircArc3d::closestPointTo(const KoGePoint3d& pnt, const KoGeTol& tol) const
{
    // Dropping the part along the normal leaves the direction in the plane, and the nearest point
    // of the full circle lies along it.
    const KoGeVector3d d = (pnt - m_center).orthoProject(m_normal);
    if (d.isZeroLength(tol))
        return startPoint(); // every circle point is as near; take the start
    const double a = toSweep(angleOf(m_center + d));
    if (a <= m_end + 1e-12)
        return evalPoint(a);
    // The nearest circle point lies outside the sweep, so one of the two ends is nearest; the
    // start wins a tie.
    const KoGePoint3d s = startPoint(), e = endPoint();
    return pnt.distanceSqrdTo(s) <= pnt.distanceSqrdTo(e) ? s : e;
}

double KoGeCircArc3d::length(double fromParam, double toParam, double) const
{
    // Parameters are radians, so arc length is angle times radius: from 0 to pi at radius 2 gives
    // 2pi. The order of the parameters does not matter, and they are not clipped to the arc's
    // interval.
    return std::fabs(toParam - fromParam) * m_radius;
}

KoGeCircArc3d& KoGeCircArc3d::reverseParam()
{
    // Flip the normal and measure from the old end point.
    const KoGePoint3d newStart = endPoint();
    const double sweep = m_end - m_start;
    m_normal = -m_normal;
    m_ref = (newStart - m_center).normal();
    // With a zero radius the end point is the centre and gives no direction, so any perpendicular
    // is used.
    if (m_ref.isZeroLength())
        m_ref = m_normal.perpVector().normal();
    // The interval becomes [0, sweep]. An arc over [1, 3] ends up over [0, 2], so a caller that
    // stored the old interval must read it again.
    m_start = 0.0;
    m_end = sweep;
    return *this;
}

bool KoGeCircArc3d::isClosed(const KoGeTol& tol) const
{
    return m_end - m_start >= kGeTwoPi - tol.equalVector();
}

void KoGeCircArc3d::getPlane(KoGePlane& plane) const
{
    // The second axis is normal x reference, so the plane's two axes match the directions of
    // parameters 0 and pi/2.
    plane.set(m_center, m_ref, m_normal.crossProduct(m_ref));
}

KoGeCircArc3d& KoGeCircArc3d::setCenter(const KoGePoint3d& cent)
{
    m_center = cent;
    return *this;
}

KoGeCircArc3d& KoGeCircArc3d::setAxes(const KoGeVector3d& nrm, const KoGeVector3d& refVec)
{
    m_normal = nrm.normal();
    // The reference vector is kept in the circle's plane.
    m_ref = refVec.orthoProject(m_normal).normal();
    // A reference vector parallel to the normal projects to nothing, so a perpendicular one takes
    // its place.
    if (m_ref.isZeroLength())
        m_ref = m_normal.perpVector().normal();
    return *this;
}

KoGeCircArc3d& KoGeCircArc3d::setRadius(double radius)
{
    m_radius = radius;
    return *this;
}

KoGeCircArc3d& KoGeCircArc3d::setAngles(double startAngle, double endAngle)
{
    m_start = startAngle;
    // The start is kept as given and the end always lies above it by at most a full turn. From
    // 3pi/2 to pi/2 the sweep is pi and the stored end 5pi/2; equal angles give a full circle.
    m_end = m_start + kohost::ge::sweepOf(startAngle, endAngle);
    return *this;
}

KoGeCircArc3d& KoGeCircArc3d::setInterval(const KoGeInterval& interval)
{
    return setAngles(interval.lowerBound(), interval.upperBound());
}

bool KoGeCircArc3d::tangent(const KoGePoint3d& pnt, KoGeLine3d& line, const KoGeTol& tol) const
{
    if (m_radius <= tol.equalPoint() || m_normal.isZeroLength())
        return false;
    const double a = paramOf(pnt, tol);
    const KoGeVector3d perp = m_normal.crossProduct(m_ref);
    // The direction is the first derivative without the radius, which makes it a unit vector
    // pointing the way the parameter grows.
    line.set(evalPoint(a), (m_ref * -std::sin(a) + perp * std::cos(a)));
    return true;
}

bool KoGeCircArc3d::intersectWith(const KoGeLinearEnt3d& line, int& intn, KoGePoint3d& p1, KoGePoint3d& p2,
                                  const KoGeTol& tol) const
{
    intn = 0;
    if (m_normal.isZeroLength())
        return false;
    KoGePlane plane;
    getPlane(plane);
    KoGePoint3d found[2];
    int count = 0;
    const KoGeVector3d dir = line.direction();
    // Candidates are worked out for the unbounded line and the full circle, so each must also lie
    // on the actual line entity and within the sweep. A point equal to the first one found is
    // dropped. No path calls this more than twice, which fits the array.
    auto keep = [&](const KoGePoint3d& p) {
        const bool onLine = line.closestPointTo(p, tol).isEqualTo(p, tol);
        const bool onArc = closestPointTo(p, tol).isEqualTo(p, tol);
        if (onLine && onArc && !(count == 1 && found[0].isEqualTo(p, tol)))
            found[count++] = p;
    };
    if (std::fabs(dir.dotProduct(m_normal)) > tol.equalVector()) {
        // Crosses the circle's plane once.
        KoGeLine3d full;
        line.getLine(full);
        KoGePoint3d p;
        if (full.intersectWith(plane, p, tol) &&
            std::fabs(p.distanceTo(m_center) - m_radius) <= tol.equalPoint())
            keep(p);
    } else if (plane.isOn(line.pointOnLine(), tol)) {
        // In the plane: solve |o + t d - c| = r.
        const KoGeVector3d w = line.pointOnLine() - m_center;
        const double b = w.dotProduct(dir), c = w.lengthSqrd() - m_radius * m_radius;
        const double disc = b * b - c;
        // A line that misses the circle by e has disc near -2 * radius * e, so this slack lets a
        // line within the point tolerance still count as touching.
        const double slack = 2.0 * m_radius * tol.equalPoint();
        if (disc >= -slack) {
            const double root = disc > 0.0 ? std::sqrt(disc) : 0.0;
            keep(line.pointOnLine() + dir * (-b - root));
            // A zero root means the line touches at one point, which has been tried already.
            if (root > 0.0)
                keep(line.pointOnLine() + dir * (-b + root));
        }
    }
    // p1 and p2 are written only as far as points were found; the caller must look at intn before
    // reading them.
    intn = count;
    if (count > 0)
        p1 = found[0];
    if (count > 1)
        p2 = found[1];
    return count > 0;
}
