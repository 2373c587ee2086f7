// A sibling module for the isolation script test: once started, it asks the OxaCore module for
// its separately kept commands and attaches the isolation reactors, as the product's other
// modules do.
#include "korx.h"
#include "rx/KoRxDynamicLinker.h"

#define APP_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// An export of the module that registered the OxaCore services (loaded before this one).
template <class Fn>
Fn coreSymbol(const wchar_t* name)
{
    return reinterpret_cast<Fn>(korxDynamicLinker()->getSymbolAddress(L"OxaCoreServices", name));
}

} // namespace

APP_EXPORT KoRx::AppRetCode korxEntryPoint(KoRx::AppMsgCode msg, void*)
{
    if (msg == KoRx::kInitAppMsg) {
        // OxaCoreServices::registerNonOECommands()
        if (auto registerCommands = coreSymbol<int (*)()>(L"_ZN15OxaCoreServices21registerNonOECommandsEv"))
            registerCommands();
        if (auto attach = coreSymbol<void (*)()>(L"registerIsolationCommandReactors"))
            attach();
    } else if (msg == KoRx::kUnloadAppMsg) {
        if (auto detach = coreSymbol<void (*)()>(L"unRegisterIsolationCommandReactors"))
            detach();
    }
    return KoRx::kRetOK;
}
