// Menus that keep everything they are told, for the command manager's menu steps, which the
// platform menu cannot answer.
#pragma once

#include "Cmd/OxaUiCmdMenuOps.h"
#include "Cmd/OxaUiCmdMgr.h"
#include "osx/CMenu.h"

#include <map>
#include <string>
#include <vector>

class ModelMenus : public OxaUiCmdMenuOps {
public:
    struct Item {
        UINT flags;
        UINT id;
        std::wstring text;
        ULONG_PTR data = 0;
    };

    ModelMenus() { setCurrent(this); }
    ~ModelMenus() override
    {
        setCurrent(nullptr);
        for (auto& [menu, items] : m_menus)
            delete menu;
    }

    // A menu with items {id, text, weight}; an empty text with id 0 is a separator.
    struct Spec {
        UINT id;
        std::wstring text;
        OxaMenuWeight weight = 0;
        UINT flags = MF_STRING;
    };
    CMenu* make(const std::vector<Spec>& specs)
    {
        CMenu* menu = createPopup();
        for (const Spec& s : specs) {
            append(menu, s.flags, s.id, s.text.c_str());
            m_menus[menu].back().data = s.weight;
        }
        return menu;
    }
    const std::vector<Item>& items(CMenu* menu) { return m_menus.at(menu); }
    // The texts in order, separators as "-".
    std::vector<std::wstring> texts(CMenu* menu)
    {
        std::vector<std::wstring> out;
        for (const Item& i : m_menus.at(menu))
            out.push_back(i.flags & MF_SEPARATOR ? L"-" : i.text);
        return out;
    }
    bool alive(CMenu* menu) const { return m_menus.count(menu) != 0; }

    CMenu* createPopup() override
    {
        auto* menu = new CMenu;
        m_menus[menu];
        return menu;
    }
    void destroy(CMenu* menu) override
    {
        m_menus.erase(menu);
        delete menu;
    }
    int itemCount(CMenu* menu) override
    {
        auto it = m_menus.find(menu);
        return it == m_menus.end() ? -1 : static_cast<int>(it->second.size());
    }
    UINT itemState(CMenu* menu, UINT item, UINT flags) override
    {
        Item* i = find(menu, item, flags & MF_BYPOSITION);
        return i ? (i->flags & (MF_SEPARATOR | MF_GRAYED | MF_DISABLED | MF_CHECKED)) : static_cast<UINT>(-1);
    }
    UINT itemId(CMenu* menu, int position) override
    {
        Item* i = position < 0 ? nullptr : find(menu, static_cast<UINT>(position), true);
        return i ? i->id : static_cast<UINT>(-1);
    }
    int itemText(CMenu* menu, UINT item, LPWSTR text, int maxCount, UINT flags) override
    {
        Item* i = find(menu, item, flags & MF_BYPOSITION);
        if (!i || maxCount <= 0)
            return -1;
        std::wstring t = i->text.substr(0, static_cast<size_t>(maxCount - 1));
        std::copy(t.begin(), t.end(), text);
        text[t.size()] = L'\0';
        return static_cast<int>(t.size());
    }
    BOOL append(CMenu* menu, UINT flags, UINT_PTR id, LPCWSTR text) override
    {
        auto it = m_menus.find(menu);
        if (it == m_menus.end())
            return FALSE;
        it->second.push_back(Item{flags, static_cast<UINT>(id), text ? text : L""});
        return TRUE;
    }
    BOOL remove(CMenu* menu, UINT item, UINT flags) override
    {
        auto it = m_menus.find(menu);
        Item* i = find(menu, item, flags & MF_BYPOSITION);
        if (!i)
            return FALSE;
        it->second.erase(it->second.begin() + (i - it->second.data()));
        return TRUE;
    }
    BOOL modify(CMenu* menu, UINT item, UINT flags, UINT_PTR id, LPCWSTR text) override
    {
        Item* i = find(menu, item, flags & MF_BYPOSITION);
        if (!i)
            return FALSE;
        i->flags = flags & ~static_cast<UINT>(MF_BYPOSITION);
        i->id = static_cast<UINT>(id);
        i->text = text ? text : L"";
        return TRUE;
    }
    BOOL getItemInfo(CMenu* menu, UINT item, LPMENUITEMINFO info, BOOL byPosition) override
    {
        Item* i = find(menu, item, byPosition);
        if (!i || info->cbSize != sizeof(MENUITEMINFOW))
            return FALSE;
        if (info->fMask & MIIM_DATA)
            info->dwItemData = i->data;
        if (info->fMask & MIIM_TYPE)
            info->fType = i->flags & (MF_SEPARATOR | MF_OWNERDRAW);
        return TRUE;
    }
    BOOL setItemInfo(CMenu* menu, UINT item, LPMENUITEMINFO info, BOOL byPosition) override
    {
        Item* i = find(menu, item, byPosition);
        if (!i)
            return FALSE;
        if (info->fMask & MIIM_DATA)
            i->data = info->dwItemData;
        if (info->fMask & MIIM_TYPE)
            i->flags = (i->flags & ~static_cast<UINT>(MF_OWNERDRAW)) | (info->fType & MF_OWNERDRAW);
        return TRUE;
    }
    CMenu* subMenu(CMenu*, int) override { return nullptr; }

private:
    Item* find(CMenu* menu, UINT item, bool byPosition)
    {
        auto it = m_menus.find(menu);
        if (it == m_menus.end())
            return nullptr;
        auto& items = it->second;
        if (byPosition)
            return item < items.size() ? &items[item] : nullptr;
        for (Item& i : items) {
            if (i.id == item)
                return &i;
        }
        return nullptr;
    }
    std::map<CMenu*, std::vector<Item>> m_menus;
};
