// How the command manager reads and changes menus. The platform menu keeps item texts only
// and reports no item count, state, identifier or item data, so with it the context-menu
// steps that read a menu back leave the menu as built; a platform with complete menus
// installs its own operations.
#pragma once

#include "App/OxaCoreExport.h"
#include "win/KoWinMenu.h"

class CMenu;

class OXACORE_EXPORT OxaUiCmdMenuOps {
public:
    virtual ~OxaUiCmdMenuOps() = default;

    static OxaUiCmdMenuOps& current();
    // Null returns to the platform menu's operations. The caller keeps the object alive
    // while it is current.
    static void setCurrent(OxaUiCmdMenuOps* ops);

    // A new popup, or null.
    virtual CMenu* createPopup();
    virtual void destroy(CMenu* menu);
    // -1 when the menu does not report it.
    virtual int itemCount(CMenu* menu);
    virtual UINT itemState(CMenu* menu, UINT item, UINT flags);
    virtual UINT itemId(CMenu* menu, int position);
    // The length of the text, -1 when it cannot be read.
    virtual int itemText(CMenu* menu, UINT item, LPWSTR text, int maxCount, UINT flags);
    virtual BOOL append(CMenu* menu, UINT flags, UINT_PTR id, LPCWSTR text);
    virtual BOOL remove(CMenu* menu, UINT item, UINT flags);
    virtual BOOL modify(CMenu* menu, UINT item, UINT flags, UINT_PTR id, LPCWSTR text);
    virtual BOOL getItemInfo(CMenu* menu, UINT item, LPMENUITEMINFO info, BOOL byPosition);
    virtual BOOL setItemInfo(CMenu* menu, UINT item, LPMENUITEMINFO info, BOOL byPosition);
    virtual CMenu* subMenu(CMenu* menu, int position);
};
