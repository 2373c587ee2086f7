// The memory of the host's runtime objects: a large drawing makes and frees millions of small
// objects of a few sizes (lines, circles, references), where the C library's heap pays a header,
// a lock and a search for each.
//
// Objects of up to kLargest bytes come from slabs of kSlabBytes, each slab holding objects of one
// size (a multiple of kGrain); larger ones go to the C++ heap. Each thread fills a new slab of its
// own for each size, and keeps a few freed objects of each size for its next allocations, handing
// them to their slabs in batches, so an object may be freed on any thread, whichever made it. A
// slab whose objects have all come back is given back to the system, beyond a few kept for the
// next ones; trim() gives those back too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>

namespace kohost {

class KoRxObjectHeap {
public:
    static constexpr std::size_t kSlabBytes = std::size_t{256} << 10;
    static constexpr std::size_t kLargest = 1024;
    static constexpr std::size_t kGrain = 8;
    static constexpr unsigned kSizes = kLargest / kGrain;
    // Wholly free slabs kept for the next ones (their pages stay in place).
    static constexpr unsigned kSpareSlabs = 16;
    // Slabs mapped at once: as many as are in use, within these bounds. Each mapping holds up
    // every other thread's page faults in the heap for a moment.
    static constexpr unsigned kFewestMapped = 16, kMostMapped = 256;

    constexpr KoRxObjectHeap() = default;
    // Gives back all its memory; no object from it may be in use, and no other thread may use it.
    ~KoRxObjectHeap();
    KoRxObjectHeap(const KoRxObjectHeap&) = delete;
    KoRxObjectHeap& operator=(const KoRxObjectHeap&) = delete;

    // Room for an object of `size` bytes, aligned for any object of that size; throws
    // std::bad_alloc when the system has no more.
    void* allocate(std::size_t size);
    // Frees what allocate gave for the same size.
    void deallocate(void* p, std::size_t size) noexcept;

    // The calling thread's kept objects back to their slabs.
    void flushThisThread() noexcept;
    // The same, and every wholly free slab given back to the system.
    void trim() noexcept;

    struct Stats {
        std::size_t slabs = 0;       // mapped, in use or kept
        std::size_t spareSlabs = 0;  // of those, wholly free and kept
        std::size_t objects = 0;     // handed out of slabs: in use, or kept by a thread
    };
    Stats stats() const;
    // Whether p lies in one of its slabs (a walk over them: for checks, not for hot paths).
    bool owns(const void* p) const;

    // The heap the runtime objects' operator new can use, and whether it does. Not yet: drawing
    // files read on several threads took 7-20 % longer with their objects in slabs than in the C
    // library's heap. A sanitizer build would leave the objects to the C++ heap in any case, so
    // that its checks see each object's use after its free.
    static KoRxObjectHeap& objects();
    static constexpr bool kObjectsPooled = false;

    struct ThreadCache;

private:
    struct Free {
        Free* next;
    };
    struct Slab;
    struct alignas(64) Size {
        std::mutex lock;
        Slab* partial = nullptr; // slabs with room, the last given objects back first
        std::size_t out = 0;     // objects handed out of its slabs
    };
    friend struct ThreadCache;

    ThreadCache* attach();
    // Hands back the caches of a thread that ends, from the first.
    static void endThread(void* first) noexcept;
    void* refill(ThreadCache& cache, unsigned sz);
    void drain(ThreadCache& cache, unsigned sz) noexcept;
    void flush(ThreadCache& cache) noexcept;
    // Moves objects of size index sz out of a slab: up to n given back ones into the list at
    // head, or else its run of never used ones, from `from` on. Returns how many; none when the
    // system has no room for another slab.
    unsigned take(unsigned sz, unsigned n, Free*& head, char*& from);
    void giveBack(unsigned sz, Free* head) noexcept;
    // A run of never used objects [from, end) a thread took goes back to its slab untouched.
    void giveBackRun(unsigned sz, char* from, char* end) noexcept;
    Slab* newSlab(unsigned sz);
    void releaseSlab(Slab* s) noexcept;
    // The spares past the `keep` last kept, and with none kept the room not yet made slabs.
    void unmapSpares(std::size_t keep) noexcept;

    Size m_sizes[kSizes];
    mutable std::mutex m_slabLock; // the lists and room below
    Slab* m_all = nullptr;   // every slab in use
    Slab* m_spare = nullptr; // wholly free slabs kept, the last freed first
    std::size_t m_slabs = 0, m_spares = 0; // slabs in use or kept, and of them kept
    // Slabs are mapped several at once; the room of those not made yet.
    char* m_room = nullptr;
    char* m_roomEnd = nullptr;
    ThreadCache* m_caches = nullptr; // of every thread, under the threads' registry lock
};

} // namespace kohost
