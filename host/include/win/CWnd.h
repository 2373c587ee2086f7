// Minimal windows: a handle table, visibility and styles, destruction, messages sent to a window,
// and the cursor position that input events move.
#pragma once

#include "win/CObject.h"

struct POINT {
    LONG x = 0;
    LONG y = 0;
};
typedef POINT* LPPOINT;
struct RECT {
    LONG left = 0;
    LONG top = 0;
    LONG right = 0;
    LONG bottom = 0;
};
typedef RECT* LPRECT;

struct CPoint : POINT {
    CPoint() = default;
    CPoint(LONG px, LONG py)
    {
        x = px;
        y = py;
    }
};

struct MSG {
    HWND hwnd = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    DWORD time = 0;
    POINT pt;
};
typedef MSG tagMSG;

#define WM_DESTROY 0x0002
#define WM_KEYDOWN 0x0100
#define WM_KEYUP 0x0101
#define WM_TIMER 0x0113
#define WM_MOUSEMOVE 0x0200

#define VK_TAB 0x09
#define VK_SHIFT 0x10
#define VK_CONTROL 0x11
#define VK_ESCAPE 0x1B

#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_SHOWNOACTIVATE 4
#define SW_SHOW 5
#define SW_SHOWNA 8

#define WS_OVERLAPPED 0x00000000L
#define WS_MAXIMIZEBOX 0x00010000L
#define WS_MINIMIZEBOX 0x00020000L
#define WS_THICKFRAME 0x00040000L
#define WS_SYSMENU 0x00080000L
#define WS_BORDER 0x00800000L
#define WS_CAPTION 0x00C00000L
#define WS_DISABLED 0x08000000L
#define WS_VISIBLE 0x10000000L
#define WS_CHILD 0x40000000L
#define WS_POPUP 0x80000000L

class CWnd : public CObject {
public:
    CWnd() = default;
    // Destroys the window when it still exists.
    ~CWnd() override;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    // Makes the window: it gets a handle and the style (WS_VISIBLE shows it). FALSE when it
    // already has one.
    virtual BOOL CreateEx(DWORD style, CWnd* parent = nullptr, UINT id = 0);
    // The window of a handle made by CreateEx in this host, or null.
    static CWnd* FromHandle(HWND hwnd);
    HWND GetSafeHwnd() const { return m_hWnd; }

    // SW_HIDE hides; the other commands show. Returns whether it was visible before.
    BOOL ShowWindow(int command);
    BOOL IsWindowVisible() const;
    DWORD GetStyle() const { return m_style; }
    BOOL ModifyStyle(DWORD remove, DWORD add);
    CWnd* GetParent() const { return m_parent; }
    UINT GetDlgCtrlID() const { return m_id; }
    // Sends WM_DESTROY, drops the handle, then calls PostNcDestroy (where a window that owns itself
    // deletes itself). FALSE when there is no window.
    virtual BOOL DestroyWindow();

    // Messages sent to the window arrive here; the default answers 0.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    CWnd* SetFocus();
    static CWnd* GetFocus();

    HWND m_hWnd = nullptr;

protected:
    virtual void PostNcDestroy() {}

private:
    DWORD m_style = 0;
    CWnd* m_parent = nullptr;
    UINT m_id = 0;
};

// Delivered synchronously to the window's WindowProc; 0 for an unknown window.
LRESULT SendMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
inline LRESULT SendMessage(HWND h, UINT m, WPARAM w, LPARAM l) { return SendMessageW(h, m, w, l); }

// The window that gets the mouse input while it holds the capture (a window of this host only);
// SetCapture answers the window that held it before.
HWND SetCapture(HWND hwnd);
HWND GetCapture();
BOOL ReleaseCapture();

// The cursor position in screen coordinates, as the host's input events last set it.
BOOL GetCursorPos(LPPOINT point);
BOOL SetCursorPos(int x, int y);
// Windows here cover the screen from its origin: client and screen coordinates are the same.
BOOL ScreenToClient(HWND hwnd, LPPOINT point);
BOOL ClientToScreen(HWND hwnd, LPPOINT point);
