#include "Keying/OxaLMgrServices.h"

#include "App/OxaCoreApp.h"
#include "Keying/CLayerInfo.h"
#include "Keying/KoOxaUkLayerStandardsList.h"
#include "Keying/OxaLayerDictionary.h"
#include "Keying/OxaLayerKeyAPI.h"
#include "Keying/OxaLayerShadowLayerTable.h"
#include "OxaDbUtils.h"
#include "OxaRmCString.h"
#include "OxaRxClassDecorator.h"
#include "Utils/OxaDocLockWrite.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbHostApplicationServices.h"
#include "db/KoDbLayerTable.h"
#include "db/KoDbLinetypeTable.h"
#include "db/KoDbObjectPointer.h"
#include "ed/KoEdCommandStack.h"
#include "rx/KoRxDictionary.h"
#include "rx/KoRxDynamicLinker.h"
#include "rx/KoRxSystem.h"

OXACORE_RX_DEFINE(OxaLMgrServices, KoRxService, nullptr)
OXACORE_RX_DEFINE(OxaLMgrEventReactor, KoRxEventReactor, nullptr)
OXACORE_RX_DEFINE(OxaLMgrReactor, KoDbDatabaseReactor, nullptr)

OxaRxClassDecorator gOxaDecoratorOxaLMgrServices(L"OxaLMgrServices", L"KoRxService", &OxaLMgrServices::rxInit,
                                                 &OxaLMgrServices::desc, &_hdllInstance, -1, -1);
OxaRxClassDecorator gOxaDecoratorOxaLMgrEventReactor(L"OxaLMgrEventReactor", L"KoRxEventReactor",
                                                     &OxaLMgrEventReactor::rxInit, &OxaLMgrEventReactor::desc,
                                                     &_hdllInstance, -1, -1);
OxaRxClassDecorator gOxaDecoratorOxaLMgrReactor(L"OxaLMgrReactor", L"KoDbDatabaseReactor", &OxaLMgrReactor::rxInit,
                                                &OxaLMgrReactor::desc, &_hdllInstance, -1, -1);

OxaLMgrServices* OxaLMgrServices::m_instance = nullptr;
bool OxaLMgrServices::m_hasShutDownAlready = false;
const wchar_t* const OxaLMgrServices::m_serviceName = L"OxaLMgrServices";

namespace {

KoDbDatabase* workingDrawing()
{
    KoDbHostApplicationServices* services = kodbHostApplicationServices();
    return services ? services->workingDatabase() : nullptr;
}

// The command's own name when the host knows it, else the name as given.
std::wstring commandName(const wchar_t* cmdStr)
{
    const std::wstring given = cmdStr ? cmdStr : L"";
    KoRxDictionary* registry = korxSysRegistry();
    KoEdCommandStack* stack = registry ? KoEdCommandStack::cast(registry->at(KOVA_REGISTERED_COMMANDS)) : nullptr;
    if (!stack)
        return given;
    KoEdCommand* cmd = stack->lookupCmd(given.c_str(), false);
    if (!cmd)
        cmd = stack->lookupCmd(given.c_str(), true);
    return cmd ? std::wstring(cmd->globalName()) : given;
}

bool isLayerCommand(const wchar_t* cmdStr)
{
    const OxaRmCString name(commandName(cmdStr));
    return name.CompareNoCase(L"ClassicLayer") == 0 || name.CompareNoCase(L"Layer") == 0;
}

} // namespace

// ---- the layer reactor ----

OxaLMgrReactor::OxaLMgrReactor(KoDbDatabase* db) : m_db(db)
{
    if (m_db)
        m_db->addReactor(this);
}

OxaLMgrReactor::~OxaLMgrReactor()
{
    if (m_db)
        m_db->removeReactor(this);
}

void OxaLMgrReactor::objectAppended(const KoDbDatabase* db, const KoDbObject* obj)
{
    const auto* layer = KoDbLayerTableRecord::cast(obj);
    OxaLMgrServices* services = OxaLMgrServices::service();
    if (!layer || !db || !services)
        return;
    OxaLMgrDatabaseData* data = services->getDatabaseData(const_cast<KoDbDatabase*>(db));
    OxaLayerShadowLayerTable* table = data ? data->layerTable() : nullptr;
    if (!table)
        return;
    auto* host = const_cast<KoDbLayerTableRecord*>(layer);
    std::wstring name;
    host->getName(name);
    // A record the table holds already (its reload saw the layer) is refreshed, not replaced:
    // a caller may hold it.
    if (CLayerInfo* held = table->Find(name.c_str())) {
        held->setFrom(host);
        return;
    }
    auto* record = new CLayerInfo(const_cast<KoDbDatabase*>(db), host, nullptr);
    record->setTable(table);
    table->addLayerInfo(record);
}

void OxaLMgrReactor::objectErased(const KoDbDatabase* db, const KoDbObject* obj, bool erased)
{
    if (!erased) {
        objectAppended(db, obj);
        return;
    }
    const auto* layer = KoDbLayerTableRecord::cast(obj);
    OxaLMgrServices* services = OxaLMgrServices::service();
    if (!layer || !db || !services)
        return;
    OxaLMgrDatabaseData* data = services->getDatabaseData(const_cast<KoDbDatabase*>(db));
    OxaLayerShadowLayerTable* table = data ? data->layerTable() : nullptr;
    std::wstring name;
    if (!table || layer->getName(name) != Kova::eOk)
        return;
    table->retireLayer(name.c_str());
}

// ---- the database-event reactor ----

OxaLMgrEventReactor::OxaLMgrEventReactor()
{
    if (KoRxEvent* events = korxEvent())
        events->addReactor(this);
}

OxaLMgrEventReactor::~OxaLMgrEventReactor()
{
    if (KoRxEvent* events = korxFindEvent())
        events->removeReactor(this);
}

void OxaLMgrEventReactor::databaseConstructed(KoDbDatabase* db)
{
    if (OxaLMgrServices* services = OxaLMgrServices::service())
        services->databaseConstructed(db);
}

void OxaLMgrEventReactor::databaseToBeDestroyed(KoDbDatabase* db)
{
    if (OxaLMgrServices* services = OxaLMgrServices::service())
        services->databaseToBeDestroyed(db);
}

// ---- the editor reactor ----

OxaLMgrEditorReactor::OxaLMgrEditorReactor(OxaLMgrServices* services) : m_services(services)
{
    if (KoEditor* editor = koedEditor())
        editor->addReactor(this);
}

OxaLMgrEditorReactor::~OxaLMgrEditorReactor()
{
    if (KoEditor* editor = koedEditor())
        editor->removeReactor(this);
}

void OxaLMgrEditorReactor::commandWillStart(const wchar_t* cmdStr)
{
    if (!isLayerCommand(cmdStr) || !OxaLMgrServices::service())
        return;
    if (OxaLMgrDatabaseData* data = m_services->getDatabaseData(workingDrawing()))
        data->layerChanged();
}

void OxaLMgrEditorReactor::commandCancelled(const wchar_t* cmdStr)
{
    if (!isLayerCommand(cmdStr) || !OxaLMgrServices::service())
        return;
    KoDbDatabase* db = workingDrawing();
    OxaLMgrDatabaseData* data = m_services->getDatabaseData(db);
    if (!data)
        return;
    // Nothing of the cancelled command can be trusted: the data starts afresh.
    data->markNotStarted();
    if ((data = m_services->getDatabaseData(db)))
        data->layerChanged();
}

// ---- the data of one drawing ----

OxaLMgrDatabaseData::OxaLMgrDatabaseData(KoDbDatabase* db) : m_db(db) {}

OxaLMgrDatabaseData::~OxaLMgrDatabaseData()
{
    if (m_started)
        closedown();
}

OxaLayerShadowLayerTable* OxaLMgrDatabaseData::layerTable()
{
    if (m_layerChanged && m_table) {
        m_table->loadFromKova();
        m_layerChanged = false;
    }
    return m_table;
}

void OxaLMgrDatabaseData::init()
{
    if (!m_started)
        startup();
}

void OxaLMgrDatabaseData::startup()
{
    closedown();
    OxaDocLockWrite lock(m_db);
    lock.lock();
    m_started = true;
    OxaLayerKeyAPI(m_db, false);
    m_dictionary = new OxaLayerDictionary(m_db, OxaLayerDictionary::kBuffered);
    m_standards = new KoOxaUkLayerStandardsList(m_db);
    m_standards->resetFromCurrentDwg();
    m_table = new OxaLayerShadowLayerTable(m_db, m_standards);
    m_table->loadFromKova();
    m_layerReactor = new OxaLMgrReactor(m_db);
}

void OxaLMgrDatabaseData::closedown()
{
    delete m_table;
    m_table = nullptr;
    delete m_standards;
    m_standards = nullptr;
    delete m_dictionary;
    m_dictionary = nullptr;
    delete m_layerReactor;
    m_layerReactor = nullptr;
    m_started = false;
}

Kova::ErrorStatus OxaLMgrDatabaseData::lineTypeNameByObjectId(const KoDbObjectId* id, OxaRmCString& name) const
{
    if (!id)
        return Kova::eNullObjectId;
    OxaDocLockWrite lock(m_db);
    lock.lock();
    KoDbObjectPointer<KoDbLinetypeTableRecord> linetype(*id, KoDb::kForRead);
    if (Kova::ErrorStatus es = linetype.openStatus())
        return es;
    name = linetype->name();
    return Kova::eOk;
}

// ---- the service ----

OxaLMgrServices::OxaLMgrServices()
{
    m_eventReactor = new OxaLMgrEventReactor();
    m_editorReactor = new OxaLMgrEditorReactor(this);
    for (KoDbDatabase* db : kodbActiveDatabaseArray())
        addDatabaseData(db);
}

OxaLMgrServices::~OxaLMgrServices()
{
    m_last = nullptr;
    for (auto& [db, data] : m_data)
        delete data;
    m_data.clear();
    delete m_eventReactor;
    m_eventReactor = nullptr;
    delete m_editorReactor;
    m_editorReactor = nullptr;
    m_hasShutDownAlready = true;
    if (m_instance == this)
        m_instance = nullptr;
}

Kova::ErrorStatus OxaLMgrServices::registerService(OxaAppNol* /*app*/)
{
    if (m_hasShutDownAlready)
        return Kova::eOutOfMemory;
    KoRxDictionary* services = korxServiceDictionary();
    if (!services)
        return Kova::eOk;
    if (!services->at(m_serviceName)) {
        auto* made = new OxaLMgrServices();
        if (!korxDynamicLinker()->registerService(m_serviceName, made)) {
            delete made;
            return Kova::eNotApplicable;
        }
        m_instance = made;
    }
    // Something else under the name is no layer manager to depend on.
    OxaLMgrServices* existing = OxaLMgrServices::cast(services->at(m_serviceName));
    if (!existing)
        return Kova::eDuplicateKey;
    existing->addDependency();
    return Kova::eOk;
}

void OxaLMgrServices::unRegisterService(OxaAppNol* /*app*/)
{
    OxaLMgrServices* svc = service();
    if (!svc)
        return;
    svc->removeDependency();
    if (!svc->unloadable())
        return;
    if (KoRxDictionary* services = korxServiceDictionary())
        services->remove(static_cast<const KoRxObject*>(svc));
    delete svc;
    m_instance = nullptr;
}

OxaLMgrServices* OxaLMgrServices::service()
{
    return m_hasShutDownAlready ? nullptr : m_instance;
}

OxaLMgrDatabaseData* OxaLMgrServices::getDatabaseData(KoDbDatabase* db)
{
    const auto it = m_data.find(db);
    if (it == m_data.end())
        return nullptr;
    it->second->init();
    m_last = it->second;
    return it->second;
}

void OxaLMgrServices::addDatabaseData(KoDbDatabase* db)
{
    if (db && !m_data.count(db))
        m_data.emplace(db, new OxaLMgrDatabaseData(db));
}

void OxaLMgrServices::databaseConstructed(KoDbDatabase* db)
{
    addDatabaseData(db);
}

void OxaLMgrServices::databaseToBeDestroyed(KoDbDatabase* db)
{
    const auto it = m_data.find(db);
    if (it == m_data.end())
        return;
    if (m_last == it->second)
        m_last = nullptr;
    delete it->second;
    m_data.erase(it);
}
