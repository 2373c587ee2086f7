// The module's one application object, made when the module attaches and deleted when it
// detaches. Its name, "OxaCore70", is also the resource module of the module's messages.
#pragma once

#include "App/OxaCoreExport.h"
#include "App/OxaCoreRxClass.h"
#include "OxaAppNol.h"

class OxaCoreApp;

extern "C" {
OXACORE_EXPORT extern HINSTANCE _hdllInstance;
OXACORE_EXPORT extern OxaCoreApp* ThisApp;
}
extern AFX_EXTENSION_MODULE OxaCoreDll;

class OxaCoreApp : public OxaAppNol {
    OXACORE_RX_DECLARE(OxaCoreApp);

    OxaCoreApp();
    ~OxaCoreApp() override;

    static OxaCoreApp* getApp() { return ThisApp; }

    void setExplodeType(int type) { m_explodeType = type; }
    int explodeType() const { return m_explodeType; }

    void getRequiredModules(OxaRmCStringArray& names) override;
    void getRequiredNonOxaModules(OxaRmCStringArray& names) override;
    void getRequiredNonOxaDelayLoadModules(OxaRmCStringArray& names) override;
    OxaRmCString getComponentName() override;

private:
    int m_explodeType = 0;
};

OxaCoreApp* GetOxaCoreApp();
// Not to be called while the module is detached.
const wchar_t* GetOxaCoreAppName();
extern "C" OXACORE_EXPORT int activeExplodeType();
