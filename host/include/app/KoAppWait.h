// Waiting for input while the host's timers keep running.
#pragma once

namespace kohost {

// Runs the timers that are due and waits until fd has input, waking for each timer
// as it falls due. 1 when fd is readable, 0 when a signal interrupted the wait, -1 on error.
int waitForInput(int fd);

} // namespace kohost
