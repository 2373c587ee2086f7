// A module for the morvik tests: it prints the application messages it receives and
// adds a command, so a script shows what morvik sent and that module commands run.
#include "ap/KoApDocManager.h"
#include "ap/KoApDocument.h"
#include "ed/KoEdCommandStack.h"
#include "ed/KoEdIo.h"
#include "korx.h"
#include "win/KoWinTimer.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

#define APP_EXPORT extern "C" __attribute__((visibility("default")))

static void note(const wchar_t* what) { kohost::hostWrite(std::wstring(L"\n[appmod ") + what + L"]\n"); }

static void hello() { note(L"HELLO"); }

// Fires once, soon after the module starts, while morvik waits for input.
static void tick(HWND, UINT, UINT_PTR id, DWORD)
{
    KillTimer(nullptr, id);
    note(L"tick");
}

APP_EXPORT KoRx::AppRetCode korxEntryPoint(KoRx::AppMsgCode msg, void* pkt)
{
    switch (msg) {
    case KoRx::kInitAppMsg:
        note(L"init");
        if (std::getenv("APPTEST_LOCK"))
            korxDynamicLinker()->lockApplication(pkt);
        koedCommandStack()->addCommand(L"APPTEST", L"APPHELLO", L"APPHELLO", Kova::kModal, hello);
        if (std::getenv("APPTEST_TIMER"))
            SetTimer(nullptr, 0, 100, tick);
        break;
    case KoRx::kPostInitAppMsg:
        note(L"post-init");
        break;
    case KoRx::kLoadDwgMsg:
        note(L"drawing");
        if (std::getenv("APPTEST_NAME_DRAWINGS")) {
            auto* doc = static_cast<KoApDocument*>(pkt);
            note((L"of " + std::wstring(doc ? doc->docTitle() : L"nothing")).c_str());
        }
        // Once: the drawing heard of closes, or another opens.
        if (const char* act = std::getenv("APPTEST_AT_DRAWING")) {
            const std::string what = act;
            unsetenv("APPTEST_AT_DRAWING");
            if (what == "close")
                kodocManager()->closeDocument(static_cast<KoApDocument*>(pkt));
            else if (what == "new")
                kodocManager()->appContextNewDocument(nullptr);
        }
        if (std::getenv("APPTEST_THROW_AT_DRAWING"))
            throw std::runtime_error("drawing refused");
        break;
    case KoRx::kUnloadDwgMsg:
        note(L"drawing-end");
        if (std::getenv("APPTEST_THROW_AT_DRAWING"))
            throw std::runtime_error("drawing refused");
        break;
    case KoRx::kQuitMsg:
        note(L"quit");
        break;
    case KoRx::kUnloadAppMsg:
        note(L"unload");
        break;
    default:
        break;
    }
    return KoRx::kRetOK;
}
