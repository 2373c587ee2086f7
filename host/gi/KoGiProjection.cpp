// Reading a recording: extents, projection into a view, hit testing.
#include "gi/KoGiRecorder.h"

#include "KoGiTessellation.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace kohost {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
// Assumed width of one string element as a fraction of the text height, used in place of font
// metrics.
constexpr double kTextAdvance = 0.6;

// Points of an arc primitive, closed by its arc type (the first point is not repeated).
std::vector<KoGePoint3d> arcOutline(const KoGiPrimitive& p, int segments, bool& closed)
{
    const KoGeCircArc3d& a = p.arc;
    const bool full = a.isClosed();
    std::vector<KoGePoint3d> pts;
    // A full circle leaves out the last point because it would repeat the first, while an open arc
    // needs both ends: 8 segments give 8 points or 9. The step divides by segments, so that must
    // be at least 1.
    const int count = full ? segments : segments + 1;
    for (int i = 0; i < count; ++i)
        pts.push_back(a.evalPoint(a.startAng() + (a.endAng() - a.startAng()) * i / segments));
    // The center goes last, so that the final edge and the closing edge become the two radii of
    // the sector.
    if (!full && p.arcType == kKoGiArcSector)
        pts.push_back(a.center());
    closed = full || p.arcType != kKoGiArcSimple;
    return pts;
}

// Clips the line p + t d (t >= tMin) to the rectangle; false when it misses.
bool clipLine(const KoGePoint2d& p, const KoGeVector2d& d, double tMin, double w, double h, KoGePoint2d& a,
              KoGePoint2d& b)
{
    // lo and hi hold the stretch of t still inside, and each axis narrows it. For p = (-10, 5), d
    // = (1, 0) and a 100 by 50 rectangle, x gives 10 to 110 and y sets no limit, so the ends are
    // (0, 5) and (100, 5).
    double lo = tMin, hi = std::numeric_limits<double>::infinity();
    const double pc[2] = {p.x, p.y}, dc[2] = {d.x, d.y}, max[2] = {w, h};
    for (int i = 0; i < 2; ++i) {
        // The line runs along this axis's edges, so dividing would fail; it lies either between
        // them for its whole length or outside.
        if (std::fabs(dc[i]) < 1e-300) {
            if (pc[i] < 0.0 || pc[i] > max[i])
                return false;
            continue;
        }
        double t0 = (0.0 - pc[i]) / dc[i], t1 = (max[i] - pc[i]) / dc[i];
        if (t0 > t1)
            std::swap(t0, t1);
        lo = std::max(lo, t0);
        hi = std::min(hi, t1);
    }
    // lo above hi means that the line is never within both axes' ranges at once. lo stays infinite
    // if neither axis limited an unbounded line.
    if (!(lo <= hi) || std::isinf(lo))
        return false;
    a = p + d * lo;
    b = p + d * hi;
    return true;
}

// Adds the projected points, breaking the path at points the view cannot show.
void addPath(KoGiProjected& out, const KoGiViewFrame& view, const std::vector<KoGePoint3d>& pts, bool closed)
{
    std::vector<KoGePoint2d> path;
    bool broken = false;
    for (const KoGePoint3d& q : pts) {
        KoGePoint3d d;
        if (view.project(q, d)) {
            path.emplace_back(d.x, d.y);
            continue;
        }
        broken = true;
        if (!path.empty())
            out.paths.push_back(std::move(path));
        // The vector may have just been moved from; clearing it gives a known empty state for the
        // next piece.
        path.clear();
    }
    if (!path.empty())
        out.paths.push_back(std::move(path));
    // A broken outline must not be closed, since its first and last remaining points need not be
    // neighbours. The flag belongs to the whole primitive and builds up over several calls.
    out.closed = out.closed || (closed && !broken);
}

double segmentDistance(const KoGePoint2d& p, const KoGePoint2d& a, const KoGePoint2d& b)
{
    const KoGeVector2d ab = b - a;
    const double l2 = ab.lengthSqrd();
    // t is the foot of the perpendicular as a fraction of the segment, and a segment of zero
    // length falls back to its point a. For p = (5, 3) and a segment from (0, 0) to (4, 0), t = 20
    // / 16 is clamped to 1, so the distance is taken to (4, 0).
    double t = l2 > 0.0 ? (p - a).dotProduct(ab) / l2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return p.distanceTo(a + ab * t);
}

// Even-odd rule over all closed paths.
bool inside(const std::vector<std::vector<KoGePoint2d>>& paths, const KoGePoint2d& p)
{
    // One flag runs through all paths, so a path lying within another cuts a hole. For an empty
    // path the size - 1 in the loop wraps round, but the loop body never runs.
    bool in = false;
    for (const auto& path : paths)
        for (std::size_t i = 0, j = path.size() - 1; i < path.size(); j = i++) {
            const KoGePoint2d &a = path[i], &b = path[j];
            if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
                in = !in;
        }
    return in;
}

} // namespace

// The corners run round the box, from the text position along the baseline and back over the top,
// so that they can serve as a closed outline. Height 10, width factor 1 and 5 string elements give
// a width of 0.6 * 10 * 5 = 30. The oblique angle shifts only the top two corners.
void textBox(const KoGiTextData& text, KoGePoint3d corners[4])
{
    const KoGeVector3d d = text.direction.normal();
    const KoGeVector3d up = text.normal.normal().crossProduct(d);
    const double width =
        kTextAdvance * text.height * text.widthFactor * static_cast<double>(text.string.size());
    const KoGeVector3d slant = d * (text.height * std::tan(text.oblique));
    corners[0] = text.position;
    corners[1] = text.position + d * width;
    corners[2] = corners[1] + up * text.height + slant;
    corners[3] = text.position + up * text.height + slant;
}

KoGeExtents3d extentsOf(const KoGiRecording& recording)
{
    KoGeExtents3d ext;
    for (const KoGiPrimitive& p : recording) {
        switch (p.kind) {
        case KoGiPrimitiveKind::Polyline:
        case KoGiPrimitiveKind::Polygon:
        case KoGiPrimitiveKind::Shell:
        case KoGiPrimitiveKind::Mesh:
            for (const KoGePoint3d& q : p.points)
                ext.addPoint(q);
            break;
        case KoGiPrimitiveKind::Arc: {
            const KoGeCircArc3d& a = p.arc;
            ext.addPoint(a.startPoint());
            ext.addPoint(a.endPoint());
            // A sector's outline passes through the center. A chord needs no extra point, because
            // it lies between the two ends already added.
            if (p.arcType == kKoGiArcSector && !a.isClosed())
                ext.addPoint(a.center());
            // Each coordinate is c + r (u cos t + v sin t): extreme at atan2(v, u) and half a turn on.
            const KoGeVector3d u = a.refVec(), v = a.normal().crossProduct(u);
            for (unsigned i = 0; i < 3; ++i) {
                // For an axis along the arc's normal both parts are 0 and atan2 gives 0, which at
                // most adds another point of the arc.
                const double t0 = std::atan2(v[i], u[i]);
                for (double t : {t0, t0 + std::numbers::pi}) {
                    // Measures the extreme as an offset from the start angle, between 0 and a full
                    // turn, so that arcs running past 360 degrees work. For an arc from 270 to 450
                    // degrees, the extreme at 0 gives -270, then 90, and is evaluated at 360. fmod
                    // keeps the sign, hence the correction below.
                    double s = std::fmod(t - a.startAng(), kTwoPi);
                    if (s < 0.0)
                        s += kTwoPi;
                    if (a.startAng() + s <= a.endAng())
                        ext.addPoint(a.evalPoint(a.startAng() + s));
                }
            }
            break;
        }
        case KoGiPrimitiveKind::Text: {
            KoGePoint3d c[4];
            textBox(p.text, c);
            for (const KoGePoint3d& q : c)
                ext.addPoint(q);
            break;
        }
        // These have no end, so they add nothing; a recording holding only such lines returns the
        // extents as constructed.
        case KoGiPrimitiveKind::Xline:
        case KoGiPrimitiveKind::Ray:
            break;
        }
    }
    return ext;
}

// Gives one entry for each primitive that has something to show, in recording order. Others are
// left out, so an entry's position can differ from its place in the recording; use its index for
// that.
std::vector<KoGiProjected> projectToView(const KoGiRecording& recording, const KoGiViewFrame& view,
                                         double chordPixels)
{
    std::vector<KoGiProjected> out;
    out.reserve(recording.size());
    const double w = view.screenWidth(), h = view.screenHeight();
    for (std::size_t i = 0; i < recording.size(); ++i) {
        const KoGiPrimitive& p = recording[i];
        KoGiProjected pr;
        // Points into the recording, which must therefore outlive the result and keep its elements
        // in place.
        pr.source = &p;
        pr.index = static_cast<int>(i);
        switch (p.kind) {
        case KoGiPrimitiveKind::Polyline:
            addPath(pr, view, p.points, false);
            break;
        case KoGiPrimitiveKind::Polygon:
            addPath(pr, view, p.points, true);
            break;
        case KoGiPrimitiveKind::Arc: {
            KoGePoint2d ppu;
            view.pixelsPerUnit(p.arc.center(), ppu, true);
            // The radius is passed in pixels, using the larger of the two axis scales at the
            // center so that the curve is fine enough in both directions. A radius of 10 with
            // scales 4 and 5 counts as 50.
            const int segs = gi::chordCount(p.arc.endAng() - p.arc.startAng(),
                                            p.arc.radius() * std::max(ppu.x, ppu.y), chordPixels, 8192);
            bool closed = false;
            const std::vector<KoGePoint3d> pts = arcOutline(p, segs, closed);
            addPath(pr, view, pts, closed);
            break;
        }
        case KoGiPrimitiveKind::Text: {
            KoGePoint3d c[4];
            textBox(p.text, c);
            addPath(pr, view, {c[0], c[1], c[2], c[3]}, true);
            KoGePoint3d pos, along, top;
            // Position, direction and height are all needed to place the string. If one of the
            // points cannot be projected, isText keeps its initial value and only the box outline
            // is added.
            if (view.project(p.text.position, pos) &&
                view.project(p.text.position + p.text.direction, along) &&
                view.project(p.text.position + p.text.normal.crossProduct(p.text.direction) * p.text.height,
                             top)) {
                pr.isText = true;
                pr.textPosition.set(pos.x, pos.y);
                // Negating the y difference reverses the sense of the angle: a baseline running
                // from (0, 0) to (1, -1) on the device gets +pi/4.
                pr.textAngle = std::atan2(-(along.y - pos.y), along.x - pos.x);
                // Measured between projected points, so the height follows the view's scale.
                pr.textHeight = pos.distanceTo(top);
                pr.textWidthFactor = p.text.widthFactor;
                pr.textString = p.text.string;
            }
            break;
        }
        case KoGiPrimitiveKind::Shell: {
            // The list holds a count followed by that many zero-based indices into p.points, which
            // must lie within it. {4, 0, 1, 2, 3, -3, 4, 5, 6} is read as a face of four at k = 0
            // and one of three at k = 5; the sign of a count is ignored.
            for (std::size_t k = 0; k < p.faces.size();) {
                const std::size_t count = static_cast<std::size_t>(std::abs(p.faces[k]));
                std::vector<KoGePoint3d> face;
                // The second condition ends a face early if the list stops before its count is
                // reached.
                for (std::size_t j = 1; j <= count && k + j < p.faces.size(); ++j)
                    face.push_back(p.points[static_cast<std::size_t>(p.faces[k + j])]);
                addPath(pr, view, face, true);
                k += count + 1;
            }
            break;
        }
        case KoGiPrimitiveKind::Mesh: {
            // Points are stored row by row, so rows * columns of them are needed. With 4 columns,
            // row 1 and column 2 is point 6. Rows are contiguous ranges, while columns have to be
            // gathered point by point.
            for (std::uint32_t r = 0; r < p.rows; ++r)
                addPath(pr, view, {p.points.begin() + r * p.columns, p.points.begin() + (r + 1) * p.columns},
                        false);
            for (std::uint32_t c = 0; c < p.columns; ++c) {
                std::vector<KoGePoint3d> column;
                for (std::uint32_t r = 0; r < p.rows; ++r)
                    column.push_back(p.points[r * p.columns + c]);
                addPath(pr, view, column, false);
            }
            break;
        }
        case KoGiPrimitiveKind::Xline:
        case KoGiPrimitiveKind::Ray: {
            KoGePoint3d a, b;
            // The two points only fix the line's position and direction on the screen; the visible
            // part comes from clipping there, as an endless line has no ends to project.
            if (!view.project(p.points[0], a) || !view.project(p.points[1], b))
                break;
            const KoGePoint2d o(a.x, a.y);
            const KoGeVector2d d(b.x - a.x, b.y - a.y);
            KoGePoint2d s, e;
            // t is 0 at the first point, so a ray starts there and an xline extends both ways.
            const double tMin =
                p.kind == KoGiPrimitiveKind::Ray ? 0.0 : -std::numeric_limits<double>::infinity();
            // A line seen end on projects to a single point and has no direction to clip along.
            if (d.length() > 0.0 && clipLine(o, d, tMin, w, h, s, e))
                pr.paths.push_back({s, e});
            break;
        }
        }
        // Fill needs a closed outline, so an open polyline or a broken polygon is never marked
        // filled, whatever its traits say.
        pr.filled = pr.closed && p.traits.fillType == kKoGiFillAlways;
        if (!pr.paths.empty() || pr.isText)
            out.push_back(std::move(pr));
    }
    return out;
}

// Finds the primitive nearest to the pick point by projecting the whole recording and measuring to
// its flattened paths. The aperture is compared in the same drawing units as the distances.
KoGiHit hitTest(const KoGiRecording& recording, const KoGePoint3d& pickPoint, const KoGiViewFrame& view,
                double aperture)
{
    KoGiHit best;
    KoGePoint3d pd;
    if (recording.empty() || !view.project(pickPoint, pd))
        return best;
    // Distances in drawing units of the view plane: undo the pixel scale per axis.
    KoGePoint2d ppu;
    // One scale, taken at the view's target, serves the whole view, so that pick and paths are
    // converted alike.
    view.pixelsPerUnit(view.target(), ppu, false);
    auto units = [&](const KoGePoint2d& q) { return KoGePoint2d(q.x / ppu.x, q.y / ppu.y); };
    const KoGePoint2d pick = units({pd.x, pd.y});
    best.distance = std::numeric_limits<double>::infinity();
    // Curves are flattened finely against the aperture, so that the chords do
    // not decide a pick at its edge.
    const double chord = std::clamp(1e-3 * aperture * std::min(ppu.x, ppu.y), 1e-4, 0.05);
    // With an aperture of 5 at 20 pixels per unit, the chord value is 0.001 * 100 = 0.1 and is
    // limited to 0.05.
    for (const KoGiProjected& pr : projectToView(recording, view, chord)) {
        std::vector<std::vector<KoGePoint2d>> paths;
        for (const auto& path : pr.paths) {
            auto& u = paths.emplace_back();
            for (const KoGePoint2d& q : path)
                u.push_back(units(q));
        }
        double d = std::numeric_limits<double>::infinity();
        // Filled shapes and text boxes are hit anywhere inside; other closed shapes only near
        // their outline.
        if ((pr.filled || pr.isText) && inside(paths, pick))
            d = 0.0;
        for (const auto& path : paths) {
            // A lone point has no segments, so the loop below would pass over it.
            if (path.size() == 1)
                d = std::min(d, pick.distanceTo(path[0]));
            for (std::size_t k = 1; k < path.size(); ++k)
                d = std::min(d, segmentDistance(pick, path[k - 1], path[k]));
            // The closing edge is not stored in the path and has to be measured separately. With
            // two points it would only repeat the one segment.
            if (pr.closed && path.size() > 2)
                d = std::min(d, segmentDistance(pick, path.back(), path.front()));
        }
        // The strict comparison lets the earlier primitive win a tie, for example when two filled
        // shapes both contain the pick.
        if (d < best.distance) {
            best.distance = d;
            best.index = pr.index;
        }
    }
    // Nothing could be measured, so the infinite starting distance is replaced. This test relies
    // on the index being negative until a candidate is found.
    if (best.index < 0)
        best.distance = 0.0;
    // The nearest primitive's index and distance are returned even when it lies outside the
    // aperture, so callers must look at hit first.
    best.hit = best.index >= 0 && best.distance <= aperture;
    return best;
}

} // namespace kohost
