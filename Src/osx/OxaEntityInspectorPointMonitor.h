// The entity inspector's input-point monitor. This platform has no entity inspector window,
// so the monitor looks at input points and adds nothing to them.
#pragma once

#include "App/OxaCoreExport.h"
#include "OxaRmCString.h"
#include "ed/select/KoEdInputPointManager.h"

class OXACORE_EXPORT OxaEntityInspectorPointMonitor : public KoEdInputPointMonitor {
public:
    OxaEntityInspectorPointMonitor();
    ~OxaEntityInspectorPointMonitor() override;

    using KoEdInputPointMonitor::monitorInputPoint;
    Kova::ErrorStatus monitorInputPoint(const KoEdInputPoint& input,
                                        KoEdInputPointMonitorResult& output) override;

private:
    OxaRmCString m_tooltip;
};
