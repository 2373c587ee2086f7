/*
 * Works out planar geometry for entities whose coordinates are given relative to a normal. The
 * angle, arc and coordinate helpers take their in-plane axes from ocsAxes, so an angle or object
 * point means the same in each of them. A bulged polyline segment becomes a counter-clockwise arc
 * with a reversed flag, and the segment methods turn the fraction round where that flag is set. A
 * chain adds the segment's index to this fraction, giving one parameter for the whole polyline.
 * Apart from transformBy, which rewrites its arc in place, the functions keep no state between
 * calls.
 */
#include "KoDbEntityGeom.h"

#include "db/KoDbExtents.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace kohost::ent {

// The axes come out unit length and perpendicular, with X cross Y along the normal, which need not
// be unit length itself. A normal of (0,0,-1) gives X = (-1,0,0) and Y = (0,1,0).
void ocsAxes(const KoGeVector3d& normal, KoGeVector3d& xAxis, KoGeVector3d& yAxis)
{
    // The plan's normal, which nearly every entity has, takes the world axes: the very bits the
    // rule below gives it (a normal of -0 components is left to the rule).
    if (std::bit_cast<std::uint64_t>(normal.x) == 0 && std::bit_cast<std::uint64_t>(normal.y) == 0 &&
        normal.z == 1.0) {
        xAxis = KoGeVector3d(1, 0, 0);
        yAxis = KoGeVector3d(0, 1, 0);
        return;
    }
    KoGeVector3d n = normal;
    double len = n.length();
    // A normal too short to have a usable direction counts as world Z, which also avoids dividing
    // by almost zero.
    if (len < 1e-12)
        n = KoGeVector3d(0, 0, 1);
    else
        n = n / len;
    const double limit = 1.0 / 64.0;
    // Near world Z a cross product with Z would be almost zero and its direction unreliable, so
    // world Y is used there. The limit must stay exactly 1/64, or stored object coordinates would
    // be read in other axes.
    if (std::fabs(n.x) < limit && std::fabs(n.y) < limit)
        xAxis = KoGeVector3d(0, 1, 0).crossProduct(n);
    else
        xAxis = KoGeVector3d(0, 0, 1).crossProduct(n);
    xAxis = xAxis / xAxis.length();
    yAxis = n.crossProduct(xAxis);
    yAxis = yAxis / yAxis.length();
}

KoGeMatrix3d ocsToWcs(const KoGeVector3d& normal)
{
    KoGeVector3d x, y;
    ocsAxes(normal, x, y);
    KoGeMatrix3d m;
    m.setCoordSystem(KoGePoint3d(0, 0, 0), x, y, x.crossProduct(y));
    return m;
}

// Most entities lie in the world's plane, where both systems are one (up to the sign of a zero).
static bool isWorldNormal(const KoGeVector3d& n) { return n.x == 0 && n.y == 0 && n.z == 1; }

KoGePoint3d toWcs(const KoGeVector3d& normal, const KoGePoint3d& p)
{
    KoGeVector3d x, y;
    ocsAxes(normal, x, y);
    KoGeVector3d z = x.crossProduct(y);
    // The planes share the world origin, so p.z is the elevation along the normal. With normal
    // (0,0,-1), the point (2,3,5) goes to (-2,3,-5).
    return KoGePoint3d(0, 0, 0) + x * p.x + y * p.y + z * p.z;
}

KoGePoint3d toOcs(const KoGeVector3d& normal, const KoGePoint3d& p)
{
    if (isWorldNormal(normal))
        return p;
    KoGeVector3d x, y;
    ocsAxes(normal, x, y);
    KoGeVector3d z = x.crossProduct(y);
    KoGeVector3d v = p - KoGePoint3d(0, 0, 0);
    // The axes are orthonormal, so dot products undo toWcs without a matrix inverse.
    return KoGePoint3d(v.dotProduct(x), v.dotProduct(y), v.dotProduct(z));
}

double angleIn2Pi(double a)
{
    if (!std::isfinite(a))
        return 0;
    // The remainder of an angle within a turn is the angle itself, to the bit: most are (an arc
    // tangent's always).
    if (!(std::fabs(a) < kTwoPi))
        a = std::fmod(a, kTwoPi);
    // fmod keeps the sign of its argument, so a negative remainder needs one more turn.
    if (a < 0)
        a += kTwoPi;
    // A tiny negative angle such as -1e-20 rounds to exactly a full turn when it is added above;
    // folding it to 0 keeps the range half open.
    if (a >= kTwoPi)
        a = 0;
    return a;
}

KoGePoint3d pointOnCircle(const KoGePoint3d& center, double radius, const KoGeVector3d& normal, double angle)
{
    KoGeVector3d x, y;
    ocsAxes(normal, x, y);
    return center + x * (radius * std::cos(angle)) + y * (radius * std::sin(angle));
}

double angleOnCircle(const KoGePoint3d& center, const KoGeVector3d& normal, const KoGePoint3d& p)
{
    KoGeVector3d x, y;
    ocsAxes(normal, x, y);
    KoGeVector3d v = p - center;
    double a = std::atan2(v.dotProduct(y), v.dotProduct(x));
    return angleIn2Pi(a);
}

void addArcExtents(KoDbExtents& ext, const KoGePoint3d& center, double radius, const KoGeVector3d& normal,
                   double startAngle, double endAngle)
{
    double s = angleIn2Pi(startAngle);
    double sweep = angleIn2Pi(endAngle - startAngle);
    // A full circle given as 0 to 2pi wraps to a sweep of 0, so differing angles restore the whole
    // turn. Equal angles stay a single point.
    if (sweep == 0 && endAngle != startAngle)
        sweep = kTwoPi;
    ext.addPoint(pointOnCircle(center, radius, normal, s));
    ext.addPoint(pointOnCircle(center, radius, normal, s + sweep));
    // The extremes along each world axis: where the circle's tangent is
    // perpendicular to that axis.
    KoGeVector3d x, y;
    ocsAxes(normal, x, y);
    const double xs[3] = {x.x, x.y, x.z};
    const double ys[3] = {y.x, y.y, y.z};
    for (int k = 0; k < 3; ++k) {
        // This world axis is perpendicular to the plane, so the coordinate is constant along the
        // arc and the end points cover it.
        if (xs[k] == 0 && ys[k] == 0)
            continue;
        double a = std::atan2(ys[k], xs[k]);
        for (double c : {a, a + kPi}) {
            // Measuring from the start lets an arc pass angle 0: from 350 degrees with a sweep of
            // 20, the extreme at 0 has offset 10 and is counted.
            double d = angleIn2Pi(c - s);
            if (d <= sweep)
                ext.addPoint(pointOnCircle(center, radius, normal, s + d));
        }
    }
}

// The points must differ and the bulge must be nonzero, since both the chord and the sine are
// divisors; fromBulge sees to this. From (0,0) to (2,0) with bulge tan(pi/8), the included angle
// is pi/2, the radius sqrt(2), h is 1 and the centre (1,1), with angles running from 5pi/4 to
// 7pi/4.
KoBulgeArc bulgeArc(const KoGePoint2d& p0, const KoGePoint2d& p1, double bulge)
{
    KoBulgeArc arc;
    double dx = p1.x - p0.x, dy = p1.y - p0.y;
    double chord = std::sqrt(dx * dx + dy * dy);
    double included = 4.0 * std::atan(bulge); // signed
    arc.radius = chord / (2.0 * std::sin(std::fabs(included) / 2.0));
    // Centre: from the chord's midpoint along its left normal for a
    // counter-clockwise arc; h turns negative past a half turn.
    double h = arc.radius * std::cos(std::fabs(included) / 2.0);
    double sign = bulge > 0 ? 1.0 : -1.0;
    double mx = (p0.x + p1.x) / 2, my = (p0.y + p1.y) / 2;
    double nx = -dy / chord, ny = dx / chord;
    arc.center = KoGePoint2d(mx + sign * h * nx, my + sign * h * ny);
    double a0 = std::atan2(p0.y - arc.center.y, p0.x - arc.center.x);
    double a1 = std::atan2(p1.y - arc.center.y, p1.x - arc.center.x);
    arc.reversed = bulge < 0;
    // A clockwise segment is stored from p1 to p0, so its angles still increase. endAngle may pass
    // 2pi and is not wrapped, because callers take the sweep as end minus start.
    if (arc.reversed) {
        arc.startAngle = angleIn2Pi(a1);
        arc.endAngle = arc.startAngle + std::fabs(included);
    } else {
        arc.startAngle = angleIn2Pi(a0);
        arc.endAngle = arc.startAngle + included;
    }
    return arc;
}

KoPlanarXform planarXform(const KoGeMatrix3d& m, const KoGeVector3d& normal)
{
    KoGeVector3d x, y;
    ocsAxes(normal, x, y);
    KoGeVector3d mx = m * x, my = m * y;
    KoPlanarXform r;
    KoGeVector3d n = mx.crossProduct(my);
    double nl = n.length();
    // Taking the normal from the mapped axes makes a mirror within the plane flip it: negating
    // world X turns (0,0,1) into (0,0,-1). If the plane collapses, the old normal stays.
    r.normal = nl > 0 ? n / nl : normal;
    double lx = mx.length(), ly = my.length();
    r.scale = lx;
    double tol = 1e-9 * (lx + ly + 1e-300);
    // A circle stays a circle only if the mapped axes are equally long and still perpendicular.
    // The dot product grows with the square of the length, hence the extra factor on its
    // tolerance.
    r.uniform = std::fabs(lx - ly) <= tol && std::fabs(mx.dotProduct(my)) <= tol * (lx + ly);
    return r;
}

double transformAngle(const KoGeMatrix3d& m, const KoGeVector3d& oldNormal, const KoGeVector3d& newNormal,
                      double angle)
{
    KoGeVector3d x, y, nx, ny;
    ocsAxes(oldNormal, x, y);
    ocsAxes(newNormal, nx, ny);
    // The direction itself is mapped and measured again, because the new normal can bring quite
    // different X and Y axes.
    KoGeVector3d d = m * (x * std::cos(angle) + y * std::sin(angle));
    return angleIn2Pi(std::atan2(d.dotProduct(ny), d.dotProduct(nx)));
}

KoGeVector3d KoArcGeom::deriv(double t) const
{
    KoGeVector3d x, y;
    ocsAxes(normal, x, y);
    return x * (-radius * std::sin(t)) + y * (radius * std::cos(t));
}

double KoArcGeom::closestParam(const KoGePoint3d& p, bool extend) const
{
    // The result is start plus an offset and is not wrapped, so it may exceed 2pi; closestFraction
    // relies on this when it subtracts start.
    double d = angleIn2Pi(angleOnCircle(center, normal, p) - start);
    if (extend || d <= sweep)
        return start + d;
    // Off the sweep: the end whose point is the nearer.
    return p.distanceTo(point(start)) <= p.distanceTo(point(start + sweep)) ? start : start + sweep;
}

bool KoArcGeom::transformBy(const KoGeMatrix3d& m)
{
    KoPlanarXform px = planarXform(m, normal);
    // Returning before any field is written leaves the arc unchanged on failure.
    if (!px.uniform)
        return false;
    // Needs the old normal, so it comes before the assignments. The sweep needs no change: a
    // mirror flips the normal, and the arc stays counter-clockwise about the new one.
    double newStart = transformAngle(m, normal, px.normal, start);
    center = m * center;
    radius *= px.scale;
    normal = px.normal;
    start = newStart;
    return true;
}

KoSegGeom KoSegGeom::line(const KoGePoint3d& p0, const KoGePoint3d& p1)
{
    KoSegGeom s;
    s.p0 = p0;
    s.p1 = p1;
    return s;
}

KoSegGeom KoSegGeom::fromBulge(const KoGeVector3d& normal, double elevation, const KoGePoint2d& a,
                               const KoGePoint2d& b, double bulge)
{
    KoSegGeom s = line(toWcs(normal, KoGePoint3d(a.x, a.y, elevation)),
                       toWcs(normal, KoGePoint3d(b.x, b.y, elevation)));
    // These cases would make bulgeArc divide by zero or yield no numbers, so they stay straight
    // lines.
    if (bulge == 0 || !std::isfinite(bulge) || (a.x == b.x && a.y == b.y))
        return s;
    KoBulgeArc ba = bulgeArc(a, b, bulge);
    s.isArc = true;
    s.reversed = ba.reversed;
    s.arc.center = toWcs(normal, KoGePoint3d(ba.center.x, ba.center.y, elevation));
    s.arc.radius = ba.radius;
    s.arc.normal = normal;
    s.arc.start = ba.startAngle;
    s.arc.sweep = ba.endAngle - ba.startAngle;
    return s;
}

KoGePoint3d KoSegGeom::point(double f) const
{
    if (!isArc)
        return p0 + (p1 - p0) * f;
    // For a reversed arc, f = 0 must give the first vertex, which lies at start + sweep.
    return arc.point(arc.start + arc.sweep * (reversed ? 1 - f : f));
}

KoGeVector3d KoSegGeom::deriv(double f) const
{
    if (!isArc)
        return p1 - p0;
    // The chain rule brings in the sweep as the change of angle per unit of f; running backwards
    // also changes the sign.
    KoGeVector3d d = arc.deriv(arc.start + arc.sweep * (reversed ? 1 - f : f)) * arc.sweep;
    return reversed ? d * -1.0 : d;
}

double KoSegGeom::length() const
{
    return isArc ? arc.radius * arc.sweep : p0.distanceTo(p1);
}

double KoSegGeom::closestFraction(const KoGePoint3d& p) const
{
    if (!isArc) {
        KoGeVector3d d = p1 - p0;
        double l2 = d.dotProduct(d);
        // Projects onto the line and clamps to its ends; a segment of zero length answers 0.
        return l2 == 0 ? 0 : std::clamp((p - p0).dotProduct(d) / l2, 0.0, 1.0);
    }
    double f = (arc.closestParam(p, false) - arc.start) / arc.sweep;
    return reversed ? 1 - f : f;
}

std::size_t KoSegChain::split(double t, double& f) const
{
    double n = static_cast<double>(segs.size());
    // A parameter of no number (a closest point on a damaged vertex) is taken as the start.
    t = t > 0 ? std::min(t, n) : 0.0;
    std::size_t i = static_cast<std::size_t>(t);
    // The chain must hold at least one segment. With three segments, t = 3 becomes segment 2 at f
    // = 1, while an inner vertex such as t = 1 belongs to the segment that begins there.
    if (i >= segs.size())
        i = segs.size() - 1;
    f = t - static_cast<double>(i);
    return i;
}

KoGePoint3d KoSegChain::point(double t) const
{
    double f;
    std::size_t i = split(t, f);
    return segs[i].point(f);
}

KoGeVector3d KoSegChain::deriv(double t) const
{
    double f;
    std::size_t i = split(t, f);
    return segs[i].deriv(f);
}

double KoSegChain::closestParam(const KoGePoint3d& p) const
{
    // A negative bestD means nothing has been found yet. Ties keep the earlier segment, and a
    // chain with no usable segment answers 0.
    double best = 0, bestD = -1;
    for (std::size_t i = 0; i < segs.size(); ++i) {
        double f = segs[i].closestFraction(p);
        double d = p.distanceTo(segs[i].point(f));
        // A segment through a vertex of no number is nowhere; the nearest sound one answers.
        if (!(d >= 0))
            continue;
        if (bestD < 0 || d < bestD)
            bestD = d, best = static_cast<double>(i) + f;
    }
    return best;
}

double KoSegChain::lengthAt(double t) const
{
    double f;
    std::size_t i = split(t, f);
    double len = 0;
    for (std::size_t k = 0; k < i; ++k)
        len += segs[k].length();
    // Lines and circular arcs are run through at constant speed, so the fraction of the parameter
    // is also the fraction of the length.
    return len + segs[i].length() * f;
}

// Inverse of lengthAt, using up the length segment by segment. With lengths 2 and 4, a length of 3
// leaves 1 for the second segment and gives 1.25. Negative lengths give 0, and those past the end
// stop at the last segment's end.
double KoSegChain::paramAtLength(double len) const
{
    for (std::size_t i = 0; i < segs.size(); ++i) {
        double l = segs[i].length();
        if (len <= l || i + 1 == segs.size())
            return static_cast<double>(i) + (l > 0 ? std::clamp(len / l, 0.0, 1.0) : 0.0);
        len -= l;
    }
    return 0;
}

} // namespace kohost::ent
