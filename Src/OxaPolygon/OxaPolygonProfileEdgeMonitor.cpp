/*
 * Draws a copy of a polygon's outline at each input point that brings a draw context, and lets
 * single edges be switched between visible and hidden. The constructor registers the monitor and
 * clones the outline, modifyVisibilityOfSegment changes the clone, and the next drawing shows the
 * result. commitChanges then opens the polygon again by its id and carries the differences over,
 * so the polygon is not held open while the user picks.
 */
#include "OxaPolygon/OxaPolygonProfileEdgeMonitor.h"

#include "App/OxaCoreApp.h"
#include "OxaBaseUtils.h"
#include "OxaDbPolygon.h"
#include "OxaGeCurveUtils.h"
#include "OxaRxClassDecorator.h"
#include "OxaStreamKoGi.h"
#include "Utils/OxauInputPoints.h"
#include "db/KoDbHostApplicationServices.h"
#include "db/KoDbObjectPointer.h"
#include "gi/KoGiWorldDraw.h"

OXACORE_RX_DEFINE(OxaPolygonProfileEdgeMonitor, KoEdInputPointMonitor, nullptr)
OxaRxClassDecorator gOxaDecoratorOxaPolygonProfileEdgeMonitor(
    L"OxaPolygonProfileEdgeMonitor", L"KoEdInputPointMonitor", &OxaPolygonProfileEdgeMonitor::rxInit,
    &OxaPolygonProfileEdgeMonitor::desc, &_hdllInstance, -1, -1);

// Registration comes first and does not depend on the polygon. If the polygon does not open,
// m_profile stays null and the drawing, toggling and committing methods return at once.
OxaPolygonProfileEdgeMonitor::OxaPolygonProfileEdgeMonitor(const KoDbObjectId& polygonId) : m_polygonId(polygonId)
{
    m_active = Oxau::addPickingPointMonitor(this);
    KoDbObjectPointer<OxaDbPolygon> polygon(polygonId, KoDb::kForRead);
    if (polygon.openStatus() != Kova::eOk)
        return;
    const OxaDbPolygon* read = polygon.object();
    if (const OxaGeProfile* base = read->baseProfilePtr())
        m_profile = base->clone();
    read->getEcs(m_ecsToWcs);
}

OxaPolygonProfileEdgeMonitor::~OxaPolygonProfileEdgeMonitor()
{
    // The monitor is unregistered before the copy is deleted, so that no input point can reach it
    // with a dangling outline.
    if (m_active)
        Oxau::removePickingPointMonitor(this);
    delete m_profile;
}

Kova::ErrorStatus OxaPolygonProfileEdgeMonitor::monitorInputPoint(const KoEdInputPoint& input,
                                                                  KoEdInputPointMonitorResult& /*output*/)
{
    if (input.drawContext())
        drawPolygonProfile(input.drawContext());
    return Kova::eOk;
}

void OxaPolygonProfileEdgeMonitor::drawPolygonProfile(KoGiViewportDraw* draw)
{
    if (!m_profile || !draw)
        return;
    OxaStreamKoGi stream(kodbHostApplicationServices()->workingDatabase(), draw, &draw->geometry());
    stream.pushColor(3);
    stream.pushXform(m_ecsToWcs);
    for (int r = 0; r < m_profile->numRings(); ++r)
        for (int i = 0; i < m_profile->ringAt(r)->numCurves(); ++i) {
            const bool hidden = !m_profile->ringAt(r)->isSegmentVisible(i);
            // The hidden colour is pushed over the visible one for a single edge and popped after
            // it, so the next edge starts with the visible colour again.
            if (hidden)
                stream.pushColor(1);
            m_profile->streamSegment(stream, r, i);
            if (hidden)
                stream.popColor();
        }
    stream.popXform();
    stream.popColor();
}

void OxaPolygonProfileEdgeMonitor::modifyVisibilityOfSegment(const KoGePoint3d& point, bool hide)
{
    if (!m_profile)
        return;
    int ring = -1, segment = -1;
    double param = 0;
    // The outline is two-dimensional and lies in the polygon's own plane, so the world point is
    // brought into that system before its third coordinate is dropped.
    const KoGePoint2d local = Oxa::point3dTo2d(m_ecsToWcs.inverse() * point);
    if (!m_profile->getClosestParamTo(local, ring, segment, param))
        return;
    if (ring < 0 || ring >= m_profile->numRings() || segment < 0 || segment >= m_profile->ringAt(ring)->numCurves())
        return;
    OxaGeRing* edges = m_profile->ringAt(ring);
    const bool visible = edges->isSegmentVisible(segment);
    // True when the edge is already as wanted: hide set and the edge not visible, or hide clear
    // and the edge visible.
    if (hide == !visible) {
        Oxa::koutPrintf(GetOxaCoreAppName(), hide ? 11588 : 11587);
        return;
    }
    edges->setSegmentVisible(segment, !hide);
}

void OxaPolygonProfileEdgeMonitor::commitChanges()
{
    if (!m_profile)
        return;
    KoDbObjectPointer<OxaDbPolygon> polygon(m_polygonId, KoDb::kForWrite);
    if (polygon.openStatus() != Kova::eOk)
        return;
    OxaGeProfile* base = polygon->baseProfileForWrite();
    if (!base)
        return;
    // The polygon may have changed since it was cloned, so rings and edges are matched by index
    // only as far as both outlines have them.
    for (int r = 0; r < m_profile->numRings() && r < base->numRings(); ++r) {
        const OxaGeRing* changed = m_profile->ringAt(r);
        OxaGeRing* target = base->ringAt(r);
        for (int i = 0; i < changed->numCurves() && i < target->numCurves(); ++i)
            if (changed->isSegmentVisible(i) != target->isSegmentVisible(i))
                target->setSegmentVisible(i, changed->isSegmentVisible(i));
    }
}
