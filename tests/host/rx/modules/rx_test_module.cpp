// A module for the dynamic-linker tests. It notes every message it receives in the command-line
// log, and its behaviour is switched by entries the test puts into the system registry.
#include <stdexcept>
#include <string>

#include "ed/KoEdIo.h"
#include "korx.h"

#define RX_EXPORT extern "C" __attribute__((visibility("default")))

class RxModuleThing : public KoRxObject {
    KORX_DECLARE(RxModuleThing);
};
KORX_DEFINE_CREATABLE(RxModuleThing, KoRxObject, L"RXMODULETHING", L"RxTestModule")

static KoRxObject* makeMadeByName() { return new RxModuleThing(); }

static void note(const std::wstring& what) { kohost::hostWrite(L"[rxmod " + what + L"]"); }

RX_EXPORT int rxTestAnswer() { return 42; }

RX_EXPORT KoRx::AppRetCode korxEntryPoint(KoRx::AppMsgCode msg, void* pkt)
{
    KoRxDictionary* registry = korxSysRegistry();
    switch (msg) {
    case KoRx::kInitAppMsg:
        note(L"init");
        if (registry->has(L"RxTestRefuseInit"))
            return KoRx::kRetError;
        if (registry->has(L"RxTestLock"))
            korxDynamicLinker()->lockApplication(pkt);
        korxDynamicLinker()->registerService(L"RxTestModuleService", new KoRxService());
        // The parent is this module's own definition, not registered yet.
        newKoRxClass(L"RxMadeByName", L"RxModuleThing", 0, &makeMadeByName);
        if (registry->has(L"RxTestThrowAtInit"))
            throw std::runtime_error("init thrown");
        return registry->has(L"RxTestRefuseLateInit") ? KoRx::kRetError : KoRx::kRetOK;
    case KoRx::kUnloadAppMsg:
        note(L"unload");
        return registry->has(L"RxTestRefuseUnload") ? KoRx::kRetError : KoRx::kRetOK;
    default:
        note(L"msg " + std::to_wstring(msg) + (pkt == registry ? L" registry" : L""));
        if (registry->has(L"RxTestThrowAtMessage"))
            throw std::runtime_error("message thrown");
        return KoRx::kRetOK;
    }
}
