#include "db/KoDbBlockNesting.h"

#include <pthread.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// Room a walk keeps free below it: whatever the deepest level calls (a product object's drawing,
// a stream) must still fit, with the sanitizers' larger frames too.
constexpr std::uintptr_t kStackReserve = 512 * 1024;

struct Walk {
    std::vector<kohost::KoDbStub*> path;
    std::uintptr_t stackLow = 0; // lowest address the thread's stack may reach; 0 when unknown
    bool boundsKnown = false;
};

thread_local Walk t_walk;

std::uintptr_t stackLimit(Walk& w)
{
    if (!w.boundsKnown) {
        w.boundsKnown = true;
        pthread_attr_t attr;
        if (pthread_getattr_np(pthread_self(), &attr) == 0) {
            void* base = nullptr;
            std::size_t size = 0;
            if (pthread_attr_getstack(&attr, &base, &size) == 0 && size > kStackReserve)
                w.stackLow = reinterpret_cast<std::uintptr_t>(base) + kStackReserve;
            pthread_attr_destroy(&attr);
        }
    }
    return w.stackLow;
}

bool stackRoomLeft(Walk& w)
{
    const std::uintptr_t low = stackLimit(w);
    const auto here = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
    return low == 0 || here > low;
}

} // namespace

KoDbBlockNestingScope::KoDbBlockNestingScope(const KoDbObjectId& block)
{
    Walk& w = t_walk;
    if (std::find(w.path.begin(), w.path.end(), block.stub()) != w.path.end())
        m_status = Kova::eSelfReference;
    else if (w.path.size() >= static_cast<std::size_t>(kMaxDepth) || !stackRoomLeft(w))
        m_status = Kova::eCannotNestBlockDefs;
    else
        w.path.push_back(block.stub());
}

KoDbBlockNestingScope::~KoDbBlockNestingScope()
{
    if (m_status == Kova::eOk)
        t_walk.path.pop_back();
}

int KoDbBlockNestingScope::depth() { return static_cast<int>(t_walk.path.size()); }

bool KoDbBlockNestingScope::isInside(const KoDbObjectId& block)
{
    const auto& p = t_walk.path;
    return std::find(p.begin(), p.end(), block.stub()) != p.end();
}
