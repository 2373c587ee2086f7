// A host with the module's application started, one exporter, and the drawing's document saved
// under a folder of the test's own when asked.
#pragma once

#include "App/OxaCoreApp.h"
#include "App/OxaCoreDll.h"
#include "HostSession.h"
#include "ObjectExploderImp/OxaObjectExploderImp.h"
#include "ap/KoApDocManager.h"
#include "ap/KoApDocument.h"
#include "kodb.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

class ExportSession : public HostSession {
protected:
    void SetUp() override
    {
        HostSession::SetUp();
        ASSERT_EQ(DllMain(reinterpret_cast<HINSTANCE>(&m_anchor), DLL_PROCESS_ATTACH, nullptr), TRUE);
        ASSERT_EQ(korxEntryPoint(KoRx::kInitAppMsg, &m_appId), KoRx::kRetOK) << log();
        clearLog();
    }
    void TearDown() override
    {
        if (ThisApp && ThisApp->isStarted())
            korxEntryPoint(KoRx::kUnloadAppMsg, &m_appId);
        DllMain(nullptr, DLL_PROCESS_DETACH, nullptr);
        HostSession::TearDown();
    }

    // The answers of the next requests, after dropping unread ones and clearing the log.
    void replies(const std::vector<std::wstring>& lines)
    {
        std::wstring unread;
        while (input().pending())
            input().readLine(unread);
        clearLog();
        for (const auto& line : lines)
            input().push(line);
    }
    std::vector<int> numbers() const
    {
        std::vector<int> out;
        for (const auto& m : messages())
            if (m.module == L"OxaCore70")
                out.push_back(m.number);
        return out;
    }
    bool printed(int number) const
    {
        for (int n : numbers())
            if (n == number)
                return true;
        return false;
    }
    std::vector<std::wstring> argsOf(int number) const
    {
        for (auto it = messages().rbegin(); it != messages().rend(); ++it)
            if (it->module == L"OxaCore70" && it->number == number)
                return it->args;
        return {};
    }
    int occurrences(const std::wstring& text) const
    {
        int n = 0;
        for (size_t pos = log().find(text); pos != std::wstring::npos; pos = log().find(text, pos + text.size()))
            ++n;
        return n;
    }

    // Saves the current drawing as the document's file and returns its path.
    std::wstring saveDrawingAs(const std::filesystem::path& path)
    {
        std::filesystem::create_directories(path.parent_path());
        EXPECT_EQ(kodocManager()->saveDocument(doc(), path.wstring().c_str()), Kova::eOk);
        return path.wstring();
    }

    static std::vector<std::wstring> filesIn(const std::filesystem::path& dir)
    {
        std::vector<std::wstring> out;
        for (const auto& e : std::filesystem::directory_iterator(dir))
            out.push_back(e.path().filename().wstring());
        std::sort(out.begin(), out.end());
        return out;
    }

private:
    int m_anchor = 0;
    int m_appId = 0;
};
