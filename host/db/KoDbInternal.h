// Internals shared by the database's source files.
#pragma once

#include "KoHost.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbHostApplicationServices.h"
#include "db/KoDbObject.h"
#include "db/KoDbObjectContext.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <functional>
#include <map>
#include <new>
#include <system_error>
#include <thread>
#include <type_traits>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <sys/mman.h>

class KoDbObjectReactor;
class KoDbSymbolTableRecord;
class KoDbAnnotationScaleReactor;
class KoDbDatabaseReactor;
class KoDbObjectContextManager;
class KoGsModel;

namespace kohost {

// The C library's heaps of threads other than the first: each mapped whole, 64 MiB at a multiple
// of its size. Only addresses are compared against it: nothing of the library is read.
constexpr unsigned kThreadHeapBits = 26;

struct KoDbUndoState;

// State an object rarely has, kept apart so that plain entities stay small.
struct KoDbObjectExtras {
    ~KoDbObjectExtras();
    KoDbObjectId extDict;
    resbuf* xdata = nullptr; // every application's data, each starting with its 1001 item
    std::vector<KoDbObjectReactor*> reactors;
    KoDbObjectIdArray persistentReactors;
    KoGsNode* gsNode = nullptr;
    std::wstring plotStyleName; // of an entity; most follow their layer's
    bool empty() const { return extDict.isNull() && !xdata && reactors.empty() && persistentReactors.empty(); }
};

// The filed state of one object before a change, to put back on undo or abort. Applying a step
// gives the step that reverses it.
struct KoDbSnapshot {
    KoDbStub* stub = nullptr;
    bool hasData = false; // false: the object was appended; only its erased state matters
    bool erased = false;
    std::vector<std::uint8_t> data;
};
using KoDbStep = std::vector<KoDbSnapshot>;

// The objects of a step that would not read their filed state back, and the first status given.
struct KoDbStepRefusal {
    Kova::ErrorStatus status = Kova::eOk;
    KoDbObjectIdArray ids;
    void note(KoDbObjectId id, Kova::ErrorStatus es)
    {
        if (status == Kova::eOk)
            status = es;
        if (!ids.contains(id))
            ids.append(id);
    }
};

// Gives the memory the C library keeps freed (in the heaps of every thread) back to the system.
void returnFreedMemory();

// part(0) ... part(parts - 1) side by side, on this thread and the host's kept threads (those of
// the drawing files), rather than on threads started for the purpose; returns when all are done.
// A part no thread can be had for runs on this thread.
void runParts(unsigned parts, const std::function<void(unsigned)>& part);

// Room that comes zeroed and is zeroed again as its elements go, so that a vector of pointers
// grows without writing its new elements: the stubs' directory of a large drawing is half a
// megabyte of which a drawing of 100k objects uses a page, and writing the rest faulted it all in.
// Large room is mapped, so that the system gives its pages only when touched.
template <class T>
struct KoDbZeroedRoom {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);
    using value_type = T;
    static constexpr std::size_t kMapped = std::size_t{64} << 10;

    KoDbZeroedRoom() = default;
    template <class U>
    KoDbZeroedRoom(const KoDbZeroedRoom<U>&) noexcept {}

    T* allocate(std::size_t n)
    {
        if (n > std::size_t(-1) / sizeof(T))
            throw std::bad_array_new_length();
        const std::size_t bytes = n * sizeof(T);
        void* p = nullptr;
        if (bytes >= kMapped) {
            p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (p == MAP_FAILED)
                p = nullptr;
        } else {
            p = std::calloc(n, sizeof(T));
        }
        if (!p)
            throw std::bad_alloc();
        return static_cast<T*>(p);
    }
    void deallocate(T* p, std::size_t n) noexcept
    {
        if (n * sizeof(T) >= kMapped)
            ::munmap(p, n * sizeof(T));
        else
            std::free(p);
    }
    // Value-initialised elements are the zeros the room holds already.
    template <class U>
    void construct(U*) noexcept
    {
    }
    template <class U, class... A>
    void construct(U* p, A&&... a)
    {
        ::new (static_cast<void*>(p)) U(std::forward<A>(a)...);
    }
    template <class U>
    void destroy(U* p) noexcept
    {
        std::memset(static_cast<void*>(p), 0, sizeof(U));
    }
    friend bool operator==(const KoDbZeroedRoom&, const KoDbZeroedRoom&) { return true; }
};

// The stubs of a database, indexed by handle. Handles are allocated densely by the database, so
// stubs live in fixed chunks found by handle / chunk size: no hashing, walks come in handle order,
// and chunks never move, so ids stay valid. Handles far out (only a file can bring them) go to
// an ordered side map of chunks, so that a stray handle cannot ask for a huge directory.
class KoDbStubTable {
public:
    static constexpr std::uint64_t kPerChunk = KoDbStub::kPerChunk;
    static constexpr std::uint64_t kDenseChunks = std::uint64_t{1} << 16;

    explicit KoDbStubTable(KoDbDatabase* db = nullptr) : m_db(db) {}
    KoDbStubTable(KoDbStubTable&&) noexcept = default;
    KoDbStubTable& operator=(KoDbStubTable&&) noexcept = default;

    // The stub of a handle seen before, else null.
    KoDbStub* find(std::uint64_t h) const
    {
        Chunk* c = chunk(h / kPerChunk);
        if (!c)
            return nullptr;
        KoDbStub& s = c->stubs[h % kPerChunk];
        return s.used ? &s : nullptr;
    }
    // Where the stub of a handle lies when its chunk is made, used or not; else null.
    KoDbStub* slot(std::uint64_t h) const
    {
        Chunk* c = chunk(h / kPerChunk);
        return c ? &c->stubs[h % kPerChunk] : nullptr;
    }
    // A slot's stub made, as findOrMake makes it.
    void markUsed(KoDbStub& s)
    {
        s.used = true;
        ++m_count;
    }
    // Asks the processor for the stub's memory ahead of a walk that reaches it soon.
    void prefetch(std::uint64_t h) const
    {
        if (h / kPerChunk < m_dense.size())
            if (const Chunk* c = m_dense[h / kPerChunk])
                __builtin_prefetch(&c->stubs[h % kPerChunk], 1);
    }
    // The stub of the handle, made when new; `made` tells which.
    KoDbStub& findOrMake(std::uint64_t h, bool& made)
    {
        KoDbStub& s = makeChunk(h / kPerChunk).stubs[h % kPerChunk];
        made = !s.used;
        if (made) {
            s.used = true;
            ++m_count;
        }
        return s;
    }
    std::size_t size() const { return m_count; }
    // Handles below this have their stubs in the dense directory.
    static constexpr std::uint64_t kDenseHandles = kDenseChunks * kPerChunk;
    // The dense directory at its full size, so that it never moves while other threads look stubs
    // up in it (a large file being read).
    void reserveDense()
    {
        if (m_dense.size() < kDenseChunks)
            m_dense.resize(kDenseChunks);
    }
    // The chunks of the dense handles below `below` made at once, `threads` threads clearing them:
    // a large file's reading would otherwise fault their pages in one by one, on its one thread.
    // The threads are the kept ones: starting a thread for each large file cost more than the
    // clearing saved on a loaded machine.
    // Up to a few megabytes of them come instead from room the system gives zeroed and whole at
    // once, on this thread: the clearing threads cost more to wake and wait for than the pages
    // do, and the stubs then lie in this thread's cache, where reading the file looks at them next.
    void makeDenseChunks(std::uint64_t below, unsigned threads)
    {
        const std::uint64_t chunks = std::min<std::uint64_t>((below + kPerChunk - 1) / kPerChunk, kDenseChunks);
        if (chunks * sizeof(Chunk) > kPopulatedBytes) {
            makeChunks(chunks, threads, [](std::uint64_t) { return true; });
            return;
        }
        reserveDense();
        std::vector<std::uint64_t> todo;
        for (std::uint64_t i = 0; i < chunks; ++i)
            if (!m_dense[i])
                todo.push_back(i);
        if (todo.empty())
            return;
        auto* room = static_cast<Chunk*>(m_slabs.takePopulated(todo.size()));
        for (std::size_t k = 0; k < todo.size(); ++k) {
            Chunk* c = new (room + k) Chunk();
            c->head.db = m_db;
            c->head.base = todo[k] * kPerChunk;
            m_dense[todo[k]] = c;
            m_denseTop = std::max<std::size_t>(m_denseTop, todo[k] + 1);
        }
    }
    static constexpr std::size_t kPopulatedBytes = std::size_t{4} << 20;
    // The same for the dense chunks that `like` has: a copy's stubs lie where its source's do.
    void makeDenseChunksAs(const KoDbStubTable& like, unsigned threads)
    {
        makeChunks(like.denseTop(), threads, [&like](std::uint64_t i) { return like.m_dense[i] != nullptr; });
    }
    // The slot of a class in the table's list (made when new); 0 when the list is full.
    std::uint16_t classSlot(const KoRxClass* cls)
    {
        // Every object that joins asks: a small cache by address before the search.
        auto& hit = m_slotCache[(reinterpret_cast<std::uintptr_t>(cls) >> 4) % std::size(m_slotCache)];
        if (hit.first == cls && cls)
            return hit.second;
        return findClassSlot(cls, hit);
    }
    [[gnu::noinline]] std::uint16_t findClassSlot(const KoRxClass* cls, std::pair<const KoRxClass*, std::uint16_t>& hit)
    {
        std::uint16_t slot = 0;
        for (std::size_t i = 0; i < m_classes.size() && !slot; ++i)
            if (m_classes[i] == cls)
                slot = static_cast<std::uint16_t>(i + 1);
        if (!slot) {
            if (m_classes.size() >= 0xffff)
                return 0;
            m_classes.push_back(cls);
            m_counts.push_back(0);
            m_kinds.push_back(slotKindOf(cls));
            slot = static_cast<std::uint16_t>(m_classes.size());
        }
        hit = {cls, slot};
        return slot;
    }
    // What the class of a slot is, asked of every object opened for write: found once, as the
    // class takes its slot. 0 (not even known) for slot 0.
    enum SlotKind : std::uint8_t { kKnownSlot = 1, kEntitySlot = 2 };
    static std::uint8_t slotKindOf(const KoRxClass* cls);
    std::uint8_t kindOfSlot(std::uint16_t slot) const { return slot > 0 && slot <= m_kinds.size() ? m_kinds[slot - 1] : 0; }
    // Objects that joined under each slot since its count was cleared.
    void countInstance(std::uint16_t slot)
    {
        if (slot > 0 && slot <= m_counts.size())
            ++m_counts[slot - 1];
    }
    // An object whose joining was taken back.
    void uncountInstance(std::uint16_t slot)
    {
        if (slot > 0 && slot <= m_counts.size() && m_counts[slot - 1] > 0)
            --m_counts[slot - 1];
    }
    std::uint32_t instances(std::uint16_t slot) const
    {
        return slot > 0 && slot <= m_counts.size() ? m_counts[slot - 1] : 0;
    }
    void clearInstances(std::uint16_t slot)
    {
        if (slot > 0 && slot <= m_counts.size())
            m_counts[slot - 1] = 0;
    }
    // The class of a slot; null for 0 or a slot never given.
    const KoRxClass* classOfSlot(std::uint16_t slot) const
    {
        return slot > 0 && slot <= m_classes.size() ? m_classes[slot - 1] : nullptr;
    }
    std::size_t classSlots() const { return m_classes.size(); }
    // Every stub, in handle order. By index, so that stubs made during the walk do not upset it.
    template <class Fn>
    void forEach(Fn&& fn) const
    {
        forEachDense(0, denseTop(), fn);
        forEachSparse(fn);
    }
    // forEach's walk in parts, so that threads may each take some: the dense chunks below
    // denseChunks() by index, then the sparse ones.
    std::size_t denseChunks() const { return denseTop(); }
    template <class Fn>
    void forEachDense(std::size_t from, std::size_t to, Fn&& fn) const
    {
        for (std::size_t i = from; i < std::min(to, denseTop()); ++i)
            if (Chunk* c = m_dense[i])
                forChunk(*c, fn);
    }
    template <class Fn>
    void forEachSparse(Fn&& fn) const
    {
        for (const auto& [i, c] : m_sparse)
            forChunk(*c, fn);
    }
    // Stubs that threads marked used in made chunks, and the objects they counted under a slot,
    // added once they are done: neither count is shared meanwhile.
    void addUsed(std::size_t n) { m_count += n; }
    void countInstances(std::uint16_t slot, std::uint32_t n)
    {
        if (slot > 0 && slot <= m_counts.size())
            m_counts[slot - 1] += n;
    }
    // The stubs now answer for db.
    void setDatabase(KoDbDatabase* db)
    {
        m_db = db;
        for (std::size_t i = 0; i < denseTop(); ++i)
            if (Chunk* c = m_dense[i])
                c->head.db = db;
        for (const auto& [i, c] : m_sparse)
            c->head.db = db;
    }
    void clear()
    {
        m_classes.clear();
        m_counts.clear();
        m_kinds.clear();
        std::fill(std::begin(m_slotCache), std::end(m_slotCache), std::pair<const KoRxClass*, std::uint16_t>{});
        m_dense.clear();
        m_denseTop = 0;
        m_sparse.clear();
        m_slabs = {};
        m_count = 0;
    }

private:
    struct alignas(KoDbStub::kChunkBytes) Chunk {
        KoDbStubChunkHead head;
        KoDbStub stubs[kPerChunk];
    };
    static_assert(sizeof(Chunk) == KoDbStub::kChunkBytes);
    template <class Fn>
    static void forChunk(Chunk& c, Fn& fn)
    {
        for (KoDbStub& s : c.stubs)
            if (s.used)
                fn(s);
    }
    std::size_t denseTop() const { return std::min(m_denseTop, m_dense.size()); }
    // The missing dense chunks below `end` whose index `wanted` takes, made at once, `threads`
    // threads clearing them.
    template <class Wanted>
    void makeChunks(std::uint64_t end, unsigned threads, Wanted wanted)
    {
        reserveDense();
        std::vector<std::pair<void*, std::uint64_t>> todo;
        for (std::uint64_t i = 0; i < std::min(end, kDenseChunks); ++i)
            if (!m_dense[i] && wanted(i))
                todo.emplace_back(m_slabs.take(), i);
        const auto make = [this, &todo](std::size_t from, std::size_t to) {
            for (std::size_t k = from; k < to; ++k) {
                Chunk* c = new (todo[k].first) Chunk();
                c->head.db = m_db;
                c->head.base = todo[k].second * kPerChunk;
            }
        };
        const std::size_t n = todo.size();
        const std::size_t parts = std::clamp<std::size_t>(threads, 1, std::max<std::size_t>(n, 1)),
                          per = (n + parts - 1) / parts;
        runParts(static_cast<unsigned>(parts),
                 [&make, n, per](unsigned p) { make(std::min(p * per, n), std::min((p + 1) * per, n)); });
        for (const auto& [room, i] : todo) {
            m_dense[i] = static_cast<Chunk*>(room);
            m_denseTop = std::max<std::size_t>(m_denseTop, i + 1);
        }
    }

    Chunk* chunk(std::uint64_t i) const
    {
        if (i < m_dense.size())
            return m_dense[i];
        if (i < kDenseChunks || m_sparse.empty())
            return nullptr;
        auto it = m_sparse.find(i);
        return it == m_sparse.end() ? nullptr : it->second;
    }
    Chunk* newChunk(std::uint64_t i)
    {
        Chunk* c = new (m_slabs.take()) Chunk();
        c->head.db = m_db;
        c->head.base = i * kPerChunk;
        return c;
    }
    // Nearly every call finds its chunk made: that test is kept small enough to inline.
    Chunk& makeChunk(std::uint64_t i)
    {
        if (i < m_dense.size() && m_dense[i])
            return *m_dense[i];
        return addChunk(i);
    }
    Chunk& addChunk(std::uint64_t i)
    {
        if (i < kDenseChunks) {
            if (i >= m_dense.size())
                m_dense.resize(static_cast<std::size_t>(
                    std::min<std::uint64_t>(kDenseChunks, std::max<std::uint64_t>(i + 1, m_dense.size() * 2))));
            if (!m_dense[i]) {
                m_dense[i] = newChunk(i);
                m_denseTop = std::max<std::size_t>(m_denseTop, i + 1);
            }
            return *m_dense[i];
        }
        auto& c = m_sparse[i];
        if (!c)
            c = newChunk(i);
        return *c;
    }

    KoDbDatabase* m_db;
    std::vector<const KoRxClass*> m_classes;
    std::vector<std::uint32_t> m_counts;
    std::vector<std::uint8_t> m_kinds;
    std::pair<const KoRxClass*, std::uint16_t> m_slotCache[32]{};
    // Chunks are carved from slabs that grow with the table: a chunk of its own would cost a large
    // drawing an aligned allocation per chunk, whose splitting leaves touched pages behind.
    class Slabs {
    public:
        Slabs() = default;
        Slabs(Slabs&& o) noexcept
            : m_all(std::move(o.m_all)), m_mapped(std::move(o.m_mapped)), m_next(o.m_next), m_left(o.m_left), m_made(o.m_made)
        {
            o.forget();
        }
        Slabs& operator=(Slabs&& o) noexcept
        {
            if (this != &o) {
                unmap();
                m_all = std::move(o.m_all);
                m_mapped = std::move(o.m_mapped);
                m_next = o.m_next;
                m_left = o.m_left;
                m_made = o.m_made;
                o.forget();
            }
            return *this;
        }
        ~Slabs() { unmap(); }
        // Room for n chunks one after another, zeroed and with every page in place.
        void* takePopulated(std::size_t n)
        {
            // The chunks' alignment is more than a page's: a chunk more, to align within.
            const std::size_t bytes = (n + 1) * sizeof(Chunk);
            void* p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
            if (p == MAP_FAILED)
                throw std::bad_alloc();
            try {
                m_mapped.emplace_back(p, bytes);
            } catch (...) {
                ::munmap(p, bytes);
                throw;
            }
            m_made += n;
            const auto at = (reinterpret_cast<std::uintptr_t>(p) + sizeof(Chunk) - 1) & ~std::uintptr_t{sizeof(Chunk) - 1};
            return reinterpret_cast<void*>(at);
        }
        // Room for one chunk, not yet made.
        void* take()
        {
            static_assert(std::is_trivially_destructible_v<Chunk>, "slabs are freed without destroying their chunks");
            constexpr std::size_t kMost = 64; // chunks: half a megabyte
            if (m_left == 0) {
                const std::size_t n = std::clamp<std::size_t>(m_made, 1, kMost);
                m_all.emplace_back(static_cast<Chunk*>(::operator new(n * sizeof(Chunk), std::align_val_t{alignof(Chunk)})));
                m_next = m_all.back().get();
                m_left = n;
            }
            --m_left;
            ++m_made;
            return m_next++;
        }

    private:
        struct Free {
            void operator()(Chunk* p) const { ::operator delete(p, std::align_val_t{alignof(Chunk)}); }
        };
        void forget()
        {
            m_all.clear();
            m_mapped.clear();
            m_next = nullptr;
            m_left = m_made = 0;
        }
        void unmap()
        {
            for (const auto& [p, bytes] : m_mapped)
                ::munmap(p, bytes);
            m_mapped.clear();
        }
        std::vector<std::unique_ptr<Chunk, Free>> m_all;
        std::vector<std::pair<void*, std::size_t>> m_mapped;
        Chunk* m_next = nullptr;
        std::size_t m_left = 0, m_made = 0;
    };
    Slabs m_slabs; // before the chunks' directory, which points into them
    std::vector<Chunk*, KoDbZeroedRoom<Chunk*>> m_dense;
    std::size_t m_denseTop = 0; // past the last chunk made: walks need not read the directory's rest
    std::map<std::uint64_t, Chunk*> m_sparse;
    std::size_t m_count = 0;
};

// A drawing loaded for an external reference, owned by the drawing that resolved it.
struct KoDbLoadedXref {
    std::string file; // as the file system names it, to find a drawing referenced again
    std::unique_ptr<KoDbDatabase> db;
};

// The graphics saved for entities that another host might not be able to draw, as the last save
// recorded them. Drawing an entity may read any object of its drawing, so the whole cache holds
// only while nothing in the drawing has changed since.
struct KoDbProxyGraphicsCache {
    static constexpr std::size_t kMaxBytes = std::size_t{512} << 20;
    std::uint64_t stamp = ~std::uint64_t{0};
    std::size_t bytes = 0;
    std::unordered_map<const KoDbStub*, std::vector<std::uint8_t>> byStub;
    std::uint64_t rebuilds = 0; // times a save made room afresh (dwgGraphicsCacheRebuilds)
    void clear()
    {
        byStub.clear();
        bytes = 0;
    }
    // The entries alone, at a cost of their number: clear() writes every bucket of the room,
    // which a save makes for all of its graphics.
    void dropEntries()
    {
        byStub.erase(byStub.begin(), byStub.end());
        bytes = 0;
    }
};

struct KoDbDatabaseState {
    KoDbStubTable stubs;
    // Grows with every change to an object of the drawing or to its contents as a whole (relaxed:
    // it only has to differ afterwards). Only the thread that edits the drawing steps it; workers
    // that file objects in or out may read it meanwhile.
    std::atomic<std::uint64_t> changes{0};
    KoDbProxyGraphicsCache proxyGraphics;
    std::unique_ptr<KoDbObjectContextManager> contexts; // made when first asked for
    std::vector<KoDbLoadedXref> xrefs;
    std::vector<KoDbLoadedXref> retiredXrefs; // of contents given away; ids into them stay safe
    std::vector<KoDbStubTable> retired; // stubs of contents given away
    // Where the drawing's going leaves the stubs of the objects it lets a thread free (KoDbDrawingFreeing).
    KoDbStubTable* freeLater = nullptr;
    std::string loadedFrom; // the file a reference drawing was read from
    KoDbObjectId xrefBlock; // the block that loaded a reference drawing
    std::uint64_t handseed = 1;
    std::int64_t serial = 0; // names the database in entity names
    KoDbObjectId tables[9];
    KoDbObjectId nod;
    std::vector<KoDbDatabaseReactor*> reactors;
    // Stepped on each removal from reactors, so that an event being told notices cheaply that one
    // of the reactors it copied may have gone (and been freed) meanwhile.
    std::uint64_t reactorRemovals = 0;
    // How many of them hear objects appended, opened for modify and changed.
    std::size_t changeHearers = 0;
    // The graphics model showing the drawing, as the graphics manager answered while its models'
    // generation was gsGeneration (see shownInGsModel).
    KoGsModel* gsModel = nullptr;
    std::uint64_t gsGeneration = 0;
    bool suppressNotify = false;
    // Events of the drawing being told now (nested): its document's close waits for their end.
    int telling = 0;
    bool undoDisabled = false;
    // Whether an undo group is open, and whether a transaction is active: every append and open
    // for write asks before looking for what records it. The undo controller and the transaction
    // manager keep them as their groups and transactions begin and end.
    bool undoGroupOpen = false;
    bool transactionActive = false;
    std::unique_ptr<KoDbUndoController> undo;
    std::unique_ptr<KoDbTransactionManager> transactions;

    // The stub of a handle, made when new; later handles are then never given out again.
    KoDbStub& stubFor(std::uint64_t h)
    {
        bool made = false;
        KoDbStub& s = stubs.findOrMake(h, made);
        if (made && h >= handseed)
            handseed = h + 1;
        return s;
    }
};

// The graphics model that shows the drawing, if one does. Every object appended, changed or
// erased asks: the manager is asked again only once a model came or went somewhere.
KoGsModel* shownInGsModel(const KoDbDatabase* db);

// Table slots, in the order files and loops use.
enum KoDbTableSlot { kBlockSlot, kLayerSlot, kLinetypeSlot, kTextStyleSlot, kDimStyleSlot, kUCSSlot, kViewSlot,
                     kViewportSlot, kRegAppSlot, kTableSlots };

struct KoDbArea : KoHostArea {
    KoDbHostApplicationServices services;
    std::vector<KoDbDatabase*> databases;
    std::int64_t nextSerial = 1;
    std::vector<KoDbAnnotationScaleReactor*> scaleReactors;
};
KoDbArea& dbArea();
KoDbArea* findDbArea();

// Stepped by a load and a store rather than a locked add: nothing steps it concurrently, and the
// locked add, a full fence, cost several times over on every object appended, changed or closed.
inline void noteDrawingChanged(KoDbDatabase* db)
{
    if (db) {
        std::atomic<std::uint64_t>& c = db->kohostState().changes;
        c.store(c.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
    }
}
// What changes in a drawing: stale for anything worked out before when it differs.
inline std::uint64_t drawingChangeStamp(const KoDbDatabase* db)
{
    return db->kohostState().changes.load(std::memory_order_relaxed) + db->headerVars().changes();
}

// The one place that touches the open state of objects.
class KoDbOpenAccess {
public:
    static Kova::ErrorStatus open(KoDbObject*& obj, KoDbObjectId id, KoDb::OpenMode mode, bool openErased,
                                  bool ignoreLockedLayer);
    static Kova::ErrorStatus upgrade(KoDbObject* obj, bool ignoreLockedLayer);
    // The object joins db under handle h (a new handle when null); cls is its class when the
    // caller has asked it already.
    static Kova::ErrorStatus attach(KoDbDatabase* db, KoDbObject* obj, std::uint64_t h, KoDbObjectId& id,
                                    const KoRxClass* cls = nullptr);
    static KoDbStub* stub(const KoDbObject* obj) { return obj->m_stub; }
    // A new object takes the stub a file's reading made for its handle (which knows its class);
    // on a reading worker, where nothing else may change the database.
    static void joinStub(KoDbObject* obj, KoDbStub& s)
    {
        s.object = obj;
        s.hasExtras = obj->m_extras != nullptr;
        obj->m_stub = &s;
    }
    static KoDbObjectExtras& extras(const KoDbObject* obj);
    static KoDbObjectExtras* findExtras(const KoDbObject* obj) { return obj->m_extras.get(); }
    // Whether an open of the live object for read, and its close, would be taken and tell no one,
    // for a class that opens and closes as every object does: none writes it, it has room for
    // another reader, and nothing watches it (its close would be told).
    static bool readsUntold(const KoDbObject* obj)
    {
        return obj->m_stub && !obj->m_stub->erased && !obj->m_writers && obj->m_readers < 0xffff && !obj->m_extras;
    }
    static void setOwnerRaw(KoDbObject* obj, KoDbObjectId owner)
    {
        if (obj->m_stub)
            noteDrawingChanged(obj->m_stub->db());
        obj->m_ownerId = owner;
    }
    // Records the object's state for undo and transactions before a change.
    static void recordBeforeChange(KoDbObject* obj);
    static void recordAppend(KoDbObject* obj);
    // Puts a step's states back, returning the reverse step; `thrown` takes the first exception a
    // watcher threw meanwhile (the step is put back whole all the same). `refused` takes the
    // objects that would not read their state back (each is left as it read) and their first status.
    static KoDbStep applyStep(KoDbDatabase* db, const KoDbStep& step, std::exception_ptr& thrown,
                              KoDbStepRefusal& refused);
    static KoDbSnapshot snapshot(KoDbObject* obj);
    static bool anyOpen(const KoDbStep& step);
    static void notifyErased(KoDbObject* obj, bool erasing);
};

// A copy of a drawing's reactors to notify, held in place for the few a drawing has, since every
// object appended, opened for write, changed or erased takes one: only the pointers there are get
// copied (no room cleared, no list made). One added meanwhile is not told; one removed meanwhile
// (perhaps freed by whoever removed it) is skipped, which is looked up only once a removal was made.
class KoDbReactorSnapshot {
public:
    class Iterator {
    public:
        Iterator(const KoDbReactorSnapshot* s, KoDbDatabaseReactor* const* at) : m_snap(s), m_at(at) { skipGone(); }
        KoDbDatabaseReactor* operator*() const { return *m_at; }
        Iterator& operator++()
        {
            ++m_at;
            skipGone();
            return *this;
        }
        bool operator!=(const Iterator& o) const { return m_at != o.m_at; }

    private:
        void skipGone()
        {
            const KoDbReactorSnapshot* s = m_snap;
            if (!s->m_state || s->m_state->reactorRemovals == s->m_removals)
                return;
            const std::vector<KoDbDatabaseReactor*>& now = s->m_state->reactors;
            while (m_at != s->m_begin + s->m_count && std::find(now.begin(), now.end(), *m_at) == now.end())
                ++m_at;
        }
        const KoDbReactorSnapshot* m_snap;
        KoDbDatabaseReactor* const* m_at;
    };

    KoDbReactorSnapshot() = default;
    explicit KoDbReactorSnapshot(const KoDbDatabaseState& st)
        : m_state(&st), m_removals(st.reactorRemovals), m_count(st.reactors.size())
    {
        const std::vector<KoDbDatabaseReactor*>& rs = st.reactors;
        if (m_count <= kInPlace) {
            for (std::size_t i = 0; i < m_count; ++i)
                m_inPlace[i] = rs[i];
            m_begin = m_inPlace;
        } else {
            m_more.assign(rs.begin(), rs.end());
            m_begin = m_more.data();
        }
    }
    KoDbReactorSnapshot(const KoDbReactorSnapshot&) = delete;
    KoDbReactorSnapshot& operator=(const KoDbReactorSnapshot&) = delete;
    Iterator begin() const { return Iterator(this, m_begin); }
    Iterator end() const { return Iterator(this, m_begin + m_count); }

private:
    static constexpr std::size_t kInPlace = 8;
    const KoDbDatabaseState* m_state = nullptr;
    std::uint64_t m_removals = 0;
    std::size_t m_count = 0;
    KoDbDatabaseReactor* const* m_begin = nullptr;
    KoDbDatabaseReactor* m_inPlace[kInPlace]; // the first m_count are set
    std::vector<KoDbDatabaseReactor*> m_more;
};

// Marks the drawing as telling an event while its listeners hear it: its document's close asked
// for by one of them waits (only then is there anyone to ask it, and the hot events with nobody
// listening pay nothing).
class KoDbTelling {
public:
    explicit KoDbTelling(const KoDbDatabase* db) : m_state(db ? &db->kohostState() : nullptr)
    {
        if (m_state)
            ++m_state->telling;
    }
    ~KoDbTelling()
    {
        if (m_state)
            --m_state->telling;
    }
    KoDbTelling(const KoDbTelling&) = delete;
    KoDbTelling& operator=(const KoDbTelling&) = delete;

private:
    KoDbDatabaseState* m_state;
};

// The transient reactors of the database, unless notifications are suppressed.
inline KoDbReactorSnapshot dbReactors(const KoDbDatabase* db)
{
    if (!db || db->kohostState().suppressNotify)
        return {};
    return KoDbReactorSnapshot(db->kohostState());
}

// Several reactors are told through a snapshot, out of line: its room would otherwise be made in
// the frame of every append and close.
template <class Fn>
[[gnu::noinline]] void forSeveralDbReactors(const KoDbDatabaseState& st, Fn& fn)
{
    for (KoDbDatabaseReactor* r : KoDbReactorSnapshot(st))
        fn(r);
}
// Tells fn each of them as dbReactors does. A drawing mostly has one reactor or none, and each of
// its millions of appends, changes and erasures tells it: one alone is told without a snapshot,
// since nothing done while it is told can change who else hears.
template <class Fn>
void forDbReactors(const KoDbDatabase* db, Fn&& fn)
{
    if (!db)
        return;
    const KoDbDatabaseState& st = db->kohostState();
    if (st.suppressNotify || st.reactors.empty())
        return;
    const KoDbTelling telling(db);
    if (st.reactors.size() == 1) {
        fn(st.reactors.front());
        return;
    }
    forSeveralDbReactors(st, fn);
}
// Out of line, so that the appends and closes that ask below are spared its frame.
template <class Fn>
[[gnu::noinline]] void forDbChangeHearers(const KoDbDatabase* db, Fn& fn)
{
    forDbReactors(db, fn);
}
// The same for objects appended, opened for modify and changed, which most drawings' reactors
// do not hear.
template <class Fn>
void forDbChangeReactors(const KoDbDatabase* db, Fn&& fn)
{
    if (db && db->kohostState().changeHearers != 0)
        forDbChangeHearers(db, fn);
}

// Per-transaction and per-group bookkeeping the open code updates.
void undoRecordBeforeChange(KoDbDatabase* db, KoDbObject* obj);
void undoRecordAppend(KoDbDatabase* db, KoDbObject* obj);
void transactionRecordBeforeChange(KoDbDatabase* db, KoDbObject* obj);
void transactionRecordAppend(KoDbDatabase* db, KoDbObject* obj);

} // namespace kohost

namespace kohost {
// Files a resbuf chain (extended data, xrecord data) through a filer; names are filed as ids.
Kova::ErrorStatus fileOutChain(KoDbDwgFiler* filer, const resbuf* chain);
// Reads a chain filed by fileOutChain; null on failure (the filer's status says why).
Kova::ErrorStatus fileInChain(KoDbDwgFiler* filer, resbuf*& chain);
} // namespace kohost

namespace kohost {
void notifyObjectModified(KoDbObject* obj, bool xdataChanged);
void notifyObjectClosed(KoDbObject* obj);
} // namespace kohost

namespace kohost {
// Layouts "Model" and "Layout1" for model and paper space.
void buildDefaultLayouts(KoDbDatabase* db);
// The block of the layout named by CTAB (null when it is the model layout or missing).
KoDbObjectId activeLayoutBlockId(const KoDbDatabase* db);
Kova::ErrorStatus setActiveLayoutBlock(KoDbDatabase* db, KoDbObjectId blockId);
// The object behind an id, without opening it (for the database's own bookkeeping).
template <class T>
T* peek(KoDbObjectId id)
{
    return id.isValid() ? T::cast(id.stub()->object) : nullptr;
}
// The same, the class told from the drawing's list of classes where the stub names its place
// there (every object but a proxy), without a call into the object: asked for the records that
// every made entity is given and for each entity of a block a reference is appended to.
// desc is T's descriptor, looked up once by a walk that asks of many ids.
template <class T>
T* peekByClass(KoDbObjectId id, const KoRxClass* desc)
{
    const KoDbStub* s = id.stub();
    if (!s || !s->object)
        return nullptr;
    if (const KoRxClass* cls = s->db()->kohostState().stubs.classOfSlot(s->classSlot))
        return cls->isDerivedFrom(desc) ? static_cast<T*>(s->object) : nullptr;
    return T::cast(s->object);
}
template <class T>
T* peekByClass(KoDbObjectId id)
{
    return peekByClass<T>(id, T::desc());
}
// Whether the block `from` is `to` or holds a reference to `to`, directly or through other blocks
// (erased ones left out). `extra` adds references not filled in yet, as block -> block.
bool blockReaches(KoDbObjectId from, KoDbObjectId to,
                  const std::multimap<KoDbObjectId, KoDbObjectId>* extra = nullptr);
// A block of the drawing that holds itself, directly or through other blocks; null for none.
KoDbObjectId findBlockCycle(KoDbDatabase* db);
// A block on a cycle of blocks reached from the starts through references (and the `extra` ones,
// block -> block), or only on one that runs through an extra reference; null for none.
KoDbObjectId findBlockCycleFrom(const std::vector<KoDbObjectId>& starts,
                                const std::multimap<KoDbObjectId, KoDbObjectId>* extra = nullptr,
                                bool throughExtraOnly = false);
// The same, told from the blocks that the drawing's references point at (all of them, each once
// or more): only those can lie on a cycle.
KoDbObjectId findBlockCycleAmong(KoDbDatabase* db, const std::vector<KoDbObjectId>& referenced);
// An object that owns itself, directly or through its owners, met on the way up from one of the
// starts; null for none. Handles cannot fall all the way round a cycle, so every cycle holds an
// object whose owner's handle is not below its own: those objects are starts enough.
KoDbObjectId findOwnerCycleFrom(const std::vector<KoDbStub*>& starts);
// Whether `object` is `owner` or one of the owners above it.
inline bool ownsThrough(KoDbObjectId owner, KoDbObjectId object)
{
    std::unordered_set<KoDbObjectId> seen;
    for (KoDbObjectId at = owner; !at.isNull() && seen.insert(at).second;) {
        if (at == object)
            return true;
        const KoDbObject* o = peek<KoDbObject>(at);
        if (!o)
            return false;
        at = o->ownerId();
    }
    return false;
}
} // namespace kohost

#include "db/KoDbMemoryFiler.h"

namespace kohost {
// Files an object only to see the ids it refers to.
class KoDbIdCollector : public KoDbMemoryFiler {
public:
    explicit KoDbIdCollector(KoDbDatabase* db, KoDb::FilerType type = KoDb::kIdFiler) : KoDbMemoryFiler(db, type)
    {
        useIdHooks();
    }
    std::vector<std::pair<KoDbObjectId, IdKind>> ids;

protected:
    void noteIdWritten(const KoDbObjectId& id, IdKind kind) override
    {
        if (!id.isNull())
            ids.emplace_back(id, kind);
    }
};
// True when the name may name a symbol-table record.
bool validSymbolName(const wchar_t* name);
// A record of a drawing has a new name (`old` its former one, empty for a record just made):
// extended data follows a renamed application or layer.
void recordRenamed(const KoDbSymbolTableRecord* rec, const std::wstring& old);
} // namespace kohost

namespace kohost {
// Adds the record to the database's table of that slot (opened for write here) and closes it;
// the record is deleted when the table refuses it.
Kova::ErrorStatus addRecord(KoDbDatabase* db, int slot, KoDbSymbolTableRecord* rec, KoDbObjectId& id);
} // namespace kohost

// A setter that needs the object open for write.
#define KODB_SIMPLE_SETTER(Class, Setter, Member, Type)                                                        \
    Kova::ErrorStatus Class::Setter(Type v)                                                                    \
    {                                                                                                          \
        assertWriteEnabled();                                                                                  \
        Member = v;                                                                                            \
        return Kova::eOk;                                                                                      \
    }

// The same for text, where null stands for the empty text.
#define KODB_TEXT_SETTER(Class, Setter, Member)                                                                \
    Kova::ErrorStatus Class::Setter(const wchar_t* v)                                                          \
    {                                                                                                          \
        assertWriteEnabled();                                                                                  \
        Member = v ? v : L"";                                                                                  \
        return Kova::eOk;                                                                                      \
    }

namespace kohost {
struct KoDbUndoStateAccess {
    static KoDbUndoState* of(KoDbUndoController* c);
};
} // namespace kohost

class KoDbBlockTableRecord;
class KoDbSymbolTable;
class KoDbDictionary;

namespace kohost {
// Direct changes to containers for cloning, which fills in the objects' contents afterwards.
struct KoDbContainerAccess {
    static void appendEntity(KoDbBlockTableRecord* btr, KoDbObjectId id);
    static void appendRecord(KoDbSymbolTable* table, KoDbObjectId id);
    static void setEntry(KoDbDictionary* dict, const std::wstring& key, KoDbObjectId id);
    static void rename(KoDbObject* record, const std::wstring& name);
};
} // namespace kohost

namespace kohost {
// Files and whole-drawing copies leave erased objects behind; undo and clones keep them.
// An object owned by an erased block, directly or through entities: effectively erased.
bool inErasedBlock(const KoDbObject* o);
// Whether the drawing has an erased block whose object is still there, told from the stubs alone:
// without one no object can be in an erased block, and nothing needs to be read to know it. The
// stubs are looked at on up to `threads` threads.
bool anyErasedBlock(const KoDbDatabase* db, unsigned threads = 1);
inline bool filesLiveOnly(const KoDbDwgFiler* f)
{
    return f->filerType() == KoDb::kFileFiler || f->filerType() == KoDb::kWblockCloneFiler;
}
} // namespace kohost

namespace kohost {
// Fills new copies (each an object of exactly its source's class, its fields as made) with what
// filing the source out through `out` and reading that into the copy through `in` would give, its
// ids translated by the same calls, without the bytes.
class KoDbPlainCopier {
public:
    KoDbPlainCopier(KoDbMemoryFiler& out, KoDbMemoryFiler& in);
    // False when the class or the source's state needs the filing itself (the copy is then to be
    // filled by it, which sets every field again).
    bool fill(const KoDbObject* source, KoDbObject* copy);
    // What an id becomes as it is written through `out` and read back through `in`. Neighbouring
    // objects name the same few in the same field (their owner, layer, linetype): what the last
    // one in the field became is kept, by the field's place, when that cannot change meanwhile
    // (the filers translate by handle alone, and a stub found or made stays).
    static constexpr unsigned kPlaces = 4;
    KoDbObjectId across(const KoDbObjectId& id, KoDbMemoryFiler::IdKind kind, unsigned place)
    {
        if (!m_remember || id.isNull())
            return translate(id, kind);
        Found& f = m_found[place % kPlaces];
        if (f.from != id.stub()) {
            const KoDbObjectId to = translate(id, kind);
            // Only what was found: a handle not found is to be noted each time.
            if (to.isNull())
                return to;
            f = {id.stub(), to};
        }
        return f.to;
    }

    KoDbMemoryFiler& out;
    KoDbMemoryFiler& in;

private:
    KoDbObjectId translate(const KoDbObjectId& id, KoDbMemoryFiler::IdKind kind)
    {
        return in.idOf(out.handleOf(id, kind), kind);
    }
    struct Found {
        const KoDbStub* from = nullptr;
        KoDbObjectId to;
    };
    Found m_found[kPlaces];
    bool m_remember;
};
} // namespace kohost

namespace kohost {
// The dictionary under `key` in obj's extension dictionary; null when there is none.
KoDbObjectId extensionSubDictionary(const KoDbObject* obj, const wchar_t* key);
// Puts entry under `name` in that dictionary of obj (open for write, in a database), making the
// extension dictionary and the dictionary when missing; an entry it had under the name is erased.
// The caller closes entry.
Kova::ErrorStatus setExtensionEntry(KoDbObject* obj, const wchar_t* key, const wchar_t* name, KoDbObject* entry,
                                    KoDbObjectId& entryId);
} // namespace kohost

namespace kohost {
// Clones source's model space into the block of dest, with the records and named objects its
// entities need (dest's own records win on a name); context is the deep-clone context to report.
Kova::ErrorStatus insertIntoBlock(KoDbDatabase* dest, KoDbObjectId blockId, KoDbDatabase* source, int context);
} // namespace kohost

namespace kohost {
// Tells the annotation-scale reactors that the drawing's current scale changed.
void annotationScaleChanged(const KoDbDatabase* db);
// Viewports holding an annotation scale change not told yet, in any drawing.
extern std::atomic<long> viewportScaleChangesWaiting;
// A closed viewport whose annotation scale changed tells the scale reactors.
void tellViewportScaleChange(KoDbObject* obj);
// Every object's close that ends a change asks: answered here while no change waits.
inline void viewportModified(KoDbObject* obj)
{
    if (viewportScaleChangesWaiting.load(std::memory_order_relaxed) != 0)
        tellViewportScaleChange(obj);
}
// The standard scales of a new drawing.
void buildDefaultScales(KoDbDatabase* db);
} // namespace kohost
