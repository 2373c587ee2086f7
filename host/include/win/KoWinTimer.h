// Timers run by the host's loop: morvik calls kohost::runDueTimers() between inputs; tests move
// the timer clock with kohost::advanceTimers(). Callbacks run on the calling thread.
#pragma once

#include "win/KoWinTypes.h"

typedef void (*TIMERPROC)(HWND hwnd, UINT message, UINT_PTR idEvent, DWORD time);

// With a window, the timer is that window's timer idEvent (a repeat replaces it); without one,
// idEvent is ignored and a new id is returned. Periods under 10 ms count as 10. 0 on failure.
UINT_PTR SetTimer(HWND hwnd, UINT_PTR idEvent, UINT elapse, TIMERPROC proc);
BOOL KillTimer(HWND hwnd, UINT_PTR idEvent);
// Milliseconds on the timer clock.
DWORD GetTickCount();

namespace kohost {

// Fires each timer that is due once (late timers do not catch up), earliest first.
void runDueTimers();
// Moves the timer clock forward by ms, firing every tick that falls in that span in time order
// (a 300 ms timer fires three times in 1000 ms). From the first call on, the clock of this host
// stops following real time and moves only this way, so that tests are exact.
void advanceTimers(unsigned ms);
// Milliseconds until the next timer is due (0 if one is due now); -1 with no timers.
long msUntilNextTimer();

} // namespace kohost
