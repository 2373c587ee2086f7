#include "App/OxaCoreDll.h"

#include "App/OxaCoreApp.h"

HINSTANCE _hdllInstance = nullptr;
OxaCoreApp* ThisApp = nullptr;
AFX_EXTENSION_MODULE OxaCoreDll;

BOOL DllMain(HINSTANCE module, DWORD reason, LPVOID /*reserved*/)
{
    if (reason == DLL_PROCESS_ATTACH) {
        _hdllInstance = module;
        if (!module)
            return FALSE;
        OxaCoreDll.bInitialized = TRUE;
        OxaCoreDll.hModule = module;
        OxaCoreDll.hResource = nullptr;
        ThisApp = new OxaCoreApp;
    } else if (reason == DLL_PROCESS_DETACH) {
        OxaCoreDll.bInitialized = FALSE;
        OxaCoreDll.hModule = nullptr;
        OxaCoreDll.hResource = nullptr;
        if (ThisApp) {
            delete ThisApp;
            ThisApp = nullptr;
            _hdllInstance = nullptr;
        }
    }
    return TRUE;
}

BOOL OxaUiBaseInitialize()
{
    return DllMain(Mac_GetCurrentModule(reinterpret_cast<const void*>(&OxaUiBaseInitialize)),
                   DLL_PROCESS_ATTACH, nullptr);
}

BOOL OxaUiBaseShutDown()
{
    return DllMain(Mac_GetCurrentModule(reinterpret_cast<const void*>(&OxaUiBaseInitialize)),
                   DLL_PROCESS_DETACH, nullptr);
}

KoRx::AppRetCode korxEntryPoint(KoRx::AppMsgCode msg, void* pkt)
{
    // A message before attach or after detach has no application to go to.
    return ThisApp ? ThisApp->entryPoint(msg, pkt) : KoRx::kRetError;
}
