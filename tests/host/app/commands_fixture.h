// A host session with the host's own commands, and a look at what they drew.
#pragma once

#include "HostSession.h"
#include "commands/KoHostCommands.h"
#include "db/KoDbBlockTable.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbEntity.h"
#include "db/KoDbObjectPointer.h"
#include "ed/KoEdCommandLine.h"

#include <initializer_list>
#include <string>
#include <vector>

class CommandSession : public HostSession {
protected:
    void SetUp() override
    {
        HostSession::SetUp();
        if (HasFatalFailure())
            return;
        kohost::registerHostCommands();
    }

    // Runs a command line with the answers its prompts read.
    Kova::ErrorStatus run(const std::wstring& command, std::initializer_list<std::wstring> answers = {})
    {
        answer(answers);
        return kohost::runCommandLine(command);
    }

    // The entities of the current space that are not erased, in drawing order.
    std::vector<KoDbObjectId> entities() const
    {
        std::vector<KoDbObjectId> ids;
        KoDbObjectPointer<KoDbBlockTableRecord> space(db()->currentSpaceId(), KoDb::kForRead);
        for (KoDbObjectId id : space->entityIds())
            if (!id.isErased())
                ids.push_back(id);
        return ids;
    }

    std::vector<std::wstring> classNames() const
    {
        std::vector<std::wstring> names;
        for (KoDbObjectId id : entities())
            names.push_back(id.objectClass()->name());
        return names;
    }
};
