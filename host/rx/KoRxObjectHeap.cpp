#include "rx/KoRxObjectHeap.h"

#include "rx/KoRxObject.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include <pthread.h>
#include <sys/mman.h>

namespace kohost {

// A slab's head, at its start; its objects follow. Its object fields are guarded by its size's
// lock, its place in the heap's lists by the heap's slab lock.
struct KoRxObjectHeap::Slab {
    Slab* prev; // in its size's list of slabs with room
    Slab* next;
    Slab* allPrev; // in the heap's list of slabs in use, or the spares' list
    Slab* allNext;
    Free* free;  // objects given back
    char* fresh; // the part never handed out, up to end
    char* end;
    std::uint32_t size;
    std::uint32_t out; // objects handed out and not given back
    bool listed;
};

// The objects a thread keeps, per size, for one heap. Listed from the thread's own list and from
// the heap's, both under g_registry.
struct KoRxObjectHeap::ThreadCache {
    struct Bin {
        Free* head = nullptr;
        std::uint32_t count = 0;
        // A run of never used objects taken from a slab, handed out after the freed ones.
        char* fresh = nullptr;
        char* freshEnd = nullptr;
    };
    Bin bins[kSizes];
    KoRxObjectHeap* heap = nullptr; // null once the heap went
    ThreadCache* nextInThread = nullptr;
    ThreadCache* prevInHeap = nullptr;
    ThreadCache* nextInHeap = nullptr;
    void* slot = nullptr; // the owning thread's quick slot
};

namespace {

constexpr std::size_t kFirstObject = 128;


// Objects of a size move between a thread and the slabs this many at a time: enough to make the
// lock rare, few enough that what a thread keeps stays small.
constexpr std::uint32_t batchOf(std::size_t size)
{
    return static_cast<std::uint32_t>(std::clamp<std::size_t>((std::size_t{8} << 10) / size, 8, 64));
}
constexpr std::size_t sizeOf(unsigned sz) { return (sz + 1) * KoRxObjectHeap::kGrain; }

// The heap a thread used last and its cache for it: the one test of every allocation.
struct Slot {
    KoRxObjectHeap* heap;
    KoRxObjectHeap::ThreadCache* cache;
};
thread_local Slot t_slot __attribute__((tls_model("initial-exec"))) = {nullptr, nullptr};
thread_local KoRxObjectHeap::ThreadCache* t_caches __attribute__((tls_model("initial-exec"))) = nullptr;
// Set once the thread's caches went at its end: what it frees after goes straight to the slabs.
thread_local bool t_ended __attribute__((tls_model("initial-exec"))) = false;

constinit std::mutex g_registry;

// Never destroyed: objects are freed by other statics' destructors at exit.
union GlobalHeap {
    constexpr GlobalHeap() : heap() {}
    ~GlobalHeap() {}
    KoRxObjectHeap heap;
};
constinit GlobalHeap g_objects;

// Room for n slabs, aligned to a slab's size.
void* mapSlabs(std::size_t n) noexcept
{
    constexpr std::size_t slab = KoRxObjectHeap::kSlabBytes;
    const std::size_t bytes = n * slab;
    // The system mostly places a mapping next to the last, which is then aligned too.
    void* p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED)
        return nullptr;
    if ((reinterpret_cast<std::uintptr_t>(p) & (slab - 1)) == 0)
        return p;
    ::munmap(p, bytes);
    p = ::mmap(nullptr, bytes + slab, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED)
        return nullptr;
    const auto at = reinterpret_cast<std::uintptr_t>(p);
    const std::uintptr_t start = (at + slab - 1) & ~std::uintptr_t{slab - 1};
    if (start > at)
        ::munmap(p, start - at);
    if (start + bytes < at + bytes + slab)
        ::munmap(reinterpret_cast<void*>(start + bytes), at + slab - start);
    return reinterpret_cast<void*>(start);
}

// Unmaps the slabs at p[0..n), each run of neighbours in one call: each call makes every
// processor that ran the program forget its mappings.
void unmapSlabs(void** p, std::size_t n) noexcept
{
    std::sort(p, p + n);
    for (std::size_t i = 0; i < n;) {
        std::size_t j = i + 1;
        while (j < n && static_cast<char*>(p[j]) == static_cast<char*>(p[j - 1]) + KoRxObjectHeap::kSlabBytes)
            ++j;
        ::munmap(p[i], (j - i) * KoRxObjectHeap::kSlabBytes);
        i = j;
    }
}

} // namespace

KoRxObjectHeap& KoRxObjectHeap::objects() { return g_objects.heap; }

void* KoRxObjectHeap::allocate(std::size_t size)
{
    if (size == 0 || size > kLargest)
        return ::operator new(size);
    const unsigned sz = static_cast<unsigned>((size - 1) / kGrain);
    ThreadCache* cache = t_slot.heap == this ? t_slot.cache : attach();
    if (!cache) {
        Free* one = nullptr;
        char* from = nullptr;
        if (take(sz, 1, one, from) == 0)
            throw std::bad_alloc();
        return one ? static_cast<void*>(one) : from;
    }
    ThreadCache::Bin& bin = cache->bins[sz];
    if (Free* f = bin.head) {
        bin.head = f->next;
        --bin.count;
        return f;
    }
    if (bin.fresh != bin.freshEnd) {
        void* p = bin.fresh;
        bin.fresh += sizeOf(sz);
        return p;
    }
    return refill(*cache, sz);
}

void KoRxObjectHeap::deallocate(void* p, std::size_t size) noexcept
{
    if (!p)
        return;
    if (size == 0 || size > kLargest) {
        ::operator delete(p);
        return;
    }
    const unsigned sz = static_cast<unsigned>((size - 1) / kGrain);
    Free* f = static_cast<Free*>(p);
    ThreadCache* cache = t_slot.heap == this ? t_slot.cache : attach();
    if (!cache) {
        f->next = nullptr;
        giveBack(sz, f);
        return;
    }
    ThreadCache::Bin& bin = cache->bins[sz];
    f->next = bin.head;
    bin.head = f;
    if (++bin.count > 2 * batchOf(sizeOf(sz)))
        drain(*cache, sz);
}

void* KoRxObjectHeap::refill(ThreadCache& cache, unsigned sz)
{
    Free* head = nullptr;
    char* from = nullptr;
    const std::size_t size = sizeOf(sz);
    const unsigned n = take(sz, batchOf(size), head, from);
    if (n == 0)
        throw std::bad_alloc();
    ThreadCache::Bin& bin = cache.bins[sz];
    if (head) {
        bin.head = head->next;
        bin.count = n - 1;
        return head;
    }
    bin.fresh = from + size;
    bin.freshEnd = from + n * size;
    return from;
}

void KoRxObjectHeap::drain(ThreadCache& cache, unsigned sz) noexcept
{
    // The oldest half goes: the newest are in the processor's cache for the next allocations.
    ThreadCache::Bin& bin = cache.bins[sz];
    const std::uint32_t keep = bin.count - batchOf(sizeOf(sz));
    Free* last = bin.head;
    for (std::uint32_t i = 1; i < keep; ++i)
        last = last->next;
    Free* rest = last->next;
    last->next = nullptr;
    bin.count = keep;
    giveBack(sz, rest);
}

void KoRxObjectHeap::flush(ThreadCache& cache) noexcept
{
    for (unsigned sz = 0; sz < kSizes; ++sz) {
        ThreadCache::Bin& bin = cache.bins[sz];
        giveBackRun(sz, bin.fresh, bin.freshEnd);
        if (bin.head)
            giveBack(sz, bin.head);
        bin = {};
    }
}

void KoRxObjectHeap::flushThisThread() noexcept
{
    for (ThreadCache* c = t_caches; c; c = c->nextInThread)
        if (c->heap == this)
            flush(*c);
}

unsigned KoRxObjectHeap::take(unsigned sz, unsigned n, Free*& head, char*& from)
{
    const std::size_t size = sizeOf(sz);
    Size& s = m_sizes[sz];
    std::unique_lock<std::mutex> lock(s.lock);
    while (!s.partial) {
        // Made without the lock, which other threads making objects of the size wait for.
        lock.unlock();
        Slab* slab = newSlab(sz);
        lock.lock();
        if (!slab)
            return 0;
        slab->listed = true;
        slab->prev = nullptr;
        slab->next = s.partial;
        if (s.partial)
            s.partial->prev = slab;
        s.partial = slab;
    }
    // A listed slab has objects given back or room never used. The room is taken whole, without
    // touching it: threads making many objects side by side (a drawing copied or read) then
    // fill slabs of their own, each page made by the thread that uses it, and meet at the lock
    // once a slab; the system makes no page of it that nobody uses.
    Slab* slab = s.partial;
    std::uint32_t taken = 0;
    if (slab->free) {
        while (taken < n && slab->free) {
            Free* f = slab->free;
            slab->free = f->next;
            f->next = head;
            head = f;
            ++taken;
        }
    } else {
        taken = static_cast<std::uint32_t>(static_cast<std::size_t>(slab->end - slab->fresh) / size);
        from = slab->fresh;
        slab->fresh += taken * size;
    }
    slab->out += taken;
    s.out += taken;
    if (!slab->free && slab->fresh + size > slab->end) {
        // Full: off the list until an object comes back.
        s.partial = slab->next;
        if (s.partial)
            s.partial->prev = nullptr;
        slab->listed = false;
    }
    return taken;
}

void KoRxObjectHeap::giveBack(unsigned sz, Free* head) noexcept
{
    Size& s = m_sizes[sz];
    std::lock_guard<std::mutex> lock(s.lock);
    while (head) {
        Free* f = head;
        head = f->next;
        auto* slab = reinterpret_cast<Slab*>(reinterpret_cast<std::uintptr_t>(f) & ~std::uintptr_t{kSlabBytes - 1});
        f->next = slab->free;
        slab->free = f;
        --slab->out;
        --s.out;
        if (slab->out == 0) {
            if (slab->listed) {
                (slab->prev ? slab->prev->next : s.partial) = slab->next;
                if (slab->next)
                    slab->next->prev = slab->prev;
            }
            releaseSlab(slab);
        } else if (!slab->listed) {
            slab->listed = true;
            slab->prev = nullptr;
            slab->next = s.partial;
            if (s.partial)
                s.partial->prev = slab;
            s.partial = slab;
        }
    }
}

void KoRxObjectHeap::giveBackRun(unsigned sz, char* from, char* end) noexcept
{
    if (from == end)
        return;
    const std::size_t size = sizeOf(sz);
    Size& s = m_sizes[sz];
    std::lock_guard<std::mutex> lock(s.lock);
    auto* slab = reinterpret_cast<Slab*>(reinterpret_cast<std::uintptr_t>(from) & ~std::uintptr_t{kSlabBytes - 1});
    const auto n = static_cast<std::uint32_t>(static_cast<std::size_t>(end - from) / size);
    // Taken whole, the run is the slab's room up to where it was never used: it becomes that room
    // again, its pages never made (a thread that ends made a slab's worth of them otherwise).
    if (slab->fresh == end) {
        slab->fresh = from;
    } else {
        for (char* p = from; p != end; p += size) {
            auto* f = reinterpret_cast<Free*>(p);
            f->next = slab->free;
            slab->free = f;
        }
    }
    slab->out -= n;
    s.out -= n;
    if (slab->out == 0) {
        if (slab->listed) {
            (slab->prev ? slab->prev->next : s.partial) = slab->next;
            if (slab->next)
                slab->next->prev = slab->prev;
        }
        releaseSlab(slab);
    } else if (!slab->listed) {
        slab->listed = true;
        slab->prev = nullptr;
        slab->next = s.partial;
        if (s.partial)
            s.partial->prev = slab;
        s.partial = slab;
    }
}

KoRxObjectHeap::Slab* KoRxObjectHeap::newSlab(unsigned sz)
{
    static_assert(sizeof(Slab) <= kFirstObject && kFirstObject % 16 == 0);
    Slab* slab = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_slabLock);
        if ((slab = m_spare) != nullptr) {
            m_spare = slab->allNext;
            --m_spares;
        } else {
            if (m_room == m_roomEnd) {
                const std::size_t n = std::clamp<std::size_t>(m_slabs, kFewestMapped, kMostMapped);
                auto* room = static_cast<char*>(mapSlabs(n));
                if (!room)
                    return nullptr;
                m_room = room;
                m_roomEnd = room + n * kSlabBytes;
            }
            slab = reinterpret_cast<Slab*>(m_room);
            m_room += kSlabBytes;
            ++m_slabs;
        }
    }
    auto* base = reinterpret_cast<char*>(slab);
    *slab = Slab{};
    slab->size = static_cast<std::uint32_t>(sizeOf(sz));
    slab->fresh = base + kFirstObject;
    slab->end = base + kSlabBytes;
    std::lock_guard<std::mutex> lock(m_slabLock);
    slab->allNext = m_all;
    if (m_all)
        m_all->allPrev = slab;
    m_all = slab;
    return slab;
}

void KoRxObjectHeap::releaseSlab(Slab* slab) noexcept
{
    {
        std::lock_guard<std::mutex> lock(m_slabLock);
        (slab->allPrev ? slab->allPrev->allNext : m_all) = slab->allNext;
        if (slab->allNext)
            slab->allNext->allPrev = slab->allPrev;
        slab->allPrev = nullptr;
        slab->allNext = m_spare;
        m_spare = slab;
        if (++m_spares <= 2 * kSpareSlabs)
            return;
    }
    // Given back a few at a time, so that neighbours go in one call.
    unmapSpares(kSpareSlabs);
}

void KoRxObjectHeap::unmapSpares(std::size_t keep) noexcept
{
    // Threads releasing at once may each have added one past the limit: those wait for the next.
    void* gone[2 * kSpareSlabs];
    constexpr std::size_t kMostSpares = 2 * kSpareSlabs;
    std::size_t n = 0;
    char* room = nullptr;
    std::size_t roomBytes = 0;
    {
        std::lock_guard<std::mutex> lock(m_slabLock);
        Slab** link = &m_spare;
        for (std::size_t i = 0; i < keep && *link; ++i)
            link = &(*link)->allNext;
        while (*link && n < kMostSpares) {
            gone[n++] = *link;
            *link = (*link)->allNext;
        }
        m_spares -= n;
        m_slabs -= n;
        if (keep == 0) {
            // The room not made slabs yet goes with them.
            room = m_room;
            roomBytes = static_cast<std::size_t>(m_roomEnd - m_room);
            m_room = m_roomEnd = nullptr;
        }
    }
    unmapSlabs(gone, n);
    if (roomBytes)
        ::munmap(room, roomBytes);
}

void KoRxObjectHeap::trim() noexcept
{
    flushThisThread();
    unmapSpares(0);
}

KoRxObjectHeap::Stats KoRxObjectHeap::stats() const
{
    Stats st;
    for (const Size& s : m_sizes) {
        std::lock_guard<std::mutex> lock(const_cast<std::mutex&>(s.lock));
        st.objects += s.out;
    }
    std::lock_guard<std::mutex> lock(m_slabLock);
    st.slabs = m_slabs;
    st.spareSlabs = m_spares;
    return st;
}

bool KoRxObjectHeap::owns(const void* p) const
{
    const auto at = reinterpret_cast<std::uintptr_t>(p);
    std::lock_guard<std::mutex> lock(m_slabLock);
    for (const Slab* s = m_all; s; s = s->allNext)
        if (at >= reinterpret_cast<std::uintptr_t>(s) && at < reinterpret_cast<std::uintptr_t>(s) + kSlabBytes)
            return true;
    return false;
}

KoRxObjectHeap::ThreadCache* KoRxObjectHeap::attach()
{
    if (t_ended)
        return nullptr;
    for (ThreadCache* c = t_caches; c; c = c->nextInThread)
        if (c->heap == this) {
            t_slot = {this, c};
            return c;
        }
    // Without a way to hear of the thread's end, its objects go straight to the slabs.
    struct EndKey {
        pthread_key_t key{};
        bool made = false;
    };
    static const EndKey end = [] {
        EndKey k;
        k.made = pthread_key_create(&k.key, [](void* first) { endThread(first); }) == 0;
        if (!k.made)
            return k;
        // A child of a fork has only the thread that forked: no lock may be left held by another.
        pthread_atfork(
            [] {
                g_registry.lock();
                for (Size& s : g_objects.heap.m_sizes)
                    s.lock.lock();
                g_objects.heap.m_slabLock.lock();
            },
            [] {
                g_objects.heap.m_slabLock.unlock();
                for (Size& s : g_objects.heap.m_sizes)
                    s.lock.unlock();
                g_registry.unlock();
            },
            [] {
                g_objects.heap.m_slabLock.unlock();
                for (Size& s : g_objects.heap.m_sizes)
                    s.lock.unlock();
                g_registry.unlock();
            });
        return k;
    }();
    if (!end.made)
        return nullptr;
    auto* c = static_cast<ThreadCache*>(std::calloc(1, sizeof(ThreadCache)));
    if (!c)
        return nullptr;
    new (c) ThreadCache();
    {
        std::lock_guard<std::mutex> registry(g_registry);
        c->heap = this;
        c->slot = &t_slot;
        c->nextInThread = t_caches;
        c->nextInHeap = m_caches;
        if (m_caches)
            m_caches->prevInHeap = c;
        m_caches = c;
        t_caches = c;
    }
    pthread_setspecific(end.key, c);
    t_slot = {this, c};
    return c;
}

void KoRxObjectHeap::endThread(void* first) noexcept
{
    std::lock_guard<std::mutex> registry(g_registry);
    for (auto* c = static_cast<ThreadCache*>(first); c;) {
        ThreadCache* next = c->nextInThread;
        if (KoRxObjectHeap* heap = c->heap) {
            heap->flush(*c);
            (c->prevInHeap ? c->prevInHeap->nextInHeap : heap->m_caches) = c->nextInHeap;
            if (c->nextInHeap)
                c->nextInHeap->prevInHeap = c->prevInHeap;
        }
        c->~ThreadCache();
        std::free(c);
        c = next;
    }
    t_caches = nullptr;
    t_slot = {nullptr, nullptr};
    t_ended = true;
}

KoRxObjectHeap::~KoRxObjectHeap()
{
    {
        // The caches threads keep for it stay theirs to free; none is used again.
        std::lock_guard<std::mutex> registry(g_registry);
        for (ThreadCache* c = m_caches; c; c = c->nextInHeap) {
            c->heap = nullptr;
            auto* slot = static_cast<Slot*>(c->slot);
            if (slot->cache == c)
                *slot = {nullptr, nullptr};
        }
        m_caches = nullptr;
    }
    while (m_spare || m_room != m_roomEnd)
        unmapSpares(0);
    for (Slab* s = m_all; s;) {
        Slab* next = s->allNext;
        ::munmap(s, kSlabBytes);
        s = next;
    }
    m_all = nullptr;
}

} // namespace kohost

// The runtime objects' class-level allocation: the module's and the host's `new` of every
// runtime class comes here.
void* KoRxObject::operator new(std::size_t size)
{
    if constexpr (kohost::KoRxObjectHeap::kObjectsPooled)
        return kohost::g_objects.heap.allocate(size);
    else
        return ::operator new(size);
}

void KoRxObject::operator delete(void* p, std::size_t size) noexcept
{
    if constexpr (kohost::KoRxObjectHeap::kObjectsPooled)
        kohost::g_objects.heap.deallocate(p, size);
    else
        ::operator delete(p);
}
