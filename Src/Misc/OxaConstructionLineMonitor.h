// For the point prompts of the sibling modules: over an entity, finds the straight segment or
// the arc of it nearest to the cursor, remembers it and shows as a hint the construction line
// through the segment or the full circle of the arc, with the caller's tooltip. The caller reads
// the result after the prompt; manualSelect lets the user give the line by two points instead.
#pragma once

#include "App/OxaCoreExport.h"
#include "App/OxaCoreRxClass.h"
#include "Constraint/OxaDocInputAttachment.h"
#include "OxaRmCString.h"
#include "ed/select/KoEdInputPointManager.h"
#include "ge/KoGePoint3d.h"
#include "ge/KoGeVector3d.h"

class OXACORE_EXPORT OxaConstructionLineMonitor : public KoEdInputPointMonitor {
    OXACORE_RX_DECLARE(OxaConstructionLineMonitor);

    enum ResultKind { kNone = 0, kLine = 1, kCircle = 2 };

    OxaConstructionLineMonitor(const OxaRmCString& tooltip, const KoArray<KoDbObjectId>& ignored);
    explicit OxaConstructionLineMonitor(const OxaRmCString& tooltip);
    ~OxaConstructionLineMonitor() override;
    OxaConstructionLineMonitor(const OxaConstructionLineMonitor&) = delete;
    OxaConstructionLineMonitor& operator=(const OxaConstructionLineMonitor&) = delete;

    using KoEdInputPointMonitor::monitorInputPoint;
    Kova::ErrorStatus monitorInputPoint(const KoEdInputPoint& input, KoEdInputPointMonitorResult& output) override;
    // The nearest segment or arc of the entities (block contents only where the nested filter
    // lists them) to the pick point, into the result fields.
    void streamEntityAndFindClosestSegment(const KoArray<KoDbObjectId>& ids, const KoArray<KoDbObjectId>& nestedFilter,
                                           const KoGePoint3d& pickPoint);
    // Detaches the monitor and asks for the line's two points; true when both were given.
    bool manualSelect();

    int m_resultKind = kNone;
    KoGePoint3d m_circleCenter;
    KoGeVector3d m_circleNormal;
    double m_circleRadius = 0.0;
    KoGePoint3d m_lineFirst;
    KoGePoint3d m_lineSecond;
    KoGePoint3d m_lastCursor;
    bool m_attachedToDocument = true;
    bool m_skipVertical = false;

private:
    KoArray<KoDbObjectId> m_ignored;
    OxaRmCString m_tooltip;
    OxaDocInputAttachment m_attached;
};
