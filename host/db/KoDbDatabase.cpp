#include "db/KoDbDatabase.h"

#include "KoDbInternal.h"
#include "KoText.h"
#include "db/KoDbBlockTable.h"
#include "db/KoDbDatabaseReactor.h"
#include "db/KoDbDictionary.h"
#include "db/KoDbDimStyleTable.h"
#include "db/KoDbFileHooks.h"
#include "db/KoDbFreedMemory.h"
#include "db/KoDbLayerTable.h"
#include "db/KoDbLinetypeTable.h"
#include "db/KoDbObjectPointer.h"
#include "db/KoDbRegAppTable.h"
#include "db/KoDbTextStyleTable.h"
#include "db/KoDbTransactionManager.h"
#include "db/KoDbUCSTable.h"
#include "db/KoDbUndoController.h"
#include "db/KoDbViewTable.h"
#include "db/KoDbViewportTable.h"
#include "db/KoDbSortentsTable.h"
#include "db/KoDbXrecord.h"
#include "db/entities/KoDbArc.h"
#include "db/entities/KoDbBlockReference.h"
#include "db/entities/KoDbCircle.h"
#include "db/entities/KoDbLine.h"
#include "db/entities/KoDbOwnedEntities.h"
#include "db/entities/KoDbPoint.h"
#include "db/entities/KoDbPolyline.h"
#include "db/entities/KoDbText.h"
#include "dwg/KoDwgPipeline.h"
#include "gs/KoGsManager.h"
#include "win/KoWinFile.h"
#include "gs/KoGsModel.h"
#include "rx/KoRxEvent.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <malloc.h>
#include <system_error>
#include <thread>
#include <unistd.h>

KORX_DEFINE(KoDbDatabase, KoRxObject)
KORX_DEFINE(KoDbDatabaseReactor, KoRxObject)

using kohost::KoDbOpenAccess;

namespace {

KoRxClass* tableClass(int slot)
{
    switch (slot) {
    case kohost::kBlockSlot: return KoDbBlockTable::desc();
    case kohost::kLayerSlot: return KoDbLayerTable::desc();
    case kohost::kLinetypeSlot: return KoDbLinetypeTable::desc();
    case kohost::kTextStyleSlot: return KoDbTextStyleTable::desc();
    case kohost::kDimStyleSlot: return KoDbDimStyleTable::desc();
    case kohost::kUCSSlot: return KoDbUCSTable::desc();
    case kohost::kViewSlot: return KoDbViewTable::desc();
    case kohost::kViewportSlot: return KoDbViewportTable::desc();
    case kohost::kRegAppSlot: return KoDbRegAppTable::desc();
    default: return nullptr;
    }
}

KoDbSymbolTable* newTable(int slot)
{
    switch (slot) {
    case kohost::kBlockSlot: return new KoDbBlockTable();
    case kohost::kLayerSlot: return new KoDbLayerTable();
    case kohost::kLinetypeSlot: return new KoDbLinetypeTable();
    case kohost::kTextStyleSlot: return new KoDbTextStyleTable();
    case kohost::kDimStyleSlot: return new KoDbDimStyleTable();
    case kohost::kUCSSlot: return new KoDbUCSTable();
    case kohost::kViewSlot: return new KoDbViewTable();
    case kohost::kViewportSlot: return new KoDbViewportTable();
    case kohost::kRegAppSlot: return new KoDbRegAppTable();
    default: return nullptr;
    }
}

// Adds a named record while building the drawing.
KoDbObjectId addNamed(KoDbDatabase* db, int slot, const wchar_t* name, KoDbSymbolTableRecord* rec)
{
    rec->setName(name);
    KoDbObjectId id;
    kohost::addRecord(db, slot, rec, id);
    return id;
}

} // namespace

namespace {
constexpr std::size_t kLargeDrawing = 1 << 16; // objects

// Tells the watchers of every object of the stubs that it goes. Only objects with reactors can
// hear it: the stubs tell which may have any, so that the others are not touched.
void sayGoodbye(kohost::KoDbStubTable& stubs)
{
    stubs.forEach([](kohost::KoDbStub& s) {
        if (s.object && s.hasExtras)
            if (kohost::KoDbObjectExtras* x = KoDbOpenAccess::findExtras(s.object)) {
                kohost::forEachStillListed(x->reactors, [&](KoDbObjectReactor* r) {
                    kohost::tellInDestructor(L"A drawing freed", [&] { r->goodbye(s.object); });
                });
            }
    });
}

// Frees the objects of the stubs that `mine` picks by their stubs, in handle order, each stub's
// object read as its turn comes so that what one destructor does to a later stub holds as before;
// one whose stub `leave` then names stays. Over a large drawing the walk waited on memory at every
// object: it asks for those some stubs ahead, so that the waits overlap.
template <class Walk, class Pick, class Leave>
void freeInOrder(Walk&& walk, bool markErased, Pick&& mine, Leave&& leave)
{
    constexpr std::size_t kAhead = 16;
    kohost::KoDbStub* pending[kAhead];
    std::size_t seen = 0;
    const auto drop = [&](kohost::KoDbStub& s) {
        KoDbObject* o = s.object;
        if (!o || leave(s))
            return;
        s.object = nullptr;
        if (markErased)
            s.erased = true;
        delete o;
    };
    walk([&](kohost::KoDbStub& s) {
        if (!mine(s))
            return;
        if (const KoDbObject* o = s.object) {
            // Its first line, and the heap's word for its size just before it.
            __builtin_prefetch(o, 1);
            __builtin_prefetch(reinterpret_cast<const char*>(o) - sizeof(std::size_t), 1);
        }
        kohost::KoDbStub*& slot = pending[seen++ % kAhead];
        if (seen > kAhead)
            drop(*slot);
        slot = &s;
    });
    for (std::size_t i = seen > kAhead ? seen - kAhead : 0; i < seen; ++i)
        drop(*pending[i % kAhead]);
}

// Who may free an object of a class. The host's classes below touch nothing in their destructors
// but their own members and the memory those own: no other object, no drawing, nothing shared.
// An allow-list: a class not named here, a module's or a proxy, may do anything as it goes.
enum class FreedBy : std::uint8_t { kCaller, kAnyThread, kAnyThreadOwningNothingPending };

FreedBy freedBy(const KoRxClass* cls)
{
    if (!cls)
        return FreedBy::kCaller;
    for (const KoRxClass* c : {KoDbLine::desc(), KoDbCircle::desc(), KoDbArc::desc(), KoDbPoint::desc(),
                               KoDbPolyline::desc(), KoDbText::desc(), KoDbBlockTableRecord::desc(),
                               KoDbDictionary::desc(), KoDbSortentsTable::desc(), KoDbXrecord::desc()})
        if (cls == c)
            return FreedBy::kAnyThread;
    // A reference frees the attributes it holds until it joins a drawing: they may be of any class.
    if (cls == KoDbBlockReference::desc())
        return FreedBy::kAnyThreadOwningNothingPending;
    return FreedBy::kCaller;
}

// Who may free the objects of each class slot of the stubs; with theirs, how many the threads may.
std::vector<FreedBy> freedBySlot(const kohost::KoDbStubTable& stubs, std::size_t* theirs = nullptr)
{
    std::vector<FreedBy> bySlot(stubs.classSlots() + 1, FreedBy::kCaller);
    for (std::size_t slot = 1; slot < bySlot.size(); ++slot) {
        bySlot[slot] = freedBy(stubs.classOfSlot(static_cast<std::uint16_t>(slot)));
        if (theirs && bySlot[slot] != FreedBy::kCaller)
            *theirs += stubs.instances(static_cast<std::uint16_t>(slot));
    }
    return bySlot;
}

// Whether a thread may free the object of a stub by its class and what the stub tells.
bool threadsMayFree(const kohost::KoDbStub& s, const std::vector<FreedBy>& bySlot)
{
    return !s.hasExtras && s.classSlot < bySlot.size() && bySlot[s.classSlot] != FreedBy::kCaller;
}

// Whether an object that a thread may free by its class must stay for the caller as it stands now:
// open, or a reference still holding attributes of its own.
bool staysForCaller(const kohost::KoDbStub& s, const std::vector<FreedBy>& bySlot)
{
    if (s.object->isOpen())
        return true;
    if (bySlot[s.classSlot] != FreedBy::kAnyThreadOwningNothingPending)
        return false;
    const auto* owned = kohost::ownedEntities(static_cast<const KoDbEntity*>(s.object));
    return !owned || owned->size() != owned->ids().size();
}

// Fewer objects than this are freed on the calling thread alone: waking the threads would cost
// more than they give.
constexpr std::size_t kThreadedFree = 1 << 15;
constexpr std::size_t kFreeChunksPerPiece = 64;

// Where the C library's heap for a piece of memory lies: the program's own heap, below the break,
// or one of the heaps it maps for other threads, each in a window of its own of this size. Freeing
// takes the lock of the heap that gave the memory: the threads free a heap each, or they would
// wait on each other's locks.
std::uintptr_t heapOf(const void* p, std::uintptr_t programBreak)
{
    const auto a = reinterpret_cast<std::uintptr_t>(p);
    return a < programBreak ? 0 : (a >> kohost::kThreadHeapBits) + 1;
}

// Whether nearly all of the objects the threads may free came from one heap, by a few chunks
// spread over the stubs: one thread frees those as quickly as several (the objects an explosion
// made on the calling thread), and sorting them first cost more than it gave.
template <class May>
bool oneHeapHolds(const kohost::KoDbStubTable& stubs, const May& threadsMay, std::uintptr_t programBreak)
{
    constexpr std::size_t kLooks = 64;
    std::pair<std::uintptr_t, std::size_t> heaps[16] = {};
    std::size_t seen = 0, most = 0;
    const std::size_t chunks = stubs.denseChunks(), step = std::max<std::size_t>(1, chunks / kLooks);
    for (std::size_t c = 0; c < chunks; c += step)
        stubs.forEachDense(c, c + 1, [&](const kohost::KoDbStub& s) {
            if (!s.object || !threadsMay(s))
                return;
            ++seen;
            const std::uintptr_t heap = heapOf(s.object, programBreak);
            for (auto& [h, n] : heaps)
                if (h == heap || n == 0) {
                    h = heap;
                    most = std::max(most, ++n);
                    return;
                }
        });
    return most * 8 >= seen * 7;
}

// Stubs side by side in a chunk whose objects the threads may free came from one heap.
struct HeapRun {
    std::uintptr_t heap;
    kohost::KoDbStub* first;
    std::size_t count;
};

// The objects of a piece of the stubs: those this thread frees, in handle order, and the runs of
// those the threads free.
struct FreePiece {
    std::vector<kohost::KoDbStub*> caller;
    std::vector<HeapRun> runs;
};

// Frees the objects of the stubs. Those of the allow-list's classes go on the host's kept threads,
// each heap's by one thread; every other object first, on this thread in handle order, while the
// others still stand, so that whatever their destructors reach or free is there as before. An
// object that is open, or has reactors, extended data or an extension dictionary, is never the
// threads' to free. The stubs are sorted in pieces of whole chunks, each by one thread.
void freeObjects(kohost::KoDbStubTable& stubs, bool markErased)
{
    const auto all = [&stubs](auto&& fn) { stubs.forEach(fn); };
    const auto any = [](const auto&) { return true; };
    const auto none = [](const auto&) { return false; };
    std::vector<FreedBy> bySlot;
    std::vector<FreePiece> pieces;
    std::atomic<bool> sorted{true};
    const unsigned threads = stubs.size() >= kThreadedFree ? kohost::dwgFileThreads() : 1;
    const auto programBreak = reinterpret_cast<std::uintptr_t>(::sbrk(0));
    const auto threadsMay = [&bySlot](const kohost::KoDbStub& s) { return threadsMayFree(s, bySlot); };
    try {
        if (threads > 1) {
            std::size_t theirs = 0;
            bySlot = freedBySlot(stubs, &theirs);
            if (theirs >= kThreadedFree && !oneHeapHolds(stubs, threadsMay, programBreak))
                pieces.resize((stubs.denseChunks() + kFreeChunksPerPiece - 1) / kFreeChunksPerPiece);
        }
        if (pieces.empty()) {
            freeInOrder(all, markErased, any, none);
            return;
        }
        std::atomic<std::size_t> next{0};
        kohost::runParts(threads, [&](unsigned) {
            for (std::size_t k; (k = next.fetch_add(1, std::memory_order_relaxed)) < pieces.size();) try {
                FreePiece& piece = pieces[k];
                const auto chunkOf = [](const kohost::KoDbStub* s) {
                    return reinterpret_cast<std::uintptr_t>(s) & ~std::uintptr_t{kohost::KoDbStub::kChunkBytes - 1};
                };
                stubs.forEachDense(k * kFreeChunksPerPiece, (k + 1) * kFreeChunksPerPiece, [&](kohost::KoDbStub& s) {
                    if (!s.object)
                        return;
                    if (!threadsMay(s)) {
                        piece.caller.push_back(&s);
                        return;
                    }
                    const std::uintptr_t heap = heapOf(s.object, programBreak);
                    HeapRun* run = piece.runs.empty() ? nullptr : &piece.runs.back();
                    if (run && run->heap == heap && chunkOf(run->first) == chunkOf(&s))
                        run->count = static_cast<std::size_t>(&s - run->first) + 1;
                    else
                        piece.runs.push_back({heap, &s, 1});
                });
            } catch (const std::bad_alloc&) {
                sorted = false;
            }
        });
    } catch (const std::bad_alloc&) {
        sorted = false;
    }
    if (!sorted) {
        // Nothing was freed yet: as on one thread.
        freeInOrder(all, markErased, any, none);
        return;
    }
    for (const FreePiece& piece : pieces)
        freeInOrder([&piece](auto&& fn) { for (kohost::KoDbStub* s : piece.caller) fn(*s); }, markErased, any, none);
    // The chunks beyond the dense ones hold the highest handles: freed here whole, as on one thread.
    freeInOrder([&stubs](auto&& fn) { stubs.forEachSparse(fn); }, markErased, any, none);
    // Each heap to one thread, the largest first, each to the thread with the least so far.
    std::vector<std::pair<std::uintptr_t, std::size_t>> heaps;
    std::vector<std::vector<std::uintptr_t>> heapsOf(threads);
    std::atomic<bool> left{false};
    try {
        for (const FreePiece& piece : pieces)
            for (const HeapRun& run : piece.runs) {
                auto h = std::find_if(heaps.begin(), heaps.end(), [&run](const auto& e) { return e.first == run.heap; });
                if (h == heaps.end())
                    heaps.emplace_back(run.heap, run.count);
                else
                    h->second += run.count;
            }
        std::sort(heaps.begin(), heaps.end(), [](const auto& x, const auto& y) { return x.second > y.second; });
        std::vector<std::size_t> load(threads, 0);
        for (const auto& [heap, n] : heaps) {
            const auto least = static_cast<std::size_t>(std::min_element(load.begin(), load.end()) - load.begin());
            load[least] += n;
            heapsOf[least].push_back(heap);
        }
        const auto leave = [&](const kohost::KoDbStub& s) {
            const bool stays = staysForCaller(s, bySlot);
            if (stays)
                left.store(true, std::memory_order_relaxed);
            return stays;
        };
        kohost::runParts(threads, [&](unsigned part) {
            for (std::uintptr_t heap : heapsOf[part])
                for (const FreePiece& piece : pieces)
                    for (const HeapRun& run : piece.runs)
                        if (run.heap == heap)
                            freeInOrder(
                                [&run](auto&& fn) {
                                    for (std::size_t i = 0; i < run.count; ++i)
                                        fn(run.first[i]);
                                },
                                markErased, threadsMay, leave);
        });
    } catch (const std::bad_alloc&) {
        left = true; // what no thread could be had for
    }
    // What the threads left (open objects), in handle order.
    if (left.load())
        freeInOrder(all, markErased, any, none);
}

// For a drawing whose going lets a thread free some of its objects (KoDbDrawingFreeing): frees here,
// in handle order, every object no thread may free by its class or its stub, while the others
// still stand, and hands the stubs with the others to `later`; the thread leaves those that must
// stay for the caller (asking each object here would wait on memory at every one). A drawing too
// small for threads, with references' drawings (they go after the blocks that named them), or on
// a host held to one file thread, goes here whole.
bool leaveToThread(kohost::KoDbStubTable& stubs, kohost::KoDbStubTable& later, bool hasXrefs)
{
    if (hasXrefs || stubs.size() < kThreadedFree || kohost::dwgFileThreads() <= 1)
        return false;
    std::vector<FreedBy> bySlot;
    try {
        bySlot = freedBySlot(stubs);
    } catch (const std::bad_alloc&) {
        return false;
    }
    freeInOrder([&stubs](auto&& fn) { stubs.forEach(fn); }, false,
                [&bySlot](const kohost::KoDbStub& s) { return !threadsMayFree(s, bySlot); },
                [](const auto&) { return false; });
    later = std::move(stubs);
    stubs = kohost::KoDbStubTable();
    return true;
}

// What freeing a drawing takes, from its reactors' goodbye to its objects and its references'
// drawings; for a drawing that goes, or one whose making failed.
void releaseDrawing(KoDbDatabase* db)
{
    kohost::KoDbDatabaseState& st = db->kohostState();
    // Also from the destructor: a reactor's throw goes no further than a report.
    for (KoDbDatabaseReactor* r : kohost::dbReactors(db))
        kohost::tellInDestructor(L"A drawing freed", [&] { r->goodbye(db); });
    if (kohost::KoDbArea* area = kohost::findDbArea()) {
        area->databases.erase(std::remove(area->databases.begin(), area->databases.end(), db), area->databases.end());
        if (area->services.workingDatabase() == db)
            area->services.setWorkingDatabase(nullptr);
    }
    if (kohost::KoHost::exists() && !kohost::KoHost::shuttingDown())
        kogsGetGsManager()->releaseModel(db);
    st.transactions.reset();
    st.undo.reset();
    // Every object first hears goodbye, then all go; nobody may follow a pointer into a half-freed drawing.
    sayGoodbye(st.stubs);
    if (!st.freeLater || !leaveToThread(st.stubs, *st.freeLater, !st.xrefs.empty() || !st.retiredXrefs.empty()))
        freeObjects(st.stubs, false);
    // The drawings of its references go after the blocks that named them.
    st.xrefs.clear();
    st.retiredXrefs.clear();
}

} // namespace

KoDbDatabase::KoDbDatabase(bool buildDefault, bool noDocument)
    : m_state(std::make_unique<kohost::KoDbDatabaseState>()), m_noDocument(noDocument)
{
    kohost::KoDbArea& area = kohost::dbArea();
    m_state->serial = area.nextSerial++;
    area.databases.push_back(this);
    try {
        m_state->stubs.setDatabase(this);
        m_state->undo = std::make_unique<KoDbUndoController>(this);
        m_state->transactions = std::make_unique<KoDbTransactionManager>(this);
        // Building is not a change anyone can undo.
        m_state->undoDisabled = true;
        buildTables();
        if (buildDefault)
            buildDefaultDrawing();
        m_state->undoDisabled = false;
        // Nobody listens where no event object exists.
        if (KoRxEvent* events = korxFindEvent())
            events->fireDatabaseConstructed(this);
    } catch (...) {
        // A drawing that could not be made (a reactor threw as it came, say) goes whole: no list
        // keeps its address, and its objects are freed.
        releaseDrawing(this);
        throw;
    }
}

KoDbDatabase::~KoDbDatabase()
{
    // Also while the host is torn down: what was kept for the drawing must go before it.
    if (KoRxEvent* events = korxFindEvent())
        events->fireDatabaseToBeDestroyed(this);
    releaseDrawing(this);
    const bool large = m_state->stubs.size() >= kLargeDrawing;
    m_state.reset();
    // The C library keeps freed memory for later, in the heap of each thread that made the objects
    // (the workers that read the file). A large drawing gone gives it back to the system instead, so
    // that it does not stay taken beside the next drawing, which other threads may make elsewhere.
    if (large)
        kohost::returnFreedMemory();
}

// For the document manager (see KoApDrawing.h).
namespace kohost {
bool drawingTellsEvent(const KoDbDatabase* db) { return db && db->kohostState().telling > 0; }
} // namespace kohost

namespace {
std::atomic<unsigned> g_freedMemoryHolds{0};
std::atomic<bool> g_freedMemoryWaits{false};
std::atomic<unsigned long> g_freedMemoryReturns{0};

void giveBackFreedMemory()
{
    g_freedMemoryReturns.fetch_add(1, std::memory_order_relaxed);
#ifdef __GLIBC__
    ::malloc_trim(0);
#endif
}
} // namespace

void kohost::returnFreedMemory()
{
    if (g_freedMemoryHolds.load() > 0) {
        g_freedMemoryWaits.store(true);
        // A hold that went meanwhile may have missed the wish: whoever takes it back gives back.
        if (g_freedMemoryHolds.load() > 0 || !g_freedMemoryWaits.exchange(false))
            return;
    }
    giveBackFreedMemory();
}

kohost::KoDbFreedMemoryHold::KoDbFreedMemoryHold() { g_freedMemoryHolds.fetch_add(1); }

kohost::KoDbFreedMemoryHold::~KoDbFreedMemoryHold()
{
    if (g_freedMemoryHolds.fetch_sub(1) == 1 && g_freedMemoryWaits.exchange(false))
        giveBackFreedMemory();
}

unsigned long kohost::freedMemoryReturns() { return g_freedMemoryReturns.load(std::memory_order_relaxed); }

struct kohost::KoDbDrawingFreeing::Work {
    kohost::KoDbStubTable stubs;
    std::vector<FreedBy> bySlot;
    std::thread thread;
    bool large = false;
    bool left = false; // objects that must stay for the caller
    // The objects left are the threads' to free by their classes; those that must stay for the
    // caller stay, else the stubs' own room goes too.
    void run() noexcept
    {
        const auto any = [](const auto&) { return true; };
        const auto leave = [this](const kohost::KoDbStub& s) { return staysForCaller(s, bySlot) && (left = true); };
        freeInOrder([this](auto&& fn) { stubs.forEach(fn); }, false, any, leave);
        if (!left)
            stubs = kohost::KoDbStubTable();
    }
};

kohost::KoDbDrawingFreeing::KoDbDrawingFreeing() = default;

kohost::KoDbDrawingFreeing::~KoDbDrawingFreeing() { wait(); }

void kohost::KoDbDrawingFreeing::free(KoDbDatabase* db)
{
    if (!db)
        return;
    wait();
    std::unique_ptr<Work> work;
    try {
        work = std::make_unique<Work>();
    } catch (const std::bad_alloc&) {
        delete db;
        return;
    }
    db->kohostState().freeLater = &work->stubs;
    delete db;
    if (work->stubs.size() == 0)
        return; // it went whole
    work->large = work->stubs.size() >= kLargeDrawing;
    try {
        work->bySlot = freedBySlot(work->stubs);
        work->thread = std::thread([w = work.get()] { w->run(); });
    } catch (const std::exception&) {
        work->left = true; // all of it, by wait()
    }
    m_work = std::move(work);
}

void kohost::KoDbDrawingFreeing::wait()
{
    if (!m_work)
        return;
    if (m_work->thread.joinable())
        m_work->thread.join();
    // What the thread left, or all of it when no thread could be had, here in handle order.
    if (m_work->left)
        freeInOrder([this](auto&& fn) { m_work->stubs.forEach(fn); }, false, [](const auto&) { return true; },
                    [](const auto&) { return false; });
    const bool large = m_work->large;
    m_work.reset();
    if (large)
        kohost::returnFreedMemory();
}

void KoDbDatabase::buildTables()
{
    for (int slot = 0; slot < kohost::kTableSlots; ++slot) {
        KoDbSymbolTable* t = newTable(slot);
        KoDbObjectId id;
        KoDbOpenAccess::attach(this, t, 0, id);
        t->close();
        m_state->tables[slot] = id;
    }
    auto* nod = new KoDbDictionary();
    nod->setTreatElementsAsHard(true);
    KoDbOpenAccess::attach(this, nod, 0, m_state->nod);
    nod->close();
}

void KoDbDatabase::buildDefaultDrawing()
{
    using namespace kohost;
    KoDbObjectId byBlock = addNamed(this, kLinetypeSlot, L"ByBlock", new KoDbLinetypeTableRecord());
    KoDbObjectId byLayer = addNamed(this, kLinetypeSlot, L"ByLayer", new KoDbLinetypeTableRecord());
    KoDbObjectId cont = addNamed(this, kLinetypeSlot, L"Continuous", new KoDbLinetypeTableRecord());
    (void)byBlock;
    auto* zero = new KoDbLayerTableRecord();
    zero->setLinetypeObjectId(cont);
    KoDbObjectId layer0 = addNamed(this, kLayerSlot, L"0", zero);
    KoDbObjectId standard = addNamed(this, kTextStyleSlot, L"Standard", new KoDbTextStyleTableRecord());
    auto* dim = new KoDbDimStyleTableRecord();
    dim->setDimtxsty(standard);
    KoDbObjectId dimStd = addNamed(this, kDimStyleSlot, L"Standard", dim);
    addNamed(this, kRegAppSlot, L"KOVA", new KoDbRegAppTableRecord());
    addNamed(this, kViewportSlot, L"*Active", new KoDbViewportTableRecord());
    addNamed(this, kBlockSlot, KOVA_MODEL_SPACE, new KoDbBlockTableRecord());
    addNamed(this, kBlockSlot, KOVA_PAPER_SPACE, new KoDbBlockTableRecord());

    KoDbDictionary* nod = nullptr;
    if (kodbOpenObject(nod, m_state->nod, KoDb::kForWrite) == Kova::eOk) {
        auto* layouts = new KoDbDictionary();
        KoDbObjectId lid;
        if (nod->setAt(L"KOVA_LAYOUT", layouts, lid) == Kova::eOk)
            layouts->close();
        else
            delete layouts;
        nod->close();
    }
    m_header.set(L"CLAYER", layer0);
    m_header.set(L"CELTYPE", byLayer);
    m_header.set(L"TEXTSTYLE", standard);
    m_header.set(L"DIMSTYLE", dimStd);
    kohost::buildDefaultLayouts(this);
    kohost::buildDefaultScales(this);
}

// ---- objects ----

Kova::ErrorStatus KoDbDatabase::addKoDbObject(KoDbObjectId& id, KoDbObject* obj)
{
    return KoDbOpenAccess::attach(this, obj, 0, id);
}

Kova::ErrorStatus KoDbDatabase::addKoDbObject(KoDbObject* obj)
{
    KoDbObjectId id;
    return addKoDbObject(id, obj);
}

Kova::ErrorStatus KoDbDatabase::kohostAddObjectAt(KoDbObject* obj, const KoDbHandle& h)
{
    if (h.isNull())
        return Kova::eNullHandle;
    KoDbObjectId id;
    return KoDbOpenAccess::attach(this, obj, h.value(), id);
}

Kova::ErrorStatus KoDbDatabase::getObjectId(KoDbObjectId& id, bool createIfNotFound, const KoDbHandle& h,
                                            std::uint32_t)
{
    id.setNull();
    if (h.isNull())
        return Kova::eNullHandle;
    if (!createIfNotFound) {
        kohost::KoDbStub* s = m_state->stubs.find(h.value());
        if (!s)
            return Kova::eUnknownHandle;
        id = KoDbObjectId(s);
        return Kova::eOk;
    }
    id = KoDbObjectId(&m_state->stubFor(h.value()));
    return Kova::eOk;
}

std::uint32_t KoDbDatabase::instanceCount(const KoRxClass* cls) const
{
    auto& stubs = m_state->stubs;
    for (std::size_t slot = 1; slot <= stubs.classSlots(); ++slot)
        if (stubs.classOfSlot(static_cast<std::uint16_t>(slot)) == cls)
            return stubs.instances(static_cast<std::uint16_t>(slot));
    return 0;
}

void KoDbDatabase::clearDbInstanceCount(const KoRxClass* cls)
{
    auto& stubs = m_state->stubs;
    for (std::size_t slot = 1; slot <= stubs.classSlots(); ++slot)
        if (stubs.classOfSlot(static_cast<std::uint16_t>(slot)) == cls)
            stubs.clearInstances(static_cast<std::uint16_t>(slot));
}

KoDbHandle KoDbDatabase::handseed() const { return KoDbHandle(m_state->handseed); }
void KoDbDatabase::kohostSetHandseed(const KoDbHandle& h)
{
    if (h.value() > m_state->handseed)
        m_state->handseed = h.value();
}

std::size_t KoDbDatabase::numObjects() const
{
    std::size_t n = 0;
    m_state->stubs.forEach([&n](const kohost::KoDbStub& s) {
        if (s.object && !s.erased)
            ++n;
    });
    return n;
}

void KoDbDatabase::kohostForEachObject(const std::function<void(KoDbObject*)>& fn, bool includeErased) const
{
    // Collected first: fn may add objects.
    std::vector<const kohost::KoDbStub*> all;
    all.reserve(m_state->stubs.size());
    m_state->stubs.forEach([&](const kohost::KoDbStub& s) {
        if (s.object && (includeErased || !s.erased))
            all.push_back(&s);
    });
    for (const kohost::KoDbStub* s : all)
        if (s->object)
            fn(s->object);
}

void KoDbDatabase::kohostForEachObjectOfClass(const KoRxClass* cls, bool derived,
                                              const std::function<void(KoDbObject*)>& fn, bool includeErased) const
{
    if (!cls)
        return;
    kohostForEachObjectOfClasses({cls}, derived, [&fn](std::size_t, KoDbObject* o) { fn(o); }, includeErased);
}

void KoDbDatabase::kohostForEachObjectOfClasses(const std::vector<const KoRxClass*>& classes, bool derived,
                                                const std::function<void(std::size_t, KoDbObject*)>& fn,
                                                bool includeErased) const
{
    const kohost::KoDbStubTable& stubs = m_state->stubs;
    // One past the index of the first class each class slot is of (0: none); an object without a
    // slot (a proxy) is asked itself.
    const auto firstOf = [&](const KoRxClass* c) -> std::size_t {
        for (std::size_t k = 0; k < classes.size(); ++k)
            if (classes[k] && (derived ? c->isDerivedFrom(classes[k]) : c == classes[k]))
                return k + 1;
        return 0;
    };
    std::vector<std::size_t> matches(stubs.classSlots() + 1, 0);
    for (std::size_t slot = 1; slot <= stubs.classSlots(); ++slot)
        if (const KoRxClass* c = stubs.classOfSlot(static_cast<std::uint16_t>(slot)))
            matches[slot] = firstOf(c);
    std::vector<std::pair<std::size_t, const kohost::KoDbStub*>> found;
    stubs.forEach([&](const kohost::KoDbStub& s) {
        if (!s.object || (s.erased && !includeErased))
            return;
        const std::size_t k =
            s.classSlot > 0 && s.classSlot < matches.size() ? matches[s.classSlot] : firstOf(s.object->isA());
        if (k != 0)
            found.emplace_back(k - 1, &s);
    });
    for (const auto& [k, s] : found)
        if (s->object)
            fn(k, s->object);
}

void KoDbDatabase::kohostForEachObjectWithExtras(const std::function<void(KoDbObject*)>& fn) const
{
    std::vector<const kohost::KoDbStub*> found;
    m_state->stubs.forEach([&](const kohost::KoDbStub& s) {
        if (s.object && !s.erased && s.hasExtras)
            found.push_back(&s);
    });
    for (const kohost::KoDbStub* s : found)
        if (s->object)
            fn(s->object);
}

Kova::ErrorStatus KoDbDatabase::kohostSetRootIds(const std::vector<std::pair<const KoRxClass*, KoDbObjectId>>& tables,
                                                 KoDbObjectId nod)
{
    KoDbObjectId found[kohost::kTableSlots];
    for (const auto& [cls, id] : tables) {
        int slot = -1;
        for (int s = 0; s < kohost::kTableSlots; ++s)
            if (tableClass(s) == cls)
                slot = s;
        if (slot < 0 || !id.isValid() || id.database() != this || id.objectClass() != cls)
            return Kova::eWrongObjectType;
        found[slot] = id;
    }
    for (const KoDbObjectId& id : found)
        if (id.isNull())
            return Kova::eMissingSymbolTable;
    if (!nod.isValid() || nod.database() != this || !nod.stub()->object->isKindOf(KoDbDictionary::desc()))
        return Kova::eNullObjectId;
    std::copy(std::begin(found), std::end(found), std::begin(m_state->tables));
    m_state->nod = nod;
    return Kova::eOk;
}

void KoDbDatabase::kohostTakeContents(KoDbDatabase& other)
{
    if (&other == this)
        return;
    // Our old objects go; their stubs stay so that ids held elsewhere answer "not valid".
    kohostClearContents();
    m_state->stubs = std::move(other.m_state->stubs);
    other.m_state->stubs.clear();
    m_state->stubs.setDatabase(this);
    m_state->xrefs = std::move(other.m_state->xrefs);
    other.m_state->xrefs.clear();
    m_state->handseed = std::max(m_state->handseed, other.m_state->handseed);
    std::copy(std::begin(other.m_state->tables), std::end(other.m_state->tables), std::begin(m_state->tables));
    m_state->nod = other.m_state->nod;
    for (KoDbObjectId& id : other.m_state->tables)
        id.setNull();
    other.m_state->nod.setNull();
    m_header = other.m_header;
    m_filename = other.m_filename;
    m_fileVersion = other.m_fileVersion;
    m_state->undo->clear();
    kohost::noteDrawingChanged(this);
}

// ---- tables ----

KoDbObjectId KoDbDatabase::blockTableId() const { return m_state->tables[kohost::kBlockSlot]; }
KoDbObjectId KoDbDatabase::layerTableId() const { return m_state->tables[kohost::kLayerSlot]; }
KoDbObjectId KoDbDatabase::linetypeTableId() const { return m_state->tables[kohost::kLinetypeSlot]; }
KoDbObjectId KoDbDatabase::textStyleTableId() const { return m_state->tables[kohost::kTextStyleSlot]; }
KoDbObjectId KoDbDatabase::dimStyleTableId() const { return m_state->tables[kohost::kDimStyleSlot]; }
KoDbObjectId KoDbDatabase::UCSTableId() const { return m_state->tables[kohost::kUCSSlot]; }
KoDbObjectId KoDbDatabase::viewTableId() const { return m_state->tables[kohost::kViewSlot]; }
KoDbObjectId KoDbDatabase::viewportTableId() const { return m_state->tables[kohost::kViewportSlot]; }
KoDbObjectId KoDbDatabase::regAppTableId() const { return m_state->tables[kohost::kRegAppSlot]; }
KoDbObjectId KoDbDatabase::namedObjectsDictionaryId() const { return m_state->nod; }

Kova::ErrorStatus kohost::addRecord(KoDbDatabase* db, int slot, KoDbSymbolTableRecord* rec, KoDbObjectId& id)
{
    id.setNull();
    KoDbSymbolTable* t = nullptr;
    Kova::ErrorStatus es = kodbOpenObject(t, db->kohostState().tables[slot], KoDb::kForWrite);
    if (es == Kova::eOk) {
        es = t->add(id, rec);
        t->close();
    }
    if (es != Kova::eOk)
        delete rec;
    else
        rec->close();
    return es;
}

KoDbObjectId KoDbDatabase::symbolTableId(const KoRxClass* cls) const
{
    for (int s = 0; s < kohost::kTableSlots; ++s)
        if (tableClass(s) == cls)
            return m_state->tables[s];
    return KoDbObjectId();
}

Kova::ErrorStatus KoDbDatabase::openTable(KoDbObject*& t, const KoRxClass* cls, KoDb::OpenMode mode) const
{
    t = nullptr;
    KoDbObjectId id = symbolTableId(cls);
    if (id.isNull())
        return Kova::eMissingSymbolTable;
    return kodbOpenObject(t, id, mode);
}

Kova::ErrorStatus KoDbDatabase::getBlockTable(KoDbBlockTable*& t, KoDb::OpenMode m) const { return getSymbolTable(t, m); }
Kova::ErrorStatus KoDbDatabase::getLayerTable(KoDbLayerTable*& t, KoDb::OpenMode m) const { return getSymbolTable(t, m); }
Kova::ErrorStatus KoDbDatabase::getLinetypeTable(KoDbLinetypeTable*& t, KoDb::OpenMode m) const { return getSymbolTable(t, m); }
Kova::ErrorStatus KoDbDatabase::getTextStyleTable(KoDbTextStyleTable*& t, KoDb::OpenMode m) const { return getSymbolTable(t, m); }
Kova::ErrorStatus KoDbDatabase::getDimStyleTable(KoDbDimStyleTable*& t, KoDb::OpenMode m) const { return getSymbolTable(t, m); }
Kova::ErrorStatus KoDbDatabase::getUCSTable(KoDbUCSTable*& t, KoDb::OpenMode m) const { return getSymbolTable(t, m); }
Kova::ErrorStatus KoDbDatabase::getViewTable(KoDbViewTable*& t, KoDb::OpenMode m) const { return getSymbolTable(t, m); }
Kova::ErrorStatus KoDbDatabase::getViewportTable(KoDbViewportTable*& t, KoDb::OpenMode m) const { return getSymbolTable(t, m); }
Kova::ErrorStatus KoDbDatabase::getRegAppTable(KoDbRegAppTable*& t, KoDb::OpenMode m) const { return getSymbolTable(t, m); }

Kova::ErrorStatus KoDbDatabase::getNamedObjectsDictionary(KoDbDictionary*& d, KoDb::OpenMode mode) const
{
    return kodbOpenObject(d, m_state->nod, mode);
}

KoDbObjectId KoDbDatabase::layoutDictionaryId() const
{
    KoDbObjectId id;
    if (m_state->nod.isValid())
        if (const auto* nod = KoDbDictionary::cast(m_state->nod.stub()->object))
            nod->getAt(L"KOVA_LAYOUT", id);
    return id;
}

Kova::ErrorStatus KoDbDatabase::getLayoutDictionary(KoDbDictionary*& d, KoDb::OpenMode mode) const
{
    d = nullptr;
    KoDbObjectId id = layoutDictionaryId();
    if (id.isNull())
        return Kova::eNullObjectId;
    return kodbOpenObject(d, id, mode);
}

namespace {
// Reads a table's record id directly: the table need not be opened for a lookup of our own.
KoDbObjectId recordId(KoDbObjectId table, const wchar_t* name)
{
    KoDbObjectId id;
    if (table.isValid())
        if (const auto* t = KoDbSymbolTable::cast(table.stub()->object))
            t->getAt(name, id);
    return id;
}
} // namespace

KoDbObjectId KoDbDatabase::modelSpaceId() const { return recordId(blockTableId(), KOVA_MODEL_SPACE); }
KoDbObjectId KoDbDatabase::paperSpaceId() const { return recordId(blockTableId(), KOVA_PAPER_SPACE); }
KoDbObjectId KoDbDatabase::layerZero() const { return recordId(layerTableId(), L"0"); }
KoDbObjectId KoDbDatabase::byLayerLinetype() const { return recordId(linetypeTableId(), L"ByLayer"); }
KoDbObjectId KoDbDatabase::byBlockLinetype() const { return recordId(linetypeTableId(), L"ByBlock"); }
KoDbObjectId KoDbDatabase::continuousLinetype() const { return recordId(linetypeTableId(), L"Continuous"); }

KoDbObjectId KoDbDatabase::currentSpaceId() const
{
    if (tilemode())
        return modelSpaceId();
    KoDbObjectId ps = kohost::activeLayoutBlockId(this);
    return ps.isNull() ? paperSpaceId() : ps;
}

Kova::ErrorStatus KoDbDatabase::setCurrentSpace(KoDbObjectId blockId)
{
    if (!blockId.isValid() || blockId.database() != this)
        return Kova::eInvalidInput;
    const auto* btr = KoDbBlockTableRecord::cast(blockId.stub()->object);
    if (!btr || !btr->isLayout())
        return Kova::eInvalidInput;
    if (blockId == modelSpaceId())
        return setTilemode(true);
    if (Kova::ErrorStatus es = kohost::setActiveLayoutBlock(this, blockId))
        return es;
    return setTilemode(false);
}

// ---- header variables ----

Kova::ErrorStatus KoDbDatabase::setHeaderVar(const wchar_t* name, const kohost::KoDbHeaderValue& value)
{
    if (!name)
        return Kova::eNullObjectPointer;
    const kohost::KoDbHeaderValue* cur = m_header.find(name);
    if (!cur)
        return Kova::eKeyNotFound;
    if (cur->index() != value.index())
        return Kova::eInvalidInput;
    const kohost::KoDbTelling telling(this);
    for (KoDbDatabaseReactor* r : kohost::dbReactors(this))
        r->headerSysVarWillChange(this, name);
    Kova::ErrorStatus es = m_header.set(name, value);
    for (KoDbDatabaseReactor* r : kohost::dbReactors(this))
        r->headerSysVarChanged(this, name, es == Kova::eOk);
    if (es == Kova::eOk && std::wstring_view(name) == L"CANNOSCALE")
        kohost::annotationScaleChanged(this);
    return es;
}

namespace {
using I16 = std::int16_t;
}

KoDbObjectId KoDbDatabase::clayer() const { return m_header.getId(L"CLAYER"); }
Kova::ErrorStatus KoDbDatabase::setClayer(KoDbObjectId layer)
{
    if (!layer.isValid() || layer.database() != this || !layer.stub()->object->isKindOf(KoDbLayerTableRecord::desc()))
        return Kova::eInvalidInput;
    return setHeaderVar(L"CLAYER", layer);
}
KoDbObjectId KoDbDatabase::celtype() const { return m_header.getId(L"CELTYPE"); }
Kova::ErrorStatus KoDbDatabase::setCeltype(KoDbObjectId lt)
{
    if (!lt.isValid() || lt.database() != this || !lt.stub()->object->isKindOf(KoDbLinetypeTableRecord::desc()))
        return Kova::eInvalidInput;
    return setHeaderVar(L"CELTYPE", lt);
}
std::int32_t KoDbDatabase::cecolorPacked() const { return m_header.getInt32(L"CECOLOR"); }
Kova::ErrorStatus KoDbDatabase::setCecolorPacked(std::int32_t c) { return setHeaderVar(L"CECOLOR", c); }
KoDb::LineWeight KoDbDatabase::celweight() const { return static_cast<KoDb::LineWeight>(m_header.getInt16(L"CELWEIGHT")); }
Kova::ErrorStatus KoDbDatabase::setCelweight(KoDb::LineWeight w) { return setHeaderVar(L"CELWEIGHT", I16(w)); }
double KoDbDatabase::celtscale() const { return m_header.getReal(L"CELTSCALE"); }
Kova::ErrorStatus KoDbDatabase::setCeltscale(double s)
{
    return s > 0 ? setHeaderVar(L"CELTSCALE", s) : Kova::eInvalidInput;
}
KoDbObjectId KoDbDatabase::textstyle() const { return m_header.getId(L"TEXTSTYLE"); }
Kova::ErrorStatus KoDbDatabase::setTextstyle(KoDbObjectId s)
{
    if (!s.isValid() || s.database() != this || !s.stub()->object->isKindOf(KoDbTextStyleTableRecord::desc()))
        return Kova::eInvalidInput;
    return setHeaderVar(L"TEXTSTYLE", s);
}
KoDbObjectId KoDbDatabase::dimstyle() const { return m_header.getId(L"DIMSTYLE"); }
Kova::ErrorStatus KoDbDatabase::setDimstyle(KoDbObjectId s)
{
    if (!s.isValid() || s.database() != this || !s.stub()->object->isKindOf(KoDbDimStyleTableRecord::desc()))
        return Kova::eInvalidInput;
    return setHeaderVar(L"DIMSTYLE", s);
}
bool KoDbDatabase::tilemode() const { return m_header.getInt16(L"TILEMODE") != 0; }
Kova::ErrorStatus KoDbDatabase::setTilemode(bool model) { return setHeaderVar(L"TILEMODE", I16(model ? 1 : 0)); }
std::int16_t KoDbDatabase::insunits() const { return m_header.getInt16(L"INSUNITS"); }
Kova::ErrorStatus KoDbDatabase::setInsunits(std::int16_t u)
{
    return u >= 0 && u <= 24 ? setHeaderVar(L"INSUNITS", u) : Kova::eOutOfRange;
}
KoDb::MeasurementValue KoDbDatabase::measurement() const
{
    return m_header.getInt16(L"MEASUREMENT") ? KoDb::kMetric : KoDb::kEnglish;
}
Kova::ErrorStatus KoDbDatabase::setMeasurement(KoDb::MeasurementValue m)
{
    return setHeaderVar(L"MEASUREMENT", I16(m == KoDb::kMetric ? 1 : 0));
}
std::int16_t KoDbDatabase::lunits() const { return m_header.getInt16(L"LUNITS"); }
Kova::ErrorStatus KoDbDatabase::setLunits(std::int16_t u) { return u >= 1 && u <= 5 ? setHeaderVar(L"LUNITS", u) : Kova::eOutOfRange; }
std::int16_t KoDbDatabase::luprec() const { return m_header.getInt16(L"LUPREC"); }
Kova::ErrorStatus KoDbDatabase::setLuprec(std::int16_t p) { return p >= 0 && p <= 8 ? setHeaderVar(L"LUPREC", p) : Kova::eOutOfRange; }
std::int16_t KoDbDatabase::aunits() const { return m_header.getInt16(L"AUNITS"); }
Kova::ErrorStatus KoDbDatabase::setAunits(std::int16_t u) { return u >= 0 && u <= 4 ? setHeaderVar(L"AUNITS", u) : Kova::eOutOfRange; }
std::int16_t KoDbDatabase::auprec() const { return m_header.getInt16(L"AUPREC"); }
Kova::ErrorStatus KoDbDatabase::setAuprec(std::int16_t p) { return p >= 0 && p <= 8 ? setHeaderVar(L"AUPREC", p) : Kova::eOutOfRange; }
double KoDbDatabase::angbase() const { return m_header.getReal(L"ANGBASE"); }
Kova::ErrorStatus KoDbDatabase::setAngbase(double a) { return setHeaderVar(L"ANGBASE", a); }
bool KoDbDatabase::angdir() const { return m_header.getInt16(L"ANGDIR") != 0; }
Kova::ErrorStatus KoDbDatabase::setAngdir(bool cw) { return setHeaderVar(L"ANGDIR", I16(cw ? 1 : 0)); }
double KoDbDatabase::dimscale() const { return m_header.getReal(L"DIMSCALE"); }
Kova::ErrorStatus KoDbDatabase::setDimscale(double s) { return s >= 0 ? setHeaderVar(L"DIMSCALE", s) : Kova::eInvalidInput; }
std::int16_t KoDbDatabase::dimzin() const { return m_header.getInt16(L"DIMZIN"); }
Kova::ErrorStatus KoDbDatabase::setDimzin(std::int16_t z) { return z >= 0 && z <= 15 ? setHeaderVar(L"DIMZIN", z) : Kova::eOutOfRange; }
double KoDbDatabase::ltscale() const { return m_header.getReal(L"LTSCALE"); }
Kova::ErrorStatus KoDbDatabase::setLtscale(double s) { return s > 0 ? setHeaderVar(L"LTSCALE", s) : Kova::eInvalidInput; }
double KoDbDatabase::elevation() const { return m_header.getReal(L"ELEVATION"); }
Kova::ErrorStatus KoDbDatabase::setElevation(double e) { return setHeaderVar(L"ELEVATION", e); }
double KoDbDatabase::pelevation() const { return m_header.getReal(L"PELEVATION"); }
Kova::ErrorStatus KoDbDatabase::setPelevation(double e) { return setHeaderVar(L"PELEVATION", e); }
double KoDbDatabase::textsize() const { return m_header.getReal(L"TEXTSIZE"); }
Kova::ErrorStatus KoDbDatabase::setTextsize(double h) { return h > 0 ? setHeaderVar(L"TEXTSIZE", h) : Kova::eInvalidInput; }
bool KoDbDatabase::extnames() const { return m_header.getInt16(L"EXTNAMES") != 0; }
bool KoDbDatabase::plotStyleMode() const { return m_header.getInt16(L"PSTYLEMODE") != 0; }
// ---- files ----

Kova::ErrorStatus KoDbDatabase::readDwgFile(const wchar_t* path, int, bool, const wchar_t*)
{
    if (!path || !*path)
        return Kova::eInvalidInput;
    Kova::ErrorStatus es = kohost::dwgReadFile(this, path);
    if (es == Kova::eOk)
        m_filename = path;
    return es;
}

Kova::ErrorStatus KoDbDatabase::saveAs(const wchar_t* path, KoDb::KoDbDwgVersion version)
{
    return saveAs(path, false, version);
}

Kova::ErrorStatus KoDbDatabase::saveAs(const wchar_t* path, bool bak, KoDb::KoDbDwgVersion version, const void*)
{
    if (!path || !*path)
        return Kova::eInvalidInput;
    if (!kohost::isKnownDwgVersion(version))
        return Kova::eInvalidDwgVersion;
    Kova::ErrorStatus es = kohost::dwgWriteFile(this, path, version, bak);
    if (es == Kova::eOk)
        m_filename = path;
    return es;
}

Kova::ErrorStatus KoDbDatabase::dxfOut(const wchar_t* path, int precision, KoDb::KoDbDwgVersion version, bool)
{
    if (!path || !*path)
        return Kova::eInvalidInput;
    if (!kohost::isKnownDwgVersion(version))
        return Kova::eInvalidDwgVersion;
    if (precision < 0 || precision > 16)
        return Kova::eOutOfRange;
    return kohost::dxfWriteFile(this, path, precision, version);
}

Kova::ErrorStatus KoDbDatabase::closeInput(bool) { return Kova::eOk; }

Kova::ErrorStatus KoDbDatabase::getFilename(const wchar_t*& name) const
{
    name = m_filename.c_str();
    return Kova::eOk;
}

// ---- undo, transactions, reactors ----

KoDbUndoController* KoDbDatabase::undoController() const { return m_state->undo.get(); }
void KoDbDatabase::disableUndoRecording(bool disable) { m_state->undoDisabled = disable; }
bool KoDbDatabase::undoRecording() const { return !m_state->undoDisabled; }
KoDbTransactionManager* KoDbDatabase::transactionManager() const { return m_state->transactions.get(); }

KoGsModel* KoDbDatabase::gsModel() const { return kogsGetGsManager()->modelOf(this, true); }

void KoDbDatabase::addReactor(KoDbDatabaseReactor* r) const
{
    auto& rs = m_state->reactors;
    if (r && std::find(rs.begin(), rs.end(), r) == rs.end()) {
        rs.push_back(r);
        if (r->kohostHearsObjectChanges())
            ++m_state->changeHearers;
    }
}

void KoDbDatabase::removeReactor(KoDbDatabaseReactor* r) const
{
    auto& rs = m_state->reactors;
    const auto gone = std::remove(rs.begin(), rs.end(), r);
    if (gone != rs.end()) {
        rs.erase(gone, rs.end());
        ++m_state->reactorRemovals;
        if (r->kohostHearsObjectChanges())
            --m_state->changeHearers;
    }
}

void kodbSetDbNotificationSuppression(KoDbDatabase* db, bool suppress)
{
    if (db)
        db->kohostState().suppressNotify = suppress;
}

bool kodbIsDbNotificationSuppressed(const KoDbDatabase* db) { return db && db->kohostState().suppressNotify; }

// ---- host services ----

namespace kohost {

KoDbArea& dbArea() { return KoHost::instance().area<KoDbArea>(); }

KoDbArea* findDbArea() { return KoHost::exists() ? KoHost::instance().findArea<KoDbArea>() : nullptr; }

} // namespace kohost

KoDbHostApplicationServices* kodbHostApplicationServices() { return &kohost::dbArea().services; }

const std::vector<KoDbDatabase*>& kodbActiveDatabaseArray() { return kohost::dbArea().databases; }

Kova::ErrorStatus KoDbHostApplicationServices::getTempPath(std::wstring& path) const
{
    std::error_code ec;
    std::filesystem::path p = std::filesystem::temp_directory_path(ec);
    if (ec)
        return Kova::eFileSystemErr;
    path = kohost::fromUtf8(p.string());
    if (path.empty() || path.back() != L'/')
        path += L'/';
    return Kova::eOk;
}

Kova::ErrorStatus KoDbHostApplicationServices::getRoamableRootFolder(std::wstring& folder) const
{
    folder = kohost::morvikHome();
    if (folder.empty())
        return Kova::eFileSystemErr;
    if (folder.back() != L'/')
        folder += L'/';
    return Kova::eOk;
}

void KoDbDatabase::kohostClearContents()
{
    kohost::noteDrawingChanged(this);
    m_state->proxyGraphics.clear();
    // The objects go as when the drawing does: whoever watches one must let go of it first.
    sayGoodbye(m_state->stubs);
    freeObjects(m_state->stubs, true);
    m_state->retired.push_back(std::move(m_state->stubs));
    m_state->stubs.clear();
    for (auto& x : m_state->xrefs)
        m_state->retiredXrefs.push_back(std::move(x));
    m_state->xrefs.clear();
    for (KoDbObjectId& id : m_state->tables)
        id.setNull();
    m_state->nod.setNull();
    m_state->undo->clear();
}
