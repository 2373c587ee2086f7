// The base library's service: made when the first application registers its services and
// published in the host's service dictionary as "OxaBaseServices"; each registering
// application is a dependency, and the last one to unregister ends it. While it exists the
// base library's own application "OxaBase70" exists too (its registry areas hold the base
// settings), and every drawing has an OxaDatabaseDataOxaBase packet.
#pragma once

#include "KoStatus.h"
#include "OxaBaseExport.h"
#include "rx/KoRxService.h"

#include <memory>
#include <vector>

class KoDbDatabase;
class OxaAppEditorServices;
class OxaAppNol;
class OxaDatabaseData;
class OxaDatabaseDataOxaBase;
class OxaDispRepMgr;
class OxaNotificationMgr;
class OxaGripManager;
class OxaObjRelGraph;

class OXABASE_EXPORT OxaBaseServices : public KoRxService {
    KORX_DECLARE(OxaBaseServices);

    ~OxaBaseServices() override;

    static const wchar_t* serviceName() { return L"OxaBaseServices"; }
    // Null when the service does not exist (also while it is being ended).
    static OxaBaseServices* service();
    // eNullObjectPointer for a null application, eInvalidInput when the host has no service
    // dictionary or refuses the service.
    static Kova::ErrorStatus registerService(OxaAppNol* app);
    // eNotApplicable when the service does not exist.
    static Kova::ErrorStatus unRegisterService(OxaAppNol* app);

    // The drawing's packet; null when it has none.
    OxaDatabaseDataOxaBase* getDatabaseData(const KoDbDatabase* db) const;
    void getAllDatabaseData(std::vector<OxaDatabaseData*>& packets) const;
    // The drawing's relationship graph and display manager; null when it has no packet.
    OxaObjRelGraph* objRelGraph(const KoDbDatabase* db) const;
    OxaDispRepMgr* dispRepMgr(const KoDbDatabase* db) const;
    OxaNotificationMgr* notificationMgr() const { return m_notifications.get(); }
    OxaGripManager* gripManager() const { return m_grips.get(); }
    // The editor services a module published; null when none did.
    OxaAppEditorServices* editorServices() const;
    OxaAppNol* baseApp() const { return m_baseApp.get(); }

private:
    OxaBaseServices();
    struct Reactor;

    std::unique_ptr<OxaAppNol> m_baseApp;
    std::unique_ptr<OxaGripManager> m_grips;
    std::unique_ptr<Reactor> m_reactor;
    std::unique_ptr<OxaNotificationMgr> m_notifications;
};
