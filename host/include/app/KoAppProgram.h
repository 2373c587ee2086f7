// The morvik program: sets the host up as the options say, runs the command
// line until QUIT or the end of input, and answers the exit status.
#pragma once

#include "app/KoAppOptions.h"

namespace kohost {

// Exit statuses of morvik.
enum KoAppExit : int {
    kAppExitOk = 0,
    kAppExitDrawing = 1, // the drawing given could not be opened
    kAppExitUsage = 2,   // bad arguments, or the script cannot be read
    kAppExitModule = 3,  // a module failed to load (the session still ran)
    kAppExitPlot = 4,    // --plot could not plot (unknown layout, bad file name, nothing shown)
};

int runApp(const KoAppOptions& options);

} // namespace kohost
