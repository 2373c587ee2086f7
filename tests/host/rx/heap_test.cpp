// The runtime objects' heap: each heap here is one of its own, so that the slabs' code runs in the
// sanitizers' builds too, where the runtime objects themselves go to the C++ heap.
#include <gtest/gtest.h>

#include "rx/KoRxObject.h"
#include "rx/KoRxObjectHeap.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

using kohost::KoRxObjectHeap;

namespace {

// Whether the page holding p is mapped (mincore answers ENOMEM for a range with unmapped pages).
bool mapped(const void* p)
{
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    unsigned char in = 0;
    void* at = reinterpret_cast<void*>(reinterpret_cast<std::uintptr_t>(p) & ~(page - 1));
    return mincore(at, page, &in) == 0 || errno != ENOMEM;
}

// Fills an object's bytes with a mark of its own, and checks them.
void mark(void* p, std::size_t size, std::uint32_t tag)
{
    auto* b = static_cast<unsigned char*>(p);
    for (std::size_t i = 0; i < size; ++i)
        b[i] = static_cast<unsigned char>(tag * 31 + i);
}
bool marked(const void* p, std::size_t size, std::uint32_t tag)
{
    const auto* b = static_cast<const unsigned char*>(p);
    for (std::size_t i = 0; i < size; ++i)
        if (b[i] != static_cast<unsigned char>(tag * 31 + i))
            return false;
    return true;
}

} // namespace

TEST(ObjectHeap, EverySizeGivesDistinctObjectsAlignedForTheirSize)
{
    KoRxObjectHeap heap;
    struct Made {
        void* p;
        std::size_t size;
    };
    std::vector<Made> made;
    // Every size up to the largest the slabs take, and past it; enough of each to need the slabs
    // more than once.
    for (std::size_t size = 1; size <= KoRxObjectHeap::kLargest + 16; ++size)
        for (int i = 0; i < 70; ++i) {
            void* p = heap.allocate(size);
            ASSERT_NE(p, nullptr);
            // Sizes that are multiples of 16 may be of objects aligned so; smaller alignments
            // divide the size's.
            const std::size_t align = size % 16 == 0 ? 16 : 8;
            ASSERT_EQ(reinterpret_cast<std::uintptr_t>(p) % align, 0u) << "size " << size;
            EXPECT_EQ(heap.owns(p), size <= KoRxObjectHeap::kLargest) << "size " << size;
            mark(p, size, static_cast<std::uint32_t>(made.size()));
            made.push_back({p, size});
        }
    // No object's bytes overlap another's.
    for (std::size_t i = 0; i < made.size(); ++i)
        ASSERT_TRUE(marked(made[i].p, made[i].size, static_cast<std::uint32_t>(i))) << "size " << made[i].size;
    heap.flushThisThread(); // what this thread took ahead goes back
    EXPECT_EQ(heap.stats().objects, 70 * KoRxObjectHeap::kLargest);
    for (const Made& m : made)
        heap.deallocate(m.p, m.size);
    heap.trim();
    EXPECT_EQ(heap.stats().objects, 0u);
    EXPECT_EQ(heap.stats().slabs, 0u);
}

TEST(ObjectHeap, AFreedObjectIsTheNextOfItsSizeAndOfNoOther)
{
    KoRxObjectHeap heap;
    void* a = heap.allocate(200);
    void* keep = heap.allocate(208);
    heap.deallocate(a, 200);
    void* other = heap.allocate(208);
    EXPECT_NE(other, a);
    EXPECT_EQ(heap.allocate(193), a); // the same size once rounded to the grain
    heap.deallocate(a, 193);
    heap.deallocate(keep, 208);
    heap.deallocate(other, 208);
}

TEST(ObjectHeap, ASlabGoesBackToTheSystemOnceItsLastObjectComesBack)
{
    KoRxObjectHeap heap;
    constexpr std::size_t kSize = 152;
    constexpr std::size_t kPerSlab = (KoRxObjectHeap::kSlabBytes - 128) / kSize;
    constexpr std::size_t kSlabs = KoRxObjectHeap::kSpareSlabs + 24;
    std::vector<void*> made(kPerSlab * kSlabs);
    for (void*& p : made)
        p = heap.allocate(kSize);
    EXPECT_GE(heap.stats().slabs, kSlabs);
    const auto slabOf = [](void* p) {
        return reinterpret_cast<std::uintptr_t>(p) & ~std::uintptr_t{KoRxObjectHeap::kSlabBytes - 1};
    };

    // One object left in each slab holds it, with its pages.
    std::vector<void*> last;
    std::set<std::uintptr_t> seen;
    for (void* p : made)
        if (seen.insert(slabOf(p)).second)
            last.push_back(p);
        else
            heap.deallocate(p, kSize);
    heap.flushThisThread();
    EXPECT_EQ(heap.stats().objects, last.size());
    EXPECT_EQ(heap.stats().spareSlabs, 0u);
    for (void* p : last) {
        EXPECT_TRUE(heap.owns(p));
        EXPECT_TRUE(mapped(p));
    }

    // Its last object back, each slab goes, but for a few kept for the next.
    for (void* p : last)
        heap.deallocate(p, kSize);
    heap.flushThisThread();
    const KoRxObjectHeap::Stats st = heap.stats();
    EXPECT_EQ(st.objects, 0u);
    EXPECT_GE(st.spareSlabs, KoRxObjectHeap::kSpareSlabs);
    EXPECT_LE(st.spareSlabs, 2 * KoRxObjectHeap::kSpareSlabs);
    EXPECT_EQ(st.slabs, st.spareSlabs);
    const auto gone = std::count_if(last.begin(), last.end(), [](void* p) { return !mapped(p); });
    EXPECT_EQ(static_cast<std::size_t>(gone), last.size() - st.spareSlabs);

    // A kept slab serves the next objects without a new mapping; trimming gives back the rest.
    void* again = heap.allocate(kSize);
    EXPECT_EQ(heap.stats().slabs, st.spareSlabs);
    heap.deallocate(again, kSize);
    heap.trim();
    EXPECT_EQ(heap.stats().slabs, 0u);
    EXPECT_TRUE(std::none_of(last.begin(), last.end(), [](void* p) { return mapped(p); }));
}

TEST(ObjectHeap, ObjectsMadeOnOneThreadAreFreedOnOthers)
{
    KoRxObjectHeap heap;
    // Makers hand their objects to freers through one queue; each object carries its maker's mark.
    struct Item {
        void* p;
        std::size_t size;
        std::uint32_t tag;
    };
    std::mutex m;
    std::condition_variable cv;
    std::deque<Item> queue;
    int makersLeft = 4;
    std::atomic<int> bad{0};
    std::mutex liveLock;
    std::set<void*> live;
    std::atomic<bool> doubled{false};
    constexpr int kEach = 20000;
    const std::size_t sizes[] = {8, 24, 152, 216, 384, 1024};

    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) {
                const std::size_t size = sizes[(i + t) % std::size(sizes)];
                void* p = heap.allocate(size);
                {
                    std::lock_guard<std::mutex> g(liveLock);
                    if (!live.insert(p).second)
                        doubled = true;
                }
                const auto tag = static_cast<std::uint32_t>(t * kEach + i);
                mark(p, size, tag);
                // Some are freed where they were made, between others made there.
                if (i % 5 == 0) {
                    if (!marked(p, size, tag))
                        ++bad;
                    {
                        std::lock_guard<std::mutex> g(liveLock);
                        live.erase(p);
                    }
                    heap.deallocate(p, size);
                    continue;
                }
                std::lock_guard<std::mutex> g(m);
                queue.push_back({p, size, tag});
                cv.notify_one();
            }
            std::lock_guard<std::mutex> g(m);
            --makersLeft;
            cv.notify_all();
        });
    for (int t = 0; t < 3; ++t)
        threads.emplace_back([&] {
            for (;;) {
                Item it{};
                {
                    std::unique_lock<std::mutex> g(m);
                    cv.wait(g, [&] { return !queue.empty() || makersLeft == 0; });
                    if (queue.empty())
                        return;
                    it = queue.front();
                    queue.pop_front();
                }
                if (!marked(it.p, it.size, it.tag))
                    ++bad;
                {
                    std::lock_guard<std::mutex> g(liveLock);
                    live.erase(it.p);
                }
                heap.deallocate(it.p, it.size);
            }
        });
    for (std::thread& th : threads)
        th.join();
    EXPECT_EQ(bad.load(), 0);
    EXPECT_FALSE(doubled.load()) << "an object was handed out twice while in use";
    // The threads that ended handed back what they kept: every slab is wholly free.
    EXPECT_EQ(heap.stats().objects, 0u);
    heap.trim();
    EXPECT_EQ(heap.stats().slabs, 0u);
}

// A thread that ends gives back the room of a slab it took and never used without making its
// pages: one object of every size, made on threads that end, takes a page or so of each size's slab,
// not the whole slab.
TEST(ObjectHeap, AThreadThatEndsLeavesTheRoomItNeverUsedUnmade)
{
    {
        // With huge pages made for every mapping the system makes a slab's pages together.
        std::FILE* f = std::fopen("/sys/kernel/mm/transparent_hugepage/enabled", "r");
        char line[128] = {};
        const bool always = f && std::fgets(line, sizeof line, f) && std::strstr(line, "[always]");
        if (f)
            std::fclose(f);
        if (always)
            GTEST_SKIP() << "pages are made a huge page at a time";
    }
    KoRxObjectHeap heap;
    std::vector<std::pair<void*, std::size_t>> kept;
    for (int t = 0; t < 2; ++t)
        std::thread([&] {
            for (std::size_t size = KoRxObjectHeap::kGrain; size <= KoRxObjectHeap::kLargest; size += KoRxObjectHeap::kGrain)
                kept.emplace_back(heap.allocate(size), size);
        }).join();
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto resident = [page](std::uintptr_t at) {
        unsigned char in = 0;
        return mincore(reinterpret_cast<void*>(at & ~(page - 1)), page, &in) == 0 && (in & 1) != 0;
    };
    for (const auto& [p, size] : kept) {
        const auto slab = reinterpret_cast<std::uintptr_t>(p) & ~std::uintptr_t{KoRxObjectHeap::kSlabBytes - 1};
        EXPECT_FALSE(resident(slab + KoRxObjectHeap::kSlabBytes - page)) << size;
    }
    // The room is there for the next ones all the same.
    void* next = heap.allocate(64);
    mark(next, 64, 7);
    EXPECT_TRUE(marked(next, 64, 7));
    heap.deallocate(next, 64);
    for (const auto& [p, size] : kept)
        heap.deallocate(p, size);
    heap.trim();
    EXPECT_EQ(heap.stats().objects, 0u);
    EXPECT_EQ(heap.stats().slabs, 0u);
}

TEST(ObjectHeap, AnObjectOutlivesTheThreadThatMadeIt)
{
    KoRxObjectHeap heap;
    std::vector<void*> made;
    std::thread([&] {
        for (int i = 0; i < 1000; ++i) {
            made.push_back(heap.allocate(96));
            mark(made.back(), 96, static_cast<std::uint32_t>(i));
        }
    }).join();
    EXPECT_EQ(heap.stats().objects, made.size());
    for (std::size_t i = 0; i < made.size(); ++i) {
        EXPECT_TRUE(marked(made[i], 96, static_cast<std::uint32_t>(i)));
        heap.deallocate(made[i], 96);
    }
    heap.trim();
    EXPECT_EQ(heap.stats().objects, 0u);
    EXPECT_EQ(heap.stats().slabs, 0u);
}

namespace {

template <std::size_t N>
struct Sized : KoRxObject {
    unsigned char bytes[N];
};
struct Throwing : KoRxObject {
    Throwing() { throw std::runtime_error("refused"); }
    unsigned char bytes[40];
};

} // namespace

TEST(ObjectHeap, RuntimeObjectsComeFromTheObjectsHeapUnlessASanitizerWatches)
{
    KoRxObjectHeap& heap = KoRxObjectHeap::objects();
    heap.flushThisThread();
    const std::size_t before = heap.stats().objects;
    KoRxObject* small = new Sized<200>();
    KoRxObject* large = new Sized<KoRxObjectHeap::kLargest>();
    EXPECT_EQ(heap.owns(small), KoRxObjectHeap::kObjectsPooled);
    EXPECT_FALSE(heap.owns(large));
    // Freed through its base, an object goes back under its own class's size: the next of that
    // size takes its place.
    delete small;
    delete large;
    KoRxObject* next = new Sized<200>();
    if (KoRxObjectHeap::kObjectsPooled) {
        EXPECT_EQ(next, small);
    }
    delete next;
    // An object whose making throws is freed.
    EXPECT_THROW((void)new Throwing(), std::runtime_error);
    heap.flushThisThread();
    EXPECT_EQ(heap.stats().objects, before);
}
