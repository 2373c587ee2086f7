// Per-drawing packets of each application: one manager per application, registered by name
// in OxaDatabaseDataMgrDictionary. A manager holds one packet of its class for every drawing
// database alive in the host, made when the drawing (or the manager) appears and deleted
// when the drawing goes or the manager is unregistered.
#pragma once

#include "KoStatus.h"
#include "OxaBaseExport.h"
#include "rx/KoRxClass.h"

#include <vector>

class KoDbDatabase;
class OxaDatabaseData;

class OXABASE_EXPORT OxaDatabaseDataMgr : public KoRxObject {
    KORX_DECLARE(OxaDatabaseDataMgr);

    // Makes the packets of every drawing alive now.
    explicit OxaDatabaseDataMgr(KoRxClass* packetClass);
    ~OxaDatabaseDataMgr() override;
    OxaDatabaseDataMgr(const OxaDatabaseDataMgr&) = delete;
    OxaDatabaseDataMgr& operator=(const OxaDatabaseDataMgr&) = delete;

    KoRxClass* packetClass() const { return m_class; }
    // The drawing's packet, or null.
    OxaDatabaseData* getDatabaseData(const KoDbDatabase* db) const;
    // Empties the array, then lists every packet in the order they were made.
    void getAllDatabaseData(std::vector<OxaDatabaseData*>& packets) const;

    // A drawing appears / goes. Adding a drawing that has a packet does nothing; a class that
    // makes no packet of the right kind is reported on the command line.
    void addDatabaseData(KoDbDatabase* db);
    void removeDatabaseData(const KoDbDatabase* db);

private:
    KoRxClass* m_class;
    std::vector<OxaDatabaseData*> m_packets;
};

class OXABASE_EXPORT OxaDatabaseDataMgrDictionary {
public:
    // eInvalidInput for a missing name or a name already registered, eNullObjectPointer for a
    // null class, eWrongObjectType for a class that is not a packet class.
    static Kova::ErrorStatus registerPacketType(const wchar_t* appName, KoRxClass* packetClass);
    // Deletes the manager with its packets; eKeyNotFound when the name is not registered.
    static Kova::ErrorStatus unRegisterPacketType(const wchar_t* appName);
    // Null when the name is not registered.
    static OxaDatabaseDataMgr* getMgr(const wchar_t* appName);
    // Appends every manager in registration order.
    static void getMgrs(std::vector<OxaDatabaseDataMgr*>& mgrs);
};
