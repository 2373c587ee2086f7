// The layer manager's data of every open drawing, kept by the host service "OxaLMgrServices":
// per drawing a buffered layer-manager dictionary, the standards list and the shadow layer
// table, with reactors that keep the table in step with the drawing's layers and commands.
#pragma once

#include "App/OxaCoreExport.h"
#include "App/OxaCoreRxClass.h"
#include "KoStatus.h"
#include "db/KoDbDatabaseReactor.h"
#include "db/KoDbObjectId.h"
#include "ed/KoEditor.h"
#include "rx/KoRxEvent.h"
#include "rx/KoRxService.h"

#include <map>

class KoDbDatabase;
class KoOxaUkLayerStandardsList;
class OxaAppNol;
class OxaLayerDictionary;
class OxaLayerShadowLayerTable;
class OxaLMgrServices;
class OxaRmCString;

// Adds and removes the shadow table's records as layers of the drawing come and go.
class OXACORE_EXPORT OxaLMgrReactor : public KoDbDatabaseReactor {
    OXACORE_RX_DECLARE(OxaLMgrReactor);

    explicit OxaLMgrReactor(KoDbDatabase* db);
    ~OxaLMgrReactor() override;
    OxaLMgrReactor(const OxaLMgrReactor&) = delete;
    OxaLMgrReactor& operator=(const OxaLMgrReactor&) = delete;

    void objectAppended(const KoDbDatabase* db, const KoDbObject* obj) override;
    void objectErased(const KoDbDatabase* db, const KoDbObject* obj, bool erased = true) override;

private:
    KoDbDatabase* m_db;
};

// Drawings made and destroyed.
class OXACORE_EXPORT OxaLMgrEventReactor : public KoRxEventReactor {
    OXACORE_RX_DECLARE(OxaLMgrEventReactor);

    OxaLMgrEventReactor();
    ~OxaLMgrEventReactor() override;
    OxaLMgrEventReactor(const OxaLMgrEventReactor&) = delete;
    OxaLMgrEventReactor& operator=(const OxaLMgrEventReactor&) = delete;

    void databaseConstructed(KoDbDatabase* db) override;
    void databaseToBeDestroyed(KoDbDatabase* db) override;
};

// The host's layer commands, which change layers behind the table's back.
class OXACORE_EXPORT OxaLMgrEditorReactor : public KoEditorReactor {
public:
    explicit OxaLMgrEditorReactor(OxaLMgrServices* services);
    ~OxaLMgrEditorReactor() override;
    OxaLMgrEditorReactor(const OxaLMgrEditorReactor&) = delete;
    OxaLMgrEditorReactor& operator=(const OxaLMgrEditorReactor&) = delete;

    void commandWillStart(const wchar_t* cmdStr) override;
    void commandCancelled(const wchar_t* cmdStr) override;

private:
    OxaLMgrServices* m_services;
};

class OXACORE_EXPORT OxaLMgrDatabaseData : public KoRxObject {
public:
    explicit OxaLMgrDatabaseData(KoDbDatabase* db);
    ~OxaLMgrDatabaseData() override;
    OxaLMgrDatabaseData(const OxaLMgrDatabaseData&) = delete;
    OxaLMgrDatabaseData& operator=(const OxaLMgrDatabaseData&) = delete;
    KoRxClass* isA() const override { return KoRxObject::desc(); }

    KoDbDatabase* database() const { return m_db; }
    OxaLayerDictionary* dictionary() const { return m_dictionary; }
    KoOxaUkLayerStandardsList* standards() const { return m_standards; }
    OxaLMgrReactor* layerReactor() const { return m_layerReactor; }
    // The table, reloaded first when a layer change was reported.
    OxaLayerShadowLayerTable* layerTable();
    void layerChanged(bool changed = true) { m_layerChanged = changed; }
    bool hasLayerChanged() const { return m_layerChanged; }
    bool isStarted() const { return m_started; }
    void markNotStarted() { m_started = false; }

    void init();
    void startup();
    void closedown();
    // The linetype record's name, read under the drawing's document lock.
    Kova::ErrorStatus lineTypeNameByObjectId(const KoDbObjectId* id, OxaRmCString& name) const;

private:
    bool m_flag = true;
    KoDbDatabase* m_db;
    OxaLayerDictionary* m_dictionary = nullptr;
    KoOxaUkLayerStandardsList* m_standards = nullptr;
    OxaLayerShadowLayerTable* m_table = nullptr;
    OxaLMgrReactor* m_layerReactor = nullptr;
    bool m_layerChanged = false;
    bool m_secondFlag = false;
    bool m_started = false;
};

class OXACORE_EXPORT OxaLMgrServices : public KoRxService {
    OXACORE_RX_DECLARE(OxaLMgrServices);

    ~OxaLMgrServices() override;
    OxaLMgrServices(const OxaLMgrServices&) = delete;
    OxaLMgrServices& operator=(const OxaLMgrServices&) = delete;

    static const wchar_t* serviceName() { return m_serviceName; }
    // 6 once the service has ended; otherwise makes it when needed and adds a dependency. 23 when
    // another object holds the service's name, 2 when the host takes no new service.
    static Kova::ErrorStatus registerService(OxaAppNol* app);
    // The last dependency removed ends the service.
    static void unRegisterService(OxaAppNol* app);
    static OxaLMgrServices* service();
    static bool hasShutDown() { return m_hasShutDownAlready; }

    // The drawing's data, started when it was not; null for a drawing never reported.
    OxaLMgrDatabaseData* getDatabaseData(KoDbDatabase* db);
    void addDatabaseData(KoDbDatabase* db);
    void databaseConstructed(KoDbDatabase* db);
    void databaseToBeDestroyed(KoDbDatabase* db);

private:
    OxaLMgrServices();

    std::map<KoDbDatabase*, OxaLMgrDatabaseData*> m_data;
    OxaLMgrDatabaseData* m_last = nullptr;
    OxaLMgrEventReactor* m_eventReactor = nullptr;
    OxaLMgrEditorReactor* m_editorReactor = nullptr;

    static OxaLMgrServices* m_instance;
    static bool m_hasShutDownAlready;
    static const wchar_t* const m_serviceName;
};
