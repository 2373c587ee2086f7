/*
 * Highlights the segment of a linework that is nearest to the cursor. The constructor registers
 * the monitor with its document, closes the point list and derives a coordinate system from it;
 * monitorInputPoint then finds and draws the nearest segment whenever it gets a draw context. The
 * document's input point manager is looked up again for registering and for removal instead of
 * being stored, because the document can close in between.
 */
#include "Profile/OxaPointMonitorLineworkSegment.h"

#include "App/OxaCoreApp.h"
#include "OxaGeCurveUtils.h"
#include "OxaRxClassDecorator.h"
#include "OxaStreamKoGi.h"
#include "App/OxaHostAlive.h"
#include "ap/KoApDocManager.h"
#include "ap/KoApDocument.h"
#include "db/KoDbHostApplicationServices.h"
#include "ge/KoGeTol.h"
#include "gi/KoGiWorldDraw.h"

#include <algorithm>

OXACORE_RX_DEFINE(OxaPointMonitorLineworkSegment, KoEdInputPointMonitor, nullptr)
OxaRxClassDecorator gOxaDecoratorOxaPointMonitorLineworkSegment(
    L"OxaPointMonitorLineworkSegment", L"KoEdInputPointMonitor", &OxaPointMonitorLineworkSegment::rxInit,
    &OxaPointMonitorLineworkSegment::desc, &_hdllInstance, -1, -1);

namespace {
// Projects p on the line and clamps the result to the segment, so that beyond an end the distance
// is to that end. With a at 0,0, b at 10,0 and p at 13,4, t is 1.3, clamped to 1, and the distance
// is 5. Two equal points would divide by zero, so t is then 0.
double distanceToSegment(const KoGePoint3d& p, const KoGePoint3d& a, const KoGePoint3d& b)
{
    const KoGeVector3d d = b - a;
    const double len2 = d.lengthSqrd();
    const double t = len2 > 0 ? std::clamp((p - a).dotProduct(d) / len2, 0.0, 1.0) : 0.0;
    return p.distanceTo(a + d * t);
}
} // namespace

OxaPointMonitorLineworkSegment::OxaPointMonitorLineworkSegment(KoApDocument* document,
                                                               const KoGePoint3dArray& points)
    : m_document(document), m_points(points)
{
    activate();
    // An empty linework has no first point to close it with.
    const double tol = KoGeContext::gTol.equalPoint();
    // Squared distance is compared with squared tolerance. Three corners of an open triangle
    // become four points, and segment 2 is the closing edge. The explicit copy keeps the appended
    // value from referring into the array that is growing.
    if (!m_points.isEmpty() && m_points.first().distanceSqrdTo(m_points.last()) >= tol * tol)
        m_points.append(KoGePoint3d(m_points.first()));
    KoGePlane plane;
    // When the points give no plane, the matrix stays as it was constructed, unless
    // setTransformEcsToWcs replaces it later.
    if (Oxa::getPlaneFromPoints(m_points, plane, true)) {
        KoGePoint3d origin;
        KoGeVector3d u, v;
        plane.getCoordSystem(origin, u, v);
        m_ecsToWcs.setCoordSystem(origin, u, v, u.crossProduct(v));
    }
}

OxaPointMonitorLineworkSegment::~OxaPointMonitorLineworkSegment()
{
    deactivate();
}

KoEdInputPointManager* OxaPointMonitorLineworkSegment::documentInputPoints() const
{
    // A closed document took its input points, and this monitor's place there, with it.
    KoApDocManager* docs = m_document && OxaCore::hostAlive() ? kodocManager() : nullptr;
    return docs && docs->isOpen(m_document) ? m_document->inputPointManager() : nullptr;
}

void OxaPointMonitorLineworkSegment::activate()
{
    KoEdInputPointManager* mgr = documentInputPoints();
    if (!mgr || m_active)
        return;
    mgr->addPointMonitor(this);
    m_active = true;
}

// Can be called more than once: the manager is looked up only while the monitor is active, and the
// flag is cleared even when the document is gone.
void OxaPointMonitorLineworkSegment::deactivate()
{
    if (KoEdInputPointManager* mgr = m_active ? documentInputPoints() : nullptr)
        mgr->removePointMonitor(this);
    m_active = false;
}

void OxaPointMonitorLineworkSegment::setTransformEcsToWcs(const KoGeMatrix3d& ecsToWcs)
{
    m_ecsToWcs = ecsToWcs;
}

// The result is the index of the segment's first point, and on equal distances the earlier segment
// wins. With fewer than two points it is 0, which is no valid segment, so callers check the length
// first.
int OxaPointMonitorLineworkSegment::getNearestSegment(const KoGePoint3d& point) const
{
    int nearest = 0;
    double best = 0;
    for (int i = 1; i < m_points.length(); ++i) {
        const double d = distanceToSegment(point, m_points[i - 1], m_points[i]);
        if (i == 1 || d < best) {
            best = d;
            nearest = i - 1;
        }
    }
    return nearest;
}

Kova::ErrorStatus OxaPointMonitorLineworkSegment::monitorInputPoint(const KoEdInputPoint& input,
                                                                    KoEdInputPointMonitorResult& /*output*/)
{
    KoGiViewportDraw* draw = input.drawContext();
    if (!draw)
        return Kova::eOk;
    // The cursor point is stored before the length check, so it is kept even when there is no
    // segment to draw.
    m_lastPoint = input.rawPoint();
    if (m_points.length() < 2)
        return Kova::eOk;
    const int i = getNearestSegment(m_lastPoint);
    KoDbDatabase* db = m_document ? m_document->database() : kodbHostApplicationServices()->workingDatabase();
    OxaStreamKoGi stream(db, draw, &draw->geometry());
    stream.pushColor(1);
    stream.pushXform(m_ecsToWcs);
    // The largest index returned is the length minus 2, so i + 1 is still inside the array.
    stream.streamXlineWcs(m_points[i], m_points[i + 1]);
    stream.popXform();
    stream.popColor();
    return Kova::eOk;
}
