// Change notifications of the base library ("OXADISPLAY|CONFIGSETONOBJ" and the like): sent to
// the listeners at once, or queued per drawing and delivered when the editor is idle.
#pragma once

#include "OxaBaseExport.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

class KoDbDatabase;

class OXABASE_EXPORT OxaNotificationMgr {
public:
    using Listener = std::function<void(KoDbDatabase*, const std::wstring& key)>;

    OxaNotificationMgr() = default;
    OxaNotificationMgr(const OxaNotificationMgr&) = delete;
    OxaNotificationMgr& operator=(const OxaNotificationMgr&) = delete;

    // Returns a handle for removeListener.
    int addListener(Listener listener);
    void removeListener(int handle);

    // sendNow delivers at once; otherwise, with queue, the key waits (once per drawing) for
    // processQueuedNotifications. Without a drawing or key nothing happens.
    void sendChangeNotification(KoDbDatabase* db, const wchar_t* key, bool sendNow, bool queue);
    // Delivers the drawing's queued keys in the order they came; the number delivered.
    int processQueuedNotifications(KoDbDatabase* db);
    std::vector<std::wstring> queuedNotifications(KoDbDatabase* db) const;
    // The drawing is going: its queue goes with it.
    void forgetDatabase(KoDbDatabase* db) { m_queued.erase(db); }

private:
    void deliver(KoDbDatabase* db, const std::wstring& key);

    std::map<int, Listener> m_listeners;
    int m_next = 1;
    std::map<KoDbDatabase*, std::vector<std::wstring>> m_queued;
};
