#include "ed/KoEdMenuCmd.h"

#include "KoHost.h"
#include "KoResbuf.h"
#include "KoText.h"

#include <map>

namespace kohost {

namespace {

struct MenuArea : KoHostArea {
    std::map<std::wstring, KoMenuItemState> items; // "GROUP.ITEM", upper case
};

} // namespace

bool menuItemState(const std::wstring& group, const std::wstring& item, KoMenuItemState& state)
{
    auto& items = KoHost::instance().area<MenuArea>().items;
    auto it = items.find(toUpper(group + L"." + item));
    if (it == items.end())
        return false;
    state = it->second;
    return true;
}

} // namespace kohost

int koedMenuCmd(const wchar_t* str)
{
    if (!str)
        return KoRes::kError;
    std::wstring s = str;
    size_t eq = s.find(L'=');
    size_t dot = s.find(L'.');
    if (eq == std::wstring::npos || dot == std::wstring::npos || dot == 0 || dot + 1 >= eq)
        return KoRes::kError;
    std::wstring state = s.substr(eq + 1);
    kohost::KoMenuItemState st;
    size_t i = 0;
    while (i < state.size()) {
        if (state[i] == L'~') {
            st.enabled = false;
            ++i;
        } else if (state.compare(i, 2, L"!.") == 0) {
            st.checked = true;
            i += 2;
        } else {
            return KoRes::kError;
        }
    }
    kohost::KoHost::instance().area<kohost::MenuArea>().items[kohost::toUpper(s.substr(0, eq))] = st;
    return KoRes::kNorm;
}
