/*
 * Models closed boundaries of line segments and arcs and derives areas, containment, offsets and
 * enclosed regions from them. Rings own their curves and profiles own their rings; most operations
 * turn a ring into a loop of plain edges, calculate on those and build new curves from the result.
 * The area search splits the input curves where they meet, links the pieces into a graph, traces
 * its faces, and sorts these into regions, voids and an envelope. Void flags, not running
 * direction, decide what is subtracted; operations that depend on direction orient a copy of the
 * rings first.
 */
#include "OxaGeProfile.h"

#include "OxaStreamKova.h"
#include "db/KoDbFiler.h"
#include "db/KoDbEntity.h"
#include "db/entities/KoDbCircle.h"
#include "db/entities/KoDbPolyline.h"
#include "ge/KoGeCircArc3d.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <numeric>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

// The result lies in [-pi, pi): 3pi/2 becomes 5pi/2, then pi/2 after fmod, then -pi/2. Trimming
// relies on this to turn an arc's end the short way round. fmod keeps the sign of its argument,
// hence the correction for negative values.
double wrapToPi(double a)
{
    a = std::fmod(a + kPi, kTwoPi);
    if (a < 0)
        a += kTwoPi;
    return a - kPi;
}

// A segment or an arc of a boundary, in the form the area search works with: an arc is its
// centre, radius, absolute start angle and signed sweep (positive counter-clockwise).
struct Edge {
    bool arc = false;
    KoGePoint2d s, e;
    KoGePoint2d c;
    double r = 0, a0 = 0, sw = 0;

    static Edge segment(const KoGePoint2d& a, const KoGePoint2d& b)
    {
        Edge g;
        g.s = a;
        g.e = b;
        return g;
    }
    static Edge arcOf(const KoGePoint2d& centre, double radius, double start, double sweep)
    {
        Edge g;
        g.arc = true;
        g.c = centre;
        g.r = radius;
        g.a0 = start;
        g.sw = sweep;
        // `at` reads the arc flag, centre, radius and angles, so the end points come last.
        g.s = g.at(0);
        g.e = g.at(1);
        return g;
    }

    KoGePoint2d at(double t) const
    {
        if (!arc)
            return s + (e - s) * t;
        const double a = a0 + sw * t;
        return {c.x + r * std::cos(a), c.y + r * std::sin(a)};
    }
    // Only the direction is meant: an arc yields a unit vector, a segment its full length.
    KoGeVector2d tangent(double t) const
    {
        if (!arc)
            return e - s;
        const double a = a0 + sw * t;
        const double k = sw > 0 ? 1.0 : -1.0;
        return {-std::sin(a) * k, std::cos(a) * k};
    }
    // Positive when the edge bends to the left of travel. facesOf uses it to order edges that
    // leave a vertex in the same direction.
    double curvature() const { return arc ? (sw > 0 ? 1.0 / r : -1.0 / r) : 0.0; }
    double length() const { return arc ? std::fabs(sw) * r : (e - s).length(); }
    Edge reversed() const { return arc ? arcOf(c, r, a0 + sw, -sw) : segment(e, s); }
    // Both kinds are linear in their parameter, so an arc's share of the sweep equals its share of
    // the length. The quarter from 0.25 to 0.5 of a half circle starting at angle 0 begins at pi/4
    // and sweeps pi/4.
    Edge piece(double t0, double t1) const
    {
        return arc ? arcOf(c, r, a0 + sw * t0, sw * (t1 - t0)) : segment(at(t0), at(t1));
    }
    // Twice the signed area this edge adds to a closed boundary it is part of.
    double areaTerm() const
    {
        double a = s.x * e.y - e.x * s.y;
        if (arc)
            a += r * r * (sw - std::sin(sw));
        return a;
    }
    // The parameter of a point on the edge, or -1 when it is off the edge's range.
    double paramOf(const KoGePoint2d& p, double eps) const
    {
        if (!arc) {
            const KoGeVector2d d = e - s;
            const double len2 = d.lengthSqrd();
            if (len2 <= 0)
                return -1;
            const double t = (p - s).dotProduct(d) / len2;
            const double tolT = eps / std::sqrt(len2);
            return t < -tolT || t > 1 + tolT ? -1 : std::clamp(t, 0.0, 1.0);
        }
        // The angle is measured from the start in the direction of travel. On an arc from angle 0
        // with sweep -pi/2, a point at -pi/4 gives +pi/4, hence parameter 0.5.
        double rel = (std::atan2(p.y - c.y, p.x - c.x) - a0) * (sw > 0 ? 1.0 : -1.0);
        rel = std::fmod(rel, kTwoPi);
        if (rel < 0)
            rel += kTwoPi;
        const double span = std::fabs(sw);
        const double tolA = eps / r;
        if (rel <= span + tolA)
            return std::clamp(rel / span, 0.0, 1.0);
        // A point a hair before the start wraps to almost a full turn; it belongs to parameter 0.
        if (rel >= kTwoPi - tolA)
            return 0.0;
        return -1;
    }
    double distanceTo(const KoGePoint2d& p) const
    {
        if (!arc) {
            const KoGeVector2d d = e - s;
            const double len2 = d.lengthSqrd();
            const double t = len2 > 0 ? std::clamp((p - s).dotProduct(d) / len2, 0.0, 1.0) : 0.0;
            return p.distanceTo(at(t));
        }
        // Within the arc's angular range the nearest point is on the same ray from the centre,
        // otherwise it is one of the two ends.
        const double t = paramOf(p, 0);
        if (t >= 0)
            return std::fabs(p.distanceTo(c) - r);
        return std::min(p.distanceTo(s), p.distanceTo(e));
    }
    // The angle the edge turns around the point, exactly for arcs too.
    double windingAngle(const KoGePoint2d& p) const
    {
        const KoGeVector2d u = s - p, v = e - p;
        double angle = std::atan2(u.crossProduct(v), u.dotProduct(v));
        if (arc && p.distanceTo(c) < r) {
            // The closed loop arc + chord back winds once around the points between them.
            const double side = (e - s).crossProduct(p - s);
            if ((sw > 0 && side < 0) || (sw < 0 && side > 0))
                angle += sw > 0 ? kTwoPi : -kTwoPi;
        }
        return angle;
    }
    // Moved by the distance to the right of its direction of travel; false when an arc
    // shrinks to nothing.
    bool offset(double d)
    {
        if (!arc) {
            const KoGeVector2d dir = (e - s).normal();
            const KoGeVector2d right(dir.y, -dir.x);
            s += right * d;
            e += right * d;
            return true;
        }
        r += sw > 0 ? d : -d;
        if (r <= 0)
            return false;
        s = at(0);
        e = at(1);
        return true;
    }
    // An arc keeps its circle: the point supplies just an angle, and the sweep is adjusted by the
    // smaller turn. Trimming past the start flips the sign of the sweep, which is how offsetLoop
    // notices that an arc has turned round.
    void setEnd(const KoGePoint2d& p)
    {
        if (arc) {
            const double target = std::atan2(p.y - c.y, p.x - c.x);
            sw += wrapToPi(target - (a0 + sw));
            e = at(1);
        } else {
            e = p;
        }
    }
    void setStart(const KoGePoint2d& p)
    {
        if (arc) {
            const double delta = wrapToPi(std::atan2(p.y - c.y, p.x - c.x) - a0);
            a0 += delta;
            // The sweep gives up what the start angle gained, so the end of the arc stays where it
            // was.
            sw -= delta;
            s = at(0);
        } else {
            s = p;
        }
    }

    // The start direction becomes the reference vector, so the angles run from 0 to the size of
    // the sweep and the sign moves into the clockwise flag. fromCurve undoes exactly this. The
    // caller owns the new curve.
    KoGeCurve2d* toCurve() const
    {
        if (!arc)
            return new KoGeLineSeg2d(s, e);
        return new KoGeCircArc2d(c, r, 0.0, std::fabs(sw), KoGeVector2d(std::cos(a0), std::sin(a0)), sw < 0);
    }
    // False for null, for curve types other than segment and arc, and for an arc without a
    // positive radius; `g` is then unchanged. The start angle is taken from the actual start
    // point, which spares working out how reference vector and direction combine.
    static bool fromCurve(const KoGeCurve2d* curve, Edge& g)
    {
        if (!curve)
            return false;
        if (curve->type() == KoGe::kLineSeg2d) {
            const auto* seg = static_cast<const KoGeLineSeg2d*>(curve);
            g = segment(seg->startPoint(), seg->endPoint());
            return true;
        }
        if (curve->type() == KoGe::kCircArc2d) {
            const auto* a = static_cast<const KoGeCircArc2d*>(curve);
            if (!(a->radius() > 0))
                return false;
            const KoGePoint2d sp = a->startPoint();
            const double sweep = (a->endAng() - a->startAng()) * (a->isClockWise() ? -1.0 : 1.0);
            g = arcOf(a->center(), a->radius(), std::atan2(sp.y - a->center().y, sp.x - a->center().x), sweep);
            return true;
        }
        return false;
    }
};

using Loop = std::vector<Edge>;

// Positive for a counter-clockwise loop. The edge terms are relative to the origin and add up to
// an area only if the loop is closed.
double loopArea(const Loop& loop)
{
    double a = 0;
    for (const Edge& g : loop)
        a += g.areaTerm();
    return a / 2;
}

// The angles around a point sum to a multiple of 2pi on a closed loop, so rounding merely removes
// numerical noise: 0 outside, +1 or -1 inside a simple loop by its direction. On the boundary
// itself the result can go either way.
int loopWinding(const Loop& loop, const KoGePoint2d& p)
{
    double total = 0;
    for (const Edge& g : loop)
        total += g.windingAngle(p);
    return static_cast<int>(std::lround(total / kTwoPi));
}

// The parameter of the point of the edge nearest to p.
double closestParamOn(const Edge& g, const KoGePoint2d& p)
{
    if (!g.arc) {
        const KoGeVector2d d = g.e - g.s;
        const double len2 = d.lengthSqrd();
        return len2 > 0 ? std::clamp((p - g.s).dotProduct(d) / len2, 0.0, 1.0) : 0.0;
    }
    const double t = g.paramOf(p, 0);
    if (t >= 0)
        return t;
    return p.distanceTo(g.s) <= p.distanceTo(g.e) ? 0.0 : 1.0;
}

// The kinds of filed segments.
constexpr std::int8_t kFiledLine = 1, kFiledArc = 2;

// Curves that cannot be converted are skipped, so edge and curve indexes agree only as long as all
// of them convert; appendCurve sees to that by refusing the others.
Loop loopOf(const OxaGeRing& ring)
{
    Loop loop;
    for (int i = 0; i < ring.numCurves(); ++i) {
        Edge g;
        if (Edge::fromCurve(ring.curveAt(i), g))
            loop.push_back(g);
    }
    return loop;
}

// The caller owns the ring. Visibility flags are not carried by edges, so each segment of the new
// ring starts out visible.
OxaGeRing* ringOf(const Loop& loop, bool isVoid)
{
    auto* ring = new OxaGeRing;
    for (const Edge& g : loop)
        ring->appendCurve(g.toCurve());
    ring->setVoid(isVoid);
    return ring;
}

// ---- intersections: parameters on both edges ----

void addParam(std::vector<double>& params, double t)
{
    if (t > 0 && t < 1)
        params.push_back(t);
}

// Solves for the points of p + u·d at distance r from the centre. `u` is not limited to 0..1,
// since cornerOf needs the extended line. With p = (-2,0), d = (4,0) and a unit circle at the
// origin, the discriminant is 64 and u is 0.25 and 0.75, the points x = -1 and x = 1. A tangent
// line gives one value.
void lineCircle(const KoGePoint2d& p, const KoGeVector2d& d, const KoGePoint2d& c, double r,
                std::vector<double>& us)
{
    const KoGeVector2d f = p - c;
    const double a = d.lengthSqrd(), b = 2 * f.dotProduct(d), cc = f.lengthSqrd() - r * r;
    if (a <= 0)
        return;
    const double disc = b * b - 4 * a * cc;
    if (disc < 0)
        return;
    const double sq = std::sqrt(disc);
    us.push_back((-b - sq) / (2 * a));
    if (sq > 0)
        us.push_back((-b + sq) / (2 * a));
}

// Circles with a common centre yield no points, even when they coincide; splitParams finds
// overlapping arcs through their end points instead.
void circleCircle(const KoGePoint2d& c1, double r1, const KoGePoint2d& c2, double r2,
                  std::vector<KoGePoint2d>& points)
{
    const double d = c1.distanceTo(c2);
    if (d <= 0 || d > r1 + r2 || d < std::fabs(r1 - r2))
        return;
    // `a` is the distance from the first centre to the common chord and `h` half that chord. Two
    // circles of radius 5 with centres 6 apart give a = 3 and h = 4.
    const double a = (r1 * r1 - r2 * r2 + d * d) / (2 * d);
    // For touching circles rounding can push the difference slightly below zero, which the square
    // root would turn into NaN.
    const double h = std::sqrt(std::max(0.0, r1 * r1 - a * a));
    const KoGeVector2d ex = (c2 - c1) / d;
    const KoGePoint2d m = c1 + ex * a;
    const KoGeVector2d ey(-ex.y, ex.x);
    points.push_back(m + ey * h);
    if (h > 0)
        points.push_back(m - ey * h);
}

void splitParams(const Edge& a, const Edge& b, double eps, std::vector<double>& ta, std::vector<double>& tb)
{
    std::vector<KoGePoint2d> points;
    if (!a.arc && !b.arc) {
        const KoGeVector2d da = a.e - a.s, db = b.e - b.s;
        const double den = da.crossProduct(db);
        // The cross product equals both lengths times the sine of the angle, so this is a limit on
        // the angle whatever the lengths. Parallel segments are skipped here; if they overlap, the
        // end point checks below split them.
        if (std::fabs(den) > 1e-15 * da.length() * db.length()) {
            const double u = (b.s - a.s).crossProduct(db) / den;
            const double v = (b.s - a.s).crossProduct(da) / den;
            const double tolA = eps / da.length(), tolB = eps / db.length();
            if (u >= -tolA && u <= 1 + tolA && v >= -tolB && v <= 1 + tolB)
                points.push_back(a.at(std::clamp(u, 0.0, 1.0)));
        }
    } else if (a.arc != b.arc) {
        // The line and circle are solved in full, without regard to where the segment or the arc
        // ends; the last loop sorts out the points that do not lie on both.
        const Edge& seg = a.arc ? b : a;
        const Edge& arc = a.arc ? a : b;
        std::vector<double> us;
        lineCircle(seg.s, seg.e - seg.s, arc.c, arc.r, us);
        for (double u : us)
            points.push_back(seg.s + (seg.e - seg.s) * u);
    } else {
        circleCircle(a.c, a.r, b.c, b.r, points);
    }
    // End points that touch the other edge: T-junctions, overlaps and tangencies.
    for (const KoGePoint2d& p : {a.s, a.e})
        if (b.distanceTo(p) <= eps)
            points.push_back(p);
    for (const KoGePoint2d& p : {b.s, b.e})
        if (a.distanceTo(p) <= eps)
            points.push_back(p);
    for (const KoGePoint2d& p : points) {
        // The same point has its own parameter on each edge, and both lists must receive it, or
        // one edge would be split where the other is not and the graph would lack the vertex.
        // paramOf checks the range, distanceTo the actual contact.
        const double u = a.paramOf(p, eps), v = b.paramOf(p, eps);
        if (u < 0 || v < 0 || a.distanceTo(p) > eps || b.distanceTo(p) > eps)
            continue;
        addParam(ta, u);
        addParam(tb, v);
    }
}

// Where the extensions of two moved edges cross nearest the corner they had in common.
bool cornerOf(const Edge& a, const Edge& b, const KoGePoint2d& corner, double reach, KoGePoint2d& x)
{
    std::vector<KoGePoint2d> xs;
    if (!a.arc && !b.arc) {
        const KoGeVector2d da = a.e - a.s, db = b.e - b.s;
        const double den = da.crossProduct(db);
        if (std::fabs(den) > 1e-15 * da.length() * db.length())
            xs.push_back(a.s + da * ((b.s - a.s).crossProduct(db) / den));
    } else if (a.arc && b.arc) {
        circleCircle(a.c, a.r, b.c, b.r, xs);
    } else {
        const Edge& seg = a.arc ? b : a;
        const Edge& arc = a.arc ? a : b;
        std::vector<double> us;
        lineCircle(seg.s, seg.e - seg.s, arc.c, arc.r, us);
        for (double u : us)
            xs.push_back(seg.s + (seg.e - seg.s) * u);
    }
    bool found = false;
    for (const KoGePoint2d& p : xs)
        if (p.distanceTo(corner) <= reach && (!found || p.distanceTo(corner) < x.distanceTo(corner))) {
            x = p;
            found = true;
        }
    return found;
}

// The boundary moved by the distance to the right of its direction of travel, corners mitred
// (or cut where a mitre would reach too far). Edges that the move turns round are dropped and
// their neighbours joined again; false when nothing is left.
bool offsetLoop(const Loop& loop, double distance, Loop& out)
{
    std::vector<size_t> kept(loop.size());
    std::iota(kept.begin(), kept.end(), 0);
    // A mitre reaches distance / sin(angle / 2) from the corner, so a factor of 4 cuts corners
    // sharper than about 29 degrees.
    const double reach = 4 * std::fabs(distance);
    const double close = 1e-12 * (1 + reach);
    // Each round starts again from the original edges that are still kept. A round either returns
    // or drops at least one edge, so one more round than there are edges is enough.
    for (size_t round = 0; round <= loop.size(); ++round) {
        Loop moved;
        std::vector<size_t> from;
        for (size_t k : kept) {
            Edge m = loop[k];
            if (m.offset(distance)) {
                moved.push_back(m);
                from.push_back(k);
            }
        }
        // A single edge can close on itself only if it is an arc.
        if (moved.size() < 2 && !(moved.size() == 1 && moved[0].arc))
            return false;
        for (size_t i = 0; i < moved.size(); ++i) {
            Edge& a = moved[i];
            Edge& b = moved[(i + 1) % moved.size()];
            KoGePoint2d x;
            // Neighbours that still meet, such as collinear segments or tangent arcs, need no
            // corner. Where no crossing is found the gap stays open and is bridged by a straight
            // segment further down.
            if (a.e.distanceTo(b.s) > close && cornerOf(a, b, loop[from[i]].e, reach, x)) {
                a.setEnd(x);
                b.setStart(x);
            }
        }
        std::vector<size_t> unturned;
        for (size_t i = 0; i < moved.size(); ++i) {
            const Edge& m = moved[i];
            const Edge& o = loop[from[i]];
            // An edge has turned when trimming at both ends passed itself: an arc's sweep changes
            // sign, a segment points backwards or has no length. Moving a counter-clockwise square
            // of side 10 by -2 leaves sides of 6; by -6 each side would be -2 long, so all four
            // turn and the square vanishes.
            const bool turned = m.arc ? (m.sw > 0) != (o.sw > 0) : (m.e - m.s).dotProduct(o.e - o.s) <= 0;
            if (!turned)
                unturned.push_back(from[i]);
        }
        if (unturned.size() == moved.size()) {
            out.clear();
            for (size_t i = 0; i < moved.size(); ++i) {
                const Edge& a = moved[i];
                const Edge& b = moved[(i + 1) % moved.size()];
                out.push_back(a);
                if (a.e.distanceTo(b.s) > close)
                    out.push_back(Edge::segment(a.e, b.s));
            }
            // A boundary that turned inside out as a whole has vanished too.
            return loopArea(loop) * loopArea(out) > 0;
        }
        if (unturned.empty())
            return false;
        kept = unturned;
    }
    return false;
}

// ---- the planar arrangement of the curves ----

struct Arrangement {
    std::vector<KoGePoint2d> vertices;
    struct Link {
        Edge edge; // from vertex u to vertex v
        int u, v;
    };
    std::vector<Link> links;
    double eps = 1e-9;

    // The first vertex within `eps` is reused. This is what joins pieces whose ends differ by
    // rounding, so the vertex indexes can be compared for equality afterwards.
    int vertexOf(const KoGePoint2d& p)
    {
        for (size_t i = 0; i < vertices.size(); ++i)
            if (vertices[i].distanceTo(p) <= eps)
                return static_cast<int>(i);
        vertices.push_back(p);
        return static_cast<int>(vertices.size()) - 1;
    }
};

// The sign of `area` tells a bounded face from an outline; `component` is the representative
// vertex of its connected group.
struct Face {
    Loop loop;
    double area = 0;
    int component = 0;
};

std::vector<Edge> edgesOf(const KoGeVoidPointerArray& curves)
{
    std::vector<Edge> edges;
    for (void* p : curves) {
        Edge g;
        // The array holds untyped pointers, so each entry must be a KoGeCurve2d pointer. Types
        // other than segment and arc are passed over.
        if (!Edge::fromCurve(static_cast<const KoGeCurve2d*>(p), g))
            continue;
        // A whole circle starts and ends in one vertex: it bounds nothing until it is halved.
        if (g.arc && std::fabs(g.sw) >= kTwoPi - 1e-12) {
            edges.push_back(g.piece(0, 0.5));
            edges.push_back(g.piece(0.5, 1));
        } else {
            edges.push_back(g);
        }
    }
    return edges;
}

// Never below 1. With coordinates around 1e6 the tolerance derived from it is 1e-3, which stays
// above the rounding of the intersections.
double scaleOf(const std::vector<Edge>& edges)
{
    double m = 1.0;
    for (const Edge& g : edges)
        for (const KoGePoint2d& p : {g.s, g.e})
            m = std::max({m, std::fabs(p.x), std::fabs(p.y)});
    return m;
}

Arrangement arrange(std::vector<Edge> edges, double gapTolerance)
{
    Arrangement arr;
    arr.eps = std::max(KoGeContext::gTol.equalPoint(), 1e-9 * scaleOf(edges));
    // An edge shorter than the tolerance would begin and end in the same vertex.
    edges.erase(std::remove_if(edges.begin(), edges.end(), [&](const Edge& g) { return g.length() <= arr.eps; }),
                edges.end());

    // Curves that end close to each other are bridged before the crossings are found.
    if (gapTolerance > arr.eps) {
        std::vector<KoGePoint2d> ends;
        for (const Edge& g : edges) {
            ends.push_back(g.s);
            ends.push_back(g.e);
        }
        // The point itself is among `ends`, so a count above 1 means that another end meets it. An
        // end touching the inside of another edge is joined too, because the splitting will put a
        // vertex there.
        auto isJoined = [&](const KoGePoint2d& p) {
            int n = 0;
            for (const KoGePoint2d& q : ends)
                n += q.distanceTo(p) <= arr.eps;
            if (n > 1)
                return true;
            for (const Edge& g : edges)
                if (g.distanceTo(p) <= arr.eps && g.s.distanceTo(p) > arr.eps && g.e.distanceTo(p) > arr.eps)
                    return true;
            return false;
        };
        std::vector<KoGePoint2d> loose;
        for (const KoGePoint2d& p : ends)
            if (!isJoined(p))
                loose.push_back(p);
        std::vector<bool> used(loose.size(), false);
        // Each loose end takes the nearest later one that is still free and within the tolerance,
        // and both are then used up. The two ends of one curve may pair as well, which closes that
        // curve.
        for (size_t i = 0; i < loose.size(); ++i) {
            if (used[i])
                continue;
            size_t best = loose.size();
            double bestDist = gapTolerance;
            for (size_t j = i + 1; j < loose.size(); ++j) {
                const double d = loose[i].distanceTo(loose[j]);
                if (!used[j] && d > arr.eps && d <= bestDist) {
                    best = j;
                    bestDist = d;
                }
            }
            if (best < loose.size()) {
                used[i] = used[best] = true;
                edges.push_back(Edge::segment(loose[i], loose[best]));
            }
        }
    }

    // Bridges are already in the list here, so they are split like the other edges. Each pair is
    // examined once and fills both lists.
    std::vector<std::vector<double>> params(edges.size());
    for (size_t i = 0; i < edges.size(); ++i)
        for (size_t j = i + 1; j < edges.size(); ++j)
            splitParams(edges[i], edges[j], arr.eps, params[i], params[j]);

    std::vector<Arrangement::Link> links;
    for (size_t i = 0; i < edges.size(); ++i) {
        std::vector<double>& ts = params[i];
        ts.push_back(0);
        ts.push_back(1);
        std::sort(ts.begin(), ts.end());
        double from = 0;
        for (size_t k = 1; k < ts.size(); ++k) {
            Edge piece = edges[i].piece(from, ts[k]);
            // `from` stays put when a piece is too short, so the sliver joins the next piece and
            // no hole opens between them.
            if (piece.length() <= arr.eps)
                continue;
            const int u = arr.vertexOf(piece.s), v = arr.vertexOf(piece.e);
            from = ts[k];
            if (u == v)
                continue;
            // The stored ends are moved onto the shared vertices so that consecutive pieces meet
            // exactly; an arc keeps its centre and angles.
            piece.s = arr.vertices[static_cast<size_t>(u)];
            piece.e = arr.vertices[static_cast<size_t>(v)];
            // The same piece twice (overlapping curves, the envelope's copies) is one edge.
            const KoGePoint2d mid = piece.at(0.5);
            const bool duplicate = std::any_of(links.begin(), links.end(), [&](const Arrangement::Link& l) {
                // Equal vertices alone are not enough: an arc and its chord share both ends but
                // have different middles, and both must stay.
                return ((l.u == u && l.v == v) || (l.u == v && l.v == u)) && l.edge.distanceTo(mid) <= arr.eps * 10;
            });
            if (!duplicate)
                links.push_back({piece, u, v});
        }
    }

    // Curves that end in the open bound nothing: drop them, and what they leave dangling.
    for (bool removed = true; removed;) {
        removed = false;
        std::vector<int> degree(arr.vertices.size(), 0);
        for (const auto& l : links) {
            ++degree[static_cast<size_t>(l.u)];
            ++degree[static_cast<size_t>(l.v)];
        }
        const size_t before = links.size();
        links.erase(std::remove_if(links.begin(), links.end(),
                                   [&](const Arrangement::Link& l) {
                                       return degree[static_cast<size_t>(l.u)] < 2 ||
                                              degree[static_cast<size_t>(l.v)] < 2;
                                   }),
                    links.end());
        removed = links.size() != before;
    }
    arr.links = links;
    return arr;
}

// Every face of the arrangement: the boundaries traced with the face on their left. Bounded
// faces come out counter-clockwise, the outside of each connected group clockwise.
std::vector<Face> facesOf(const Arrangement& arr)
{
    const size_t nHalf = arr.links.size() * 2;
    auto halfEdge = [&](size_t h) {
        const auto& l = arr.links[h / 2];
        return h % 2 == 0 ? l.edge : l.edge.reversed();
    };
    auto origin = [&](size_t h) { return h % 2 == 0 ? arr.links[h / 2].u : arr.links[h / 2].v; };

    std::vector<std::vector<size_t>> outgoing(arr.vertices.size());
    for (size_t h = 0; h < nHalf; ++h)
        outgoing[static_cast<size_t>(origin(h))].push_back(h);
    std::vector<double> angle(nHalf), curv(nHalf);
    for (size_t h = 0; h < nHalf; ++h) {
        const Edge g = halfEdge(h);
        angle[h] = g.tangent(0).angle();
        curv[h] = g.curvature();
    }
    std::vector<size_t> position(nHalf);
    for (auto& out : outgoing) {
        // The edges leaving a vertex are put in counter-clockwise order. Tangent ones share an
        // angle, and there the one bending more to the left comes later.
        std::sort(out.begin(), out.end(), [&](size_t a, size_t b) {
            if (std::fabs(angle[a] - angle[b]) > 1e-9)
                return angle[a] < angle[b];
            return curv[a] < curv[b];
        });
        for (size_t k = 0; k < out.size(); ++k)
            position[out[k]] = k;
    }

    // Connected groups, for telling which boundaries may hold which as voids.
    std::vector<int> group(arr.vertices.size());
    std::iota(group.begin(), group.end(), 0);
    // Follows the chain to the group's representative and shortens it on the way back. Linking
    // both ends of each link below leaves one representative for each connected group.
    std::function<int(int)> root = [&](int v) {
        return group[static_cast<size_t>(v)] == v ? v : group[static_cast<size_t>(v)] = root(group[static_cast<size_t>(v)]);
    };
    for (const auto& l : arr.links)
        group[static_cast<size_t>(root(l.u))] = root(l.v);

    std::vector<Face> faces;
    std::vector<bool> seen(nHalf, false);
    for (size_t start = 0; start < nHalf; ++start) {
        if (seen[start])
            continue;
        Face face;
        size_t h = start;
        for (size_t guard = 0; !seen[h] && guard <= nHalf; ++guard) {
            seen[h] = true;
            face.loop.push_back(halfEdge(h));
            // The opposite half edge leaves the vertex just reached, and its predecessor in
            // counter-clockwise order is the sharpest left turn. Arriving eastward at a four-way
            // crossing, the opposite edge points to 180 degrees, so the walk goes on at 90. Adding
            // the size before subtracting 1 avoids wrapping below zero.
            const size_t twin = h ^ 1u;
            const auto& out = outgoing[static_cast<size_t>(origin(twin))];
            h = out[(position[twin] + out.size() - 1) % out.size()];
        }
        face.area = loopArea(face.loop);
        face.component = root(origin(start));
        faces.push_back(std::move(face));
    }
    return faces;
}

// The envelope (first) and the smallest areas with their voids.
Kova::ErrorStatus buildAreas(const KoGeVoidPointerArray& curves, double gapTolerance, OxaGeProfile*& envelope,
                             std::vector<OxaGeProfile*>* areas)
{
    const Arrangement arr = arrange(edgesOf(curves), gapTolerance);
    std::vector<Face> faces = facesOf(arr);
    const double tiny = arr.eps * arr.eps;
    std::vector<size_t> bounded, outlines;
    // Outlines have negative area. The small positive limit also keeps slivers produced by
    // rounding from becoming regions.
    for (size_t i = 0; i < faces.size(); ++i)
        (faces[i].area > tiny ? bounded : outlines).push_back(i);
    if (bounded.empty())
        return Kova::eInvalidInput;

    std::vector<OxaGeProfile*> smallest;
    // `smallest[k]` belongs to `bounded[k]`; the search for a holder uses one index for both
    // lists.
    for (size_t i : bounded) {
        auto* p = new OxaGeProfile;
        p->addRing(ringOf(faces[i].loop, false));
        smallest.push_back(p);
    }
    envelope = new OxaGeProfile;
    for (size_t o : outlines) {
        // Groups do not touch each other, so one point of an outline shows where the whole of it
        // lies.
        const KoGePoint2d probe = faces[o].loop.front().at(0.5);
        size_t holder = faces.size();
        for (size_t k = 0; k < bounded.size(); ++k) {
            const Face& f = faces[bounded[k]];
            // An outline cannot be a void in a face of its own group, whose boundary it shares.
            if (f.component == faces[o].component || loopWinding(f.loop, probe) == 0)
                continue;
            // Among the faces around the outline the smallest is the one directly outside it. For
            // a square of side 4 inside one of side 10, the inner outline becomes a void of the
            // larger face, giving regions of 84 and 16, while the envelope holds just the outer
            // square.
            if (holder == faces.size() || f.area < faces[bounded[holder]].area)
                holder = k;
        }
        if (holder < faces.size()) {
            smallest[holder]->addRing(ringOf(faces[o].loop, true));
        } else {
            // Outlines are traced clockwise; reversing both the order and the edges makes the
            // envelope's rings counter-clockwise.
            Loop outer;
            for (auto it = faces[o].loop.rbegin(); it != faces[o].loop.rend(); ++it)
                outer.push_back(it->reversed());
            envelope->addRing(ringOf(outer, false));
        }
    }
    if (areas) {
        // findAllAreas relies on the envelope being first.
        areas->push_back(envelope);
        areas->insert(areas->end(), smallest.begin(), smallest.end());
    } else {
        for (OxaGeProfile* p : smallest)
            delete p;
    }
    return Kova::eOk;
}

} // namespace

// ---- OxaGeRing ----

OxaGeRing::OxaGeRing(const KoGePoint2dArray& points)
{
    const int n = points.length();
    for (int i = 0; i < n; ++i)
        if (!points[i].isEqualTo(points[(i + 1) % n])) {
            m_curves.push_back(new KoGeLineSeg2d(points[i], points[(i + 1) % n]));
            m_visible.push_back(true);
        }
}

OxaGeRing::OxaGeRing(const OxaGeRing& other) : m_visible(other.m_visible), m_void(other.m_void)
{
    for (const KoGeCurve2d* c : other.m_curves)
        m_curves.push_back(c->copy());
}

// The copy is completed before anything changes here, and its destructor then frees the old
// curves.
OxaGeRing& OxaGeRing::operator=(const OxaGeRing& other)
{
    if (this != &other) {
        OxaGeRing copy(other);
        std::swap(m_curves, copy.m_curves);
        std::swap(m_visible, copy.m_visible);
        m_void = other.m_void;
    }
    return *this;
}

OxaGeRing::~OxaGeRing()
{
    clear();
}

// The visibility flags run parallel to the curves and must be emptied with them. The void flag
// stays.
void OxaGeRing::clear()
{
    for (KoGeCurve2d* c : m_curves)
        delete c;
    m_curves.clear();
    m_visible.clear();
}

// Takes ownership in either case: a refused curve is deleted here, so the caller must not use or
// delete it afterwards.
bool OxaGeRing::appendCurve(KoGeCurve2d* curve)
{
    Edge g;
    if (!Edge::fromCurve(curve, g)) {
        delete curve;
        return false;
    }
    m_curves.push_back(curve);
    m_visible.push_back(true);
    return true;
}

bool OxaGeRing::isSegmentVisible(int i) const
{
    return i >= 0 && i < numCurves() && m_visible[static_cast<size_t>(i)];
}

bool OxaGeRing::setSegmentVisible(int i, bool visible)
{
    if (i < 0 || i >= numCurves())
        return false;
    m_visible[static_cast<size_t>(i)] = visible;
    return true;
}

// Each curve is replaced by a new object, so pointers obtained earlier through curveAt are no
// longer valid.
void OxaGeRing::translateBy(const KoGeVector2d& offset)
{
    for (KoGeCurve2d*& c : m_curves) {
        Edge g;
        if (!Edge::fromCurve(c, g))
            continue;
        g.s += offset;
        g.e += offset;
        g.c += offset;
        delete c;
        c = g.toCurve();
    }
}

double OxaGeRing::signedArea() const
{
    return loopArea(loopOf(*this));
}

// The edges are copied out before clear deletes the curves. Segment i becomes segment n - 1 - i,
// and its visibility flag moves along with it.
void OxaGeRing::reverse()
{
    Loop loop = loopOf(*this);
    std::vector<bool> visible(m_visible.rbegin(), m_visible.rend());
    clear();
    for (auto it = loop.rbegin(); it != loop.rend(); ++it)
        m_curves.push_back(it->reversed().toCurve());
    m_visible = visible;
    m_visible.resize(m_curves.size(), true);
}

int OxaGeRing::windingNumber(const KoGePoint2d& point) const
{
    return loopWinding(loopOf(*this), point);
}

// ---- OxaGeProfile ----

OxaGeProfile::OxaGeProfile(const OxaGeProfile& other)
{
    for (const OxaGeRing* r : other.m_rings)
        m_rings.push_back(new OxaGeRing(*r));
}

OxaGeProfile& OxaGeProfile::operator=(const OxaGeProfile& other)
{
    if (this != &other) {
        OxaGeProfile copy(other);
        std::swap(m_rings, copy.m_rings);
    }
    return *this;
}

OxaGeProfile::~OxaGeProfile()
{
    clear();
}

void OxaGeProfile::clear()
{
    for (OxaGeRing* r : m_rings)
        delete r;
    m_rings.clear();
}

// The profile deletes the ring later, so it must be allocated with new and belong to no other
// profile. Null is ignored.
void OxaGeProfile::addRing(OxaGeRing* ring)
{
    if (ring)
        m_rings.push_back(ring);
}

void OxaGeProfile::removeVoidRings()
{
    // A partition keeps the void rings intact at the end of the list, where they can still be
    // deleted, and preserves the order of the others.
    auto keep = std::stable_partition(m_rings.begin(), m_rings.end(), [](const OxaGeRing* r) { return !r->isVoid(); });
    for (auto it = keep; it != m_rings.end(); ++it)
        delete *it;
    m_rings.erase(keep, m_rings.end());
}

// Afterwards outer rings run counter-clockwise and voids clockwise, so the material lies on the
// left of each boundary.
void OxaGeProfile::consistentlyOrientRings()
{
    for (OxaGeRing* r : m_rings)
        if ((r->signedArea() > 0) == r->isVoid())
            r->reverse();
}

// The void flag decides the sign, so the rings need not be oriented first.
double OxaGeProfile::area() const
{
    double a = 0;
    for (const OxaGeRing* r : m_rings)
        a += std::fabs(r->signedArea()) * (r->isVoid() ? -1 : 1);
    return a;
}

// Returns 0 for a point inside and 1 for one outside, so the result must not be read as a truth
// value.
int OxaGeProfile::pointInProfile(const KoGePoint2d& point) const
{
    // Inside an odd number of boundaries: within an outer ring and not within one of its voids.
    int inside = 0;
    for (const OxaGeRing* r : m_rings)
        inside += r->windingNumber(point) != 0;
    return inside % 2 == 1 ? 0 : 1;
}

// With the rings oriented, a positive distance enlarges the material: it moves outer rings
// outwards and shrinks voids. A square of 10 with a void of 4 offset by 1 becomes 12 with a void
// of 2. A void that closes up is left out; null is returned once no outer ring remains. The caller
// owns the result.
OxaGeProfile* OxaGeProfile::offsetUniform(double distance, bool, bool) const
{
    OxaGeProfile oriented(*this);
    oriented.consistentlyOrientRings();
    auto* result = new OxaGeProfile;
    bool anyOuter = false;
    for (const OxaGeRing* ring : oriented.m_rings) {
        Loop moved;
        if (!offsetLoop(loopOf(*ring), distance, moved))
            continue;
        result->addRing(ringOf(moved, ring->isVoid()));
        anyOuter = anyOuter || !ring->isVoid();
    }
    if (!anyOuter) {
        delete result;
        return nullptr;
    }
    return result;
}

void OxaGeProfile::streamAsCurves(OxaStreamKova& stream) const
{
    for (const OxaGeRing* r : m_rings)
        for (const Edge& g : loopOf(*r)) {
            if (!g.arc) {
                stream.line(KoGePoint3d(g.s.x, g.s.y, 0), KoGePoint3d(g.e.x, g.e.y, 0));
                continue;
            }
            // Start, middle and end fix both the circle and the side on which the arc runs, so no
            // direction flag is needed.
            const KoGePoint2d m = g.at(0.5);
            stream.arc(KoGeCircArc3d(KoGePoint3d(g.s.x, g.s.y, 0), KoGePoint3d(m.x, m.y, 0),
                                     KoGePoint3d(g.e.x, g.e.y, 0)));
        }
}

void OxaGeProfile::streamSegment(OxaStreamKova& stream, int ring, int segment) const
{
    if (ring < 0 || ring >= numRings() || segment < 0 || segment >= m_rings[static_cast<size_t>(ring)]->numCurves())
        return;
    Edge g;
    if (!Edge::fromCurve(m_rings[static_cast<size_t>(ring)]->curveAt(segment), g))
        return;
    if (!g.arc) {
        stream.line(KoGePoint3d(g.s.x, g.s.y, 0), KoGePoint3d(g.e.x, g.e.y, 0));
        return;
    }
    const KoGePoint2d m = g.at(0.5);
    stream.arc(KoGeCircArc3d(KoGePoint3d(g.s.x, g.s.y, 0), KoGePoint3d(m.x, m.y, 0), KoGePoint3d(g.e.x, g.e.y, 0)));
}

void OxaGeProfile::translateBy(const KoGeVector2d& offset)
{
    for (OxaGeRing* r : m_rings)
        r->translateBy(offset);
}

// On a tie the earlier segment wins. The output arguments are written only if a segment was found.
bool OxaGeProfile::getClosestParamTo(const KoGePoint2d& point, int& ring, int& segment, double& param) const
{
    double best = std::numeric_limits<double>::infinity();
    bool found = false;
    for (int r = 0; r < numRings(); ++r)
        for (int i = 0; i < m_rings[static_cast<size_t>(r)]->numCurves(); ++i) {
            Edge g;
            if (!Edge::fromCurve(m_rings[static_cast<size_t>(r)]->curveAt(i), g))
                continue;
            const double d = g.distanceTo(point);
            if (d < best) {
                best = d;
                ring = r;
                segment = i;
                param = closestParamOn(g, point);
                found = true;
            }
        }
    return found;
}

// `bestDistance` is a limit on entry and the distance found on success, so a caller can try
// several profiles in turn and split only where the point is closer than before. On failure it is
// unchanged.
bool OxaGeProfile::addVertexToClosestSegment(const KoGePoint2d& point, double& bestDistance)
{
    int r = 0, i = 0;
    double t = 0;
    if (!getClosestParamTo(point, r, i, t))
        return false;
    OxaGeRing& ring = *m_rings[static_cast<size_t>(r)];
    Edge g;
    Edge::fromCurve(ring.curveAt(i), g);
    const double d = g.distanceTo(point);
    // A point equal to one of the ends is already a vertex and would create a segment without
    // length.
    if (!(d < bestDistance) || point.isEqualTo(g.s) || point.isEqualTo(g.e))
        return false;
    OxaGeRing split;
    split.setVoid(ring.isVoid());
    for (int k = 0; k < ring.numCurves(); ++k) {
        if (k != i) {
            split.appendCurve(ring.curveAt(k)->copy());
            split.setSegmentVisible(split.numCurves() - 1, ring.isSegmentVisible(k));
            continue;
        }
        // Two straight pieces take the place of the segment, whatever its kind, and both inherit
        // its visibility.
        for (auto* piece : {new KoGeLineSeg2d(g.s, point), new KoGeLineSeg2d(point, g.e)}) {
            split.appendCurve(piece);
            split.setSegmentVisible(split.numCurves() - 1, ring.isSegmentVisible(k));
        }
    }
    ring = split;
    bestDistance = d;
    return true;
}

// The order is the ring count, then for each ring its void flag and curve count, then for each
// curve a kind byte, its geometry and, if asked for, its visibility. dwgInRings must be called
// with the same `withVisibility`, or it reads out of step.
Kova::ErrorStatus OxaGeProfile::dwgOutRings(KoDbDwgFiler* f, bool withVisibility) const
{
    f->writeUInt32(static_cast<std::uint32_t>(numRings()));
    for (const OxaGeRing* ring : m_rings) {
        f->writeBool(ring->isVoid());
        f->writeUInt32(static_cast<std::uint32_t>(ring->numCurves()));
        for (int i = 0; i < ring->numCurves(); ++i) {
            const KoGeCurve2d& c = *ring->curveAt(i);
            if (c.type() == KoGe::kCircArc2d) {
                const auto& a = static_cast<const KoGeCircArc2d&>(c);
                f->writeInt8(kFiledArc);
                f->writePoint2d(a.center());
                f->writeDouble(a.radius());
                f->writeDouble(a.startAng());
                f->writeDouble(a.endAng());
                f->writeVector2d(a.refVec());
                f->writeBool(a.isClockWise());
            } else {
                // appendCurve admits only segments and arcs, so what is not an arc can be cast to
                // a segment.
                const auto& s = static_cast<const KoGeLineSeg2d&>(c);
                f->writeInt8(kFiledLine);
                f->writePoint2d(s.startPoint());
                f->writePoint2d(s.endPoint());
            }
            if (withVisibility)
                f->writeBool(ring->isSegmentVisible(i));
        }
    }
    return f->filerStatus();
}

Kova::ErrorStatus OxaGeProfile::dwgInRings(KoDbDwgFiler* f, bool withVisibility)
{
    // Everything is read into a temporary profile, so a failure leaves this one untouched.
    OxaGeProfile read;
    std::uint32_t rings = 0;
    if (Kova::ErrorStatus es = f->readCount(&rings, 0x100000))
        return es;
    for (std::uint32_t r = 0; r < rings && f->filerStatus() == Kova::eOk; ++r) {
        auto* ring = new OxaGeRing();
        // The temporary owns the ring before it is filled, so the early returns below do not leak
        // it.
        read.addRing(ring);
        bool isVoid = false;
        std::uint32_t curves = 0;
        f->readBool(&isVoid);
        ring->setVoid(isVoid);
        if (Kova::ErrorStatus es = f->readCount(&curves, 0x100000))
            return es;
        for (std::uint32_t i = 0; i < curves && f->filerStatus() == Kova::eOk; ++i) {
            std::int8_t kind = 0;
            f->readInt8(&kind);
            if (kind == kFiledArc) {
                KoGePoint2d centre;
                double radius = 0, start = 0, end = 0;
                KoGeVector2d ref;
                bool clockwise = false;
                f->readPoint2d(&centre);
                f->readDouble(&radius);
                f->readDouble(&start);
                f->readDouble(&end);
                f->readVector2d(&ref);
                f->readBool(&clockwise);
                // appendCurve would drop an arc without a positive radius, and the visibility read
                // next would then land on the previous segment.
                if (!(radius > 0) || !std::isfinite(radius) || ref.isZeroLength())
                    return Kova::eDwgObjectImproperlyRead;
                ring->appendCurve(new KoGeCircArc2d(centre, radius, start, end, ref, clockwise));
            } else if (kind == kFiledLine) {
                KoGePoint2d a, b;
                f->readPoint2d(&a);
                f->readPoint2d(&b);
                ring->appendCurve(new KoGeLineSeg2d(a, b));
            } else {
                return Kova::eDwgObjectImproperlyRead;
            }
            if (withVisibility) {
                bool visible = true;
                f->readBool(&visible);
                ring->setSegmentVisible(ring->numCurves() - 1, visible);
            }
        }
    }
    if (Kova::ErrorStatus es = f->filerStatus())
        return es;
    transferRingsFrom(read);
    return Kova::eOk;
}

// Accepts a circle or a closed polyline. The profile is expressed in the plane of the entity, and
// the caller owns it; on failure it is null.
Kova::ErrorStatus OxaGeProfile::createFromEntity(const KoDbEntity* entity, OxaGeProfile*& profile,
                                                 KoGeMatrix3d& planeToWorld)
{
    profile = nullptr;
    if (!entity)
        return Kova::eNullObjectPointer;
    Loop loop;
    if (const auto* circle = KoDbCircle::cast(entity)) {
        if (!(circle->radius() > 0))
            return Kova::eInvalidInput;
        planeToWorld.setToPlaneToWorld(circle->normal());
        const KoGePoint3d centre = planeToWorld.inverse() * circle->center();
        const Edge full = Edge::arcOf(KoGePoint2d(centre.x, centre.y), circle->radius(), 0, kTwoPi);
        // An undivided circle has a chord without length, from which windingAngle cannot tell the
        // inside; two halves give it a diameter to work with.
        loop.push_back(full.piece(0, 0.5));
        loop.push_back(full.piece(0.5, 1));
    } else if (const auto* pline = KoDbPolyline::cast(entity)) {
        const unsigned int n = pline->numVerts();
        if (!pline->isClosed() || n < 2)
            return Kova::eInvalidInput;
        pline->getEcs(planeToWorld);
        KoGeMatrix3d lift;
        lift.setToTranslation(KoGeVector3d(0, 0, pline->elevation()));
        // The elevation is applied first, along the plane's own axis, and the rotation into the
        // world after it.
        planeToWorld = planeToWorld * lift;
        for (unsigned int i = 0; i < n; ++i) {
            KoGePoint2d p, q;
            double bulge = 0;
            pline->getPointAt(i, p);
            pline->getPointAt((i + 1) % n, q);
            pline->getBulgeAt(i, bulge);
            // Coincident vertices define no direction and would make a segment without length.
            if (p.isEqualTo(q))
                continue;
            // The centre formula divides by the bulge, so an almost straight arc is taken as a
            // segment.
            if (std::fabs(bulge) < 1e-12) {
                loop.push_back(Edge::segment(p, q));
                continue;
            }
            // The bulge is the tangent of a quarter of the sweep, positive for counter-clockwise.
            // From (0,0) to (2,0) a bulge of 1 gives a sweep of pi, the centre (1,0) and radius 1;
            // beyond 1 the factor turns negative and the centre crosses to the other side of the
            // chord.
            const double sweep = 4 * std::atan(bulge);
            const KoGeVector2d chord = q - p;
            const KoGePoint2d mid = p + chord * 0.5;
            const KoGePoint2d centre = mid + chord.perpVector() * ((1 - bulge * bulge) / (4 * bulge));
            loop.push_back(Edge::arcOf(centre, centre.distanceTo(p), std::atan2(p.y - centre.y, p.x - centre.x), sweep));
        }
    } else {
        return Kova::eInvalidInput;
    }
    // Two vertices joined by straight segments run there and back and enclose nothing.
    if (loop.empty() || std::fabs(loopArea(loop)) <= 0)
        return Kova::eInvalidInput;
    profile = new OxaGeProfile;
    profile->addRing(ringOf(loop, false));
    return Kova::eOk;
}

Kova::ErrorStatus OxaGeProfile::createEnvelopeOfCurves(const KoGeVoidPointerArray& curves, OxaGeProfile*& envelope)
{
    envelope = nullptr;
    // A gap tolerance of 0 is below the coincidence tolerance, so no ends are bridged.
    return buildAreas(curves, 0.0, envelope, nullptr);
}

// Results are appended to `areas`, whose earlier entries remain, and the caller owns them. Regions
// are measured with their voids subtracted; those outside the limits are deleted here.
Kova::ErrorStatus OxaGeProfile::findAllAreas(const KoGeVoidPointerArray& curves, double minArea, double maxArea,
                                             double gapTolerance, std::vector<OxaGeProfile*>& areas)
{
    OxaGeProfile* envelope = nullptr;
    std::vector<OxaGeProfile*> found;
    if (Kova::ErrorStatus es = buildAreas(curves, gapTolerance, envelope, &found))
        return es;
    // Limits of 0 admit every size; the envelope is always kept first.
    for (size_t i = 0; i < found.size(); ++i) {
        const double a = found[i]->area();
        if (i > 0 && ((minArea > 0 && a < minArea) || (maxArea > 0 && a > maxArea))) {
            delete found[i];
            continue;
        }
        areas.push_back(found[i]);
    }
    return Kova::eOk;
}
