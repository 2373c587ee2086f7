// Menus of the Windows-interface layer, kept over the host's hostable menus. Popups with text
// items work: create, append, check, read an item's text and track the choice. The layer's
// other menu operations have no counterpart here and report failure without changing anything.
#pragma once

#include "App/OxaCoreExport.h"
#include "win/CObject.h"
#include "win/CStdStr.h"
#include "win/KoWinMenu.h"

class CBitmap;
class CWnd;
class OxaMenuImp;

class OXACORE_EXPORT CMenu : public CObject {
public:
    CMenu();
    ~CMenu() override;
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;

    virtual void DrawItem(LPDRAWITEMSTRUCT item);
    virtual void MeasureItem(LPMEASUREITEMSTRUCT item);

    // Replaces an earlier popup (and its items) only when the new one could be made.
    BOOL CreatePopupMenu();
    // Every item is a text item: the flags are not looked at, so a separator becomes an item
    // with that id and text. FALSE before CreatePopupMenu.
    BOOL AppendMenu(UINT flags, UINT_PTR id = 0, LPCWSTR text = nullptr);
    // item is a position counted from 1; MF_CHECKED in flags checks it, else it is cleared.
    // Always answers MF_CHECKED, as the earlier state is not kept.
    UINT CheckMenuItem(UINT item, UINT flags);
    // The text of the item at a position counted from 1, and its length. A position that
    // names no item empties text and answers 0.
    int GetMenuString(UINT position, CStdStr& text, UINT flags) const;
    // Shows the popup and waits: the position (from 1) of the chosen item, 0 when nothing was
    // chosen, -1 when the host answers an id that no item has (or there is no popup).
    BOOL TrackPopupMenuEx(UINT flags, int x, int y, CWnd* window, LPTPMPARAMS params);

    // Not available on this platform.
    BOOL CreateMenu();
    BOOL LoadMenu(LPCWSTR resourceName);
    BOOL LoadMenu(UINT resourceId);
    BOOL DestroyMenu();
    BOOL Attach(HMENU menu);
    HMENU Detach();
    static CMenu* FromHandle(HMENU menu);
    BOOL DeleteMenu(UINT item, UINT flags);
    BOOL TrackPopupMenu(UINT flags, int x, int y, CWnd* window, LPCRECT rect = nullptr);
    BOOL SetMenuInfo(LPCMENUINFO info);
    BOOL GetMenuInfo(LPMENUINFO info) const;
    BOOL AppendMenu(UINT flags, UINT_PTR id, const CBitmap* bitmap);
    BOOL GetMenuItemInfo(UINT item, LPMENUITEMINFO info, BOOL byPosition = FALSE);
    BOOL SetMenuItemInfo(UINT item, LPMENUITEMINFO info, BOOL byPosition = FALSE);
    BOOL InsertMenu(UINT position, UINT flags, UINT_PTR id = 0, LPCWSTR text = nullptr);
    BOOL InsertMenu(UINT position, UINT flags, UINT_PTR id, const CBitmap* bitmap);
    BOOL ModifyMenu(UINT position, UINT flags, UINT_PTR id = 0, LPCWSTR text = nullptr);
    BOOL ModifyMenu(UINT position, UINT flags, UINT_PTR id, const CBitmap* bitmap);
    BOOL RemoveMenu(UINT position, UINT flags);
    CMenu* GetSubMenu(int position) const;
    UINT EnableMenuItem(UINT item, UINT flags);
    int GetMenuItemCount() const;
    UINT GetMenuItemID(int position) const;
    UINT GetMenuState(UINT item, UINT flags) const;
    int GetMenuString(UINT item, LPWSTR text, int maxCount, UINT flags) const;

private:
    OxaMenuImp* m_imp;
};

// A menu of the product's resource modules. No menu resources exist on this platform.
class OXACORE_EXPORT OxaRmCMenu : public CMenu {
public:
    OxaRmCMenu() = default;
    ~OxaRmCMenu() override;

    virtual BOOL LoadMenu(LPCWSTR moduleName, LPCWSTR menuName, BOOL flag);
    virtual BOOL LoadMenu(LPCWSTR moduleName, UINT menuNumber, BOOL flag);
};
