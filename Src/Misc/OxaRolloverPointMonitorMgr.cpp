/*
 * Keeps borrowed monitor pointers in a list sorted at insertion, so readers get priority order
 * without sorting; a monitor and a priority can each occur in it once.
 */
#include "Misc/OxaRolloverPointMonitorMgr.h"

#include <algorithm>

Kova::ErrorStatus OxaRolloverPointMonitorMgr::registerMonitor(KoEdInputPointMonitor* monitor, int priority,
                                                              bool flag)
{
    if (!monitor)
        return Kova::eNullObjectPointer;
    for (const Entry& e : m_monitors)
        if (e.monitor == monitor || e.priority == priority)
            return Kova::eDuplicateKey;
    // The new entry goes before the first higher priority: with 10 and 30 registered, 20 lands
    // between them, while 40 finds none higher and goes to the end.
    auto at = std::find_if(m_monitors.begin(), m_monitors.end(),
                           [priority](const Entry& e) { return e.priority > priority; });
    m_monitors.insert(at, Entry{monitor, priority, flag});
    return Kova::eOk;
}

Kova::ErrorStatus OxaRolloverPointMonitorMgr::unregisterMonitor(KoEdInputPointMonitor* monitor)
{
    auto it = std::find_if(m_monitors.begin(), m_monitors.end(),
                           [monitor](const Entry& e) { return e.monitor == monitor; });
    if (it == m_monitors.end())
        return Kova::eKeyNotFound;
    m_monitors.erase(it);
    return Kova::eOk;
}

Kova::ErrorStatus OxaRolloverPointMonitorMgr::getParticipatingMonitors(
    std::vector<std::pair<KoEdInputPointMonitor*, OxaRolloverPointMonitorData>>& monitors) const
{
    // Earlier contents of the caller's list are dropped, even when nothing is registered.
    monitors.clear();
    for (const Entry& e : m_monitors)
        monitors.emplace_back(e.monitor, OxaRolloverPointMonitorData{e.priority, e.flag});
    return monitors.empty() ? Kova::eNotApplicable : Kova::eOk;
}
