// A fresh host for one test: its own temporary $MORVIK_HOME, the editor started with the
// host's own commands, one document with a new drawing, answers queued for the command line, and the output log.
#pragma once

#include "db/KoDbObjectId.h"

#include "KoHost.h"
#include "ed/KoEdIo.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

class KoApDocument;
class KoDbDatabase;
class KoRxClass;
class KoDbEntity;

class HostSession : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The answers the command line reads, one line per request.
    kohost::KoEdQueueInput& input() { return *m_input; }
    void answer(std::initializer_list<std::wstring> lines);
    // Everything printed on the command line, and the numbered messages.
    const std::wstring& log() const;
    const std::vector<kohost::KoLoggedMessage>& messages() const;
    // The numbers of the messages of that resource module printed, in order.
    std::vector<int> numbersOf(const wchar_t* module) const;
    // The arguments of the message of that module and number printed last; none when none was.
    std::vector<std::wstring> argsOf(const wchar_t* module, int number) const;
    void clearLog();
    // The answers of the next requests, after dropping unread ones and clearing the log.
    void replies(const std::vector<std::wstring>& lines);

    KoApDocument* doc() const;
    KoDbDatabase* db() const;
    const std::filesystem::path& home() const { return m_home; }
    // A fresh temporary folder inside home().
    std::filesystem::path tempDir(const std::string& name);

    // A new named block of the current drawing, and an entity appended to a block (closed after).
    KoDbObjectId addBlock(const wchar_t* name);
    KoDbObjectId appendEntity(const KoDbObjectId& block, KoDbEntity* entity);
    // The entities of a block that are of a kind (or derived from it), in the block's order.
    std::vector<KoDbObjectId> entitiesOf(const KoDbObjectId& block, const KoRxClass* kind) const;

    // Loads a module (a shared library with korxEntryPoint); false when it does not load.
    bool loadModule(const std::wstring& path);

private:
    std::filesystem::path m_home;
    kohost::KoEdQueueInput* m_input = nullptr;
    std::string m_oldHome;
    bool m_hadHome = false;
};
