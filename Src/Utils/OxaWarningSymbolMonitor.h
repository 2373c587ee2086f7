// The rich tooltip of a warning symbol: when the cursor rolls over the symbol a product object
// draws for its problems, the host shows the problems, their solutions and a help line.
#pragma once

#include "App/OxaCoreExport.h"
#include "Misc/OxaRolloverPointMonitorMgr.h"
#include "OxaRmCString.h"

class OXACORE_EXPORT OxaWarningSymbolMonitor : public OxaRolloverPointMonitorBase {
public:
    OxaWarningSymbolMonitor();
    ~OxaWarningSymbolMonitor() override;

    // 0 with the tooltip handed to the host (or without a view to show it in); 3 when not exactly
    // one object is under the cursor, 15 when it has no warning symbol there, 21 when the object
    // cannot be opened or is a block reference on its own.
    using KoEdInputPointMonitor::monitorInputPoint;
    Kova::ErrorStatus monitorInputPoint(const KoEdInputPoint& input,
                                        KoEdInputPointMonitorResult& output) override;

    // The last tooltip built.
    const OxaRmCString& toolTip() const { return m_toolTip; }

private:
    OxaRmCString m_toolTip;
};
