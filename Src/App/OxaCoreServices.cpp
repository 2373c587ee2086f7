#include "App/OxaCoreServices.h"

#include "App/OxaAnnoScaleReactor.h"
#include "App/OxaAppEditorServicesKova.h"
#include "App/OxaBaseDocumentReactor.h"
#include "App/OxaBaseEditorReactor.h"
#include "App/OxaBaseLongTransactionReactor.h"
#include "App/OxaCoreApp.h"
#include "App/OxaDatabaseDataOxaCore.h"
#include "App/OxaDocumentDataMgr.h"
#include "App/OxaDocumentDataOxaCore.h"
#include "App/OxaGiGeomShareGlobalKoGsModelReactor.h"
#include "App/OxaHostAlive.h"
#include "App/OxaObjectValidatorManager.h"
#include "App/OxaUiGeomShareKoGsReactor.h"
#include "Cmd/OxaUiCmd.h"
#include "Cmd/OxaUiCmdMgr.h"
#include "EntityInspector/OxaEntityInspectorMgr.h"
#include "Misc/OxaRolloverPointMonitorMgr.h"
#include "OxaBaseUtils.h"
#include "OxaDatabaseDataMgr.h"
#include "OxaRxClassDecorator.h"
#include "ProgressiveUpdate/OxaLivePreviewReactor.h"
#include "ProgressiveUpdate/OxaProgressiveUpdateEngine.h"
#include "Utils/OxaWarningSymbolMonitor.h"
#include "osx/OxaEntityInspectorPointMonitor.h"
#include "rx/KoRxDynamicLinker.h"
#include "rx/KoRxSystem.h"

#include <algorithm>

OXACORE_RX_DEFINE(OxaCoreServices, KoRxService, nullptr)

OxaRxClassDecorator gOxaDecoratorOxaCoreServices(L"OxaCoreServices", L"KoRxService", &OxaCoreServices::rxInit,
                                                 &OxaCoreServices::desc, &_hdllInstance, -1, -1);

OxaCoreServices* OxaCoreServices::m_instance = nullptr;
bool OxaCoreServices::m_hasShutDownAlready = false;
const wchar_t* const OxaCoreServices::m_serviceName = L"OxaCoreServices";

namespace {

// The packets of this module's application are registered under its name.
constexpr const wchar_t* kAppName = L"OxaCore70";

template <class T> void deleteAndClear(T*& p)
{
    delete p;
    p = nullptr;
}

} // namespace

OxaCoreServices* OxaCoreServices::service()
{
    return m_hasShutDownAlready ? nullptr : m_instance;
}

Kova::ErrorStatus OxaCoreServices::registerService(OxaAppNol* /*app*/)
{
    if (m_hasShutDownAlready)
        return Kova::eOutOfMemory;
    KoRxDictionary* services = korxServiceDictionary();
    if (!services)
        return Kova::eOk;
    if (OxaCoreServices* hub = OxaCoreServices::cast(services->at(m_serviceName))) {
        // Each registering application depends on both published services, so that
        // unregistering takes one dependency from each.
        hub->addDependency();
        if (hub->m_editorServices)
            hub->m_editorServices->addDependency();
        return Kova::eOk;
    }
    auto* hub = new OxaCoreServices();
    m_instance = hub;
    KoRxDynamicLinker* linker = korxDynamicLinker();
    if (!linker->registerService(m_serviceName, hub)) {
        m_instance = nullptr;
        delete hub;
        return Kova::eInvalidInput;
    }
    hub->addDependency();
    if (hub->m_editorServices) {
        linker->registerService(OxaAppEditorServices::serviceName(), hub->m_editorServices);
        hub->m_editorServices->addDependency();
    }
    return Kova::eOk;
}

void OxaCoreServices::unRegisterService(OxaAppNol* /*app*/)
{
    OxaCoreServices* hub = service();
    if (!hub)
        return;
    hub->removeDependency();
    if (hub->m_editorServices)
        hub->m_editorServices->removeDependency();
    if (!hub->unloadable())
        return;
    if (KoRxDictionary* services = korxServiceDictionary()) {
        services->remove(static_cast<const KoRxObject*>(hub));
        if (hub->m_editorServices)
            services->remove(static_cast<const KoRxObject*>(hub->m_editorServices));
    }
    delete hub;
}

Kova::ErrorStatus OxaCoreServices::registerNonOECommands()
{
    OxaCoreApp* app = OxaCoreApp::getApp();
    return app ? app->registerNonOECommands() : Kova::eInvalidInput;
}

OxaCoreServices::OxaCoreServices()
{
    m_editorReactor = new OxaBaseEditorReactor();
    m_docReactor = new OxaBaseDocumentReactor();
    m_longTransReactor = new OxaBaseLongTransactionReactor();
    m_annoScaleReactor = new OxaAnnoScaleReactor();
    m_editorServices = new OxaAppEditorServicesKova();
    m_cmdMgr = new OxaUiCmdMgr();
    m_validatorMgr = new OxaObjectValidatorManager();
    m_livePreviewReactor = new OxaLivePreviewReactor();
    m_puEngine = new OxaProgressiveUpdateEngine();
    m_geomShareGlobal = new OxaGiGeomShareGlobalKoGsModelReactor();
    m_uiGeomShare = new OxaUiGeomShareKoGsReactor();

    // The packets of the documents and drawings open now are made here.
    Kova::ErrorStatus es =
        OxaDocumentDataMgrDictionary::registerPacketType(kAppName, OxaDocumentDataOxaCore::desc());
    if (es != Kova::eOk)
        Oxa::rxErrorMsg(es);
    else
        m_docDataMgr = OxaDocumentDataMgrDictionary::getMgr(kAppName);
    Kova::ErrorStatus dbEs =
        OxaDatabaseDataMgrDictionary::registerPacketType(kAppName, OxaDatabaseDataOxaCore::desc());
    if (dbEs != Kova::eOk)
        Oxa::rxErrorMsg(dbEs);
    else
        m_dbDataMgr = OxaDatabaseDataMgrDictionary::getMgr(kAppName);

    m_inspectorMgr = new OxaEntityInspectorMgr();
    m_rolloverMgr = new OxaRolloverPointMonitorMgr();
    m_inspectorMonitor = new OxaEntityInspectorPointMonitor();
    if (Kova::ErrorStatus es = m_rolloverMgr->registerMonitor(m_inspectorMonitor, 400, false))
        Oxa::rxErrorMsg(es);
    m_warningMonitor = new OxaWarningSymbolMonitor();
    if (Kova::ErrorStatus es = m_rolloverMgr->registerMonitor(m_warningMonitor, 100, true))
        Oxa::rxErrorMsg(es);
}

OxaCoreServices::~OxaCoreServices()
{
    // Nothing reaches the hub through service() from here on: what the destructor deletes
    // (packets among them) must not find a half-ended hub.
    m_hasShutDownAlready = true;

    deleteAndClear(m_cmdMgr);
    deleteAndClear(m_editorReactor);
    deleteAndClear(m_docReactor);
    deleteAndClear(m_longTransReactor);
    if (m_editorServices) {
        // Still published only when the hub ends while the host keeps running.
        if (KoRxDictionary* services = OxaCore::hostAlive() ? korxServiceDictionary() : nullptr)
            services->remove(static_cast<const KoRxObject*>(m_editorServices));
        OxaAppEditorServicesKova* services = m_editorServices;
        m_editorServices = nullptr;
        delete services;
    }
    deleteAndClear(m_annoScaleReactor);
    deleteAndClear(m_validatorMgr);
    deleteAndClear(m_livePreviewReactor);
    deleteAndClear(m_puEngine);
    deleteAndClear(m_geomShareGlobal);
    deleteAndClear(m_uiGeomShare);

    OxaDatabaseDataMgrDictionary::unRegisterPacketType(kAppName);
    OxaDocumentDataMgrDictionary::unRegisterPacketType(kAppName);
    m_dbDataMgr = nullptr;
    m_docDataMgr = nullptr;
    m_ePackageMgr = nullptr;

    if (m_rolloverMgr) {
        m_rolloverMgr->unregisterMonitor(m_inspectorMonitor);
        m_rolloverMgr->unregisterMonitor(m_warningMonitor);
        deleteAndClear(m_inspectorMonitor);
        deleteAndClear(m_warningMonitor);
        deleteAndClear(m_rolloverMgr);
    }
    deleteAndClear(m_inspectorMgr);
    m_dbScaleList.clear();
    if (m_instance == this)
        m_instance = nullptr;
}

void OxaCoreServices::editorServicesGone(const OxaAppEditorServicesKova* services)
{
    if (m_instance && m_instance->m_editorServices == services)
        m_instance->m_editorServices = nullptr;
}

OxaDocumentDataOxaCore* OxaCoreServices::getDocumentData(KoApDocument* doc) const
{
    return m_docDataMgr ? OxaDocumentDataOxaCore::cast(m_docDataMgr->getDocumentData(doc)) : nullptr;
}

void OxaCoreServices::getAllDocumentData(std::vector<OxaDocumentData*>& packets) const
{
    if (m_docDataMgr)
        m_docDataMgr->getAllDocumentData(packets);
}

OxaDatabaseDataOxaCore* OxaCoreServices::getDatabaseData(KoDbDatabase* db) const
{
    return m_dbDataMgr ? OxaDatabaseDataOxaCore::cast(m_dbDataMgr->getDatabaseData(db)) : nullptr;
}

void OxaCoreServices::getAllDatabaseData(std::vector<OxaDatabaseData*>& packets) const
{
    if (m_dbDataMgr)
        m_dbDataMgr->getAllDatabaseData(packets);
}

void OxaCoreServices::addDbScaleListDefaults(KoDbDatabase* db)
{
    if (db)
        m_dbScaleList.push_back(db);
}

bool OxaCoreServices::isDbInScaleList(const KoDbDatabase* db) const
{
    return std::find(m_dbScaleList.begin(), m_dbScaleList.end(), db) != m_dbScaleList.end();
}

void OxaCoreServices::removeDbFromDbScaleListDefaults(const KoDbDatabase* db)
{
    auto it = std::find(m_dbScaleList.begin(), m_dbScaleList.end(), db);
    if (it != m_dbScaleList.end())
        m_dbScaleList.erase(it);
}
