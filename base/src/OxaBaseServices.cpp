/*
 * Runs the base library's shared service, which owns the base application, grip manager,
 * notification manager and an editor reactor. Applications come in through registerService, which
 * builds the service on first use and counts a dependency for each successful call.
 * unRegisterService takes one off and deletes the service once it reports itself unloadable. Data
 * of a single drawing sits in a packet found through basePacket, and the graph and display
 * accessors read from there.
 */
#include "OxaBaseServices.h"

#include "KoHost.h"
#include "OxaAppEditorServices.h"
#include "OxaAppNol.h"
#include "OxaDatabaseData.h"
#include "OxaDatabaseDataMgr.h"
#include "OxaDispRepMgr.h"
#include "OxaGripManager.h"
#include "OxaNotificationMgr.h"
#include "OxaObjRelGraph.h"
#include "ed/KoEditor.h"
#include "rx/KoRxDynamicLinker.h"
#include "rx/KoRxSystem.h"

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

// The packet is looked up by application name and then by drawing; null when no manager is
// registered under that name.
OxaDatabaseDataOxaBase* basePacket(const KoDbDatabase* db)
{
    OxaDatabaseDataMgr* mgr = OxaDatabaseDataMgrDictionary::getMgr(kBaseAppName);
    return mgr ? OxaDatabaseDataOxaBase::cast(mgr->getDatabaseData(db)) : nullptr;
}

} // namespace

// Notes in each drawing's packet how the drawing was read.
struct OxaBaseServices::Reactor : KoEditorReactor {
    void dwgFileOpened(KoDbDatabase* db, const wchar_t*) override
    {
        // The packet may be missing, in which case the event is dropped.
        if (OxaDatabaseDataOxaBase* p = basePacket(db))
            p->setDwgInFieldsTriggered(true);
    }
    void dxfInComplete(KoDbDatabase* db) override
    {
        if (OxaDatabaseDataOxaBase* p = basePacket(db))
            p->setDxfInFieldsTriggered(true);
    }
};

OxaBaseServices::OxaBaseServices()
    : m_baseApp(std::make_unique<OxaBaseApp>()), m_grips(std::make_unique<OxaGripManager>()),
      m_reactor(std::make_unique<Reactor>()), m_notifications(std::make_unique<OxaNotificationMgr>())
{
    // The packet type comes before the reactor, since the reactor's handlers look for packets of
    // this type.
    OxaDatabaseDataMgrDictionary::registerPacketType(kBaseAppName, OxaDatabaseDataOxaBase::desc());
    koedEditor()->addReactor(m_reactor.get());
}

OxaBaseServices::~OxaBaseServices()
{
    // The editor is touched only while the host is alive. The reactor has to be taken off here
    // because m_reactor frees it right after this body.
    if (kohost::KoHost::exists() && !kohost::KoHost::shuttingDown())
        koedEditor()->removeReactor(m_reactor.get());
    OxaDatabaseDataMgrDictionary::unRegisterPacketType(kBaseAppName);
}

OxaBaseServices* OxaBaseServices::service()
{
    // Gives null during shutdown as well, so callers must test the result even if they registered
    // earlier.
    if (!kohost::KoHost::exists() || kohost::KoHost::shuttingDown())
        return nullptr;
    KoRxDictionary* services = korxServiceDictionary();
    return services ? OxaBaseServices::cast(services->at(serviceName())) : nullptr;
}

Kova::ErrorStatus OxaBaseServices::registerService(OxaAppNol* app)
{
    if (!app)
        return Kova::eNullObjectPointer;
    // Later applications share the existing service. If two applications register, the first call
    // creates it and each call adds one dependency, so each needs its own unRegisterService.
    if (OxaBaseServices* hub = service()) {
        hub->addDependency();
        return Kova::eOk;
    }
    if (!korxServiceDictionary())
        return Kova::eInvalidInput;
    auto* hub = new OxaBaseServices();
    if (!korxDynamicLinker()->registerService(serviceName(), hub)) {
        // The destructor undoes what the constructor did, so a refused service leaves no reactor
        // or packet type behind.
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
        // Pointers from service() are dangling after this, so a caller must not keep one past its
        // own unRegisterService.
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
    // Earlier contents are dropped even when no manager exists, so the result is then empty. The
    // vector holds plain pointers.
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

OxaDispRepMgr* OxaBaseServices::dispRepMgr(const KoDbDatabase* db) const
{
    OxaDatabaseDataOxaBase* p = basePacket(db);
    return p ? p->dispRepMgr() : nullptr;
}
