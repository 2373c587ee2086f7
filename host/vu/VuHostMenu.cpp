#include "vu/VuHostMenu.h"

#include "VuHostChoice.h"
#include "ed/KoEdIo.h"

VuHostMenuItem::VuHostMenuItem(unsigned int id, const wchar_t* text, bool checked, bool enabled,
                               unsigned int flags, VuHostMenu* subMenu)
    : m_id(id), m_text(text ? text : L""), m_checked(checked), m_enabled(enabled), m_flags(flags),
      m_subMenu(subMenu)
{
}

bool VuHostMenu::createContextMenu()
{
    m_items.clear();
    m_created = true;
    return true;
}

bool VuHostMenu::appendItem(const VuHostMenuItem& item)
{
    if (!m_created)
        return false;
    m_items.push_back(item);
    return true;
}

VuHostMenuItem* VuHostMenu::find(unsigned int item, bool byPosition)
{
    if (byPosition)
        return item < m_items.size() ? &m_items[item] : nullptr;
    for (VuHostMenuItem& i : m_items)
        if (i.id() == item)
            return &i;
    return nullptr;
}

bool VuHostMenu::checkItem(unsigned int item, bool checked, bool byPosition)
{
    VuHostMenuItem* i = find(item, byPosition);
    if (!i)
        return false;
    i->setChecked(checked);
    return true;
}

bool VuHostMenu::enableItem(unsigned int item, bool enabled, bool byPosition)
{
    VuHostMenuItem* i = find(item, byPosition);
    if (!i)
        return false;
    i->setEnabled(enabled);
    return true;
}

unsigned int VuHostMenu::getMenuItemID(int position) const
{
    const VuHostMenuItem* i = itemAt(position);
    return i ? i->id() : 0;
}

const VuHostMenuItem* VuHostMenu::itemAt(int position) const
{
    if (position < 0 || position >= getMenuItemCount())
        return nullptr;
    return &m_items[static_cast<size_t>(position)];
}

unsigned int VuHostMenu::show(int, int, CWnd*, bool)
{
    if (!m_created || m_items.empty())
        return 0;
    std::wstring listing = L"\n";
    for (size_t n = 0; n < m_items.size(); ++n) {
        const VuHostMenuItem& i = m_items[n];
        listing += L"  " + std::to_wstring(n + 1) + L". " + (i.isChecked() ? L"[x] " : L"") + i.text() +
                   (i.isEnabled() ? L"" : L" (unavailable)") + (i.subMenu() ? L" >" : L"") + L"\n";
    }
    kohost::hostWrite(listing);
    for (;;) {
        kohost::KoVuChoice c = kohost::readVuChoice(L"Choose an item <none>: ");
        const VuHostMenuItem* chosen = nullptr;
        switch (c.kind) {
        case kohost::KoVuChoice::kDefault:
        case kohost::KoVuChoice::kCancel:
            return 0;
        case kohost::KoVuChoice::kPosition:
            chosen = itemAt(static_cast<int>(c.value) - 1);
            break;
        case kohost::KoVuChoice::kId:
            for (const VuHostMenuItem& i : m_items)
                if (!chosen && i.id() == static_cast<unsigned long>(c.value))
                    chosen = &i;
            break;
        case kohost::KoVuChoice::kWord:
            break;
        }
        if (chosen && chosen->isEnabled()) {
            if (chosen->subMenu())
                return chosen->subMenu()->show(0, 0);
            return chosen->id();
        }
        kohost::hostWrite(chosen ? L"\nThat item is unavailable.\n" : L"\nNo such item.\n");
    }
}
