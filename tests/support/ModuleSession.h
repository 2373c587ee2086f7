// A host session with the module attached: the module's messages resolve, the answers are
// queued, and the numbered messages and the lines printed can be read.
#pragma once

#include "App/OxaCoreApp.h"
#include "App/OxaCoreDll.h"
#include "HostSession.h"

#include <string>
#include <vector>

class ModuleSession : public HostSession {
protected:
    void SetUp() override
    {
        HostSession::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_EQ(DllMain(reinterpret_cast<HINSTANCE>(&m_anchor), DLL_PROCESS_ATTACH, nullptr), TRUE);
        clearLog();
    }
    void TearDown() override
    {
        DllMain(nullptr, DLL_PROCESS_DETACH, nullptr);
        HostSession::TearDown();
    }

    // The module's numbered messages printed, in order.
    std::vector<int> numbers() const { return numbersOf(L"OxaCore70"); }
    // The arguments of the module's message of that number printed last.
    std::vector<std::wstring> argsOf(int number) const { return HostSession::argsOf(L"OxaCore70", number); }
    // How often the text appears in the command-line log.
    int occurrences(const std::wstring& text) const
    {
        int n = 0;
        for (size_t pos = log().find(text); pos != std::wstring::npos;
             pos = log().find(text, pos + text.size()))
            ++n;
        return n;
    }

private:
    int m_anchor = 0;
};
