// Hostable popup menus. A menu is shown on the command line as numbered items and
// answered from the input source: an item number, "~dialog ID" or an empty line
// (nothing chosen).
#pragma once

#include <memory>
#include <string>
#include <vector>

class VuHostMenu;
class CWnd;

class VuHostMenuItem {
public:
    // subMenu is owned by the caller and must outlive the menu it is appended to.
    VuHostMenuItem(unsigned int id, const wchar_t* text, bool checked = false, bool enabled = true,
                   unsigned int flags = 0, VuHostMenu* subMenu = nullptr);

    unsigned int id() const { return m_id; }
    const std::wstring& text() const { return m_text; }
    bool isChecked() const { return m_checked; }
    void setChecked(bool on) { m_checked = on; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool on) { m_enabled = on; }
    unsigned int flags() const { return m_flags; }
    VuHostMenu* subMenu() const { return m_subMenu; }

private:
    unsigned int m_id;
    std::wstring m_text;
    bool m_checked;
    bool m_enabled;
    unsigned int m_flags;
    VuHostMenu* m_subMenu;
};

class VuHostMenu {
public:
    VuHostMenu() = default;
    virtual ~VuHostMenu() = default;

    // Starts an empty context menu, dropping the items of an earlier one.
    virtual bool createContextMenu();
    bool isCreated() const { return m_created; }

    // False before createContextMenu.
    virtual bool appendItem(const VuHostMenuItem& item);
    // By position (0-based) or by id; false when nothing matches.
    virtual bool checkItem(unsigned int item, bool checked, bool byPosition = false);
    virtual bool enableItem(unsigned int item, bool enabled, bool byPosition = false);

    // Shows the menu and waits for the choice: the chosen item's id, or 0 when nothing
    // was chosen. x, y and parent place the menu on screen and mean nothing on the
    // command line; with returnCmd false the id is still returned, as no window
    // exists to post it to.
    virtual unsigned int show(int x, int y, CWnd* parent = nullptr, bool returnCmd = true);

    int getMenuItemCount() const { return static_cast<int>(m_items.size()); }
    // The id of the item at a position, or 0 out of range.
    unsigned int getMenuItemID(int position) const;
    const VuHostMenuItem* itemAt(int position) const;

private:
    VuHostMenuItem* find(unsigned int item, bool byPosition);

    bool m_created = false;
    std::vector<VuHostMenuItem> m_items;
};
