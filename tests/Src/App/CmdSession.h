// The module started in a fresh host, for running its own commands from the command line.
#pragma once

#include "ModuleSession.h"
#include "App/OxaCoreApp.h"
#include "App/OxaCoreDll.h"
#include "db/KoDbBlockTable.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbObjectPointer.h"
#include "db/KoDbEntity.h"
#include "ed/KoEdCommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class CmdSession : public ModuleSession {
protected:
    void SetUp() override
    {
        ModuleSession::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_EQ(korxEntryPoint(KoRx::kInitAppMsg, &m_appId), KoRx::kRetOK) << log();
        clearLog();
    }
    void TearDown() override
    {
        if (ThisApp && ThisApp->isStarted())
            korxEntryPoint(KoRx::kUnloadAppMsg, &m_appId);
        ModuleSession::TearDown();
    }

    // Runs the command line with these replies waiting, then whatever it queued.
    Kova::ErrorStatus run(const std::wstring& line, const std::vector<std::wstring>& answers = {})
    {
        replies(answers);
        Kova::ErrorStatus es = kohost::runCommandLine(line);
        kohost::runQueuedCommands();
        return es;
    }

    // The entity, with the drawing's defaults, appended to the block (model space by default).
    KoDbObjectId add(KoDbEntity* ent, KoDbObjectId block = KoDbObjectId())
    {
        ent->setDatabaseDefaults(db());
        KoDbObjectPointer<KoDbBlockTableRecord> space(block.isNull() ? db()->modelSpaceId() : block,
                                                      KoDb::kForWrite);
        KoDbObjectId id;
        EXPECT_EQ(space->appendKoDbEntity(id, ent), Kova::eOk);
        ent->close();
        return id;
    }

    // "#HANDLE", the reply that picks the object.
    static std::wstring pick(KoDbObjectId id) { return L"#" + id.handle().ascii(); }

    int count(const std::wstring& text) const { return occurrences(text); }

private:
    int m_appId = 0;
};
