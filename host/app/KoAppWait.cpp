/*
 * Polls a descriptor for input, running due timers before each wait.
 */
#include "app/KoAppWait.h"

#include "win/KoWinTimer.h"

#include <cerrno>
#include <poll.h>

namespace kohost {

int waitForInput(int fd)
{
    for (;;) {
        runDueTimers();
        long next = msUntilNextTimer();
        pollfd p{fd, POLLIN, 0};
        // A negative next waits without limit; 90000 ms is cut to 60000 and recomputed.
        int n = ::poll(&p, 1, next < 0 ? -1 : static_cast<int>(next > 60000 ? 60000 : next));
        if (n > 0)
            return 1;
        if (n < 0)
            return errno == EINTR ? 0 : -1;
    }
}

} // namespace kohost
