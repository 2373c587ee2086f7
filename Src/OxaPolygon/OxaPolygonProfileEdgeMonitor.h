// Shows every edge of a polygon's outline while the user picks edges: visible edges green,
// hidden ones red. The toggles are made on a copy of the outline and reach the polygon only
// through commitChanges. Registered with the current document's input points (with forced
// picking) for its lifetime.
#pragma once

#include "App/OxaCoreExport.h"
#include "App/OxaCoreRxClass.h"
#include "db/KoDbObjectId.h"
#include "ed/select/KoEdInputPointManager.h"
#include "ge/KoGeMatrix3d.h"

class OxaGeProfile;

class OXACORE_EXPORT OxaPolygonProfileEdgeMonitor : public KoEdInputPointMonitor {
    OXACORE_RX_DECLARE(OxaPolygonProfileEdgeMonitor);

    explicit OxaPolygonProfileEdgeMonitor(const KoDbObjectId& polygonId);
    ~OxaPolygonProfileEdgeMonitor() override;

    using KoEdInputPointMonitor::monitorInputPoint;
    Kova::ErrorStatus monitorInputPoint(const KoEdInputPoint& input, KoEdInputPointMonitorResult& output) override;

    void drawPolygonProfile(KoGiViewportDraw* draw);
    // Hides (or shows) the edge nearest to the world point in the copy; an edge already so
    // is reported on the command line and left alone.
    void modifyVisibilityOfSegment(const KoGePoint3d& point, bool hide);
    // Gives the polygon the edge visibility of the copy.
    void commitChanges();

    // The copy; null when the polygon did not open or has no outline.
    const OxaGeProfile* profile() const { return m_profile; }

private:
    KoDbObjectId m_polygonId;
    OxaGeProfile* m_profile = nullptr;
    KoGeMatrix3d m_ecsToWcs;
    bool m_active = false;
};
