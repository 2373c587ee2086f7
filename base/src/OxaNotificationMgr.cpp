#include "OxaNotificationMgr.h"

#include <algorithm>

int OxaNotificationMgr::addListener(Listener listener)
{
    int handle = m_next++;
    m_listeners.emplace(handle, std::move(listener));
    return handle;
}

void OxaNotificationMgr::removeListener(int handle)
{
    m_listeners.erase(handle);
}

void OxaNotificationMgr::sendChangeNotification(KoDbDatabase* db, const wchar_t* key, bool sendNow,
                                                bool queue)
{
    if (!db || !key || !*key)
        return;
    if (sendNow) {
        deliver(db, key);
        return;
    }
    if (!queue)
        return;
    std::vector<std::wstring>& keys = m_queued[db];
    if (std::find(keys.begin(), keys.end(), key) == keys.end())
        keys.emplace_back(key);
}

int OxaNotificationMgr::processQueuedNotifications(KoDbDatabase* db)
{
    auto it = m_queued.find(db);
    if (it == m_queued.end())
        return 0;
    // Listeners may queue again: that waits for the next idle moment.
    std::vector<std::wstring> keys = std::move(it->second);
    m_queued.erase(it);
    for (const std::wstring& key : keys)
        deliver(db, key);
    return static_cast<int>(keys.size());
}

std::vector<std::wstring> OxaNotificationMgr::queuedNotifications(KoDbDatabase* db) const
{
    auto it = m_queued.find(db);
    return it == m_queued.end() ? std::vector<std::wstring>{} : it->second;
}

void OxaNotificationMgr::deliver(KoDbDatabase* db, const std::wstring& key)
{
    // A listener may remove itself (or another) while being told.
    std::vector<int> handles;
    for (const auto& [h, l] : m_listeners)
        handles.push_back(h);
    for (int h : handles) {
        auto it = m_listeners.find(h);
        if (it != m_listeners.end())
            it->second(db, key);
    }
}
