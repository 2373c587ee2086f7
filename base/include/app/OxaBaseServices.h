// The base library's service: made when the first application registers its services and
// published in the host's service dictionary as "OxaBaseServices"; each registering
// application is a dependency, and the last one to unregister ends it. While it exists the
// base library's own application "OxaBase70" exists too (its registry areas hold the base
// settings), and every drawing has an OxaDatabaseDataOxaBase packet.
#pragma once

#include "KoStatus.h"
#include "OxaBaseExport.h"
#include "OxaProgressiveUpdate.h"
#include "rx/KoRxService.h"

#include <memory>
#include <vector>

class KoDbDatabase;
class OxaAppEditorServices;
class OxaAppEditorServicesGui;
class OxaAppNol;
class OxaBaseEventReactor;
struct OxaDeepCloneContext;
class OxaDatabaseData;
class OxaDatabaseDataOxaBase;
class OxaCgGraphMgr;
class OxaDbRefRestoreMgr;
class OxaDispRepMgr;
class OxaGiDrawableManager;
class OxaGripManager;
class OxaNolServicesArch;
class OxaNotificationMgr;
class OxaObjRelGraph;
class OxaScheduleDataServices;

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
    // The drawing's relationship graph, regeneration and display managers; null without a packet.
    OxaObjRelGraph* objRelGraph(const KoDbDatabase* db) const;
    OxaCgGraphMgr* regenMgr(const KoDbDatabase* db) const;
    OxaDispRepMgr* dispRepMgr(const KoDbDatabase* db) const;
    OxaGiDrawableManager* drawableMgr(const KoDbDatabase* db) const;
    OxaNotificationMgr* notificationMgr() const { return m_notifications.get(); }
    OxaDbRefRestoreMgr* restoreMgr() const { return m_restore.get(); }
    // What schedules ask of the classes of objects; lives with the service.
    OxaScheduleDataServices* scheduleDataServices() const { return m_scheduleData.get(); }
    // Follows the host's clones for the base library.
    OxaBaseEventReactor* eventReactor() const { return m_eventReactor.get(); }
    // The deep clone under way, or null.
    const OxaDeepCloneContext* deepCloneContext() const;

    // Anchored objects stop following their curves while set.
    void setDisableAnchorUpdate(bool disable) { m_anchorUpdateDisabled = disable; }
    bool isAnchorUpdateDisabled() const { return m_anchorUpdateDisabled; }

    // Progressive update: add-on objects of the drawing worked on are regenerated a slice at a
    // time between the user's inputs (the editor services drive the slices), then its display
    // is drawn again in full. False when the drawing cannot be updated so (not the drawing of
    // the current document, or no editor services to drive it): the caller regenerates at once.
    static constexpr int kObjectsPerSlice = 100;
    bool scheduleProgressiveUpdate(KoDbDatabase* db, const KoDbObjectId* ids, int count);
    // One slice; true while objects remain. Once none remains and the complete draw is due,
    // completeDraw turns true and completedDb names the drawing. During an export everything
    // is done at once.
    virtual bool doProgressiveUpdateCalculation(KoDbDatabase* db, KoDbDatabase*& completedDb, bool& completeDraw);
    // The complete draw: every view is marked out of date, to be redrawn by the next display
    // update. True while more of it remains (never: it is one step).
    virtual bool triggerCompleteDraw(KoDbDatabase* db);
    // An export (1 drawing web format, 2 the other design format) starts or ends.
    virtual void setProgressiveUpdateExportMode(int kind, bool starting);
    int progressiveUpdateExportKind() const { return m_exportKind; }
    // Park the drawing's state (the managers are made here and handed back by restore or
    // destroy), restore it (into db when it is the parked drawing, starting the slices again
    // when work remains), or drop it together with what the drawing still has.
    void backupProgressiveUpdateData(KoDbDatabase* db, OxaPuResultMgr*& results, OxaPuRegeneratorMgr*& regens);
    void restoreProgressiveUpdateData(KoDbDatabase* parkedDb, KoDbDatabase* db, OxaPuResultMgr* results,
                                      OxaPuRegeneratorMgr* regens);
    void destroyProgressiveUpdateData(KoDbDatabase* db, OxaPuResultMgr* results, OxaPuRegeneratorMgr* regens);
    OxaGripManager* gripManager() const { return m_grips.get(); }
    // The editor services a module published; null when none did.
    OxaAppEditorServices* editorServices() const;
    // The editor services' companion for what the user sees of editing; lives with the service.
    OxaAppEditorServicesGui* editorServicesGui() const { return m_gui.get(); }
    OxaAppNol* baseApp() const { return m_baseApp.get(); }
    // The architectural database services a module installed (not owned); null when none is.
    OxaNolServicesArch* nolServicesArch() const { return m_nolServicesArch; }
    void setNolServicesArch(OxaNolServicesArch* services) { m_nolServicesArch = services; }

private:
    OxaBaseServices();
    struct Reactor;

    std::unique_ptr<OxaAppNol> m_baseApp;
    std::unique_ptr<OxaGripManager> m_grips;
    std::unique_ptr<Reactor> m_reactor;
    std::unique_ptr<OxaNotificationMgr> m_notifications;
    std::unique_ptr<OxaDbRefRestoreMgr> m_restore;
    std::unique_ptr<OxaBaseEventReactor> m_eventReactor;
    std::unique_ptr<OxaScheduleDataServices> m_scheduleData;
    std::unique_ptr<OxaAppEditorServicesGui> m_gui;
    bool m_anchorUpdateDisabled = false;
    int m_exportKind = 0;
    OxaNolServicesArch* m_nolServicesArch = nullptr;
};
