// Change notifications between the product's objects: sent by key for a drawing, queued
// while suppressed or outside a quiescent state, delivered to the listeners of the key.
#pragma once

#include "OxaBaseExport.h"

#include <functional>
#include <string>
#include <vector>

class KoDbDatabase;

class OXABASE_EXPORT OxaNotificationMgr {
public:
    using Listener = std::function<void(KoDbDatabase*, const std::wstring& key)>;

    // Returns a number that removes the listener.
    int addListener(const wchar_t* key, Listener listener);
    void removeListener(int number);

    // Delivered at once unless suppressed or queued is asked for; a key already queued for
    // the drawing is queued once.
    void sendChangeNotification(KoDbDatabase* db, const wchar_t* key, bool queue, bool coalesce);
    // Delivers what was queued for the drawing (null: for every drawing), unless suppressed.
    void processQueuedNotifications(KoDbDatabase* db);
    // Forgets what was queued for a drawing that goes.
    void discardQueued(const KoDbDatabase* db);

    void pushSuppressNotification() { ++m_suppress; }
    void popSuppressNotification()
    {
        if (m_suppress > 0)
            --m_suppress;
    }
    bool isSuppressed() const { return m_suppress > 0; }
    int queuedCount() const { return static_cast<int>(m_queue.size()); }

private:
    void deliver(KoDbDatabase* db, const std::wstring& key);

    struct Entry {
        int number;
        std::wstring key;
        Listener fn;
    };
    std::vector<Entry> m_listeners;
    std::vector<std::pair<KoDbDatabase*, std::wstring>> m_queue;
    int m_suppress = 0;
    int m_next = 1;
};
