/*
 * Models windows as table entries: a handle is a generated number mapped to its CWnd, while
 * visibility, focus, capture and cursor are plain state. The table lives in an area of the current
 * KoHost. SendMessageW looks up the handle and calls WindowProc directly, so a message is handled
 * before the call returns.
 */
#include "win/CWnd.h"

#include <map>

#include "KoHost.h"

namespace {

struct KoWinWindowArea : kohost::KoHostArea {
    std::map<HWND, CWnd*> windows;
    // Handles run 0x10000, 0x10010 and so on and are not reused within a host, so a stale one
    // finds nothing instead of a newer window.
    std::uintptr_t nextHandle = 0x10000;
    CWnd* focus = nullptr;
    HWND capture = nullptr;
    POINT cursor;
};

KoWinWindowArea& windows() { return kohost::KoHost::instance().area<KoWinWindowArea>(); }

// Without creating a host when none is left (a window may outlive the host that made it).
KoWinWindowArea* existingWindows()
{
    return kohost::KoHost::exists() ? kohost::KoHost::instance().findArea<KoWinWindowArea>() : nullptr;
}

} // namespace

CWnd::~CWnd()
{
    if (m_hWnd && existingWindows())
        CWnd::DestroyWindow();
}

BOOL CWnd::CreateEx(DWORD style, CWnd* parent, UINT id)
{
    if (m_hWnd)
        return FALSE;
    KoWinWindowArea& a = windows();
    m_hWnd = reinterpret_cast<HWND>(a.nextHandle);
    a.nextHandle += 16;
    a.windows[m_hWnd] = this;
    m_style = style;
    m_parent = parent;
    m_id = id;
    return TRUE;
}

CWnd* CWnd::FromHandle(HWND hwnd)
{
    KoWinWindowArea* a = existingWindows();
    if (!a || !hwnd)
        return nullptr;
    auto it = a->windows.find(hwnd);
    return it == a->windows.end() ? nullptr : it->second;
}

BOOL CWnd::ShowWindow(int command)
{
    BOOL was = IsWindowVisible();
    if (command == SW_HIDE)
        m_style &= ~static_cast<DWORD>(WS_VISIBLE);
    else
        m_style |= static_cast<DWORD>(WS_VISIBLE);
    return was;
}

BOOL CWnd::IsWindowVisible() const { return m_hWnd && (m_style & WS_VISIBLE) ? TRUE : FALSE; }

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add)
{
    if (!m_hWnd)
        return FALSE;
    DWORD before = m_style;
    // Removal comes first, so a bit in both masks ends up set. Adding a bit that is already there
    // changes nothing and gives FALSE.
    m_style = (m_style & ~remove) | add;
    return before != m_style;
}

BOOL CWnd::DestroyWindow()
{
    if (!m_hWnd)
        return FALSE;
    // Sent while the handle is still registered, so a handler can still use the window.
    WindowProc(WM_DESTROY, 0, 0);
    if (KoWinWindowArea* a = existingWindows()) {
        a->windows.erase(m_hWnd);
        if (a->focus == this)
            a->focus = nullptr;
        if (a->capture == m_hWnd)
            a->capture = nullptr;
    }
    m_hWnd = nullptr;
    m_style &= ~static_cast<DWORD>(WS_VISIBLE);
    // Must stay last: in MFC usage an override may delete the object here, so no member may be
    // touched afterwards.
    PostNcDestroy();
    return TRUE;
}

LRESULT CWnd::WindowProc(UINT, WPARAM, LPARAM) { return 0; }

CWnd* CWnd::SetFocus()
{
    KoWinWindowArea& a = windows();
    CWnd* previous = a.focus;
    if (m_hWnd)
        a.focus = this;
    return previous;
}

CWnd* CWnd::GetFocus()
{
    KoWinWindowArea* a = existingWindows();
    return a ? a->focus : nullptr;
}

HWND SetCapture(HWND hwnd)
{
    KoWinWindowArea& a = windows();
    HWND previous = a.capture;
    // An unknown or null handle leaves the capture as it is; ReleaseCapture clears it.
    if (a.windows.count(hwnd))
        a.capture = hwnd;
    return previous;
}

HWND GetCapture()
{
    KoWinWindowArea* a = existingWindows();
    return a ? a->capture : nullptr;
}

BOOL ReleaseCapture()
{
    if (KoWinWindowArea* a = existingWindows())
        a->capture = nullptr;
    return TRUE;
}

LRESULT SendMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    CWnd* w = CWnd::FromHandle(hwnd);
    return w ? w->WindowProc(message, wParam, lParam) : 0;
}

BOOL GetCursorPos(LPPOINT point)
{
    if (!point)
        return FALSE;
    *point = windows().cursor;
    return TRUE;
}

BOOL SetCursorPos(int x, int y)
{
    windows().cursor.x = x;
    windows().cursor.y = y;
    return TRUE;
}

// Client and screen coordinates coincide here, so the point stays unchanged.
BOOL ScreenToClient(HWND, LPPOINT point) { return point ? TRUE : FALSE; }
BOOL ClientToScreen(HWND, LPPOINT point) { return point ? TRUE : FALSE; }
