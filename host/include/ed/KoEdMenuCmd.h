// Menu item states set by name: "GROUP.ITEM=" (enabled, unchecked), "GROUP.ITEM=~"
// (greyed), "GROUP.ITEM=!." (checked); "~" and "!." may be combined.
#pragma once

#include <string>

// 5100, or -5001 for a text that is not "GROUP.ITEM=STATE" or has an unknown state.
int koedMenuCmd(const wchar_t* str);

namespace kohost {

struct KoMenuItemState {
    bool enabled = true;
    bool checked = false;
};
// The state last set for the item (names ignore case); false when it was never set.
bool menuItemState(const std::wstring& group, const std::wstring& item, KoMenuItemState& state);

} // namespace kohost
