#include "Grips/OxaGripEditModeMessageHandler.h"

#include "OxaGripEditModeSwitch.h"
#include "ap/KoApApp.h"

void OxaGripEditModeMessageHandler::message(const tagMSG* msg)
{
    if (!m_owner || !msg || msg->message != WM_KEYUP || msg->wParam != m_key)
        return;
    ++m_count;
    m_owner->setNext();
    simulateMouseMove();
}

void OxaGripEditModeMessageHandler::simulateMouseMove()
{
    CWnd* view = KovaGetCurrentDwgView();
    if (!view)
        return;
    POINT pt;
    if (!GetCursorPos(&pt) || !ScreenToClient(view->GetSafeHwnd(), &pt))
        return;
    const LPARAM at = static_cast<LPARAM>((static_cast<unsigned>(pt.y) & 0xFFFFu) << 16 |
                                          (static_cast<unsigned>(pt.x) & 0xFFFFu));
    SendMessage(view->GetSafeHwnd(), WM_MOUSEMOVE, 0, at);
}
