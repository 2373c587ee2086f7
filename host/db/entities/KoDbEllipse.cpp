/*
 * Implements an elliptical arc as centre, unit normal, major axis vector, radius ratio and two
 * parameters within one turn. Points follow P(u) = centre + major cos u + minor sin u, where the
 * minor axis is derived from normal, major axis and ratio instead of being stored. The arc runs
 * from m_start over sweep(), which hides the wrap past a full turn, so code here works with
 * m_start + sweep() and not with m_end. The curve primitives at the end serve the general queries
 * of KoDbCurve, and drawing and extents use curvePoint too.
 */
#include "db/entities/KoDbEllipse.h"

#include "KoDbEntityFiling.h"
#include "KoNumeric.h"
#include "KoDbEntityGeom.h"
#include "KoDbEntityList.h"
#include "db/KoDbExtents.h"
#include "ge/KoGePlane.h"
#include "gi/KoGiWorldDraw.h"

#include <cmath>
#include <vector>

KORX_DEFINE_CREATABLE(KoDbEllipse, KoDbCurve, L"ELLIPSE", L"Morvik")

using kohost::ent::kTwoPi;

KoDbEllipse::KoDbEllipse(const KoGePoint3d& center, const KoGeVector3d& normal, const KoGeVector3d& majorAxis,
                         double radiusRatio, double startParam, double endParam)
{
    set(center, normal, majorAxis, radiusRatio, startParam, endParam);
}

Kova::ErrorStatus KoDbEllipse::set(const KoGePoint3d& center, const KoGeVector3d& normal,
                                   const KoGeVector3d& majorAxis, double radiusRatio, double startParam,
                                   double endParam)
{
    double nl = normal.length(), ml = majorAxis.length();
    // The perpendicularity test is relative to both lengths, so large and small ellipses are
    // judged alike. The ratio test is negated so that NaN is refused as well.
    if (nl < 1e-12 || ml < 1e-12 || std::fabs(normal.dotProduct(majorAxis)) > 1e-9 * nl * ml ||
        !(radiusRatio > 0 && radiusRatio <= 1) || !std::isfinite(startParam) || !std::isfinite(endParam))
        return Kova::eInvalidInput;
    assertWriteEnabled();
    m_center = center;
    m_normal = normal / nl;
    // The major axis keeps its length, since that length is the major radius; only the normal is
    // brought to unit length.
    m_major = majorAxis;
    m_ratio = radiusRatio;
    m_start = kohost::ent::angleIn2Pi(startParam);
    m_end = kohost::ent::angleIn2Pi(endParam);
    return Kova::eOk;
}

KoGePoint3d KoDbEllipse::center() const
{
    assertReadEnabled();
    return m_center;
}

Kova::ErrorStatus KoDbEllipse::setCenter(const KoGePoint3d& c)
{
    assertWriteEnabled();
    m_center = c;
    return Kova::eOk;
}

KoGeVector3d KoDbEllipse::normal() const
{
    assertReadEnabled();
    return m_normal;
}

KoGeVector3d KoDbEllipse::majorAxis() const
{
    assertReadEnabled();
    return m_major;
}

KoGeVector3d KoDbEllipse::minorAxis() const
{
    assertReadEnabled();
    // The unit normal makes the cross product as long as the major axis: major (4, 0, 0), normal
    // (0, 0, 1) and ratio 0.5 give (0, 2, 0).
    return m_normal.crossProduct(m_major) * m_ratio;
}

double KoDbEllipse::radiusRatio() const
{
    assertReadEnabled();
    return m_ratio;
}

Kova::ErrorStatus KoDbEllipse::setRadiusRatio(double r)
{
    if (!(r > 0 && r <= 1))
        return Kova::eInvalidInput;
    assertWriteEnabled();
    m_ratio = r;
    return Kova::eOk;
}

double KoDbEllipse::startParam() const
{
    assertReadEnabled();
    return m_start;
}

// The end stays where it is, so the sweep changes: with an end of pi / 2, moving the start from 0
// to pi grows the sweep from pi / 2 to 3 pi / 2.
Kova::ErrorStatus KoDbEllipse::setStartParam(double u)
{
    if (!std::isfinite(u))
        return Kova::eInvalidInput;
    assertWriteEnabled();
    m_start = kohost::ent::angleIn2Pi(u);
    return Kova::eOk;
}

// Unlike the stored m_end, the result is above the start and may exceed a turn: start 3 pi / 2 and
// stored end pi / 2 give 5 pi / 2.
double KoDbEllipse::endParam() const
{
    assertReadEnabled();
    return m_start + sweep();
}

Kova::ErrorStatus KoDbEllipse::setEndParam(double u)
{
    if (!std::isfinite(u))
        return Kova::eInvalidInput;
    assertWriteEnabled();
    m_end = kohost::ent::angleIn2Pi(u);
    return Kova::eOk;
}

// Equal parameters mean a full ellipse, not an empty arc, so the result is never 0 and callers can
// divide by it.
double KoDbEllipse::sweep() const
{
    double s = kohost::ent::angleIn2Pi(m_end - m_start);
    return s == 0 ? kTwoPi : s;
}

bool KoDbEllipse::isClosed() const
{
    assertReadEnabled();
    // The exact comparison works because sweep() returns this very constant when the parameters
    // coincide.
    return sweep() == kTwoPi;
}

template <class Io> void KoDbEllipse::fileFields(Io& io)
{
    io(m_center);
    io(m_normal);
    io(m_major);
    io(m_ratio);
    io(m_start);
    io(m_end);
    // Parameters are kept within a turn; one outside it (NaN included) is damage, and would make
    // the length's panel count meaningless.
    io.check(m_ratio > 0 && m_ratio <= 1 && m_major.length() > 0 && m_start >= 0 && m_start < kTwoPi &&
             m_end >= 0 && m_end < kTwoPi);
}

KOHOST_DWG_FILING(KoDbEllipse, KoDbCurve)

Kova::ErrorStatus KoDbEllipse::dxfOutFields(KoDbDxfFiler* f) const
{
    if (Kova::ErrorStatus es = KoDbCurve::dxfOutFields(f); es != Kova::eOk)
        return es;
    kohost::ent::dxfPoint(f, 10, m_center);
    kohost::ent::dxfVector(f, 11, m_major);
    kohost::ent::dxfVector(f, 210, m_normal);
    kohost::ent::dxfReal(f, 40, m_ratio);
    kohost::ent::dxfReal(f, 41, m_start);
    // The end is written unwrapped, so it is greater than the start, whereas fileFields stores
    // m_end within a turn.
    kohost::ent::dxfReal(f, 42, m_start + sweep());
    return Kova::eOk;
}

bool KoDbEllipse::worldDraw(KoGiWorldDraw* wd)
{
    // 96 equal parameter steps give 97 points; on a full ellipse the last falls back on the first,
    // which closes the outline.
    const int n = 96;
    std::vector<KoGePoint3d> pts;
    pts.reserve(n + 1);
    for (int i = 0; i <= n; ++i)
        pts.push_back(curvePoint(m_start + sweep() * i / n));
    wd->geometry().polyline(static_cast<int>(pts.size()), pts.data());
    return true;
}

void KoDbEllipse::getEcs(KoGeMatrix3d& ecs) const
{
    assertReadEnabled();
    ecs = kohost::ent::ocsToWcs(m_normal);
}

Kova::ErrorStatus KoDbEllipse::getPlane(KoGePlane& plane, KoDb::Planarity& planarity) const
{
    assertReadEnabled();
    plane = KoGePlane(m_center, m_normal);
    planarity = KoDb::kPlanar;
    return Kova::eOk;
}

Kova::ErrorStatus KoDbEllipse::transformBy(const KoGeMatrix3d& m)
{
    // a and b are conjugate semi-diameters of the image; its axes are where
    // |a cos u + b sin u| is extreme.
    KoGeVector3d a = m * m_major;
    KoGeVector3d b = m * (m_normal.crossProduct(m_major) * m_ratio);
    // Half the angle whose tangent is 2ab / (aa - bb) makes p the longest semi-diameter and q the
    // shortest. Stretching a unit circle by 3 in y gives a = (1, 0, 0), b = (0, 3, 0), u0 = pi /
    // 2, p = (0, 3, 0) and q = (-1, 0, 0), hence ratio 1/3.
    double u0 = 0.5 * std::atan2(2 * a.dotProduct(b), a.dotProduct(a) - b.dotProduct(b));
    KoGeVector3d p = a * std::cos(u0) + b * std::sin(u0);
    KoGeVector3d q = a * -std::sin(u0) + b * std::cos(u0);
    // Near a circle, rounding can leave q the longer one. Another quarter turn swaps the axes, and
    // the sign change keeps p x q, and with it the normal, as it was.
    if (q.length() > p.length()) {
        u0 += kohost::ent::kPi / 2;
        KoGeVector3d t = p;
        p = q;
        q = t * -1.0;
    }
    KoGeVector3d n = p.crossProduct(q);
    if (p.length() < 1e-300 || n.length() < 1e-300)
        return Kova::eCannotScaleNonUniformly; // the ellipse collapses to a line
    assertWriteEnabled();
    // The sweep has to be taken before m_start is overwritten, because it is computed from both
    // stored parameters.
    double s = sweep();
    m_center = m * m_center;
    m_major = p;
    // Building the normal from p and q keeps the direction of increasing parameter through a
    // mirror, which therefore needs no case of its own.
    m_normal = n / n.length();
    m_ratio = std::min(1.0, q.length() / p.length());
    m_start = kohost::ent::angleIn2Pi(m_start - u0);
    m_end = kohost::ent::angleIn2Pi(m_start + s);
    return Kova::eOk;
}

Kova::ErrorStatus KoDbEllipse::getGeomExtents(KoDbExtents& ext) const
{
    assertReadEnabled();
    // Per world axis k: x_k(u) = c + M_k cos u + m_k sin u is extreme at
    // u = atan2(m_k, M_k) and that plus pi.
    KoGeVector3d mi = m_normal.crossProduct(m_major) * m_ratio;
    const double M[3] = {m_major.x, m_major.y, m_major.z};
    const double N[3] = {mi.x, mi.y, mi.z};
    double s = sweep();
    ext.addPoint(curvePoint(m_start));
    ext.addPoint(curvePoint(m_start + s));
    for (int k = 0; k < 3; ++k) {
        double u = std::atan2(N[k], M[k]);
        for (double c : {u, u + kohost::ent::kPi}) {
            // Measures the candidate as a distance from the start, so an arc across the zero angle
            // needs no special test. For an arc from 0 with sweep pi / 2, the x extreme at pi lies
            // beyond the sweep and is skipped.
            double d = kohost::ent::angleIn2Pi(c - m_start);
            if (d <= s)
                ext.addPoint(curvePoint(m_start + d));
        }
    }
    return Kova::eOk;
}

void KoDbEllipse::list() const
{
    KoDbCurve::list();
    kohost::ent::listPoint(L"center point,", m_center);
    kohost::ent::listf(
        L"   major radius %.4f\n   radius ratio %.4f\n   start parameter %.4f\n   end parameter %.4f\n",
        m_major.length(), m_ratio, m_start, m_start + sweep());
}

void KoDbEllipse::curveRange(double& start, double& end) const
{
    start = m_start;
    end = m_start + sweep();
}

KoGePoint3d KoDbEllipse::curvePoint(double u) const
{
    return m_center + m_major * std::cos(u) + m_normal.crossProduct(m_major) * (m_ratio * std::sin(u));
}

KoGeVector3d KoDbEllipse::curveDeriv(double u) const
{
    return m_major * -std::sin(u) + m_normal.crossProduct(m_major) * (m_ratio * std::cos(u));
}

double KoDbEllipse::curveClosestParam(const KoGePoint3d& point, bool extend) const
{
    // With extend the search covers the whole ellipse, so the result can lie past the end of the
    // arc. The coarse scan finds the right valley, as the distance can have more than one local
    // minimum.
    double s = m_start, e = extend ? m_start + kTwoPi : m_start + sweep();
    const int n = 128;
    double best = s, bestD = point.distanceTo(curvePoint(s));
    for (int i = 1; i <= n; ++i) {
        double u = s + (e - s) * i / n;
        double d = point.distanceTo(curvePoint(u));
        if (d < bestD)
            bestD = d, best = u;
    }
    // Newton on g(u) = (P(u) - p) . P'(u), kept inside the sample's bracket.
    double lo = std::max(s, best - (e - s) / n), hi = std::min(e, best + (e - s) / n);
    double u = best;
    for (int it = 0; it < 30; ++it) {
        KoGeVector3d d1 = curveDeriv(u);
        // The second derivative of P is the negative of this vector, which is why the term is
        // subtracted in gp.
        KoGeVector3d d2 = curvePoint(u) - m_center;
        KoGeVector3d r = curvePoint(u) - point;
        double g = r.dotProduct(d1);
        double gp = d1.dotProduct(d1) - r.dotProduct(d2);
        // Where the slope is not positive, a Newton step could head for a maximum, so refinement
        // stops here.
        if (gp <= 0)
            break;
        double next = std::clamp(u - g / gp, lo, hi);
        if (std::fabs(next - u) < 1e-15)
            break;
        u = next;
    }
    // The refined parameter is taken only if it is no farther away than the best sample.
    return point.distanceTo(curvePoint(u)) <= bestD ? u : best;
}

double KoDbEllipse::curveLength(double param) const
{
    // Composite Simpson's rule on |P'(u)|; smooth integrand, so 256 panels
    // per turn is far below drawing precision.
    double span = param - m_start;
    if (!(span > 0))
        return 0;
    // A span of more than a few turns comes only from a caller's own parameter: the panels stop
    // at what sixteen turns take.
    const int n = 2 * kohost::clampedCount(std::ceil(128 * span / kTwoPi), 8, 128 * 16);
    double h = span / n, sum = 0;
    for (int i = 0; i <= n; ++i) {
        double w = (i == 0 || i == n) ? 1 : (i % 2 ? 4 : 2);
        sum += w * curveDeriv(m_start + i * h).length();
    }
    return sum * h / 3;
}

// Bisection works because the length grows with the parameter. Starting from a full turn, about 50
// halvings bring the bracket below 1e-14.
double KoDbEllipse::curveParamAtLength(double length) const
{
    double lo = m_start, hi = m_start + sweep();
    for (int it = 0; it < 60 && hi - lo > 1e-14; ++it) {
        double mid = (lo + hi) / 2;
        (curveLength(mid) < length ? lo : hi) = mid;
    }
    return (lo + hi) / 2;
}
