// Process-level events of the host (drawings coming and going), found under "KoRxEvent" in the
// system registry.
#pragma once

#include <vector>

#include "rx/KoRxClass.h"

class KoDbDatabase;

class KoRxEventReactor : public KoRxObject {
    KORX_DECLARE(KoRxEventReactor);
    ~KoRxEventReactor() override;
    virtual void databaseConstructed(KoDbDatabase* db);
    virtual void databaseToBeDestroyed(KoDbDatabase* db);
};

class KoRxEvent : public KoRxObject {
    KORX_DECLARE(KoRxEvent);

    // Reactors are not owned; adding one twice keeps one.
    void addReactor(KoRxEventReactor* reactor);
    void removeReactor(KoRxEventReactor* reactor);

    // Called by the database: after a database is built and before it is destroyed. Reactors
    // removed during the round are not called.
    void fireDatabaseConstructed(KoDbDatabase* db);
    void fireDatabaseToBeDestroyed(KoDbDatabase* db);

private:
    template <class F>
    void fire(F f);
    std::vector<KoRxEventReactor*> m_reactors;
};

#define KORX_EVENT_OBJECT L"KoRxEvent"

// The current host's event object.
KoRxEvent* korxEvent();
// The event object when the host has one; never makes one (safe while the host is torn down).
KoRxEvent* korxFindEvent();
