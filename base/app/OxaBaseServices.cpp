#include "OxaBaseServices.h"

#include "KoHost.h"
#include "OxaAppEditorServices.h"
#include "OxaAppEditorServicesGui.h"
#include "OxaAppStamp.h"
#include "OxaBaseCommands.h"
#include "OxaBaseEventReactor.h"
#include "OxaAppNol.h"
#include "OxaDatabaseData.h"
#include "OxaDatabaseDataMgr.h"
#include "OxaDbAssocDimPE.h"
#include "OxaDbGripPointsPE.h"
#include "OxaDbAssocEntityPersSubentIdPE.h"
#include "OxaCgGraphMgr.h"
#include "OxaDbRefRestoreMgr.h"
#include "OxaDbVarsDwgSetup.h"
#include "OxaDispRepMgr.h"
#include "OxaGripManager.h"
#include "OxaNotificationMgr.h"
#include "OxaObjRelGraph.h"
#include "OxaScheduleDataServices.h"
#include "ap/KoApDocManager.h"
#include "db/KoDbHostApplicationServices.h"
#include "ed/KoEditor.h"
#include "gs/KoGsManager.h"
#include "rx/KoRxDynamicLinker.h"
#include "rx/KoRxSystem.h"

#include <limits>

KORX_DEFINE(OxaBaseServices, KoRxService)

namespace {

constexpr const wchar_t* kBaseAppName = L"OxaBase70";

// The base library's own application: it holds the base settings' registry areas.
class OxaBaseApp : public OxaAppNol {
public:
    OxaBaseApp() : OxaAppNol(kBaseAppName, nullptr, m_extension, L"OxaBase") {}
    void getRegistryInfo(OxaRmCString& regName, int& loadReasons) override
    {
        regName = L"OXA";
        loadReasons = 12;
    }

private:
    AFX_EXTENSION_MODULE m_extension;
};

OxaDatabaseDataOxaBase* basePacket(const KoDbDatabase* db)
{
    OxaDatabaseDataMgr* mgr = OxaDatabaseDataMgrDictionary::getMgr(kBaseAppName);
    return mgr ? OxaDatabaseDataOxaBase::cast(mgr->getDatabaseData(db)) : nullptr;
}

} // namespace

// Notes in each drawing's packet how the drawing was read and which product version wrote it,
// and stamps the product version into the drawings saved.
struct OxaBaseServices::Reactor : KoEditorReactor {
    void dwgFileOpened(KoDbDatabase* db, const wchar_t*) override
    {
        if (OxaDatabaseDataOxaBase* p = basePacket(db)) {
            p->setDwgInFieldsTriggered(true);
            p->takeFileVersionFromStamp();
        }
    }
    void dxfInComplete(KoDbDatabase* db) override
    {
        if (OxaDatabaseDataOxaBase* p = basePacket(db)) {
            p->setDxfInFieldsTriggered(true);
            p->takeFileVersionFromStamp();
        }
    }
    void beginSave(KoDbDatabase* db, const wchar_t*) override { OxaAppStamp::stampFileVersion(db); }
};

OxaBaseServices::OxaBaseServices()
    : m_baseApp(std::make_unique<OxaBaseApp>()), m_grips(std::make_unique<OxaGripManager>()),
      m_reactor(std::make_unique<Reactor>()), m_notifications(std::make_unique<OxaNotificationMgr>()),
      m_restore(std::make_unique<OxaDbRefRestoreMgr>()), m_eventReactor(std::make_unique<OxaBaseEventReactor>()),
      m_scheduleData(std::make_unique<OxaScheduleDataServices>()), m_gui(std::make_unique<OxaAppEditorServicesGui>())
{
    OxaDatabaseDataMgrDictionary::registerPacketType(kBaseAppName, OxaDatabaseDataOxaBase::desc());
    koedEditor()->addReactor(m_reactor.get());
    koedEditor()->addReactor(m_eventReactor.get());
    OxaBaseCommands::registerCommands();
    OxaDbAssocEntityPersSubentIdPE::attach();
    OxaDbAssocDimPE::attach();
    OxaDbGripPointsPE::attach();
    // Another viewport, another configuration: the drawing's objects are shown again in it.
    m_notifications->addListener(L"OXADISPLAY|CONFIGSETONOBJ", [this](KoDbDatabase* db, const std::wstring&) {
        if (OxaDispRepMgr* disp = dispRepMgr(db))
            disp->cleanCaches(true);
        if (OxaObjRelGraph* graph = objRelGraph(db))
            graph->regenAllOxaEntities(true, false);
    });
    m_notifications->addListener(L"OXADBVARSDWGSETUP|CANNOSCALE", [](KoDbDatabase* db, const std::wstring&) {
        OxaDbVarsDwgSetup::followCannoscale(db);
    });
}

OxaBaseServices::~OxaBaseServices()
{
    if (kohost::KoHost::exists() && !kohost::KoHost::shuttingDown()) {
        koedEditor()->removeReactor(m_reactor.get());
        koedEditor()->removeReactor(m_eventReactor.get());
        OxaBaseCommands::unRegisterCommands();
        OxaDbAssocEntityPersSubentIdPE::detach();
        OxaDbAssocDimPE::detach();
        OxaDbGripPointsPE::detach();
    }
    OxaDatabaseDataMgrDictionary::unRegisterPacketType(kBaseAppName);
}

const OxaDeepCloneContext* OxaBaseServices::deepCloneContext() const { return m_eventReactor->deepCloneContext(); }

OxaBaseServices* OxaBaseServices::service()
{
    if (!kohost::KoHost::exists() || kohost::KoHost::shuttingDown())
        return nullptr;
    KoRxDictionary* services = korxServiceDictionary();
    return services ? OxaBaseServices::cast(services->at(serviceName())) : nullptr;
}

Kova::ErrorStatus OxaBaseServices::registerService(OxaAppNol* app)
{
    if (!app)
        return Kova::eNullObjectPointer;
    if (OxaBaseServices* hub = service()) {
        hub->addDependency();
        return Kova::eOk;
    }
    if (!korxServiceDictionary())
        return Kova::eInvalidInput;
    auto* hub = new OxaBaseServices();
    if (!korxDynamicLinker()->registerService(serviceName(), hub)) {
        delete hub;
        return Kova::eInvalidInput;
    }
    hub->addDependency();
    return Kova::eOk;
}

Kova::ErrorStatus OxaBaseServices::unRegisterService(OxaAppNol* app)
{
    OxaBaseServices* hub = service();
    if (!app || !hub)
        return Kova::eNotApplicable;
    hub->removeDependency();
    if (hub->unloadable()) {
        // Out of the dictionary first: nobody finds a service that is being ended.
        korxServiceDictionary()->remove(static_cast<const KoRxObject*>(hub));
        delete hub;
    }
    return Kova::eOk;
}

OxaDatabaseDataOxaBase* OxaBaseServices::getDatabaseData(const KoDbDatabase* db) const
{
    return basePacket(db);
}

void OxaBaseServices::getAllDatabaseData(std::vector<OxaDatabaseData*>& packets) const
{
    packets.clear();
    if (OxaDatabaseDataMgr* mgr = OxaDatabaseDataMgrDictionary::getMgr(kBaseAppName))
        mgr->getAllDatabaseData(packets);
}

OxaAppEditorServices* OxaBaseServices::editorServices() const
{
    KoRxDictionary* services = korxServiceDictionary();
    return services ? OxaAppEditorServices::cast(services->at(OxaAppEditorServices::serviceName())) : nullptr;
}

OxaObjRelGraph* OxaBaseServices::objRelGraph(const KoDbDatabase* db) const
{
    OxaDatabaseDataOxaBase* p = basePacket(db);
    return p ? p->objRelGraph() : nullptr;
}

OxaCgGraphMgr* OxaBaseServices::regenMgr(const KoDbDatabase* db) const
{
    OxaDatabaseDataOxaBase* p = basePacket(db);
    return p ? p->regenMgr() : nullptr;
}

OxaGiDrawableManager* OxaBaseServices::drawableMgr(const KoDbDatabase* db) const
{
    OxaDatabaseDataOxaBase* p = basePacket(db);
    return p ? p->drawableMgr() : nullptr;
}

OxaDispRepMgr* OxaBaseServices::dispRepMgr(const KoDbDatabase* db) const
{
    OxaDatabaseDataOxaBase* p = basePacket(db);
    return p ? p->dispRepMgr() : nullptr;
}

bool OxaBaseServices::scheduleProgressiveUpdate(KoDbDatabase* db, const KoDbObjectId* ids, int count)
{
    OxaDatabaseDataOxaBase* p = basePacket(db);
    OxaAppEditorServices* editor = editorServices();
    // The slices run on the working drawing, between inputs; a drawing in the background
    // would wait for them until its document is worked on again, if it has one at all.
    KoApDocument* doc = curDoc();
    if (!p || !editor || !editor->isProgressiveUpdateFunctionEnabled() || !doc || doc->database() != db ||
        kodbHostApplicationServices()->workingDatabase() != db)
        return false;
    if (editor->startProgressiveUpdateCalculation(db) != Kova::eOk)
        return false;
    p->m_puResults.add(ids, count);
    p->m_puRegens.completeDrawDue = true;
    return true;
}

bool OxaBaseServices::doProgressiveUpdateCalculation(KoDbDatabase* db, KoDbDatabase*& completedDb,
                                                     bool& completeDraw)
{
    OxaDatabaseDataOxaBase* p = basePacket(db);
    if (!p)
        return false;
    // An export needs the whole display now.
    p->m_puResults.regenerateNext(m_exportKind ? std::numeric_limits<int>::max() : kObjectsPerSlice);
    if (p->m_puResults.pendingCount() > 0)
        return true;
    if (p->m_puRegens.completeDrawDue) {
        completeDraw = true;
        completedDb = db;
    }
    return false;
}

bool OxaBaseServices::triggerCompleteDraw(KoDbDatabase* db)
{
    OxaDatabaseDataOxaBase* p = basePacket(db);
    if (!p || !p->m_puRegens.completeDrawDue)
        return false;
    p->m_puRegens.completeDrawDue = false;
    KoGsManager* gs = kogsGetGsManager();
    if (KoGsModel* model = gs->modelOf(db, false))
        model->invalidate();
    gs->invalidateViews();
    return false;
}

void OxaBaseServices::setProgressiveUpdateExportMode(int kind, bool starting)
{
    if (starting)
        m_exportKind = kind;
    else if (m_exportKind == kind)
        m_exportKind = 0;
}

void OxaBaseServices::backupProgressiveUpdateData(KoDbDatabase* db, OxaPuResultMgr*& results,
                                                  OxaPuRegeneratorMgr*& regens)
{
    OxaDatabaseDataOxaBase* p = basePacket(db);
    if (!p)
        return;
    results = new OxaPuResultMgr();
    results->takeFrom(p->m_puResults);
    regens = new OxaPuRegeneratorMgr(p->m_puRegens);
    p->m_puRegens = OxaPuRegeneratorMgr();
}

void OxaBaseServices::restoreProgressiveUpdateData(KoDbDatabase* parkedDb, KoDbDatabase* db,
                                                   OxaPuResultMgr* results, OxaPuRegeneratorMgr* regens)
{
    std::unique_ptr<OxaPuResultMgr> ownResults(results);
    std::unique_ptr<OxaPuRegeneratorMgr> ownRegens(regens);
    OxaDatabaseDataOxaBase* p = parkedDb && parkedDb == db ? basePacket(db) : nullptr;
    if (!p)
        return;
    if (results)
        p->m_puResults.takeFrom(*results);
    if (regens && regens->completeDrawDue)
        p->m_puRegens.completeDrawDue = true;
    // The timer stopped on the drawing worked on meanwhile.
    if (p->m_puResults.pendingCount() > 0 || p->m_puRegens.completeDrawDue) {
        OxaAppEditorServices* editor = editorServices();
        if (!editor || editor->startProgressiveUpdateCalculation(db) != Kova::eOk) {
            p->m_puResults.regenerateNext(std::numeric_limits<int>::max());
            p->m_puRegens = OxaPuRegeneratorMgr();
        }
    }
}

void OxaBaseServices::destroyProgressiveUpdateData(KoDbDatabase* db, OxaPuResultMgr* results,
                                                   OxaPuRegeneratorMgr* regens)
{
    delete results;
    delete regens;
    if (OxaDatabaseDataOxaBase* p = basePacket(db)) {
        p->m_puResults.clear();
        p->m_puRegens = OxaPuRegeneratorMgr();
    }
}
