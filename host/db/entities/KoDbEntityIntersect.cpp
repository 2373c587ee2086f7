// Entity against entity: both are drawn into recordings, their primitives cut into segments in
// world coordinates, and every pair of segments that meets gives a point.
#include "db/KoDbEntity.h"

#include "KoDbEntityGeom.h"
#include "KoNumeric.h"
#include "ge/KoGeCircArc3d.h"
#include "gi/KoGiRecorder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace {

struct Segment {
    KoGePoint3d a, b;
};

// Chords of an arc: fine enough that a crossing found on them lies within a small part of the
// radius of the true one.
constexpr int kArcChords = 256;

bool finite(const KoGePoint3d& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// A segment with an end at no number (a damaged entity) meets nothing.
void addSegment(std::vector<Segment>& out, const KoGePoint3d& a, const KoGePoint3d& b)
{
    if (finite(a) && finite(b))
        out.push_back({a, b});
}

void addPath(std::vector<Segment>& out, const std::vector<KoGePoint3d>& pts, bool closed)
{
    for (size_t i = 1; i < pts.size(); ++i)
        addSegment(out, pts[i - 1], pts[i]);
    if (closed && pts.size() > 2)
        addSegment(out, pts.back(), pts.front());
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
    if (!(p.distanceTo(q) <= tol))
        return false;
    at = p + (q - p) * 0.5;
    return true;
}

// Bounds of a segment grown by tol, so that segments whose boxes miss cannot meet.
struct Bounds {
    double lo[3], hi[3];
};

Bounds boundsOf(const Segment& s, double tol)
{
    const double a[3] = {s.a.x, s.a.y, s.a.z}, b[3] = {s.b.x, s.b.y, s.b.z};
    Bounds out;
    for (int k = 0; k < 3; ++k) {
        out.lo[k] = std::min(a[k], b[k]) - tol;
        out.hi[k] = std::max(a[k], b[k]) + tol;
    }
    return out;
}

bool overlapYZ(const Bounds& p, const Bounds& q)
{
    return p.lo[1] <= q.hi[1] && q.lo[1] <= p.hi[1] && p.lo[2] <= q.hi[2] && q.lo[2] <= p.hi[2];
}

struct Meeting {
    uint32_t mine, theirs;
    KoGePoint3d at;
};

// Every pair of segments that meets, by a sweep along x: only pairs whose boxes overlap are
// tried, so two long outlines that cross a few times cost about their length, not its square.
std::vector<Meeting> meetings(const std::vector<Segment>& mine, const std::vector<Segment>& theirs, double tol)
{
    std::vector<Meeting> out;
    if (mine.empty() || theirs.empty())
        return out;
    const std::vector<Segment>* lists[2] = {&mine, &theirs};
    std::vector<Bounds> bounds[2];
    std::vector<uint32_t> order[2], active[2];
    for (int side = 0; side < 2; ++side) {
        const std::vector<Segment>& list = *lists[side];
        bounds[side].reserve(list.size());
        for (const Segment& seg : list)
            bounds[side].push_back(boundsOf(seg, tol));
        order[side].resize(list.size());
        for (uint32_t i = 0; i < order[side].size(); ++i)
            order[side][i] = i;
        std::sort(order[side].begin(), order[side].end(), [&](uint32_t p, uint32_t q) {
            return bounds[side][p].lo[0] < bounds[side][q].lo[0];
        });
    }
    size_t next[2] = {0, 0};
    while (next[0] < order[0].size() || next[1] < order[1].size()) {
        const int side = next[1] == order[1].size() ||
                                 (next[0] < order[0].size() &&
                                  bounds[0][order[0][next[0]]].lo[0] <= bounds[1][order[1][next[1]]].lo[0])
                             ? 0
                             : 1;
        const uint32_t index = order[side][next[side]++];
        const Bounds& box = bounds[side][index];
        std::vector<uint32_t>& others = active[1 - side];
        for (size_t k = 0; k < others.size();) {
            const Bounds& o = bounds[1 - side][others[k]];
            if (o.hi[0] < box.lo[0]) {
                // Past every segment still to come, which start further along x.
                others[k] = others.back();
                others.pop_back();
                continue;
            }
            if (overlapYZ(box, o)) {
                const uint32_t m = side == 0 ? index : others[k], t = side == 0 ? others[k] : index;
                KoGePoint3d at;
                if (meet(mine[m], theirs[t], tol, at))
                    out.push_back({m, t, at});
            }
            ++k;
        }
        active[side].push_back(index);
    }
    // In the order the pairs were always tried in, so the same crossing is kept from the same pair.
    std::sort(out.begin(), out.end(), [](const Meeting& p, const Meeting& q) {
        return p.mine != q.mine ? p.mine < q.mine : p.theirs < q.theirs;
    });
    return out;
}

// Points within `near` of one kept before are the same crossing. A grid of cells twice that size
// finds them in the eight cells on the point's side of each axis, whatever the number of crossings.
class DistinctPoints {
public:
    explicit DistinctPoints(double near) : m_near(near), m_cell(2 * near) {}

    bool add(const KoGePoint3d& p)
    {
        const double v[3] = {p.x, p.y, p.z};
        int64_t own[3], from[3];
        for (int k = 0; k < 3; ++k) {
            const double at = std::clamp(v[k] / m_cell, -1e15, 1e15), cell = std::floor(at);
            own[k] = static_cast<int64_t>(cell);
            from[k] = own[k] - (at - cell < 0.5 ? 1 : 0);
        }
        for (int64_t x = from[0]; x <= from[0] + 1; ++x)
            for (int64_t y = from[1]; y <= from[1] + 1; ++y)
                for (int64_t z = from[2]; z <= from[2] + 1; ++z) {
                    const auto it = m_cells.find(Cell{x, y, z});
                    if (it == m_cells.end())
                        continue;
                    for (uint32_t i : it->second)
                        if (m_points[i].distanceTo(p) <= m_near)
                            return false;
                }
        m_cells[Cell{own[0], own[1], own[2]}].push_back(static_cast<uint32_t>(m_points.size()));
        m_points.push_back(p);
        return true;
    }

    const std::vector<KoGePoint3d>& points() const { return m_points; }

private:
    struct Cell {
        int64_t x, y, z;
        bool operator==(const Cell&) const = default;
    };
    struct CellHash {
        size_t operator()(const Cell& c) const
        {
            uint64_t h = static_cast<uint64_t>(c.x) * 0x9E3779B97F4A7C15ull;
            h ^= static_cast<uint64_t>(c.y) * 0xC2B2AE3D27D4EB4Full + (h << 6) + (h >> 2);
            h ^= static_cast<uint64_t>(c.z) * 0x165667B19E3779F9ull + (h << 6) + (h >> 2);
            return static_cast<size_t>(h);
        }
    };

    // Coordinates are at most the drawing's size and the cell a fixed part of it, so the
    // quotients are small; the clamp only keeps a cast defined.
    double m_near, m_cell;
    std::vector<KoGePoint3d> m_points;
    std::unordered_map<Cell, std::vector<uint32_t>, CellHash> m_cells;
};

} // namespace

Kova::ErrorStatus KoDbEntity::intersectWith(const KoDbEntity* other, KoDb::Intersect type,
                                            KoArray<KoGePoint3d>& points) const
{
    if (!other)
        return Kova::eNullEntityPointer;
    if (type != KoDb::kOnBothOperands)
        return Kova::eNotImplementedYet;
    assertReadEnabled();
    std::vector<Segment> mine = segmentsOf(this), theirs = segmentsOf(other);
    double size = 0;
    for (const auto* list : {&mine, &theirs})
        for (const Segment& s : *list)
            size = std::max({size, std::fabs(s.a.x), std::fabs(s.a.y), std::fabs(s.a.z), std::fabs(s.b.x),
                             std::fabs(s.b.y), std::fabs(s.b.z)});
    // Products of coordinates this far out would overflow; a power of two scales them down exactly,
    // so the crossings are the same as at any other size.
    double scale = 1;
    if (size > 0x1p500) {
        scale = std::ldexp(1.0, -std::ilogb(size));
        for (auto* list : {&mine, &theirs})
            for (Segment& s : *list) {
                s.a = KoGePoint3d(s.a.x * scale, s.a.y * scale, s.a.z * scale);
                s.b = KoGePoint3d(s.b.x * scale, s.b.y * scale, s.b.z * scale);
            }
    }
    const double tol = 1e-9 * std::max(1.0, size) * scale;
    // A crossing at a shared chord end is found once per chord.
    DistinctPoints found(tol * 10);
    for (const Meeting& m : meetings(mine, theirs, tol))
        found.add(m.at);
    for (const KoGePoint3d& p : found.points()) {
        const KoGePoint3d at(p.x / scale, p.y / scale, p.z / scale);
        if (finite(at))
            points.append(at);
    }
    return Kova::eOk;
}
