#include "rx/KoRxEvent.h"

#include <algorithm>

#include "KoRxArea.h"
#include "rx/KoRxSystem.h"

KORX_DEFINE(KoRxEventReactor, KoRxObject)
KORX_DEFINE(KoRxEvent, KoRxObject)

KoRxEventReactor::~KoRxEventReactor() = default;
void KoRxEventReactor::databaseConstructed(KoDbDatabase*) {}
void KoRxEventReactor::databaseToBeDestroyed(KoDbDatabase*) {}

void KoRxEvent::addReactor(KoRxEventReactor* reactor)
{
    if (reactor && std::find(m_reactors.begin(), m_reactors.end(), reactor) == m_reactors.end())
        m_reactors.push_back(reactor);
}

void KoRxEvent::removeReactor(KoRxEventReactor* reactor) { std::erase(m_reactors, reactor); }

template <class F>
void KoRxEvent::fire(F f)
{
    kohost::forEachStillListed(m_reactors, f);
}

void KoRxEvent::fireDatabaseConstructed(KoDbDatabase* db)
{
    fire([db](KoRxEventReactor* r) { r->databaseConstructed(db); });
}

// Told by the drawing's destructor: each reactor hears it, whatever one before threw.
void KoRxEvent::fireDatabaseToBeDestroyed(KoDbDatabase* db)
{
    fire([db](KoRxEventReactor* r) {
        kohost::tellInDestructor(L"A drawing freed", [&] { r->databaseToBeDestroyed(db); });
    });
}

KoRxEvent* korxEvent()
{
    KoRxDictionary* registry = korxSysRegistry();
    if (auto* e = KoRxEvent::cast(registry->at(KORX_EVENT_OBJECT)))
        return e;
    auto* e = new KoRxEvent();
    delete registry->atPut(KORX_EVENT_OBJECT, e);
    return e;
}

KoRxEvent* korxFindEvent()
{
    if (!kohost::KoHost::exists())
        return nullptr;
    kohost::KoRxArea* area = kohost::findRxArea();
    return area && area->sysRegistry ? KoRxEvent::cast(area->sysRegistry->at(KORX_EVENT_OBJECT)) : nullptr;
}
