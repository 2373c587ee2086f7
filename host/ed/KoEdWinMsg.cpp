/*
 * Turns key events of the editor's input into window messages and shows them to registered watch
 * functions before sending them on to a window. The first use of the host area starts observing
 * the input, and its destruction stops it. A key event is mapped to a virtual key, wrapped in a
 * message and passed to dispatchWinMsg(), which other code can also call directly.
 */
#include "ed/KoEdWinMsg.h"

#include "KoHost.h"
#include "KoText.h"
#include "ed/KoEdInput.h"

#include <algorithm>
#include <vector>

namespace {

// Key events of the input become messages while anything watches them.
class KeyEvents : public kohost::KoEdInputObserver {
public:
    bool inputEvent(const kohost::KoEdEvent& ev) override;
};

struct WinMsgArea : kohost::KoHostArea {
    WinMsgArea() { kohost::addInputObserver(&keys); }
    ~WinMsgArea() override { kohost::removeInputObserver(&keys); }
    std::vector<KoEdWatchWinMsgFn> watchers;
    KeyEvents keys;
};

WinMsgArea& winMsgArea()
{
    return kohost::KoHost::instance().area<WinMsgArea>();
}

void sendKey(UINT message, UINT key)
{
    MSG msg;
    msg.message = message;
    msg.wParam = key;
    msg.lParam = 1; // one repeat
    kohost::dispatchWinMsg(msg);
}

// A "key" event is a whole stroke and sends down, then up; "keydown" and "keyup" send one message
// each. The argument is trimmed, so " tab " gives VK_TAB. Blank or unknown names map to 0 and
// return false, with nothing sent.
bool KeyEvents::inputEvent(const kohost::KoEdEvent& ev)
{
    const bool down = ev.name == L"keydown", up = ev.name == L"keyup";
    if (!down && !up && ev.name != L"key")
        return false;
    std::wstring name = ev.args;
    name.erase(0, name.find_first_not_of(L' '));
    name.erase(name.find_last_not_of(L' ') + 1);
    UINT key = kohost::virtualKeyOf(name);
    if (key == 0)
        return false;
    if (!up)
        sendKey(WM_KEYDOWN, key);
    if (!down)
        sendKey(WM_KEYUP, key);
    return true;
}

} // namespace

bool koedRegisterWatchWinMsg(KoEdWatchWinMsgFn fn)
{
    auto& w = winMsgArea().watchers;
    if (!fn || std::find(w.begin(), w.end(), fn) != w.end())
        return false;
    w.push_back(fn);
    return true;
}

// The host is checked first, because asking for the area goes through its instance, which must not
// happen once it is gone or shutting down.
bool koedRemoveWatchWinMsg(KoEdWatchWinMsgFn fn)
{
    if (!kohost::KoHost::exists() || kohost::KoHost::shuttingDown())
        return false;
    auto& w = winMsgArea().watchers;
    auto it = std::find(w.begin(), w.end(), fn);
    if (!fn || it == w.end())
        return false;
    w.erase(it);
    return true;
}

namespace kohost {

// A function removed by an earlier one during this round is still called, as the copy keeps it.
// Without a window in the message the focus window receives it; with neither, the result is 0.
LRESULT dispatchWinMsg(MSG& msg)
{
    // A copy: a watch function may remove itself.
    for (KoEdWatchWinMsgFn fn : std::vector<KoEdWatchWinMsgFn>(winMsgArea().watchers))
        fn(&msg);
    HWND target = msg.hwnd;
    if (!target)
        if (CWnd* focus = CWnd::GetFocus())
            target = focus->GetSafeHwnd();
    return target ? SendMessageW(target, msg.message, msg.wParam, msg.lParam) : 0;
}

UINT virtualKeyOf(const std::wstring& name)
{
    const std::wstring n = toUpper(name);
    struct Named {
        const wchar_t* name;
        UINT key;
    };
    static const Named kNamed[] = {{L"TAB", VK_TAB},     {L"SHIFT", VK_SHIFT}, {L"CTRL", VK_CONTROL},
                                   {L"ESC", VK_ESCAPE},  {L"ENTER", 0x0D},     {L"SPACE", 0x20}};
    for (const Named& k : kNamed)
        if (n == k.name)
            return k.key;
    // Virtual key codes of letters and digits equal their upper-case character codes, so "a"
    // becomes 'A', 0x41.
    if (n.size() == 1 && ((n[0] >= L'A' && n[0] <= L'Z') || (n[0] >= L'0' && n[0] <= L'9')))
        return static_cast<UINT>(n[0]);
    return 0;
}

} // namespace kohost
