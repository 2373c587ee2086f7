// The module's one application object, made when the module attaches and deleted when it
// detaches. Its name, "OxaCore70", is also the resource module of the module's messages.
#pragma once

#include "App/OxaAppHul.h"
#include "App/OxaCoreExport.h"
#include "App/OxaCoreRxClass.h"
#include "Utils/LispImp.h"

class KoOxaUkLayerStandardsList;
class OxaGripFactory;
class OxaGripManager;
class OxaCoreApp;
class OxaEdUiContext;
class OxaGeProfile;
class OxaLayerDictionary;
class OxaLayerShadowLayerTable;

extern "C" {
OXACORE_EXPORT extern HINSTANCE _hdllInstance;
OXACORE_EXPORT extern OxaCoreApp* ThisApp;
}
extern AFX_EXTENSION_MODULE OxaCoreDll;

class OXACORE_EXPORT OxaCoreApp : public OxaAppHul {
    OXACORE_RX_DECLARE(OxaCoreApp);

    OxaCoreApp();
    // Deletes none of the separately kept command objects: exitApp does.
    ~OxaCoreApp() override;

    static OxaCoreApp* getApp() { return ThisApp; }

    void setExplodeType(int type) { m_explodeType = type; }
    int explodeType() const { return m_explodeType; }

    Kova::ErrorStatus initApp() override;
    Kova::ErrorStatus exitApp() override;
    Kova::ErrorStatus initDwg() override;
    Kova::ErrorStatus exitDwg() override;
    Kova::ErrorStatus invokeSubr() override;
    void getRequiredModules(OxaRmCStringArray& names) override;
    void getRequiredNonOxaModules(OxaRmCStringArray& names) override;
    void getRequiredNonOxaDelayLoadModules(OxaRmCStringArray& names) override;
    OxaRmCString getComponentName() override;
    Kova::ErrorStatus promoteDb(KoDbDatabase* db, int dwgType, KoDbObjectIdArray& ids) override;
    Kova::ErrorStatus registerServices() override;
    Kova::ErrorStatus unRegisterServices() override;
    void registerCommandObjects() override;
    void registerStyles() override;
    void unregisterStyles() override;

    // Command objects registered only when another module asks (registerNonOECommands).
    void addNonOECommandClass(OxaUiCmd* cmd);
    const KoArray<OxaUiCmd*>& nonOECommandObjects() const { return m_nonOECmds; }
    // eInvalidInput without a host command stack or a command manager; a second call finds
    // nothing left to register.
    Kova::ErrorStatus registerNonOECommands();

    // The annotation scale a new drawing starts with: the user's registry value, else the
    // machine's, else the unit system's built-in default.
    OxaRmCString getDefaultScaleFromRegistry(KoDbDatabase* db);

    OxaEdUiContext* contextMenu() const { return m_contextMenu; }

    // The layer tools' data of one drawing; true when all three exist. A nested call
    // changes nothing and answers true.
    static bool layerDataInit(KoDbDatabase* db, OxaLayerDictionary*& dictionary,
                              KoOxaUkLayerStandardsList*& standards, OxaLayerShadowLayerTable*& shadow);
    static bool layerDataClear(OxaLayerDictionary*& dictionary, KoOxaUkLayerStandardsList*& standards,
                               OxaLayerShadowLayerTable*& shadow);

private:
    void registerContextMenus();
    void unRegisterContextMenus();
    static OxaGripManager* gripManager();

    OxaEdUiContext* m_contextMenu = nullptr;
    KoArray<OxaUiCmd*> m_nonOECmds{0, 8};
    LispImp m_lisp;
    int m_explodeType = 0;
    // The grip factories this start registered, taken back at exit.
    KoArray<OxaGripFactory*> m_gripFactories;
};

OXACORE_EXPORT OxaCoreApp* GetOxaCoreApp();
// Not to be called while the module is detached.
OXACORE_EXPORT const wchar_t* GetOxaCoreAppName();
extern "C" OXACORE_EXPORT int activeExplodeType();
// For sibling modules: the closed-boundary prompt under a plain, unmangled name.
extern "C" OXACORE_EXPORT int promptForClosedBoundaryExt(OxaGeProfile*& area, const OxaRmCString& selectMessage,
                                                         const OxaRmCString& pointMessage, bool fallBack,
                                                         bool& fellBack);
