// For a trim by a line: draws the trim line as a construction line and, on the side of it
// where the cursor is, that side's curves, and records the side for the caller.
#pragma once

#include "App/OxaCoreExport.h"
#include "App/OxaCoreRxClass.h"
#include "Constraint/OxaDocInputAttachment.h"
#include "OxaRmCString.h"
#include "ed/select/KoEdInputPointManager.h"
#include "ge/KoGeCurve2d.h"
#include "ge/KoGeMatrix3d.h"
#include "ge/KoGePoint2d.h"

class OXACORE_EXPORT OxaTrimByLineMonitor : public KoEdInputPointMonitor {
    OXACORE_RX_DECLARE(OxaTrimByLineMonitor);

    // The line and the curves are in plane coordinates; planeMatrix maps the world to them.
    // The arrays stay the caller's and must outlive the monitor; the curves in them become the
    // monitor's, which deletes them (and nulls their places) when it ends.
    OxaTrimByLineMonitor(const KoGeLine2d& trimLine, const KoGeMatrix3d& planeMatrix,
                         KoArray<KoGeCurve2d*>* leftCurves, KoArray<KoGeCurve2d*>* rightCurves);
    ~OxaTrimByLineMonitor() override;
    OxaTrimByLineMonitor(const OxaTrimByLineMonitor&) = delete;
    OxaTrimByLineMonitor& operator=(const OxaTrimByLineMonitor&) = delete;

    using KoEdInputPointMonitor::monitorInputPoint;
    Kova::ErrorStatus monitorInputPoint(const KoEdInputPoint& input, KoEdInputPointMonitorResult& output) override;

    // Where the cursor last was.
    bool m_bLeftSide = false;

private:
    KoGePoint2d m_linePoint;
    KoGePoint2d m_linePoint2;
    KoArray<KoGeCurve2d*>* m_leftCurves;
    KoArray<KoGeCurve2d*>* m_rightCurves;
    KoGeMatrix3d m_planeMatrix;
    OxaRmCString m_tooltip;
    OxaDocInputAttachment m_attached;
};
