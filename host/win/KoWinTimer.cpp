#include "win/KoWinTimer.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include "KoHost.h"
#include "win/CWnd.h"

namespace {

struct Timer {
    HWND hwnd;
    UINT_PTR id;
    UINT period;
    TIMERPROC proc;
    long long due;
    unsigned long serial; // changes whenever the timer is set again
};

struct KoWinTimerArea : kohost::KoHostArea {
    std::vector<Timer> timers;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    long long offset = 0; // what advanceTimers added
    bool manual = false;  // once advanceTimers is used, only it moves the clock
    long long frozen = 0;
    UINT_PTR nextId = 1;
    unsigned long nextSerial = 1;

    long long now() const
    {
        using namespace std::chrono;
        return manual ? frozen : duration_cast<milliseconds>(steady_clock::now() - start).count() + offset;
    }
    Timer* find(HWND hwnd, UINT_PTR id)
    {
        for (Timer& t : timers)
            if (t.hwnd == hwnd && t.id == id)
                return &t;
        return nullptr;
    }
    // The earliest timer due at or before limit (the first set wins a tie).
    Timer* earliest(long long limit)
    {
        Timer* best = nullptr;
        for (Timer& t : timers)
            if (t.due <= limit && (!best || t.due < best->due || (t.due == best->due && t.serial < best->serial)))
                best = &t;
        return best;
    }
};

KoWinTimerArea& timers() { return kohost::KoHost::instance().area<KoWinTimerArea>(); }

void fire(HWND hwnd, UINT_PTR id, TIMERPROC proc, long long at)
{
    if (proc)
        proc(hwnd, WM_TIMER, id, static_cast<DWORD>(at));
    else if (hwnd)
        SendMessageW(hwnd, WM_TIMER, id, 0);
}

} // namespace

UINT_PTR SetTimer(HWND hwnd, UINT_PTR idEvent, UINT elapse, TIMERPROC proc)
{
    KoWinTimerArea& a = timers();
    UINT period = std::max(elapse, 10u);
    if (!hwnd) {
        idEvent = a.nextId++;
    } else if (idEvent == 0) {
        return 0;
    }
    Timer t{hwnd, idEvent, period, proc, a.now() + period, a.nextSerial++};
    if (Timer* old = a.find(hwnd, idEvent))
        *old = t;
    else
        a.timers.push_back(t);
    return idEvent;
}

BOOL KillTimer(HWND hwnd, UINT_PTR idEvent)
{
    KoWinTimerArea& a = timers();
    auto it = std::find_if(a.timers.begin(), a.timers.end(),
                           [&](const Timer& t) { return t.hwnd == hwnd && t.id == idEvent; });
    if (it == a.timers.end())
        return FALSE;
    a.timers.erase(it);
    return TRUE;
}

DWORD GetTickCount() { return static_cast<DWORD>(timers().now()); }

namespace kohost {

void runDueTimers()
{
    KoWinTimerArea& a = timers();
    long long now = a.now();
    // Fixed before firing: a timer set by a callback waits for the next round.
    std::vector<std::pair<long long, unsigned long>> due;
    for (const Timer& t : a.timers)
        if (t.due <= now)
            due.emplace_back(t.due, t.serial);
    std::sort(due.begin(), due.end());
    for (const auto& entry : due) {
        const unsigned long serial = entry.second;
        auto it = std::find_if(a.timers.begin(), a.timers.end(), [serial](const Timer& t) { return t.serial == serial; });
        if (it == a.timers.end())
            continue; // killed or set again by an earlier callback
        it->due = now + it->period;
        fire(it->hwnd, it->id, it->proc, now);
    }
}

void advanceTimers(unsigned ms)
{
    KoWinTimerArea& a = timers();
    if (!a.manual) {
        a.frozen = a.now();
        a.manual = true;
    }
    long long target = a.frozen + ms;
    while (Timer* t = a.earliest(target)) {
        long long at = t->due;
        a.frozen = std::max(a.frozen, at);
        t->due = at + t->period;
        fire(t->hwnd, t->id, t->proc, at);
    }
    a.frozen = target;
}

long msUntilNextTimer()
{
    KoWinTimerArea& a = timers();
    Timer* t = a.earliest(INT64_MAX);
    if (!t)
        return -1;
    return static_cast<long>(std::max(0LL, t->due - a.now()));
}

} // namespace kohost
