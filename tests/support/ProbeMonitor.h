// A point monitor whose test gives what it does at every cursor move the host reports.
#pragma once

#include "ed/select/KoEdInputPointManager.h"

#include <functional>

class ProbeMonitor : public KoEdInputPointMonitor {
public:
    using KoEdInputPointMonitor::monitorInputPoint;
    Kova::ErrorStatus monitorInputPoint(const KoEdInputPoint& in, KoEdInputPointMonitorResult&) override
    {
        if (onMove)
            onMove(in);
        return Kova::eOk;
    }
    std::function<void(const KoEdInputPoint&)> onMove;
};
