// Marks the segment of a closed linework nearest to the cursor with a red construction line
// while a command asks for a point. Registered with its document's input points for its
// lifetime.
#pragma once

#include "App/OxaCoreExport.h"
#include "App/OxaCoreRxClass.h"
#include "ed/select/KoEdInputPointManager.h"
#include "ge/KoGeArrays.h"
#include "ge/KoGeMatrix3d.h"

class KoApDocument;

class OXACORE_EXPORT OxaPointMonitorLineworkSegment : public KoEdInputPointMonitor {
    OXACORE_RX_DECLARE(OxaPointMonitorLineworkSegment);

    // The points are the linework's vertices (world); an open linework is closed.
    OxaPointMonitorLineworkSegment(KoApDocument* document, const KoGePoint3dArray& points);
    ~OxaPointMonitorLineworkSegment() override;

    using KoEdInputPointMonitor::monitorInputPoint;
    Kova::ErrorStatus monitorInputPoint(const KoEdInputPoint& input, KoEdInputPointMonitorResult& output) override;
    virtual void setTransformEcsToWcs(const KoGeMatrix3d& ecsToWcs);

    void activate();
    void deactivate();
    bool isActive() const { return m_active; }
    // The index of the first vertex of the segment nearest to the point; 0 with fewer than two
    // vertices. Of equally near segments the earlier one.
    int getNearestSegment(const KoGePoint3d& point) const;

    const KoGePoint3dArray& points() const { return m_points; }
    const KoGeMatrix3d& ecsToWcs() const { return m_ecsToWcs; }
    const KoGePoint3d& lastPoint() const { return m_lastPoint; }

private:
    KoEdInputPointManager* documentInputPoints() const;
    KoApDocument* m_document;
    bool m_active = false;
    KoGePoint3dArray m_points;
    KoGeMatrix3d m_ecsToWcs;
    KoGePoint3d m_lastPoint{0, 0, 0};
};
