#include "OxaDatabaseDataMgr.h"

#include "KoHost.h"
#include "KoText.h"
#include "OxaBaseUtils.h"
#include "OxaDatabaseData.h"
#include "db/KoDbHostApplicationServices.h"
#include "rx/KoRxEvent.h"

#include <algorithm>
#include <memory>
#include <string>

KORX_DEFINE(OxaDatabaseDataMgr, KoRxObject)

namespace {

constexpr unsigned int kMsgPacketNotCreated = 102;
constexpr unsigned int kMsgPacketWrongType = 103;

struct Entry {
    std::wstring name;
    std::unique_ptr<OxaDatabaseDataMgr> mgr;
};

// Drawings coming and going reach every manager.
class DrawingWatcher : public KoRxEventReactor {
public:
    explicit DrawingWatcher(std::vector<Entry>& entries) : m_entries(entries) {}
    void databaseConstructed(KoDbDatabase* db) override
    {
        for (Entry& e : m_entries)
            if (e.mgr)
                e.mgr->addDatabaseData(db);
    }
    void databaseToBeDestroyed(KoDbDatabase* db) override
    {
        for (Entry& e : m_entries)
            if (e.mgr)
                e.mgr->removeDatabaseData(db);
    }

private:
    std::vector<Entry>& m_entries;
};

struct MgrArea : kohost::KoHostArea {
    std::vector<Entry> entries; // registration order
    DrawingWatcher watcher{entries};
    KoRxEvent* events = nullptr;

    ~MgrArea() override
    {
        // The runtime-class area, which holds the event object, is older than this one (registering
        // asks for a class first), so the event object is still there.
        if (events)
            events->removeReactor(&watcher);
        // Packets go before their managers' classes could; newest manager first.
        while (!entries.empty())
            entries.pop_back();
    }
    void watch()
    {
        if (!events) {
            events = korxEvent();
            events->addReactor(&watcher);
        }
    }
    std::vector<Entry>::iterator find(const wchar_t* name)
    {
        return std::find_if(entries.begin(), entries.end(),
                            [&](const Entry& e) { return kohost::equalsNoCase(e.name, name); });
    }
};

MgrArea* findArea()
{
    return kohost::KoHost::exists() ? kohost::KoHost::instance().findArea<MgrArea>() : nullptr;
}

} // namespace

OxaDatabaseDataMgr::OxaDatabaseDataMgr(KoRxClass* packetClass) : m_class(packetClass)
{
    for (KoDbDatabase* db : kodbActiveDatabaseArray())
        addDatabaseData(db);
}

OxaDatabaseDataMgr::~OxaDatabaseDataMgr()
{
    while (!m_packets.empty()) {
        delete m_packets.back();
        m_packets.pop_back();
    }
}

OxaDatabaseData* OxaDatabaseDataMgr::getDatabaseData(const KoDbDatabase* db) const
{
    for (auto it = m_packets.rbegin(); it != m_packets.rend(); ++it)
        if ((*it)->database() == db)
            return *it;
    return nullptr;
}

void OxaDatabaseDataMgr::getAllDatabaseData(std::vector<OxaDatabaseData*>& packets) const
{
    packets = m_packets;
}

void OxaDatabaseDataMgr::addDatabaseData(KoDbDatabase* db)
{
    if (!db || !m_class || getDatabaseData(db))
        return;
    KoRxObject* obj = m_class->create();
    if (!obj) {
        Oxa::koutPrintf(L"OxaBase70", kMsgPacketNotCreated, m_class->name());
        return;
    }
    OxaDatabaseData* packet = OxaDatabaseData::cast(obj);
    if (!packet) {
        Oxa::koutPrintf(L"OxaBase70", kMsgPacketWrongType, m_class->name());
        delete obj;
        return;
    }
    packet->setDatabase(db);
    m_packets.push_back(packet);
    packet->init();
}

void OxaDatabaseDataMgr::removeDatabaseData(const KoDbDatabase* db)
{
    for (auto it = m_packets.rbegin(); it != m_packets.rend(); ++it)
        if ((*it)->database() == db) {
            OxaDatabaseData* packet = *it;
            m_packets.erase(std::next(it).base());
            delete packet;
            return;
        }
}

Kova::ErrorStatus OxaDatabaseDataMgrDictionary::registerPacketType(const wchar_t* appName,
                                                                   KoRxClass* packetClass)
{
    if (!appName || !*appName)
        return Kova::eInvalidInput;
    if (!packetClass)
        return Kova::eNullObjectPointer;
    if (!packetClass->isDerivedFrom(OxaDatabaseData::desc()))
        return Kova::eWrongObjectType;
    MgrArea& area = kohost::KoHost::instance().area<MgrArea>();
    if (area.find(appName) != area.entries.end())
        return Kova::eInvalidInput;
    area.watch();
    // Listed before the packets are made, so that a drawing made by a packet's init is seen.
    area.entries.push_back({appName, nullptr});
    area.entries.back().mgr = std::make_unique<OxaDatabaseDataMgr>(packetClass);
    return Kova::eOk;
}

Kova::ErrorStatus OxaDatabaseDataMgrDictionary::unRegisterPacketType(const wchar_t* appName)
{
    MgrArea* area = findArea();
    if (!area || !appName)
        return Kova::eKeyNotFound;
    auto it = area->find(appName);
    if (it == area->entries.end())
        return Kova::eKeyNotFound;
    // Out of the list before its packets go, so that their destructors find no half-ended manager.
    std::unique_ptr<OxaDatabaseDataMgr> mgr = std::move(it->mgr);
    area->entries.erase(it);
    mgr.reset();
    return Kova::eOk;
}

OxaDatabaseDataMgr* OxaDatabaseDataMgrDictionary::getMgr(const wchar_t* appName)
{
    MgrArea* area = findArea();
    if (!area || !appName)
        return nullptr;
    auto it = area->find(appName);
    return it == area->entries.end() ? nullptr : it->mgr.get();
}

void OxaDatabaseDataMgrDictionary::getMgrs(std::vector<OxaDatabaseDataMgr*>& mgrs)
{
    if (MgrArea* area = findArea())
        for (Entry& e : area->entries)
            mgrs.push_back(e.mgr.get());
}
