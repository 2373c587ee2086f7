// A large drawing is freed partly on the host's kept threads: only objects of the host's own
// plainest classes go there; everything else goes on the caller's thread, in handle order, while
// the others still stand.
#include "core_fixture.h"

#include "db/entities/KoDbCircle.h"
#include "db/entities/KoDbLine.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>

namespace {

// What the destructors of the module-like classes below saw as they ran.
struct Freed {
    std::uint64_t handle = 0;
    std::thread::id thread;
    bool belowStands = false, aboveStands = false;
};

struct FreedLog {
    std::mutex mutex; // a fault could free these on any thread
    std::vector<Freed> freed;
    int live = 0;
    void note(const KoDbObject* o, KoDbObjectId below = {}, KoDbObjectId above = {})
    {
        std::lock_guard<std::mutex> lock(mutex);
        freed.push_back({o->objectId().handle().value(), std::this_thread::get_id(), below.isValid(), above.isValid()});
        --live;
    }
};
FreedLog* g_log = nullptr;

} // namespace

// An object of a module's class, naming two lines: one with a lower handle, one with a higher.
class FreeTestWatcher : public KoDbObject {
public:
    KORX_DECLARE(FreeTestWatcher);
    FreeTestWatcher()
    {
        if (g_log)
            ++g_log->live;
    }
    ~FreeTestWatcher() override
    {
        if (g_log)
            g_log->note(this, below, above);
    }
    Kova::ErrorStatus dwgOutFields(KoDbDwgFiler* f) const override
    {
        if (Kova::ErrorStatus es = KoDbObject::dwgOutFields(f))
            return es;
        f->writeHardPointerId(below);
        return f->writeHardPointerId(above);
    }
    Kova::ErrorStatus dwgInFields(KoDbDwgFiler* f) override
    {
        if (Kova::ErrorStatus es = KoDbObject::dwgInFields(f))
            return es;
        f->readHardPointerId(&below);
        return f->readHardPointerId(&above);
    }
    KoDbObjectId below, above;
};
KORX_DEFINE_CREATABLE(FreeTestWatcher, KoDbObject, L"KOTESTFREEWATCHER", L"CoreTests")

// A module's line: of a host class's kind, but not of the host's class.
class FreeTestLine : public KoDbLine {
public:
    KORX_DECLARE(FreeTestLine);
    FreeTestLine()
    {
        if (g_log)
            ++g_log->live;
    }
    ~FreeTestLine() override
    {
        if (g_log)
            g_log->note(this);
    }
};
KORX_DEFINE_CREATABLE(FreeTestLine, KoDbLine, L"KOTESTFREELINE", L"CoreTests")

namespace {

class ThreadsFor {
public:
    explicit ThreadsFor(const char* n) { ::setenv("MORVIK_FILE_THREADS", n, 1); }
    ~ThreadsFor() { ::unsetenv("MORVIK_FILE_THREADS"); }
    ThreadsFor(const ThreadsFor&) = delete;
    ThreadsFor& operator=(const ThreadsFor&) = delete;
};

// Hears an object's goodbye, asking the object as it does.
struct GoodbyeWatch : KoDbObjectReactor {
    int goodbyes = 0;
    std::thread::id thread;
    const KoRxClass* cls = nullptr;
    KoDbObjectId id;
    void goodbye(const KoDbObject* o) override
    {
        ++goodbyes;
        thread = std::this_thread::get_id();
        cls = o->isA();
        id = o->objectId();
    }
};

class FreeThreads : public DbCore {
protected:
    void SetUp() override
    {
        DbCore::SetUp();
        g_log = &log;
    }
    void TearDown() override
    {
        DbCore::TearDown();
        g_log = nullptr;
    }

    static KoDbObjectId addLine(KoDbBlockTableRecord* ms, KoDbLine* line, double y)
    {
        line->setStartPoint(KoGePoint3d(0, y, 0));
        line->setEndPoint(KoGePoint3d(1, y, 0));
        KoDbObjectId id;
        EXPECT_EQ(ms->appendKoDbEntity(id, line), Kova::eOk);
        line->close();
        return id;
    }

    // Lines enough for the threads, every thousandth a module's; between their halves module
    // objects, each naming a line of each half.
    void build()
    {
        constexpr int kLines = 40000;
        std::vector<KoDbObjectId> lines;
        KoDbObjectPointer<KoDbBlockTableRecord> ms(db->modelSpaceId(), KoDb::kForWrite);
        for (int i = 0; i < kLines; ++i) {
            if (i == kLines / 2)
                for (int w = 0; w < 40; ++w) {
                    auto* watcher = new FreeTestWatcher();
                    KoDbObjectId id;
                    ASSERT_EQ(db->addKoDbObject(id, watcher), Kova::eOk);
                    watcher->below = lines[static_cast<std::size_t>(w) * 400];
                    watchers.emplace_back(id, static_cast<std::size_t>(w) * 400);
                    watcher->close();
                }
            const bool module = i % 1000 == 999;
            lines.push_back(addLine(ms.object(), module ? new FreeTestLine() : new KoDbLine(), i));
            if (module)
                moduleLines.push_back(lines.back());
            // Objects of other sizes beside them: a heap of blocks by size (the sanitizers') keeps
            // them apart, so that threads free side by side there too.
            if (i % 4 == 0) {
                KoDbObjectId id;
                auto* circle = new KoDbCircle(KoGePoint3d(0, i, 0), KoGeVector3d::kZAxis, 0.5);
                EXPECT_EQ(ms->appendKoDbEntity(id, circle), Kova::eOk);
                circle->close();
            }
        }
        ms.close();
        for (auto& [id, below] : watchers) {
            KoDbObjectPointer<FreeTestWatcher> w(id, KoDb::kForWrite);
            w->above = lines[kLines / 2 + below];
        }
        lineIds = std::move(lines);
    }

    FreedLog log;
    std::vector<std::pair<KoDbObjectId, std::size_t>> watchers;
    std::vector<KoDbObjectId> moduleLines, lineIds;
};

// The drawing copied on several threads, as an export's last copy is, so that its objects come
// from several threads' heaps; then freed with one thread and with several. The module's objects
// go on the caller in handle order, before any line goes when threads free them; the line with a
// reactor hears its goodbye before it goes; an open line and every other object are freed (the
// sanitizers' leak check), nothing twice.
TEST_F(FreeThreads, ModuleObjectsGoOnTheCallerInHandleOrderBeforeTheHostsPlainOnes)
{
    build();
    ASSERT_EQ(watchers.size(), 40u);
    const struct {
        const char* threads;
        bool belowStands; // on one thread a lower handle's line went first
    } rows[] = {{"1", false}, {"6", true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.threads);
        const int inSource = log.live;
        KoDbDatabase* raw = nullptr;
        {
            ThreadsFor copyThreads("6");
            ASSERT_EQ(db->wblock(raw), Kova::eOk);
        }
        std::unique_ptr<KoDbDatabase> copy(raw);
        const auto inCopy = [&](KoDbObjectId id) {
            KoDbObjectId there;
            EXPECT_EQ(copy->getObjectId(there, false, id.handle()), Kova::eOk);
            return there;
        };
        GoodbyeWatch watch;
        const KoDbObjectId watched = inCopy(lineIds[7]);
        {
            KoDbObjectPointer<KoDbLine> line(watched, KoDb::kForRead);
            ASSERT_EQ(line.openStatus(), Kova::eOk);
            line->addReactor(&watch);
        }
        KoDbObject* open = nullptr;
        ASSERT_EQ(kodbOpenObject(open, inCopy(lineIds[lineIds.size() - 3]), KoDb::kForRead), Kova::eOk);
        log.freed.clear();
        ASSERT_EQ(log.live, inSource + static_cast<int>(watchers.size() + moduleLines.size()));
        {
            ThreadsFor freeThreads(row.threads);
            copy.reset();
        }
        EXPECT_EQ(log.live, inSource);
        EXPECT_EQ(watch.goodbyes, 1);
        EXPECT_EQ(watch.thread, std::this_thread::get_id());
        EXPECT_EQ(watch.cls, KoDbLine::desc());
        EXPECT_EQ(watch.id, watched);
        ASSERT_EQ(log.freed.size(), watchers.size() + moduleLines.size());
        for (std::size_t i = 0; i < log.freed.size(); ++i) {
            const Freed& f = log.freed[i];
            SCOPED_TRACE(f.handle);
            EXPECT_EQ(f.thread, std::this_thread::get_id());
            if (i > 0) {
                EXPECT_LT(log.freed[i - 1].handle, f.handle);
            }
        }
        std::size_t watchersFreed = 0;
        for (const Freed& f : log.freed)
            if (std::any_of(watchers.begin(), watchers.end(), [&f](const auto& w) { return w.first.handle().value() == f.handle; })) {
                ++watchersFreed;
                EXPECT_EQ(f.belowStands, row.belowStands) << f.handle;
                EXPECT_TRUE(f.aboveStands) << f.handle;
            }
        EXPECT_EQ(watchersFreed, watchers.size());
    }
}

} // namespace
