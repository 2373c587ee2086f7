// Huge pages for the main heap's growth while a road makes large drawings (see KoDbFreshMemory).
#include "db/KoDbFreedMemory.h"

#include "KoDbInternal.h"

#include "dwg/KoDwgPipeline.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <mutex>
#include <new>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#if defined(__linux__) && defined(__GLIBC__)
#include <dlfcn.h>
#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>
#define KO_FRESH_MEMORY 1
#endif

namespace {

#ifdef KO_FRESH_MEMORY
struct System {
    bool advises = false;
    std::uintptr_t page = 4096, huge = 2u << 20;
    std::uintptr_t heapStart = 0; // the main heap's first byte, 0 when unknown
    bool libraryHeaps = false;    // blocks come from the C library's own heaps
};

// The kernel's start of the program's break: the 47th field of the process's status line.
std::uintptr_t heapStart()
{
    std::ifstream stat("/proc/self/stat");
    std::string line;
    std::getline(stat, line);
    const std::size_t name = line.rfind(')');
    if (name == std::string::npos)
        return 0;
    std::istringstream fields(line.substr(name + 1));
    std::string field;
    for (int k = 3; k <= 47 && fields >> field; ++k)
        if (k == 47)
            return static_cast<std::uintptr_t>(std::strtoull(field.c_str(), nullptr, 10));
    return 0;
}

// Whether the blocks a thread takes come from the C library's own heaps, whose layout says where a
// thread's heap lies: not where another allocator stands in for the library's (a sanitizer's, one
// loaded first), whose memory around a block may be anything.
bool libraryHeaps()
{
    void* library = ::dlopen("libc.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!library)
        return false;
    void* own = ::dlsym(library, "malloc");
    ::dlclose(library);
    return own && own == ::dlsym(RTLD_DEFAULT, "malloc");
}

// Only where huge pages come to advised memory alone: where they come to all of it there is
// nothing to advise, where to none advice is refused; and where the C library was told to advise
// on its own, taking the advice back would take back its.
const System& system()
{
    static const System s = [] {
        System r;
        std::ifstream enabled("/sys/kernel/mm/transparent_hugepage/enabled");
        std::string modes;
        std::getline(enabled, modes);
        const char* tunables = std::getenv("GLIBC_TUNABLES");
        r.advises = modes.find("[madvise]") != std::string::npos &&
                    !(tunables && std::strstr(tunables, "glibc.malloc.hugetlb"));
        std::ifstream size("/sys/kernel/mm/transparent_hugepage/hpage_pmd_size");
        unsigned long long huge = 0;
        if (size >> huge && huge != 0 && (huge & (huge - 1)) == 0)
            r.huge = static_cast<std::uintptr_t>(huge);
        const long page = ::sysconf(_SC_PAGESIZE);
        if (page > 0)
            r.page = static_cast<std::uintptr_t>(page);
        r.heapStart = heapStart();
        r.libraryHeaps = libraryHeaps();
        return r;
    }();
    return s;
}

constexpr std::uintptr_t kThreadHeap = std::uintptr_t{1} << kohost::kThreadHeapBits;

std::uintptr_t alignUp(std::uintptr_t v, std::uintptr_t to) { return (v + to - 1) & ~(to - 1); }

struct Watch {
    std::mutex life; // one start or stop at a time
    unsigned users = 0;
    std::thread helper;
    std::unique_ptr<kohost::KoDwgHeapPadding> padding;

    std::mutex mutex; // what follows, but for populates: the helper's and catchUp's
    std::condition_variable wake;
    bool stop = true; // no road
    std::atomic<bool> populates{true};
    std::uintptr_t seen = 0;                    // the break as last seen
    std::uintptr_t advisedFrom = 0, advisedTo = 0; // pages advised, from the first to the last
    std::vector<std::uintptr_t> workerHeaps;       // advised whole
    std::atomic<unsigned> road{0};                 // which road lives, 0 while none
    unsigned roads = 0;

    // The break is the C library's own, only read here: one that moved since is seen next time.
    static std::uintptr_t brk() { return reinterpret_cast<std::uintptr_t>(::sbrk(0)); }

    // Advises what the heap grew by since the last look; answers the pages it grew by.
    std::pair<std::uintptr_t, std::uintptr_t> look()
    {
        const System& s = system();
        const std::uintptr_t now = brk();
        if (now == static_cast<std::uintptr_t>(-1) || now == seen)
            return {};
        const std::uintptr_t to = alignUp(now, s.page);
        if (now < seen) { // given back: what grows again there is new memory
            seen = now;
            advisedTo = std::min(advisedTo, to);
            return {};
        }
        // A huge page needs all of its range advised: the growth goes on from what was advised,
        // else from the first range that nothing faulted in yet.
        const std::uintptr_t grownFrom = alignUp(seen, s.page);
        const std::uintptr_t from = advisedTo == grownFrom && advisedTo != 0 ? grownFrom : alignUp(seen, s.huge);
        seen = now;
        if (from < to && ::madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE) == 0) {
            advisedFrom = advisedFrom == 0 ? from : std::min(advisedFrom, from);
            advisedTo = std::max(advisedTo, to);
        }
        return {grownFrom, to};
    }

    // Faults pages in as if written, which leaves what they hold as it is: only the growth, which
    // the calling thread is about to use. A kernel without it refuses it once.
    bool populate(std::uintptr_t from, std::uintptr_t to)
    {
#ifdef MADV_POPULATE_WRITE
        if (populates && from < to && ::madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE) != 0) {
            if (errno == EINVAL)
                populates = false;
            return false; // refused, or given back meanwhile
        }
        return populates;
#else
        (void)from;
        (void)to;
        return false;
#endif
    }

    // What the heap holds already: memory it gave back within it, faulted in again on the road,
    // is fresh too.
    void adviseHeld()
    {
        const System& s = system();
        const std::uintptr_t from = alignUp(s.heapStart, s.huge), to = alignUp(seen, s.page);
        if (s.heapStart != 0 && seen != static_cast<std::uintptr_t>(-1) && from < to &&
            ::madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE) == 0) {
            advisedFrom = from;
            advisedTo = to;
        }
    }

    void run()
    {
        pthread_setname_np(pthread_self(), "fresh-memory");
        constexpr std::uintptr_t step = 8u << 20; // a stop waits for one step at most
        std::unique_lock<std::mutex> lock(mutex);
        while (!stop) {
            auto [from, to] = look();
            while (from < to && !stop) {
                const std::uintptr_t until = std::min(to, from + step);
                lock.unlock();
                const bool faulted = populate(from, until);
                lock.lock();
                if (!faulted)
                    break;
                from = until;
            }
            wake.wait_for(lock, std::chrono::microseconds(500));
        }
    }

    void start()
    {
        const std::lock_guard<std::mutex> lock(life);
        if (users++ != 0)
            return;
        try {
            padding = std::make_unique<kohost::KoDwgHeapPadding>();
        } catch (const std::bad_alloc&) {
            // Unpadded, the heap grows as on any other road; what it grows by is still advised.
        }
        {
            const std::lock_guard<std::mutex> data(mutex);
            seen = brk();
            advisedFrom = advisedTo = 0;
            adviseHeld();
            stop = false;
            road.store(++roads == 0 ? ++roads : roads, std::memory_order_release);
        }
        try {
            helper = std::thread([this] { run(); });
        } catch (const std::system_error&) {
            // No helper: the growth is only padded, as on any other road.
        }
    }

    void end() noexcept
    {
        const std::lock_guard<std::mutex> lock(life);
        if (--users != 0)
            return;
        {
            const std::lock_guard<std::mutex> data(mutex);
            stop = true;
            road.store(0, std::memory_order_release);
        }
        wake.notify_all();
        if (helper.joinable())
            helper.join();
        {
            // What stays of the heap is as it was before: advised memory that is given back in
            // parts would otherwise be filled out to whole huge pages again by the kernel.
            const std::lock_guard<std::mutex> data(mutex);
            const std::uintptr_t to = std::min(advisedTo, alignUp(brk(), system().page));
            if (advisedFrom != 0 && advisedFrom < to)
                ::madvise(reinterpret_cast<void*>(advisedFrom), to - advisedFrom, MADV_NOHUGEPAGE);
            advisedFrom = advisedTo = 0;
            for (std::uintptr_t heap : workerHeaps)
                ::madvise(reinterpret_cast<void*>(heap), kThreadHeap, MADV_NOHUGEPAGE);
            workerHeaps.clear();
        }
        padding.reset();
    }
};

Watch& watch()
{
    static Watch* w = new Watch; // never destroyed: a road may end as the process does
    return *w;
}
#endif

} // namespace

kohost::KoDbFreshMemory::KoDbFreshMemory()
{
#ifdef KO_FRESH_MEMORY
    if (system().advises)
        watch().start();
#endif
}

kohost::KoDbFreshMemory::~KoDbFreshMemory()
{
#ifdef KO_FRESH_MEMORY
    if (system().advises)
        watch().end();
#endif
}

bool kohost::KoDbFreshMemory::advises()
{
#ifdef KO_FRESH_MEMORY
    return system().advises;
#else
    return false;
#endif
}

bool kohost::KoDbFreshMemory::advisesThreadHeaps()
{
#ifdef KO_FRESH_MEMORY
    return system().advises && system().libraryHeaps;
#else
    return false;
#endif
}

void kohost::KoDbFreshMemory::adviseThisThreadsHeap() noexcept
{
#ifdef KO_FRESH_MEMORY
    if (!advisesThreadHeaps())
        return;
    Watch& w = watch();
    const unsigned road = w.road.load(std::memory_order_acquire);
    if (road == 0)
        return;
    // A block too large for the thread's cache of freed blocks comes from its own heap.
    void* probe = std::malloc(4096);
    if (!probe)
        return;
    const auto at = reinterpret_cast<std::uintptr_t>(probe);
    std::free(probe);
    if (at >= system().heapStart && at < Watch::brk())
        return; // the main heap: the helper's
    thread_local unsigned seenRoad = 0;
    thread_local std::uintptr_t seenHeap = 0;
    const std::uintptr_t heap = at & ~(kThreadHeap - 1);
    if (road == seenRoad && heap == seenHeap)
        return;
    seenRoad = road;
    seenHeap = heap;
    const std::lock_guard<std::mutex> lock(w.mutex);
    if (w.road.load(std::memory_order_relaxed) != road ||
        std::find(w.workerHeaps.begin(), w.workerHeaps.end(), heap) != w.workerHeaps.end())
        return;
    try {
        w.workerHeaps.reserve(w.workerHeaps.size() + 1);
    } catch (const std::bad_alloc&) {
        return; // not advised, as it could not be taken back
    }
    // Whatever it answers: it advises what is mapped there, and that is taken back.
    ::madvise(reinterpret_cast<void*>(heap), kThreadHeap, MADV_HUGEPAGE);
    w.workerHeaps.push_back(heap);
#endif
}

void kohost::KoDbFreshMemory::catchUp()
{
#ifdef KO_FRESH_MEMORY
    if (!system().advises)
        return;
    Watch& w = watch();
    const std::lock_guard<std::mutex> lock(w.mutex);
    if (!w.stop) {
        const auto [from, to] = w.look();
        w.populate(from, to);
    }
#endif
}
