// The input-point monitors that take part in rollovers, kept by priority (lowest first).
// The registry does not own the monitors.
#pragma once

#include "App/OxaCoreExport.h"
#include "KoStatus.h"

#include "ed/select/KoEdInputPointManager.h"

#include <utility>
#include <vector>

// The base of the monitors that take part in rollovers (they watch the cursor as any input-point
// monitor does).
class OXACORE_EXPORT OxaRolloverPointMonitorBase : public KoEdInputPointMonitor {};

// A monitor's registration: its place among the others and its flag.
struct OxaRolloverPointMonitorData {
    int priority = 0;
    bool flag = false;
};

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
    // The whole list by ascending priority; eNotApplicable when it is empty.
    Kova::ErrorStatus getParticipatingMonitors(
        std::vector<std::pair<KoEdInputPointMonitor*, OxaRolloverPointMonitorData>>& monitors) const;

private:
    std::vector<Entry> m_monitors;
};
