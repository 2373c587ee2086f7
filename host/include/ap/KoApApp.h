// The host application: its main window, made with the host and ended with it.
#pragma once

#include "win/KoWinTypes.h"

class CWnd;

class KoApApp {
public:
    // The application of the current host.
    static KoApApp& theApp();
    // The handle of the main window (never null while the host lives).
    HWND mainWindowHandle();
    CWnd* mainWindow();
};

// The window of the current document's drawing view: this host shows every document in its
// main window; null without a current document.
CWnd* KovaGetCurrentDwgView();
