// While a road runs, the main heap's growth is huge-page eligible and grows in large steps, and the
// heaps of threads that make much on it are eligible too; as the road ends, also by a throw, the
// heaps are as before. What the memory holds never changes.
#include "db/KoDbFreedMemory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace {

constexpr std::size_t kMiB = std::size_t{1} << 20;

// The VmFlags of the mapping that holds p, empty when none does.
std::string vmFlagsAt(const void* p)
{
    const auto at = reinterpret_cast<std::uintptr_t>(p);
    std::FILE* f = std::fopen("/proc/self/smaps", "r");
    if (!f)
        return {};
    char line[512];
    bool inside = false;
    std::string flags;
    while (std::fgets(line, sizeof line, f)) {
        unsigned long from = 0, to = 0;
        char dash = 0;
        if (std::sscanf(line, "%lx%c%lx ", &from, &dash, &to) == 3 && dash == '-')
            inside = from <= at && at < to;
        else if (inside && std::strncmp(line, "VmFlags:", 8) == 0) {
            flags = line + 8;
            break;
        }
    }
    std::fclose(f);
    return flags;
}

bool eligible(const std::string& flags) { return flags.find(" hg") != std::string::npos; }
bool hugePageEligible(const void* p) { return eligible(vmFlagsAt(p)); }

std::uintptr_t programBreak() { return reinterpret_cast<std::uintptr_t>(::sbrk(0)); }

// Blocks of the main heap, each filled with its own bytes.
struct Blocks {
    std::vector<std::unique_ptr<unsigned char[]>> blocks;
    static constexpr std::size_t kSize = 16 << 10;

    // Takes blocks until the break moves; how far it moved, 0 when it did not within `most`.
    std::size_t growOnce(std::size_t most)
    {
        const std::uintptr_t before = programBreak();
        for (std::size_t taken = 0; taken < most; taken += kSize) {
            blocks.push_back(std::make_unique<unsigned char[]>(kSize));
            std::memset(blocks.back().get(), static_cast<int>(blocks.size() * 7 % 251), kSize);
            if (programBreak() != before)
                return programBreak() > before ? programBreak() - before : 0;
        }
        return 0;
    }
    // Grows the heap by at least `by`; the break before, 0 when it does not grow so.
    std::uintptr_t grow(std::size_t by)
    {
        const std::uintptr_t before = programBreak();
        while (programBreak() - before < by)
            if (growOnce(4 * by) == 0)
                return 0;
        return before;
    }
    bool intact() const
    {
        for (std::size_t k = 0; k < blocks.size(); ++k)
            for (std::size_t i = 0; i < kSize; i += 509)
                if (blocks[k][i] != static_cast<unsigned char>((k + 1) * 7 % 251))
                    return false;
        return true;
    }
};

TEST(FreshMemory, TheHeapsGrowthIsHugePageEligibleOnTheRoadAndAsBeforeOnceItEndsOrThrows)
{
    if (!kohost::KoDbFreshMemory::advises())
        GTEST_SKIP() << "huge pages are not given to advised memory alone here";
    for (const bool throws : {false, true}) {
        SCOPED_TRACE(throws ? "the road throws" : "the road ends");
        Blocks heap;
        const unsigned char* fresh = nullptr;
        try {
            const kohost::KoDbFreshMemory road;
            // The first growth is padded; what follows must be advised, wherever the helper is.
            const std::size_t step = heap.growOnce(256 * kMiB);
            const std::uintptr_t from = heap.grow(64 * kMiB);
            if (step == 0 || from == 0)
                GTEST_SKIP() << "the allocator does not take memory by the program break";
            EXPECT_GE(step, 64 * kMiB) << "the heap grows in large steps";
            kohost::KoDbFreshMemory::catchUp();
            fresh = reinterpret_cast<const unsigned char*>((from + 32 * kMiB) & ~(2 * kMiB - 1));
            EXPECT_TRUE(hugePageEligible(fresh)) << vmFlagsAt(fresh);
            { const kohost::KoDbFreshMemory inner; }
            EXPECT_TRUE(hugePageEligible(fresh)) << "an inner road's end is not the outer's";
            EXPECT_TRUE(heap.intact());
            if (throws)
                throw std::runtime_error("cut short");
        } catch (const std::runtime_error&) {
        }
        ASSERT_NE(fresh, nullptr);
        EXPECT_FALSE(hugePageEligible(fresh)) << vmFlagsAt(fresh);
        EXPECT_TRUE(heap.intact());
        const std::size_t after = heap.growOnce(256 * kMiB);
        EXPECT_LT(after, 64 * kMiB) << "the padding is the library's default again";
    }
}

// A thread that makes much on a road has its own heap advised as well, on each road anew, and as
// before once the road ends.
TEST(FreshMemory, AThreadsHeapIsHugePageEligibleOnEachRoadAndAsBeforeOnceItEnds)
{
    if (!kohost::KoDbFreshMemory::advisesThreadHeaps())
        GTEST_SKIP() << "huge pages are not given to advised memory alone here, or another allocator stands in";
    std::unique_ptr<unsigned char[]> made; // the thread's, kept so that its heap stays
    std::string onRoad, afterInner, afterRoad, onNextRoad;
    std::thread([&] {
        made = std::make_unique<unsigned char[]>(4096);
        {
            const kohost::KoDbFreshMemory road;
            kohost::KoDbFreshMemory::adviseThisThreadsHeap();
            onRoad = vmFlagsAt(made.get());
            { const kohost::KoDbFreshMemory inner; }
            afterInner = vmFlagsAt(made.get());
        }
        afterRoad = vmFlagsAt(made.get());
        const kohost::KoDbFreshMemory next;
        kohost::KoDbFreshMemory::adviseThisThreadsHeap();
        onNextRoad = vmFlagsAt(made.get());
    }).join();
    if (reinterpret_cast<std::uintptr_t>(made.get()) < programBreak())
        GTEST_SKIP() << "the thread's blocks come from the main heap";
    EXPECT_TRUE(eligible(onRoad)) << onRoad;
    EXPECT_TRUE(eligible(afterInner)) << "an inner road's end is not the outer's";
    EXPECT_FALSE(eligible(afterRoad)) << afterRoad;
    EXPECT_TRUE(eligible(onNextRoad)) << "each road advises the heap anew";
}

// Where another allocator stands in for the C library's (a sanitizer's, one loaded first), what lies
// around a thread's blocks is none of the road's business: its advice stays as it was.
TEST(FreshMemory, AThreadsBlocksFromAnotherAllocatorKeepTheAdviceTheyHad)
{
    if (!kohost::KoDbFreshMemory::advises() || kohost::KoDbFreshMemory::advisesThreadHeaps())
        GTEST_SKIP() << "huge pages are not given to advised memory alone here, or the C library's heaps are in use";
    const auto advice = [](const std::string& flags) {
        return std::string(eligible(flags) ? "hg" : "") + (flags.find(" nh") != std::string::npos ? "nh" : "");
    };
    std::string before, onRoad, afterRoad;
    std::thread([&] {
        const auto made = std::make_unique<unsigned char[]>(4096);
        before = advice(vmFlagsAt(made.get()));
        {
            const kohost::KoDbFreshMemory road;
            kohost::KoDbFreshMemory::adviseThisThreadsHeap();
            onRoad = advice(vmFlagsAt(made.get()));
        }
        afterRoad = advice(vmFlagsAt(made.get()));
    }).join();
    EXPECT_EQ(onRoad, before);
    EXPECT_EQ(afterRoad, before);
}

} // namespace
