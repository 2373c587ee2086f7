#include "Cmd/OxaUiCmdMenuOps.h"

#include "osx/CMenu.h"

namespace {
OxaUiCmdMenuOps*& installed()
{
    static OxaUiCmdMenuOps* ops = nullptr;
    return ops;
}
} // namespace

OxaUiCmdMenuOps& OxaUiCmdMenuOps::current()
{
    static OxaUiCmdMenuOps platform;
    OxaUiCmdMenuOps* ops = installed();
    return ops ? *ops : platform;
}

void OxaUiCmdMenuOps::setCurrent(OxaUiCmdMenuOps* ops) { installed() = ops; }

CMenu* OxaUiCmdMenuOps::createPopup()
{
    auto* menu = new CMenu;
    if (!menu->CreatePopupMenu()) {
        delete menu;
        return nullptr;
    }
    return menu;
}

void OxaUiCmdMenuOps::destroy(CMenu* menu) { delete menu; }
int OxaUiCmdMenuOps::itemCount(CMenu* menu) { return menu->GetMenuItemCount(); }
UINT OxaUiCmdMenuOps::itemState(CMenu* menu, UINT item, UINT flags) { return menu->GetMenuState(item, flags); }
UINT OxaUiCmdMenuOps::itemId(CMenu* menu, int position) { return menu->GetMenuItemID(position); }

int OxaUiCmdMenuOps::itemText(CMenu* menu, UINT item, LPWSTR text, int maxCount, UINT flags)
{
    return menu->GetMenuString(item, text, maxCount, flags);
}

BOOL OxaUiCmdMenuOps::append(CMenu* menu, UINT flags, UINT_PTR id, LPCWSTR text)
{
    return menu->AppendMenu(flags, id, text);
}

BOOL OxaUiCmdMenuOps::remove(CMenu* menu, UINT item, UINT flags) { return menu->RemoveMenu(item, flags); }

BOOL OxaUiCmdMenuOps::modify(CMenu* menu, UINT item, UINT flags, UINT_PTR id, LPCWSTR text)
{
    return menu->ModifyMenu(item, flags, id, text);
}

BOOL OxaUiCmdMenuOps::getItemInfo(CMenu* menu, UINT item, LPMENUITEMINFO info, BOOL byPosition)
{
    return menu->GetMenuItemInfo(item, info, byPosition);
}

BOOL OxaUiCmdMenuOps::setItemInfo(CMenu* menu, UINT item, LPMENUITEMINFO info, BOOL byPosition)
{
    return menu->SetMenuItemInfo(item, info, byPosition);
}

CMenu* OxaUiCmdMenuOps::subMenu(CMenu* menu, int position) { return menu->GetSubMenu(position); }
