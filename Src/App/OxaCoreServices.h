// The module's services hub: one host service, published as "OxaCoreServices", that owns the
// module's application-wide reactors and registries and finds the per-document and
// per-database data. Made when the first application registers its services and ended
// when the last one unregisters; once ended it is not made again in this run of the module.
#pragma once

#include "App/OxaCoreExport.h"
#include "App/OxaCoreRxClass.h"
#include "KoStatus.h"
#include "rx/KoRxService.h"

#include <vector>

class KoApDocument;
class KoDbDatabase;
class OxaAnnoScaleReactor;
class OxaAppEditorServicesKova;
class OxaAppNol;
class OxaBaseDocumentReactor;
class OxaBaseEditorReactor;
class OxaBaseLongTransactionReactor;
class OxaDatabaseData;
class OxaDatabaseDataMgr;
class OxaDatabaseDataOxaCore;
class OxaDocumentData;
class OxaDocumentDataMgr;
class OxaDocumentDataOxaCore;
class OxaEntityInspectorMgr;
class OxaEntityInspectorPointMonitor;
class OxaGiGeomShareGlobalKoGsModelReactor;
class OxaLivePreviewReactor;
class OxaObjectValidatorManager;
class OxaProgressiveUpdateEngine;
class OxaRolloverPointMonitorMgr;
class OxaUiCmdMgr;
class OxaUiGeomShareKoGsReactor;
class OxaWarningSymbolMonitor;

class OXACORE_EXPORT OxaCoreServices : public KoRxService {
    OXACORE_RX_DECLARE(OxaCoreServices);

    ~OxaCoreServices() override;
    OxaCoreServices(const OxaCoreServices&) = delete;
    OxaCoreServices& operator=(const OxaCoreServices&) = delete;

    static const wchar_t* serviceName() { return m_serviceName; }
    // Null before the first registration, and from the moment the hub starts to end.
    static OxaCoreServices* service();
    // eOutOfMemory once the hub has ended; eOk otherwise (also when the host has no service
    // dictionary, in which case nothing is made).
    static Kova::ErrorStatus registerService(OxaAppNol* app);
    // The last application to unregister ends the hub.
    static void unRegisterService(OxaAppNol* app);
    // For other modules: registers the application's separately kept commands.
    // eInvalidInput when there is no application object.
    static Kova::ErrorStatus registerNonOECommands();

    // Null when the packet type is not registered or the document has no packet.
    OxaDocumentDataOxaCore* getDocumentData(KoApDocument* doc) const;
    void getAllDocumentData(std::vector<OxaDocumentData*>& packets) const;
    OxaDatabaseDataOxaCore* getDatabaseData(KoDbDatabase* db) const;
    void getAllDatabaseData(std::vector<OxaDatabaseData*>& packets) const;

    OxaUiCmdMgr* cmdMgr() const { return m_cmdMgr; }
    OxaObjectValidatorManager* getObjectValidatorManager() const { return m_validatorMgr; }
    OxaAppEditorServicesKova* editorServices() const { return m_editorServices; }
    OxaBaseEditorReactor* editorReactor() const { return m_editorReactor; }
    OxaBaseDocumentReactor* documentReactor() const { return m_docReactor; }
    OxaBaseLongTransactionReactor* longTransactionReactor() const { return m_longTransReactor; }
    OxaAnnoScaleReactor* annoScaleReactor() const { return m_annoScaleReactor; }
    OxaLivePreviewReactor* livePreviewReactor() const { return m_livePreviewReactor; }
    OxaProgressiveUpdateEngine* progressiveUpdateEngine() const { return m_puEngine; }
    OxaEntityInspectorMgr* entityInspectorMgr() const { return m_inspectorMgr; }
    OxaRolloverPointMonitorMgr* rolloverPointMonitorMgr() const { return m_rolloverMgr; }
    OxaEntityInspectorPointMonitor* entityInspectorPointMonitor() const { return m_inspectorMonitor; }
    // Not made yet: the warning symbols' tooltips come with the product's warning data.
    OxaWarningSymbolMonitor* warningSymbolMonitor() const { return m_warningMonitor; }
    OxaGiGeomShareGlobalKoGsModelReactor* geomShareGlobalReactor() const { return m_geomShareGlobal; }
    OxaUiGeomShareKoGsReactor* uiGeomShareReactor() const { return m_uiGeomShare; }
    OxaDocumentDataMgr* documentDataMgr() const { return m_docDataMgr; }
    OxaDatabaseDataMgr* databaseDataMgr() const { return m_dbDataMgr; }
    // No transmittal manager on this platform: always null.
    void* getEPackageMgr() const { return m_ePackageMgr; }

    // Drawings whose annotation scale is set from the registry when they are promoted.
    // A drawing may be listed twice; removing takes out one occurrence.
    void addDbScaleListDefaults(KoDbDatabase* db);
    bool isDbInScaleList(const KoDbDatabase* db) const;
    void removeDbFromDbScaleListDefaults(const KoDbDatabase* db);

    void setToKovaColorPalette(void* /*deviceContext*/) {}

    // The editor services tell the hub when something else ended them.
    static void editorServicesGone(const OxaAppEditorServicesKova* services);

private:
    OxaCoreServices();

    OxaDocumentDataMgr* m_docDataMgr = nullptr;
    OxaDatabaseDataMgr* m_dbDataMgr = nullptr;
    OxaBaseEditorReactor* m_editorReactor = nullptr;
    OxaBaseDocumentReactor* m_docReactor = nullptr;
    OxaBaseLongTransactionReactor* m_longTransReactor = nullptr;
    OxaAnnoScaleReactor* m_annoScaleReactor = nullptr;
    OxaAppEditorServicesKova* m_editorServices = nullptr;
    OxaUiCmdMgr* m_cmdMgr = nullptr;
    std::vector<KoDbDatabase*> m_dbScaleList;
    OxaLivePreviewReactor* m_livePreviewReactor = nullptr;
    void* m_ePackageMgr = nullptr;
    OxaEntityInspectorMgr* m_inspectorMgr = nullptr;
    OxaEntityInspectorPointMonitor* m_inspectorMonitor = nullptr;
    OxaRolloverPointMonitorMgr* m_rolloverMgr = nullptr;
    OxaWarningSymbolMonitor* m_warningMonitor = nullptr;
    OxaObjectValidatorManager* m_validatorMgr = nullptr;
    OxaProgressiveUpdateEngine* m_puEngine = nullptr;
    OxaGiGeomShareGlobalKoGsModelReactor* m_geomShareGlobal = nullptr;
    OxaUiGeomShareKoGsReactor* m_uiGeomShare = nullptr;

    static OxaCoreServices* m_instance;
    static bool m_hasShutDownAlready;
    static const wchar_t* const m_serviceName;
};
