/*
 * Delivers change notifications to listeners by key, at once or through a queue of database and
 * key pairs. While suppressed, even an immediate notification is queued, and it stays there until
 * processQueuedNotifications is called.
 */
#include "OxaNotificationMgr.h"

#include <algorithm>

int OxaNotificationMgr::addListener(const wchar_t* key, Listener listener)
{
    const int number = m_next++;
    // A null key is stored as empty, which deliver treats as matching every notification.
    m_listeners.push_back(Entry{number, key ? key : L"", std::move(listener)});
    return number;
}

void OxaNotificationMgr::removeListener(int number)
{
    m_listeners.erase(std::remove_if(m_listeners.begin(), m_listeners.end(),
                                     [number](const Entry& e) { return e.number == number; }),
                      m_listeners.end());
}

void OxaNotificationMgr::sendChangeNotification(KoDbDatabase* db, const wchar_t* key, bool queue,
                                                bool coalesce)
{
    const std::wstring k = key ? key : L"";
    if (!queue && !isSuppressed()) {
        deliver(db, k);
        return;
    }
    if (coalesce && std::find(m_queue.begin(), m_queue.end(), std::make_pair(db, k)) != m_queue.end())
        return;
    m_queue.emplace_back(db, k);
}

void OxaNotificationMgr::processQueuedNotifications(KoDbDatabase* db)
{
    if (isSuppressed())
        return;
    std::vector<std::pair<KoDbDatabase*, std::wstring>> due;
    // True means keep. Processing A with (A,x), (B,y), (A,z) queued leaves (B,y) and delivers x,
    // then z. A null db keeps nothing, so the whole queue goes out. The due items leave the queue
    // first, so a listener may queue more without disturbing the loop.
    auto keep = std::stable_partition(m_queue.begin(), m_queue.end(),
                                      [db](const auto& q) { return db && q.first != db; });
    due.assign(keep, m_queue.end());
    m_queue.erase(keep, m_queue.end());
    for (const auto& [d, k] : due)
        deliver(d, k);
}

void OxaNotificationMgr::discardQueued(const KoDbDatabase* db)
{
    // Null here matches only entries queued with a null database, unlike in
    // processQueuedNotifications, where it means all.
    m_queue.erase(
        std::remove_if(m_queue.begin(), m_queue.end(), [db](const auto& q) { return q.first == db; }),
        m_queue.end());
}

void OxaNotificationMgr::deliver(KoDbDatabase* db, const std::wstring& key)
{
    // A listener may add or remove listeners: deliver to those present now.
    std::vector<Entry> now = m_listeners;
    for (const Entry& e : now)
        if (e.key.empty() || e.key == key)
            e.fn(db, key);
}
