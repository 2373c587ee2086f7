/*
 * Previews a trim while the cursor moves: each monitorInputPoint call with a draw context draws
 * the line, works out on which side of it the cursor lies and draws the curves stored for that
 * side. The line and the curves stay in plane coordinates, so the cursor is brought into the plane
 * for the side test and the drawing is brought out to the world. m_bLeftSide keeps the last side
 * found, for the caller to read after the prompt.
 */
#include "Misc/OxaTrimByLineMonitor.h"

#include "App/OxaCoreApp.h"
#include "Misc/OxaMonitorHintLayer.h"
#include "OxaGeCurveUtils.h"
#include "OxaRxClassDecorator.h"
#include "OxaStreamKoGi.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbHostApplicationServices.h"
#include "gi/KoGiWorldDraw.h"

OXACORE_RX_DEFINE(OxaTrimByLineMonitor, KoEdInputPointMonitor, nullptr)
OxaRxClassDecorator gOxaDecoratorOxaTrimByLineMonitor(L"OxaTrimByLineMonitor", L"KoEdInputPointMonitor",
                                                      &OxaTrimByLineMonitor::rxInit, &OxaTrimByLineMonitor::desc,
                                                      &_hdllInstance, -1, -1);

namespace {

KoDbDatabase* workingDatabase()
{
    KoDbHostApplicationServices* services = kodbHostApplicationServices();
    return services ? services->workingDatabase() : nullptr;
}

void deleteCurves(KoArray<KoGeCurve2d*>* curves)
{
    if (!curves)
        return;
    // Deleting a null pointer does nothing, so the array may have empty places.
    for (KoGeCurve2d*& c : *curves) {
        delete c;
        c = nullptr;
    }
}

} // namespace

// The line is kept as two points, one direction vector apart: through (2, 0) along (0, 1) they are
// (2, 0) and (2, 1). Their order decides which side is the left one.
OxaTrimByLineMonitor::OxaTrimByLineMonitor(const KoGeLine2d& trimLine, const KoGeMatrix3d& planeMatrix,
                                           KoArray<KoGeCurve2d*>* leftCurves, KoArray<KoGeCurve2d*>* rightCurves)
    : m_linePoint(trimLine.pointOnLine()), m_linePoint2(trimLine.pointOnLine() + trimLine.direction()),
      m_leftCurves(leftCurves), m_rightCurves(rightCurves), m_planeMatrix(planeMatrix)
{
    if (m_attached.attach(this))
        m_attached.manager()->turnOnForcedPick();
    OxaMonitorHintLayer::refreshLayerKeyStyle(workingDatabase());
}

OxaTrimByLineMonitor::~OxaTrimByLineMonitor()
{
    // The monitor leaves the manager before its curves are deleted, since monitorInputPoint draws
    // from these arrays.
    if (KoEdInputPointManager* m = m_attached.manager())
        m->turnOffForcedPick();
    m_attached.detach(this);
    deleteCurves(m_leftCurves);
    deleteCurves(m_rightCurves);
}

Kova::ErrorStatus OxaTrimByLineMonitor::monitorInputPoint(const KoEdInputPoint& input,
                                                          KoEdInputPointMonitorResult& output)
{
    KoGiViewportDraw* vd = input.drawContext();
    if (!vd)
        return Kova::eOk;
    const KoGeMatrix3d toWorld = m_planeMatrix.inverse();
    KoDbDatabase* db = workingDatabase();
    OxaStreamKoGi stream(db, vd, &vd->geometry());
    const KoDbObjectId layer = OxaMonitorHintLayer::layerId(db);
    if (!layer.isNull()) {
        stream.pushLayer(layer);
        stream.pushLinetype(db->byLayerLinetype());
    }
    stream.pushXform(toWorld);
    stream.pushColor(1);

    stream.streamXlineWcs(toWorld * KoGePoint3d(m_linePoint.x, m_linePoint.y, 0),
                          toWorld * KoGePoint3d(m_linePoint2.x, m_linePoint2.y, 0));
    // Only x and y are used after the mapping, so a cursor off the plane is judged by its
    // projection onto it.
    const KoGePoint3d cursor = m_planeMatrix * input.rawPoint();
    m_bLeftSide = Oxa::pointLeftOfLine(KoGePoint2d(cursor.x, cursor.y), m_linePoint, m_linePoint2);
    // A null array for the side leaves just the trim line on show.
    if (KoArray<KoGeCurve2d*>* side = m_bLeftSide ? m_leftCurves : m_rightCurves)
        for (const KoGeCurve2d* c : *side)
            stream.stream(c);

    stream.popXform();
    stream.popColor();
    if (!layer.isNull()) {
        stream.popLayer();
        stream.popLinetype();
    }
    m_tooltip.Format(OxaRmCString(GetOxaCoreAppName(), 11253));
    output.setAdditionalTooltipString(m_tooltip);
    return Kova::eOk;
}
