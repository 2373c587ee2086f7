// Shared pieces of the helper tests: a session with a second document at hand and the text
// of a numbered message as the module formats it.
#pragma once

#include "App/OxaCoreApp.h"
#include "App/OxaCoreDll.h"
#include "HostSession.h"
#include "OxaRmCString.h"
#include "ap/KoApDocManager.h"
#include "kodb.h"

#include <string>

class UtilsSession : public HostSession {
protected:
    // A second document with a new drawing; it becomes current and active.
    KoApDocument* openSecondDocument()
    {
        KoApDocument* first = doc();
        EXPECT_EQ(kodocManager()->appContextNewDocument(L""), Kova::eOk);
        KoApDocument* second = kodocManager()->curDocument();
        EXPECT_NE(second, first);
        return second;
    }

    // A message of the module formatted with %1 arguments, as the alerts show it.
    static std::wstring moduleText(unsigned int number, const wchar_t* arg)
    {
        OxaRmCString text;
        text.FormatMessage(L"OxaCore70", number, arg);
        return std::wstring(text.GetString());
    }

    // A line in the current space of the drawing.
    KoDbObjectId addLine(KoGePoint3d a, KoGePoint3d b)
    {
        auto* line = new KoDbLine(a, b);
        line->setDatabaseDefaults(db());
        KoDbObjectPointer<KoDbBlockTableRecord> space(db()->currentSpaceId(), KoDb::kForWrite);
        KoDbObjectId id;
        EXPECT_EQ(space->appendKoDbEntity(id, line), Kova::eOk);
        line->close();
        return id;
    }

    // How often the module printed the numbered message.
    int count(int number) const
    {
        int n = 0;
        for (const auto& m : messages())
            n += m.module == L"OxaCore70" && m.number == number;
        return n;
    }

    size_t occurrences(const std::wstring& needle) const
    {
        size_t n = 0;
        if (needle.empty())
            return 0;
        for (size_t at = log().find(needle); at != std::wstring::npos; at = log().find(needle, at + 1))
            ++n;
        return n;
    }
};

// The same with the module started as the host starts it: its services hub, its per-document
// data and the base library's per-drawing managers exist.
class StartedUtilsSession : public UtilsSession {
protected:
    void SetUp() override
    {
        UtilsSession::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_EQ(DllMain(reinterpret_cast<HINSTANCE>(&m_anchor), DLL_PROCESS_ATTACH, nullptr), TRUE);
        ASSERT_EQ(korxEntryPoint(KoRx::kInitAppMsg, &m_appId), KoRx::kRetOK);
    }
    void TearDown() override
    {
        if (ThisApp && ThisApp->isStarted())
            korxEntryPoint(KoRx::kUnloadAppMsg, &m_appId);
        DllMain(reinterpret_cast<HINSTANCE>(&m_anchor), DLL_PROCESS_DETACH, nullptr);
        UtilsSession::TearDown();
    }

private:
    int m_anchor = 0;
    int m_appId = 0;
};
