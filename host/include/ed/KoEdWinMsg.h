// Window messages that modules may watch: a key typed at a request ("~key NAME", or
// "~keydown NAME" and "~keyup NAME" to hold it) is a message that the watch functions see,
// and may rewrite, before it reaches the window that has the focus.
#pragma once

#include "win/CWnd.h"

#include <string>

typedef void (*KoEdWatchWinMsgFn)(MSG* msg);

// False for null or one already watching (add) or not watching (remove).
bool koedRegisterWatchWinMsg(KoEdWatchWinMsgFn fn);
bool koedRemoveWatchWinMsg(KoEdWatchWinMsgFn fn);

namespace kohost {

// The watch functions see the message in the order they were registered, then it goes to its
// window (the focus window when it names none). What the window answers.
LRESULT dispatchWinMsg(MSG& msg);
// The key code of a key name: TAB, SHIFT, CTRL, ESC, ENTER, SPACE, or a letter or digit; 0 for
// any other name.
UINT virtualKeyOf(const std::wstring& name);

} // namespace kohost
