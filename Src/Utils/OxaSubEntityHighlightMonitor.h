// Keeps the cursor point and the graphics marker of the object part under the cursor, so that
// its owner can highlight that part while a pick loop runs. Watches the current document from
// construction to destruction.
#pragma once

#include "App/OxaCoreExport.h"
#include "App/OxaCoreRxClass.h"
#include "ed/select/KoEdInputPointManager.h"
#include "ge/KoGePoint3d.h"

#include <cstdint>

class OXACORE_EXPORT OxaSubEntityHighlightMonitor : public KoEdInputPointMonitor {
    OXACORE_RX_DECLARE(OxaSubEntityHighlightMonitor);

    OxaSubEntityHighlightMonitor();
    ~OxaSubEntityHighlightMonitor() override;
    OxaSubEntityHighlightMonitor(const OxaSubEntityHighlightMonitor&) = delete;
    OxaSubEntityHighlightMonitor& operator=(const OxaSubEntityHighlightMonitor&) = delete;

    using KoEdInputPointMonitor::monitorInputPoint;
    Kova::ErrorStatus monitorInputPoint(const KoEdInputPoint& input, KoEdInputPointMonitorResult& output) override;

    const KoGePoint3d& mousePoint() const { return m_mousePoint; }
    std::int64_t gsMarker() const { return m_gsMarker; }

private:
    std::int64_t m_gsMarker = 0;
    KoGePoint3d m_mousePoint;
};
