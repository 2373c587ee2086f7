/*
 * Snaps the cursor to the nearest point of a composite curve, or of a straight extension at either
 * end when that is nearer. The constructor lifts the 2d segments into space and joins them, then
 * init caches the working plane, the end points and the end derivatives. process projects the
 * cursor into that plane, searches path and extensions, and leaves the projected point in
 * m_lastInPlane. draw reads that point, so its guides belong to the latest process call.
 */
#include "Grips/OxaGripConstrainToPolyline.h"

#include "App/OxaCoreApp.h"
#include "Grips/OxaGripLineGuides.h"
#include "OxaGeCompCurve2d.h"
#include "OxaRxClassDecorator.h"
#include "ge/KoGeArrays.h"
#include "ge/KoGeCompositeCurve3d.h"
#include "ge/KoGeInterval.h"
#include "ge/KoGeLinearEnt3d.h"
#include "ge/KoGeMatrix3d.h"
#include "ge/KoGePlane.h"

OXACORE_RX_DEFINE(OxaGripConstrainToPolyline, OxaGripConstraintCursorBased, nullptr)

OxaRxClassDecorator gOxaDecoratorOxaGripConstrainToPolyline(L"OxaGripConstrainToPolyline",
                                                            L"OxaGripConstraintCursorBased",
                                                            &OxaGripConstrainToPolyline::rxInit,
                                                            &OxaGripConstrainToPolyline::desc, &_hdllInstance,
                                                            -1, -1);

OxaGripConstrainToPolyline::OxaGripConstrainToPolyline(OxaGrip* grip, const OxaGeCompCurve2d& curve,
                                                       const KoGeMatrix3d& placement, bool extendAtStart,
                                                       bool extendAtEnd)
    : OxaGripConstraintCursorBased(grip), m_extendAtStart(extendAtStart), m_extendAtEnd(extendAtEnd)
{
    // The segments are flat in their own XY plane, so the placed Z axis is the normal of the plane
    // they end up in.
    m_normal = new KoGeVector3d(KoGeVector3d::kZAxis);
    m_normal->transformBy(placement);
    KoArray<KoGeCurve3d*> curves;
    for (int i = 0; i < curve.numSegments(); ++i) {
        KoGeCurve3d* c = Oxa::get3dCurveFrom2d(curve.segmentAt(i)->curve2d());
        // A segment that yields no 3d curve is left out; if none yields one, m_path stays null and
        // process fails.
        if (!c)
            continue;
        c->transformBy(placement);
        curves.append(c);
    }
    if (!curves.isEmpty()) {
        // One flag for each curve hands it over to the composite curve, so the destructor deletes
        // m_path and not the single segments.
        KoGeIntArray owned;
        for (int i = 0; i < curves.length(); ++i)
            owned.append(1);
        m_path = new KoGeCompositeCurve3d(curves, owned);
    }
    // Has to follow the building of m_path, since init reads the end points and derivatives from
    // it.
    init();
}

OxaGripConstrainToPolyline::~OxaGripConstrainToPolyline()
{
    delete m_path;
    delete m_normal;
    delete m_plane;
}

void OxaGripConstrainToPolyline::init()
{
    m_drawProjection = m_drawCursor = true;
    m_drawBase = false;
    // Without a base point an earlier plane is kept, not cleared.
    if (grip() && grip()->isBasePointSet() && m_normal) {
        delete m_plane;
        m_plane = new KoGePlane(grip()->basePoint(), *m_normal);
    }
    if (!m_path)
        return;
    KoGeInterval range(1e-12);
    m_path->getInterval(range);
    KoGeVector3dArray derivs;
    // Asks for the first derivative along with the point. If none comes back, the zero vector
    // makes process skip the extension at that end.
    m_start = m_path->evalPoint(range.lowerBound(), 1, derivs);
    m_startDeriv = derivs.isEmpty() ? KoGeVector3d(0, 0, 0) : derivs[0];
    m_end = m_path->evalPoint(range.upperBound(), 1, derivs);
    m_endDeriv = derivs.isEmpty() ? KoGeVector3d(0, 0, 0) : derivs[0];
}

Kova::ErrorStatus OxaGripConstrainToPolyline::process(KoGePoint3d& result)
{
    // Stored before the checks, so draw has a current point even if the call then fails.
    m_lastInPlane = OxaGripLine::inPlanePoint(m_plane, rawPoint());
    // A path no segment gave cannot hold the grip, nor can one without a grip to hold.
    if (!m_path || !grip())
        return Kova::eInvalidInput;
    result = m_path->closestPointTo(m_lastInPlane);
    double d = result.distanceTo(m_lastInPlane);
    if (!m_extendAtStart && !m_extendAtEnd)
        return Kova::eOk;
    // The extensions reach as far as the cursor is from the base point; the path wins ties.
    const double r = m_lastInPlane.distanceTo(grip()->basePoint());
    const auto tryExtension = [&](const KoGePoint3d& from, const KoGeVector3d& along) {
        // Covers both a missing end derivative and r being zero, when the cursor lies on the base
        // point.
        if (along.isZeroLength())
            return;
        const KoGePoint3d q = KoGeLineSeg3d(from, along).closestPointTo(m_lastInPlane);
        const double e = q.distanceTo(m_lastInPlane);
        // With the base and the path's end at (10,0,0), m_endDeriv (1,0,0) and the cursor at
        // (13,4,0), r is 5 and the extension ends at (15,0,0). Its nearest point (13,0,0) is 4
        // away, the path's end 5, so the extension wins.
        if (e < d) {
            result = q;
            d = e;
        }
    };
    // The start derivative points into the path, so it is negated to lead away from it. Both ends
    // share d, so the end extension must also beat the start one.
    if (m_extendAtStart)
        tryExtension(m_start, m_startDeriv * -r);
    if (m_extendAtEnd)
        tryExtension(m_end, m_endDeriv * r);
    return Kova::eOk;
}

Kova::ErrorStatus OxaGripConstrainToPolyline::draw(OxaStreamKova* stream)
{
    OxaGrip* g = grip();
    if (!stream || !g || rawPoint() == g->basePoint())
        return Kova::eOk;
    const KoGePoint3d& proposed = g->proposedPoint();
    // At an end it cannot pass the graphics say so; there is no badge here.
    const bool atEnd =
        m_path && ((proposed == m_start && !m_extendAtStart) || (proposed == m_end && !m_extendAtEnd));
    // An end that may be extended is no limit, so it keeps the normal guide graphics.
    pushGraphics(stream, atEnd ? kAtLimit : kGuide);
    if (m_drawProjection && m_lastInPlane != rawPoint())
        OxaGripLine::streamLine(stream, rawPoint(), m_lastInPlane);
    if (m_drawCursor)
        OxaGripLine::streamLine(stream, m_lastInPlane, proposed);
    if (m_drawBase)
        OxaGripLine::streamLine(stream, proposed, g->basePoint());
    popGraphics(stream);
    return Kova::eOk;
}
