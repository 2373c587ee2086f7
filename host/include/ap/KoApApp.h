// The host application: its main window, made with the host and ended with it.
#pragma once

#include "win/CWnd.h"

class CWnd;

class KoApApp {
public:
    // The application of the current host.
    static KoApApp& theApp();
    // The handle of the main window (never null while the host lives).
    HWND mainWindowHandle();
    CWnd* mainWindow();
    // Where the last mouse move sent to the main window put the cursor, in client coordinates.
    POINT lastMouseMove() const;
};

// The window of the current document's drawing view: this host shows every document in its
// main window; null without a current document.
CWnd* KovaGetCurrentDwgView();
