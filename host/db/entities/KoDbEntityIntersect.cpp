// Entity against entity: both are drawn into recordings, their primitives cut into segments in
// world coordinates, and every pair of segments that meets gives a point.
#include "db/KoDbEntity.h"

#include "KoDbEntityGeom.h"
#include "KoNumeric.h"
#include "ge/KoGeCircArc3d.h"
#include "gi/KoGiRecorder.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

struct Segment {
    KoGePoint3d a, b;
};

// Chords of an arc: fine enough that a crossing found on them lies within a small part of the
// radius of the true one.
constexpr int kArcChords = 256;

void addPath(std::vector<Segment>& out, const std::vector<KoGePoint3d>& pts, bool closed)
{
    for (size_t i = 1; i < pts.size(); ++i)
        out.push_back({pts[i - 1], pts[i]});
    if (closed && pts.size() > 2)
        out.push_back({pts.back(), pts.front()});
}

std::vector<Segment> segmentsOf(const KoDbEntity* entity)
{
    kohost::KoGiRecorder rec(kKoGiStandardDisplay, entity->database());
    rec.draw(const_cast<KoDbEntity*>(entity));
    std::vector<Segment> out;
    for (const kohost::KoGiPrimitive& p : rec.recording()) {
        switch (p.kind) {
        case kohost::KoGiPrimitiveKind::Polyline:
            addPath(out, p.points, false);
            break;
        case kohost::KoGiPrimitiveKind::Polygon:
            addPath(out, p.points, true);
            break;
        case kohost::KoGiPrimitiveKind::Arc: {
            const KoGeCircArc3d& arc = p.arc;
            const double sweep = arc.endAng() - arc.startAng();
            // A sweep of no number (a damaged arc) still gives the fewest chords, never a cast of NaN.
            const int n =
                kohost::clampedCount(kArcChords * std::fabs(sweep) / kohost::ent::kTwoPi, 8, 4 * kArcChords);
            std::vector<KoGePoint3d> pts;
            pts.reserve(static_cast<size_t>(n) + 1);
            for (int i = 0; i <= n; ++i)
                pts.push_back(arc.evalPoint(arc.startAng() + sweep * i / n));
            addPath(out, pts, false);
            break;
        }
        case kohost::KoGiPrimitiveKind::Text: {
            KoGePoint3d box[4];
            kohost::textBox(p.text, box);
            addPath(out, std::vector<KoGePoint3d>(box, box + 4), true);
            break;
        }
        case kohost::KoGiPrimitiveKind::Shell:
        case kohost::KoGiPrimitiveKind::Mesh:
        case kohost::KoGiPrimitiveKind::Xline:
        case kohost::KoGiPrimitiveKind::Ray:
            // Surfaces have no outline to cross, unbounded lines no segments.
            break;
        }
    }
    return out;
}

// The point where two segments meet (their closest points lie within tol of each other);
// parallel segments meet nowhere here.
bool meet(const Segment& s, const Segment& t, double tol, KoGePoint3d& at)
{
    const KoGeVector3d d1 = s.b - s.a, d2 = t.b - t.a, r = s.a - t.a;
    const double a = d1.dotProduct(d1), e = d2.dotProduct(d2), f = d2.dotProduct(r);
    const double b = d1.dotProduct(d2), c = d1.dotProduct(r);
    const double denom = a * e - b * b;
    if (!(a > 0) || !(e > 0) || denom <= 1e-14 * a * e)
        return false;
    double u = std::clamp((b * f - c * e) / denom, 0.0, 1.0);
    double v = std::clamp((b * u + f) / e, 0.0, 1.0);
    u = std::clamp((b * v - c) / a, 0.0, 1.0);
    const KoGePoint3d p = s.a + d1 * u, q = t.a + d2 * v;
    if (p.distanceTo(q) > tol)
        return false;
    at = p + (q - p) * 0.5;
    return true;
}

} // namespace

Kova::ErrorStatus KoDbEntity::intersectWith(const KoDbEntity* other, KoDb::Intersect type,
                                            KoArray<KoGePoint3d>& points) const
{
    if (!other)
        return Kova::eNullEntityPointer;
    if (type != KoDb::kOnBothOperands)
        return Kova::eNotImplementedYet;
    assertReadEnabled();
    const std::vector<Segment> mine = segmentsOf(this), theirs = segmentsOf(other);
    double size = 0;
    for (const auto* list : {&mine, &theirs})
        for (const Segment& s : *list)
            size = std::max({size, std::fabs(s.a.x), std::fabs(s.a.y), std::fabs(s.a.z)});
    const double tol = 1e-9 * std::max(1.0, size);
    std::vector<KoGePoint3d> found;
    for (const Segment& s : mine)
        for (const Segment& t : theirs) {
            KoGePoint3d at;
            if (!meet(s, t, tol, at))
                continue;
            // A crossing at a shared chord end is found once per chord.
            const bool known = std::any_of(found.begin(), found.end(),
                                           [&](const KoGePoint3d& p) { return p.distanceTo(at) <= tol * 10; });
            if (!known)
                found.push_back(at);
        }
    for (const KoGePoint3d& p : found)
        points.append(p);
    return Kova::eOk;
}
