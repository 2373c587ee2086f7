#include "HostSession.h"

#include "ap/KoApDocManager.h"
#include "db/KoDbBlockTable.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbEntity.h"
#include "db/KoDbObjectPointer.h"
#include "commands/KoHostCommands.h"
#include "rx/KoRxDynamicLinker.h"

#include <cstdlib>
#include <random>
#include <unistd.h>

void HostSession::SetUp()
{
    kohost::KoHost::reset();
    if (const char* h = std::getenv("MORVIK_HOME")) {
        m_hadHome = true;
        m_oldHome = h;
    }
    std::string templ = (std::filesystem::temp_directory_path() / "morvik-test-XXXXXX").string();
    std::vector<char> buf(templ.begin(), templ.end());
    buf.push_back('\0');
    ASSERT_NE(mkdtemp(buf.data()), nullptr) << "cannot make a temporary folder";
    m_home = buf.data();
    setenv("MORVIK_HOME", m_home.c_str(), 1);

    auto queue = std::make_unique<kohost::KoEdQueueInput>();
    m_input = queue.get();
    kohost::setDefaultInput(std::move(queue));
    ASSERT_EQ(kohost::startSession(true), Kova::eOk);
    kohost::registerHostCommands(); // a session has the host's own commands, as in morvik
    ASSERT_NE(curDoc(), nullptr);
}

void HostSession::TearDown()
{
    kohost::KoHost::reset();
    m_input = nullptr;
    std::error_code ec;
    if (!m_home.empty())
        std::filesystem::remove_all(m_home, ec);
    if (m_hadHome)
        setenv("MORVIK_HOME", m_oldHome.c_str(), 1);
    else
        unsetenv("MORVIK_HOME");
}

void HostSession::answer(std::initializer_list<std::wstring> lines)
{
    for (const std::wstring& l : lines)
        m_input->push(l);
}

const std::wstring& HostSession::log() const { return kohost::outputLog(); }

const std::vector<kohost::KoLoggedMessage>& HostSession::messages() const { return kohost::numberedMessages(); }

std::vector<int> HostSession::numbersOf(const wchar_t* module) const
{
    std::vector<int> out;
    for (const auto& m : messages())
        if (m.module == module)
            out.push_back(m.number);
    return out;
}

void HostSession::clearLog()
{
    kohost::clearOutputLog();
    kohost::clearNumberedMessages();
}

KoApDocument* HostSession::doc() const { return curDoc(); }

KoDbDatabase* HostSession::db() const { return curDoc() ? curDoc()->database() : nullptr; }

std::vector<KoDbObjectId> HostSession::entitiesOf(const KoDbObjectId& block, const KoRxClass* kind) const
{
    std::vector<KoDbObjectId> ids;
    KoDbObjectPointer<KoDbBlockTableRecord> rec(block, KoDb::kForRead);
    if (rec.openStatus() != Kova::eOk)
        return ids;
    KoDbBlockTableRecordIterator* it = nullptr;
    rec->newIterator(it);
    for (; it && !it->done(); it->step()) {
        KoDbObjectId id;
        it->getEntityId(id);
        if (id.objectClass() && id.objectClass()->isDerivedFrom(kind))
            ids.push_back(id);
    }
    delete it;
    return ids;
}

KoDbObjectId HostSession::addBlock(const wchar_t* name)
{
    KoDbObjectPointer<KoDbBlockTable> table(db()->blockTableId(), KoDb::kForWrite);
    auto* rec = new KoDbBlockTableRecord;
    rec->setName(name);
    KoDbObjectId id;
    EXPECT_EQ(table->add(id, rec), Kova::eOk);
    rec->close();
    return id;
}

KoDbObjectId HostSession::appendEntity(const KoDbObjectId& block, KoDbEntity* entity)
{
    KoDbObjectPointer<KoDbBlockTableRecord> btr(block, KoDb::kForWrite);
    KoDbObjectId id;
    EXPECT_EQ(btr->appendKoDbEntity(id, entity), Kova::eOk);
    entity->close();
    return id;
}

std::filesystem::path HostSession::tempDir(const std::string& name)
{
    std::filesystem::path p = m_home / name;
    std::filesystem::create_directories(p);
    return p;
}

bool HostSession::loadModule(const std::wstring& path) { return korxDynamicLinker()->loadModule(path.c_str()); }

std::vector<std::wstring> HostSession::argsOf(const wchar_t* module, int number) const
{
    for (auto it = messages().rbegin(); it != messages().rend(); ++it)
        if (it->module == module && it->number == number)
            return it->args;
    return {};
}

void HostSession::replies(const std::vector<std::wstring>& lines)
{
    std::wstring unread;
    while (input().pending())
        input().readLine(unread);
    clearLog();
    for (const auto& line : lines)
        input().push(line);
}
