// The input-point monitors that take part in rollovers, kept by priority (lowest first).
// The registry does not own the monitors.
#pragma once

#include "App/OxaCoreExport.h"
#include "KoStatus.h"

#include <vector>

class KoEdInputPointMonitor;

class OXACORE_EXPORT OxaRolloverPointMonitorMgr {
public:
    struct Entry {
        KoEdInputPointMonitor* monitor;
        int priority;
        bool flag;
    };

    OxaRolloverPointMonitorMgr() = default;
    virtual ~OxaRolloverPointMonitorMgr() = default;
    OxaRolloverPointMonitorMgr(const OxaRolloverPointMonitorMgr&) = delete;
    OxaRolloverPointMonitorMgr& operator=(const OxaRolloverPointMonitorMgr&) = delete;

    // eNullObjectPointer for no monitor, eDuplicateKey when the monitor or the priority is registered
    // already.
    Kova::ErrorStatus registerMonitor(KoEdInputPointMonitor* monitor, int priority, bool flag);
    // eKeyNotFound when the monitor is not registered.
    Kova::ErrorStatus unregisterMonitor(KoEdInputPointMonitor* monitor);
    const std::vector<Entry>& monitors() const { return m_monitors; }

private:
    std::vector<Entry> m_monitors;
};
