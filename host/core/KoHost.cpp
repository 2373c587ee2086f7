#include "KoHost.h"
#include "KoText.h"
#include "ed/KoEdIo.h"

#include <atomic>
#include <cstdio>
#include <string>

namespace kohost {

namespace {
KoHost* g_host = nullptr;
bool g_shuttingDown = false;
std::atomic<std::uint64_t> g_generation{1};
} // namespace

void reportDroppedThrow(const wchar_t* where) noexcept
{
    try {
        std::wstring why = L"an exception";
        try {
            throw;
        } catch (const std::exception& e) {
            why = fromUtf8(e.what());
        } catch (...) {
        }
        const std::wstring line = L"\n" + std::wstring(where) + L": " + why + L" (dropped)\n";
        // While the host is torn down its command line may be gone already.
        if (KoHost::exists() && !KoHost::shuttingDown())
            hostWrite(line);
        else
            std::fputs(toUtf8(line).c_str(), stderr);
    } catch (...) {
        // Nothing more can be said.
    }
}

std::uint64_t KoHost::generation() { return g_generation.load(std::memory_order_acquire); }

KoHost& KoHost::instance()
{
    if (!g_host)
        g_host = new KoHost();
    return *g_host;
}

void KoHost::reset()
{
    KoHost* h = g_host;
    if (!h)
        return;
    g_shuttingDown = true;
    delete h;
    g_host = nullptr;
    g_shuttingDown = false;
}

bool KoHost::exists() { return g_host != nullptr; }
bool KoHost::shuttingDown() { return g_shuttingDown; }

KoHost::~KoHost()
{
    // Newest first: later areas may refer to earlier ones while they close.
    // An area's destructor may still create or look up areas, so pop one at a time.
    while (!m_areas.empty()) {
        std::unique_ptr<KoHostArea> a = std::move(m_areas.back().area);
        m_areas.pop_back();
        g_generation.fetch_add(1, std::memory_order_acq_rel);
        a.reset();
    }
}

KoHostArea* KoHost::find(std::type_index t) const
{
    // Areas are looked up on every notification: the same type's name is mostly the same
    // pointer, and comparing the names' text for every other area is what costs.
    const char* name = t.name();
    for (const Slot& s : m_areas)
        if (s.type.name() == name)
            return s.area.get();
    for (const Slot& s : m_areas)
        if (s.type == t)
            return s.area.get();
    return nullptr;
}

void KoHost::add(std::type_index t, std::unique_ptr<KoHostArea> a)
{
    m_areas.push_back(Slot{t, std::move(a)});
    g_generation.fetch_add(1, std::memory_order_acq_rel);
}

} // namespace kohost
