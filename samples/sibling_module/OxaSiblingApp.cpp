// A sibling module of OxaCore: its command ROOMNAME asks for a room name with the module's
// text prompt, then tells whether the module's services are running in this host.
#include "App/OxaCoreServices.h"
#include "Prompt/OxaUiPrString.h"
#include "ed/KoEdCommandStack.h"
#include "ed/KoutPrintf.h"
#include "korx.h"

namespace {

constexpr const wchar_t* kGroup = L"OxaSibling";

void roomName()
{
    OxaUiPrString prompt(L"Room name", true);
    if (prompt.go() != OxaUiPr::eOk) {
        koutPrintf(L"\nNo room name.\n");
        return;
    }
    koutPrintf(L"\nRoom \"%s\"; the OxaCore services are %s.\n", prompt.value().GetString(),
               OxaCoreServices::service() ? L"running" : L"not running");
}

} // namespace

extern "C" __attribute__((visibility("default"))) KoRx::AppRetCode korxEntryPoint(KoRx::AppMsgCode msg, void*)
{
    switch (msg) {
    case KoRx::kInitAppMsg:
        return koedCommandStack()->addCommand(kGroup, L"ROOMNAME", L"ROOMNAME", Kova::kModal, &roomName) == Kova::eOk
                   ? KoRx::kRetOK
                   : KoRx::kRetError;
    case KoRx::kUnloadAppMsg:
        koedCommandStack()->removeGroup(kGroup);
        return KoRx::kRetOK;
    default:
        return KoRx::kRetOK;
    }
}
