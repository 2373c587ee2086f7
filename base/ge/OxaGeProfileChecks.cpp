// What profile definitions need of rings and profiles: rings from closed curves of the
// drawing, their validity, how they meet, and the area's centre.
#include "OxaGeProfile.h"

#include "db/KoDbEntity.h"
#include "db/KoDbObjectPointer.h"
#include "ge/KoGeInterval.h"

#include <cmath>
#include <memory>
#include <vector>

namespace {

// Serves both as a distance in drawing units and, in segmentsMeet, as a fraction of a segment's
// length, so there the slack grows with the segment.
constexpr double kTol = 1e-9;
// Arcs are judged by their chords: a half circle of radius 100 becomes 16 chords of 11.25 degrees,
// which lie up to about 0.48 inside the true arc. Validity, meeting points and the centroid are
// approximate to that degree.
constexpr int kArcPieces = 16;

// Ring curves are bounded: they have both ends.
KoGePoint2d startOf(const KoGeCurve2d& c)
{
    KoGePoint2d p;
    c.hasStartPoint(p);
    return p;
}

KoGePoint2d endOf(const KoGeCurve2d& c)
{
    KoGePoint2d p;
    c.hasEndPoint(p);
    return p;
}

// The ring as a closed polygon: arcs in pieces; the first point is not repeated at the end.
std::vector<KoGePoint2d> polygonOf(const OxaGeRing& ring)
{
    std::vector<KoGePoint2d> pts;
    for (int i = 0; i < ring.numCurves(); ++i) {
        const KoGeCurve2d& c = *ring.curveAt(i);
        KoGeInterval range;
        c.getInterval(range);
        const int pieces = c.type() == KoGe::kCircArc2d ? kArcPieces : 1;
        // k stops short of the curve's end because that point is the next curve's start. A line
        // therefore adds one point, and the polygon is right only if the curves join end to start.
        for (int k = 0; k < pieces; ++k)
            pts.push_back(c.evalPoint(range.lowerBound() + (range.upperBound() - range.lowerBound()) * k / pieces));
    }
    return pts;
}

double cross(const KoGeVector2d& a, const KoGeVector2d& b)
{
    return a.x * b.y - a.y * b.x;
}

bool onSegment(const KoGePoint2d& p, const KoGePoint2d& a, const KoGePoint2d& b)
{
    // The cross product is the distance of p from the line times the length of ab, hence the bound
    // that grows with that length. If a and b coincide it is 0, and the box tests below decide
    // alone.
    return std::fabs(cross(b - a, p - a)) <= kTol * (1 + (b - a).length()) &&
           std::min(a.x, b.x) - kTol <= p.x && p.x <= std::max(a.x, b.x) + kTol &&
           std::min(a.y, b.y) - kTol <= p.y && p.y <= std::max(a.y, b.y) + kTol;
}

// The segments meet (touching counts); the meeting point in `at`.
bool segmentsMeet(const KoGePoint2d& a, const KoGePoint2d& b, const KoGePoint2d& c, const KoGePoint2d& d,
                  KoGePoint2d& at)
{
    const KoGeVector2d r = b - a, s = d - c;
    const double denom = cross(r, s);
    // The cross product also shrinks with short segments, so it is compared relative to both
    // lengths. Parallel and zero-length segments fail this test and go to the end point checks.
    if (std::fabs(denom) > kTol * r.length() * s.length()) {
        // Solves a + r*t = c + s*u. For (0,0)-(4,0) and (1,-1)-(1,1), denom is 8, t is 2/8 = 0.25
        // and u is 4/8 = 0.5, so they meet at (1,0).
        const double t = cross(c - a, s) / denom, u = cross(c - a, r) / denom;
        if (t < -kTol || t > 1 + kTol || u < -kTol || u > 1 + kTol)
            return false;
        at = a + r * t;
        return true;
    }
    // Parallel segments that share a point have an end of one lying on the other. For an overlap
    // the first such end is reported, not the whole stretch.
    for (const auto& [p, q0, q1] : {std::tuple{c, a, b}, std::tuple{d, a, b}, std::tuple{a, c, d}, std::tuple{b, c, d}})
        if (onSegment(p, q0, q1)) {
            at = p;
            return true;
        }
    return false;
}

// Maps a curve of one plane into another by a matrix that keeps z = 0; null otherwise.
KoGeCurve2d* mapped(const KoGeCurve2d& c, const KoGeMatrix3d& m)
{
    auto map = [&m](const KoGePoint2d& p, KoGePoint2d& out) {
        const KoGePoint3d q = m * KoGePoint3d(p.x, p.y, 0);
        out.set(q.x, q.y);
        return std::fabs(q.z) <= 1e-7;
    };
    KoGePoint2d s, e;
    if (!map(startOf(c), s) || !map(endOf(c), e))
        return nullptr;
    if (c.type() == KoGe::kLineSeg2d)
        return new KoGeLineSeg2d(s, e);
    if (c.type() != KoGe::kCircArc2d)
        return nullptr;
    KoGeInterval range;
    c.getInterval(range);
    // A third point on the arc, taken at the middle of its range, keeps the bulge on the correct
    // side even if the matrix mirrors the plane.
    KoGePoint2d mid;
    if (!map(c.evalPoint((range.lowerBound() + range.upperBound()) / 2), mid))
        return nullptr;
    return new KoGeCircArc2d(s, mid, e);
}

} // namespace

// The first curve is read with fillMatrix true and sets worldToPlane; later curves passed with
// false are brought into that same plane. The caller owns the returned ring. Null means the curve
// could not be opened, did not give exactly one ring, or does not lie in the plane.
OxaGeRing* OxaGeRing::curveToRing(const KoDbObjectId& curveId, bool fillMatrix, KoGeMatrix3d& worldToPlane)
{
    KoDbObjectPointer<KoDbEntity> curve(curveId, KoDb::kForRead);
    OxaGeProfile* made = nullptr;
    KoGeMatrix3d planeToWorld;
    if (curve.openStatus() != Kova::eOk || OxaGeProfile::createFromEntity(curve, made, planeToWorld) != Kova::eOk)
        return nullptr;
    std::unique_ptr<OxaGeProfile> profile(made);
    if (profile->numRings() != 1)
        return nullptr;
    const OxaGeRing& own = *profile->ringAt(0);
    if (fillMatrix) {
        worldToPlane = planeToWorld.inverse();
        return new OxaGeRing(own);
    }
    // The right-hand matrix applies first: from the curve's own plane to the world, then into the
    // target plane.
    const KoGeMatrix3d toTarget = worldToPlane * planeToWorld;
    auto ring = std::make_unique<OxaGeRing>();
    for (int i = 0; i < own.numCurves(); ++i) {
        KoGeCurve2d* c = mapped(*own.curveAt(i), toTarget);
        if (!c || !ring->appendCurve(c))
            return nullptr;
    }
    return ring.release();
}

// Checks in order the curve count, the joints and then self-crossing. A single curve is refused
// even when it is closed, and two lines could only run there and back without enclosing an area.
bool OxaGeRing::isValidRing() const
{
    const int n = numCurves();
    if (n < 2)
        return false;
    if (n == 2 && curveAt(0)->type() == KoGe::kLineSeg2d && curveAt(1)->type() == KoGe::kLineSeg2d)
        return false;
    for (int i = 0; i < n; ++i)
        if (endOf(*curveAt(i)).distanceTo(startOf(*curveAt((i + 1) % n))) > 1e-7)
            return false; // a gap, or (for the last curve) not closed
    const std::vector<KoGePoint2d> p = polygonOf(*this);
    const size_t m = p.size();
    // Neighbouring segments share an end and would always count as meeting, so they are left out.
    // With four segments only the pairs 0-2 and 1-3 are tested.
    for (size_t i = 0; i < m; ++i)
        for (size_t j = i + 2; j < m; ++j) {
            if (i == 0 && j == m - 1)
                continue; // neighbours across the start
            KoGePoint2d at;
            if (segmentsMeet(p[i], p[(i + 1) % m], p[j], p[(j + 1) % m], at))
                return false;
        }
    return true;
}

// Points are added to what the array already holds, and a crossing at a polygon corner can be
// added once per segment pair. A ring lying wholly inside the other does not meet it.
bool OxaGeRing::intersectWith(const OxaGeRing& other, KoGePoint2dArray& points) const
{
    const std::vector<KoGePoint2d> a = polygonOf(*this), b = polygonOf(other);
    bool met = false;
    for (size_t i = 0; i < a.size(); ++i)
        for (size_t j = 0; j < b.size(); ++j) {
            KoGePoint2d at;
            if (segmentsMeet(a[i], a[(i + 1) % a.size()], b[j], b[(j + 1) % b.size()], at)) {
                points.append(at);
                met = true;
            }
        }
    return met;
}

void OxaGeProfile::transferRingsFrom(OxaGeProfile& other)
{
    // Without this check a transfer to itself would clear the very rings it is to keep.
    if (&other == this)
        return;
    clear();
    m_rings = std::move(other.m_rings);
    other.m_rings.clear();
}

// Ring 0 must be an outer one, and further outers need allowSeveralOuters. Rings may not even
// touch each other.
bool OxaGeProfile::isValidProfile(bool allowSeveralOuters) const
{
    if (m_rings.empty() || m_rings[0]->isVoid())
        return false;
    for (size_t i = 0; i < m_rings.size(); ++i) {
        const OxaGeRing& r = *m_rings[i];
        if (!r.isValidRing() || (i > 0 && !r.isVoid() && !allowSeveralOuters))
            return false;
        for (size_t j = i + 1; j < m_rings.size(); ++j) {
            KoGePoint2dArray ignored;
            if (r.intersectWith(*m_rings[j], ignored))
                return false;
        }
        // Ring 0 was already found not to meet this void, so the void lies wholly on one side of
        // it and a single point decides.
        if (r.isVoid() && r.numCurves() > 0 && m_rings[0]->windingNumber(startOf(*r.curveAt(0))) == 0)
            return false;
    }
    return true;
}

void OxaGeProfile::calculateSegmentPositions(int extrusionAxis, bool reverse)
{
    // Seen against an x or y extrusion the plane's turn is the same as against z.
    (void)extrusionAxis;
    // Orienting comes first so that reverse turns rings of a known direction, not of the direction
    // in which they were drawn.
    consistentlyOrientRings();
    if (reverse)
        for (OxaGeRing* r : m_rings)
            r->reverse();
}

KoGePoint2d OxaGeProfile::centroid() const
{
    double total = 0, cx = 0, cy = 0;
    for (const OxaGeRing* r : m_rings) {
        const std::vector<KoGePoint2d> p = polygonOf(*r);
        double a = 0, x = 0, y = 0;
        for (size_t i = 0; i < p.size(); ++i) {
            const KoGePoint2d& u = p[i];
            const KoGePoint2d& v = p[(i + 1) % p.size()];
            // Twice the signed area of the triangle from the origin to u and v. For the square
            // (0,0), (2,0), (2,2), (0,2) the sums are a = 8 and x = 24, giving the centre x = 24 /
            // (3 * 8) = 1. A clockwise ring flips both signs, so the quotient stays the same.
            const double w = u.x * v.y - v.x * u.y;
            a += w;
            x += (u.x + v.x) * w;
            y += (u.y + v.y) * w;
        }
        if (std::fabs(a) <= 0)
            continue;
        // Each ring's own centre, weighted by its area: voids take away.
        const double area = std::fabs(a) / 2 * (r->isVoid() ? -1 : 1);
        cx += x / (3 * a) * area;
        cy += y / (3 * a) * area;
        total += area;
    }
    // With no rings, or voids that cancel the outer area exactly, the origin is returned, which a
    // caller cannot tell from a real centre there.
    return std::fabs(total) > 0 ? KoGePoint2d(cx / total, cy / total) : KoGePoint2d(0, 0);
}
