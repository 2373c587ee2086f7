// A large drawing is freed partly on the host's kept threads: only objects of the host's own
// plainest classes go there; everything else goes on the caller's thread, in handle order, while
// the others still stand.
#include "core_fixture.h"

#include "db/KoDbDatabaseReactor.h"
#include "db/KoDbFreedMemory.h"
#include "db/entities/KoDbCircle.h"
#include "db/entities/KoDbLine.h"

#include <algorithm>
#include <barrier>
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

    // In d: lines enough for the threads, every thousandth a module's; between their halves
    // module objects, each naming a line of each half. The host's lines are made on four threads
    // at once, as a drawing read or copied on threads is, so that they come from four heaps.
    void build(KoDbDatabase* d)
    {
        constexpr int kLines = 40000, kMakers = 4;
        std::vector<KoDbLine*> made(kLines);
        {
            std::barrier together(kMakers);
            std::vector<std::thread> makers;
            for (int t = 0; t < kMakers; ++t)
                makers.emplace_back([&made, &together, t] {
                    together.arrive_and_wait();
                    for (int i = t; i < kLines; i += kMakers)
                        if (i % 1000 != 999)
                            made[static_cast<std::size_t>(i)] = new KoDbLine();
                });
            for (std::thread& m : makers)
                m.join();
        }
        watchers.clear();
        watcherHandles.clear();
        moduleLines.clear();
        std::vector<KoDbObjectId> lines;
        KoDbObjectPointer<KoDbBlockTableRecord> ms(d->modelSpaceId(), KoDb::kForWrite);
        for (int i = 0; i < kLines; ++i) {
            if (i == kLines / 2)
                for (int w = 0; w < 40; ++w) {
                    auto* watcher = new FreeTestWatcher();
                    KoDbObjectId id;
                    ASSERT_EQ(d->addKoDbObject(id, watcher), Kova::eOk);
                    watcher->below = lines[static_cast<std::size_t>(w) * 400];
                    watchers.emplace_back(id, static_cast<std::size_t>(w) * 400);
                    watcherHandles.push_back(id.handle().value());
                    watcher->close();
                }
            KoDbLine* line = made[static_cast<std::size_t>(i)];
            lines.push_back(addLine(ms.object(), line ? line : new FreeTestLine(), i));
            if (!line)
                moduleLines.push_back(lines.back());
            // Objects of another size beside them: a heap of blocks by size (the sanitizers')
            // keeps them apart, so that threads free side by side there too.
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

    // Every module object was freed once, on this thread in handle order; each watcher saw the line
    // it names above standing, and the one below as belowStands says.
    void expectModuleObjectsFreedHereInHandleOrder(bool belowStands)
    {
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
            if (std::find(watcherHandles.begin(), watcherHandles.end(), f.handle) != watcherHandles.end()) {
                ++watchersFreed;
                EXPECT_EQ(f.belowStands, belowStands) << f.handle;
                EXPECT_TRUE(f.aboveStands) << f.handle;
            }
        EXPECT_EQ(watchersFreed, watchers.size());
    }

    FreedLog log;
    std::vector<std::pair<KoDbObjectId, std::size_t>> watchers;
    std::vector<std::uint64_t> watcherHandles; // still there once their drawing went
    std::vector<KoDbObjectId> moduleLines, lineIds;
};

// A drawing freed with one thread and with several. The module's objects go on the caller in
// handle order, before any line goes when threads free them; the line with a reactor hears its
// goodbye before it goes; an open line and every other object are freed (the sanitizers' leak
// check), nothing twice.
TEST_F(FreeThreads, ModuleObjectsGoOnTheCallerInHandleOrderBeforeTheHostsPlainOnes)
{
    const struct {
        const char* threads;
        bool belowStands; // on one thread a lower handle's line went first
    } rows[] = {{"1", false}, {"6", true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.threads);
        const int before = log.live;
        auto big = std::make_unique<KoDbDatabase>();
        build(big.get());
        ASSERT_EQ(watchers.size(), 40u);
        GoodbyeWatch watch;
        const KoDbObjectId watched = lineIds[7];
        {
            KoDbObjectPointer<KoDbLine> line(watched, KoDb::kForRead);
            ASSERT_EQ(line.openStatus(), Kova::eOk);
            line->addReactor(&watch);
        }
        KoDbObject* open = nullptr;
        ASSERT_EQ(kodbOpenObject(open, lineIds[lineIds.size() - 3], KoDb::kForRead), Kova::eOk);
        log.freed.clear();
        ASSERT_EQ(log.live, before + static_cast<int>(watchers.size() + moduleLines.size()));
        {
            ThreadsFor freeThreads(row.threads);
            big.reset();
        }
        EXPECT_EQ(log.live, before);
        EXPECT_EQ(watch.goodbyes, 1);
        EXPECT_EQ(watch.thread, std::this_thread::get_id());
        EXPECT_EQ(watch.cls, KoDbLine::desc());
        EXPECT_EQ(watch.id, watched);
        expectModuleObjectsFreedHereInHandleOrder(row.belowStands);
    }
}

// A drawing left to a thread: as free returns, its watchers have heard goodbye and its module
// objects are freed, on the caller in handle order while the host's lines they name still stand;
// the lines go by wait, the open one among them too (the sanitizers' leak check), and the memory
// goes back once, as the hold goes. Held to one file thread, it goes whole as free returns.
TEST_F(FreeThreads, ADrawingLeftToAThreadHasEveryoneToldAndTheModulesObjectsFreedAsFreeReturns)
{
    struct DrawingGoodbye : KoDbDatabaseReactor {
        int goodbyes = 0;
        void goodbye(const KoDbDatabase*) override { ++goodbyes; }
    };
    const struct {
        const char* threads;
        bool belowStands;
    } rows[] = {{"1", false}, {"6", true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.threads);
        const int before = log.live;
        auto big = std::make_unique<KoDbDatabase>();
        build(big.get());
        {
            // Circles enough for a large drawing, whose going gives memory back.
            KoDbObjectPointer<KoDbBlockTableRecord> ms(big->modelSpaceId(), KoDb::kForWrite);
            for (int i = 0; i < 16000; ++i) {
                auto* circle = new KoDbCircle(KoGePoint3d(0, i, 0), KoGeVector3d::kZAxis, 0.5);
                ASSERT_EQ(ms->appendKoDbEntity(circle), Kova::eOk);
                circle->close();
            }
        }
        GoodbyeWatch watch;
        {
            KoDbObjectPointer<KoDbLine> line(lineIds[7], KoDb::kForRead);
            ASSERT_EQ(line.openStatus(), Kova::eOk);
            line->addReactor(&watch);
        }
        DrawingGoodbye drawingWatch;
        big->addReactor(&drawingWatch);
        KoDbObject* open = nullptr;
        ASSERT_EQ(kodbOpenObject(open, lineIds[lineIds.size() - 3], KoDb::kForRead), Kova::eOk);
        log.freed.clear();
        const unsigned long returns = kohost::freedMemoryReturns();
        {
            const kohost::KoDbFreedMemoryHold hold;
            ThreadsFor freeThreads(row.threads);
            kohost::KoDbDrawingFreeing freeing;
            freeing.free(big.release());
            EXPECT_EQ(drawingWatch.goodbyes, 1);
            EXPECT_EQ(watch.goodbyes, 1);
            EXPECT_EQ(watch.thread, std::this_thread::get_id());
            EXPECT_EQ(log.live, before);
            expectModuleObjectsFreedHereInHandleOrder(row.belowStands);
            freeing.wait();
            EXPECT_EQ(kohost::freedMemoryReturns(), returns) << "held";
        }
        EXPECT_EQ(kohost::freedMemoryReturns(), returns + 1);
    }
}

} // namespace
