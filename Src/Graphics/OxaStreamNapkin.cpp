/*
 * Redraws streamed geometry as if sketched by hand, appending the resulting entities to the
 * caller's array. Segments, the edges of point lists and arcs all end in processCurve, which
 * copies short curves unchanged and turns longer ones into several wobbling polylines with tapered
 * ends. The parameters and line format must be set before streaming, as they are read afresh for
 * each curve. The randomness comes from std::rand, whose state is shared with the rest of the
 * process.
 */
#include "Graphics/OxaStreamNapkin.h"

#include "App/OxaCoreApp.h"
#include "OxaAngle.h"
#include "OxaDbUtils.h"
#include "OxaRxClassDecorator.h"
#include "db/KoDbDatabase.h"
#include "db/entities/KoDbCurve.h"
#include "db/entities/KoDbPolyline.h"
#include "ge/KoGeCircArc3d.h"
#include "ge/KoGeLinearEnt3d.h"
#include "ge/KoGePlane.h"
#include "ge/KoGePoint2d.h"

#include <cmath>
#include <cstdlib>
#include <memory>

OXACORE_RX_DEFINE(OxaStreamNapkin, OxaStreamKova, nullptr)

OxaRxClassDecorator gOxaDecoratorOxaStreamNapkin(L"OxaStreamNapkin", L"OxaStreamKova", &OxaStreamNapkin::rxInit,
                                                 &OxaStreamNapkin::desc, &_hdllInstance, -1, -1);

namespace {

constexpr double kRandMax = 2147483647.0;
// A long curve with a tiny step limit would keep points without bound.
constexpr int kMaxWalkSteps = 1 << 16;

// The three forms of one draw of rand().
double scaled(int r, double distance)
{
    return static_cast<double>(static_cast<float>(r)) * distance / kRandMax;
}

double half(int r)
{
    // The cast to float rounds 2147483647 up to 2147483648, so the largest result is exactly 1,
    // not just below it.
    return static_cast<double>(static_cast<float>(r) * (1.0f / 2147483648.0f));
}

// Spreads the draw around zero: r = 0 gives -1, 1073741824 gives 0 and 1610612736 gives 0.5.
double sign(int r)
{
    return 2.0 * half(r) - 1.0;
}

// The unit direction of the arc's tangent at the arc point nearest p.
KoGeVector3d tangentAt(const KoGeCircArc3d& arc, const KoGePoint3d& p)
{
    KoGeLine3d line;
    if (!arc.tangent(p, line))
        return KoGeVector3d(0, 0, 0);
    KoGeVector3d d = line.direction();
    return d.isZeroLength() ? d : d.normal();
}

KoGeVector3d unit(const KoGeVector3d& v)
{
    return v.isZeroLength() ? v : v.normal();
}

} // namespace

OxaStreamNapkin::OxaStreamNapkin() = default;

// Only the pointer to the array is kept, so the array must outlive the streaming.
OxaStreamNapkin::OxaStreamNapkin(KoDbDatabase* db, KoArray<KoDbEntity*>* ents) : OxaStreamKova(db), m_ents(ents) {}

OxaStreamNapkin::~OxaStreamNapkin() = default;

// The values are stored unchecked. With strokes at 0 or below, long curves give nothing, while
// curves shorter than minLength are still copied.
Kova::ErrorStatus OxaStreamNapkin::setParams(double minLength, double wobble, double thirdDistance, int strokes,
                                             bool jitter)
{
    m_minLength = minLength;
    m_wobble = wobble;
    m_thirdDistance = thirdDistance;
    m_strokes = strokes;
    m_jitter = jitter;
    return Kova::eOk;
}

Kova::ErrorStatus OxaStreamNapkin::setLineFormat(int format)
{
    m_lineFormat = format;
    return Kova::eOk;
}

// The array is copied but the entities are not: both arrays point to the same objects.
KoArray<KoDbEntity*> OxaStreamNapkin::ents() const
{
    return m_ents ? *m_ents : KoArray<KoDbEntity*>();
}

// Names that do not resolve in the drawing fall back to layer 0 and the continuous linetype.
// Without a drawing there are no ids to look up, so layer and linetype are left alone and only the
// other properties are set.
void OxaStreamNapkin::setProperties(KoDbEntity* entity) const
{
    if (!entity)
        return;
    KoDbDatabase* db = database();
    const OxaStreamProperties& props = properties();
    if (db) {
        KoDbObjectId layer;
        if (Oxa::getVerifiedLayertype(props.layer.c_str(), db, layer) != Kova::eOk)
            layer = db->layerZero();
        entity->setLayer(layer, true, false);
        KoDbObjectId linetype;
        if (Oxa::getVerifiedLineType(props.linetype.c_str(), db, linetype) != Kova::eOk)
            linetype = db->continuousLinetype();
        entity->setLinetype(linetype, true);
    }
    entity->setLineWeight(lineWeight(), true);
    entity->setLinetypeScale(lineTypeScale(), true);
    entity->setColor(color(), true);
    entity->setPlotStyleName(props.plotStyleName.c_str(), true);
}

// Expects a curve whose parameter runs from 0 to endParam in proportion to its length, as the
// callers here arrange for segments and arcs.
void OxaStreamNapkin::processCurve(const KoGeCurve3d& curve, double endParam, EntType type)
{
    if (!m_ents)
        return;
    // Both the caller's type and the curve's own must say arc before the cast below is allowed.
    const bool isArc = type == kArc && curve.type() == KoGe::kCircArc3d;
    const auto* arc = isArc ? static_cast<const KoGeCircArc3d*>(&curve) : nullptr;
    const double t = endParam;
    const KoGePoint3d p0 = curve.evalPoint(0.0);
    const KoGePoint3d pE = curve.evalPoint(t);
    const KoGePoint3d pM = curve.evalPoint(t / 2);
    const double L = curve.length(0.0, t, KoGeContext::gTol.equalPoint());

    // One plain copy is made here whatever the number of strokes; a curve exactly m_minLength long
    // is already sketched.
    if (m_minLength > L) {
        if (KoDbCurve* copy = Oxa::geCurveToDbCurve(curve)) {
            setProperties(copy);
            m_ents->append(copy);
        }
        return;
    }

    // X limits the step along the curve and Y the sideways offset. Shorter curves scale both to
    // their length: in format 0 with m_minLength 1 and L 5, X becomes 0.5 and Y 0.025. Any other
    // format keeps the values as set.
    double X = m_minLength;
    double Y = m_wobble;
    switch (m_lineFormat) {
    case 0:
        if (L < 10 * m_minLength)
            X = 0.1 * L, Y = 0.005 * L;
        break;
    case 1:
        if (L < 15 * m_minLength)
            X = 0.075 * L, Y = 0.01 * L;
        break;
    case 2:
        if (L < 20 * m_minLength)
            X = 0.05 * L, Y = 0.015 * L;
        break;
    default:
        break;
    }

    KoGePlane plane;
    if (arc)
        arc->getPlane(plane);
    KoGePoint3dArray kept(0, 8);
    // The sideways vector of an arc may point out of the arc's plane, so its points are flattened
    // into it. A line's points are all offset along the same two directions and lie in one plane
    // already.
    auto keep = [&](const KoGePoint3d& p) { kept.append(arc ? p.orthoProject(plane) : p); };

    for (int stroke = 1; stroke <= m_strokes; ++stroke) {
        kept.setLogicalLength(0);
        KoGePoint3d c = p0;
        // Along the curve at its start: an overshoot goes behind the start for arcs as for lines.
        KoGeVector3d d = arc ? tangentAt(*arc, p0) : unit(pE - p0);
        KoGeVector3d w = unit(d.perpVector());

        if (m_jitter) {
            // The draws go into variables first because the order of evaluation within one
            // expression is not fixed, and the same sequence should give the same stroke.
            const int r1 = std::rand();
            const int r2 = std::rand();
            c = c - d * (scaled(r1, X)) + w * (sign(r2) * Y);
            keep(c);
        }
        keep(p0);

        // With X at zero the walk would not advance, and L is a divisor below; such a stroke keeps
        // only its end points and any overshoots.
        if (X > 0 && L > 0) {
            double s = 0;
            for (int step = 0; s < L && step < kMaxWalkSteps; ++step) {
                s += scaled(std::rand(), X);
                if (s > L)
                    break;
                const int r = std::rand();
                // The length walked is turned into a parameter: on an arc of radius 10 with t = 2,
                // L is 20, so s = 5 gives 0.5. Starting again from the curve at each step keeps
                // the offsets from adding up.
                c = curve.evalPoint(s / L * t);
                if (arc) {
                    d = tangentAt(*arc, c);
                    w = unit(d.perpVector());
                }
                c = c + w * (sign(r) * Y);
                keep(c);
            }
        }

        if (m_jitter) {
            // The end point itself is kept and the stroke then runs on past it. An arc takes its
            // direction near the last point walked; a line still has the one from its start.
            const int r3 = std::rand();
            const int r4 = std::rand();
            keep(pE);
            if (arc) {
                d = tangentAt(*arc, c);
                w = -unit(d.perpVector());
            }
            c = pE + d * scaled(r3, X) + w * (sign(r4) * Y);
            keep(c);
        } else {
            keep(pE);
        }

        // A frame in the stroke's plane, right-handed so that the polyline is not mirrored.
        KoGePoint3d origin;
        KoGeVector3d xAxis, yAxis, zAxis;
        // The x axis runs to the middle of the arc, not its end, because on a full circle start
        // and end coincide and that chord would have no direction.
        if (arc) {
            origin = pM;
            xAxis = unit(pM - p0);
            zAxis = unit(plane.normal());
            yAxis = -(xAxis.crossProduct(zAxis));
        } else {
            origin = p0;
            xAxis = d;
            yAxis = w;
            zAxis = unit(d.crossProduct(w));
        }
        const int r5 = std::rand();
        const int r6 = std::rand();
        if (xAxis.isZeroLength() || yAxis.isZeroLength() || zAxis.isZeroLength())
            continue; // a curve without a direction gives no stroke
        KoGeMatrix3d M;
        M.setCoordSystem(origin, xAxis, yAxis, zAxis);
        const KoGeMatrix3d toLocal = M.inverse();

        const int n = kept.length();
        auto pline = std::make_unique<KoDbPolyline>(static_cast<unsigned int>(n));
        setProperties(pline.get());
        for (int i = 0; i < n; ++i) {
            // In the local frame the stroke is flat, so z can be dropped; transformBy puts the
            // finished polyline back in place.
            const KoGePoint3d q = toLocal * kept[i];
            pline->addVertexAt(static_cast<unsigned int>(i), KoGePoint2d(q.x, q.y), 0, -1, -1);
        }
        pline->transformBy(M);
        pline->setNormal(zAxis);

        auto widths = [&](int index, double start, double end) {
            // Short strokes lack some of these vertices: with only two points, n - 3 is -1 and is
            // skipped.
            if (index >= 0 && index < n)
                pline->setWidthsAt(static_cast<unsigned int>(index), start, end);
        };
        // The first two segments swell from zero to a and back, and the last two do the same with
        // b. With six vertices these are segments 0 and 1, then 3 and 4.
        const double a = half(r5) * Y;
        widths(0, 0, a);
        widths(1, a, 0);
        const double b = half(r6) * Y;
        widths(n - 3, 0, b);
        widths(n - 2, b, 0);
        // From here the polyline belongs to whoever holds the array; nothing in this class deletes
        // it.
        m_ents->append(pline.release());
    }
}

Kova::ErrorStatus OxaStreamNapkin::streamWcs(const KoGePoint3d& from, const KoGePoint3d& to)
{
    processCurve(KoGeLineSeg3d(from, to), 1.0, kLine);
    return Kova::eOk;
}

// Each edge is sketched on its own, so strokes start anew at every corner. Four closed points with
// two strokes give eight polylines when no edge is shorter than m_minLength.
void OxaStreamNapkin::streamWcs(const KoGePoint3d* points, int count, bool closed, EntType, const KoGeVector3d*)
{
    if (!points || count <= 0)
        return;
    for (int i = 0; i + 1 < count; ++i)
        processCurve(KoGeLineSeg3d(points[i], points[i + 1]), 1.0, kLine);
    if (closed)
        processCurve(KoGeLineSeg3d(points[count - 1], points[0]), 1.0, kLine);
}

void OxaStreamNapkin::streamArcWcs(const KoGeCircArc3d& arc)
{
    // Parameters are counted from the arc's start, so that 0 is where the stroke begins.
    if (!(arc.radius() > 0) || arc.normal().isZeroLength())
        return;
    // Taking the start direction as reference moves the start to angle 0: an arc from 30 to 120
    // degrees becomes one from 0 to 90.
    const KoGePoint3d start = arc.startPoint();
    const KoGeCircArc3d fromStart(arc.center(), arc.normal(), start - arc.center(), arc.radius(), 0.0,
                                  arc.endAng() - arc.startAng());
    // On a full circle the end point is also the start, where the parameter could come back as 0,
    // so the whole turn is given outright.
    const double end = start.isEqualTo(arc.endPoint(), KoGeContext::gTol) ? OxaAngle::kTwoPi
                                                                          : fromStart.paramOf(arc.endPoint());
    processCurve(fromStart, end, kArc);
}
