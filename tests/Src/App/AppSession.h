// A host with the module's application attached (through its entries, as the host would),
// started on request and ended and detached after the test.
#pragma once

#include "App/OxaCoreApp.h"
#include "App/OxaCoreDll.h"
#include "HostSession.h"
#include "OxaRegistryInfo.h"
#include "win/KoRegistry.h"

#include <gtest/gtest.h>

#include <string>

// Attaches the module by calling its DLL entry directly, then lets each test decide when the
// application starts. SetUp prepares the host before the attach, and TearDown undoes this in
// reverse: unload if still started, detach, then the host's own teardown. The start and unload
// messages carry the same application id.
class AppSession : public HostSession {
protected:
    void SetUp() override
    {
        HostSession::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_EQ(DllMain(handle(), DLL_PROCESS_ATTACH, nullptr), TRUE);
        // Kept apart from ThisApp so that a test can still look at the application's lists after
        // end().
        m_app = ThisApp;
    }
    void TearDown() override
    {
        end();
        DllMain(handle(), DLL_PROCESS_DETACH, nullptr);
        HostSession::TearDown();
    }

    OxaCoreApp* app() const { return m_app; }
    void* appId() { return &m_appId; }
    KoRx::AppRetCode start() { return korxEntryPoint(KoRx::kInitAppMsg, appId()); }
    void postStart() { korxEntryPoint(KoRx::kPostInitAppMsg, nullptr); }
    void end()
    {
        // Makes end() harmless when the test never started the application or has already ended
        // it, since TearDown calls it again.
        if (ThisApp && ThisApp->isStarted())
            korxEntryPoint(KoRx::kUnloadAppMsg, appId());
    }

    // A text value in a section of a registry area.
    static void putString(const OxaRegistryInfo* area, const std::wstring& section, const wchar_t* name,
                          const std::wstring& value)
    {
        std::wstring key = area->key();
        if (!section.empty())
            key += L"\\" + section;
        HKEY k = nullptr;
        ASSERT_EQ(RegCreateKeyExW(area->root(), key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &k, nullptr),
                  ERROR_SUCCESS);
        // REG_SZ data counts the closing null, so L"1:50" is written as 5 characters, not 4.
        RegSetValueExW(k, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                       static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
        RegCloseKey(k);
    }

private:
    // The address of a member serves as a module handle that is non-null and distinct for this
    // fixture.
    HINSTANCE handle() { return reinterpret_cast<HINSTANCE>(&m_anchor); }
    int m_anchor = 0;
    int m_appId = 0;
    OxaCoreApp* m_app = nullptr;
};
