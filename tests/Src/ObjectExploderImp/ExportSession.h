// A host with the module's application started, one exporter, and the drawing's document saved
// under a folder of the test's own when asked.
#pragma once

#include "ModuleSession.h"
#include "ObjectExploderImp/OxaObjectExploderImp.h"
#include "ap/KoApDocManager.h"
#include "ap/KoApDocument.h"
#include "kodb.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

class ExportSession : public ModuleSession {
protected:
    void SetUp() override
    {
        ModuleSession::SetUp();
        ASSERT_EQ(korxEntryPoint(KoRx::kInitAppMsg, &m_appId), KoRx::kRetOK) << log();
        clearLog();
    }
    void TearDown() override
    {
        if (ThisApp && ThisApp->isStarted())
            korxEntryPoint(KoRx::kUnloadAppMsg, &m_appId);
        ModuleSession::TearDown();
    }

    bool printed(int number) const
    {
        for (int n : numbers())
            if (n == number)
                return true;
        return false;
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
    int m_appId = 0;
};
