// The module linked into a harness, attached to the session and started as the host does with
// a loaded one, and ended and detached after the input.
#include "App/OxaCoreApp.h"
#include "App/OxaCoreDll.h"

namespace oxafuzz {

namespace {
int anchor = 0;
int appId = 0;
HINSTANCE handle() { return reinterpret_cast<HINSTANCE>(&anchor); }
} // namespace

bool attachModule(bool attach)
{
    if (attach)
        return DllMain(handle(), DLL_PROCESS_ATTACH, nullptr) == TRUE &&
               korxEntryPoint(KoRx::kInitAppMsg, &appId) == KoRx::kRetOK;
    if (ThisApp && ThisApp->isStarted())
        korxEntryPoint(KoRx::kUnloadAppMsg, &appId);
    DllMain(handle(), DLL_PROCESS_DETACH, nullptr);
    return true;
}

} // namespace oxafuzz
