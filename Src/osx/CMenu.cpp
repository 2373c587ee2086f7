#include "osx/CMenu.h"

#include "vu/VuHostMenu.h"

#include <vector>

// The host menu and the texts of its items, in the order they were appended.
class OxaMenuImp : public VuHostMenu {
public:
    std::vector<CStdStr> m_texts;
};

namespace {
constexpr UINT kAllBits = static_cast<UINT>(-1);
}

CMenu::CMenu() : m_imp(nullptr) {}

CMenu::~CMenu()
{
    delete m_imp;
}

void CMenu::DrawItem(LPDRAWITEMSTRUCT) {}

void CMenu::MeasureItem(LPMEASUREITEMSTRUCT) {}

BOOL CMenu::CreatePopupMenu()
{
    OxaMenuImp* imp = new OxaMenuImp;
    if (!imp->createContextMenu()) {
        delete imp;
        return FALSE;
    }
    delete m_imp;
    m_imp = imp;
    return TRUE;
}

BOOL CMenu::AppendMenu(UINT, UINT_PTR id, LPCWSTR text)
{
    if (!m_imp)
        return FALSE;
    if (!m_imp->appendItem(VuHostMenuItem(static_cast<unsigned int>(id), text, false, true, 0, nullptr)))
        return FALSE;
    m_imp->m_texts.emplace_back(text);
    return TRUE;
}

UINT CMenu::CheckMenuItem(UINT item, UINT flags)
{
    if (m_imp && item > 0)
        m_imp->checkItem(item - 1, (flags & MF_CHECKED) != 0, true);
    return MF_CHECKED;
}

int CMenu::GetMenuString(UINT position, CStdStr& text, UINT) const
{
    if (!m_imp || position == 0 || position > m_imp->m_texts.size()) {
        text.Empty();
        return 0;
    }
    text = m_imp->m_texts[position - 1];
    return text.GetLength();
}

BOOL CMenu::TrackPopupMenuEx(UINT, int x, int y, CWnd*, LPTPMPARAMS)
{
    if (!m_imp)
        return -1;
    const unsigned int chosen = m_imp->show(x, y, nullptr, true);
    if (chosen == 0)
        return 0;
    // The whole position is returned: menus longer than a signed byte still answer right.
    for (int position = 0; position < m_imp->getMenuItemCount(); ++position)
        if (m_imp->getMenuItemID(position) == chosen)
            return position + 1;
    return -1;
}

BOOL CMenu::CreateMenu()
{
    return FALSE;
}
BOOL CMenu::LoadMenu(LPCWSTR)
{
    return FALSE;
}
BOOL CMenu::LoadMenu(UINT)
{
    return FALSE;
}
BOOL CMenu::DestroyMenu()
{
    return FALSE;
}
BOOL CMenu::Attach(HMENU)
{
    return FALSE;
}
HMENU CMenu::Detach()
{
    return nullptr;
}
CMenu* CMenu::FromHandle(HMENU)
{
    return nullptr;
}
BOOL CMenu::DeleteMenu(UINT, UINT)
{
    return FALSE;
}
BOOL CMenu::TrackPopupMenu(UINT, int, int, CWnd*, LPCRECT)
{
    return FALSE;
}
BOOL CMenu::SetMenuInfo(LPCMENUINFO)
{
    return FALSE;
}
BOOL CMenu::GetMenuInfo(LPMENUINFO) const
{
    return FALSE;
}
BOOL CMenu::AppendMenu(UINT, UINT_PTR, const CBitmap*)
{
    return FALSE;
}
BOOL CMenu::GetMenuItemInfo(UINT, LPMENUITEMINFO, BOOL)
{
    return FALSE;
}
BOOL CMenu::SetMenuItemInfo(UINT, LPMENUITEMINFO, BOOL)
{
    return FALSE;
}
BOOL CMenu::InsertMenu(UINT, UINT, UINT_PTR, LPCWSTR)
{
    return FALSE;
}
BOOL CMenu::InsertMenu(UINT, UINT, UINT_PTR, const CBitmap*)
{
    return FALSE;
}
BOOL CMenu::ModifyMenu(UINT, UINT, UINT_PTR, LPCWSTR)
{
    return FALSE;
}
BOOL CMenu::ModifyMenu(UINT, UINT, UINT_PTR, const CBitmap*)
{
    return FALSE;
}
BOOL CMenu::RemoveMenu(UINT, UINT)
{
    return FALSE;
}
CMenu* CMenu::GetSubMenu(int) const
{
    return nullptr;
}
UINT CMenu::EnableMenuItem(UINT, UINT)
{
    return kAllBits;
}
int CMenu::GetMenuItemCount() const
{
    return -1;
}
UINT CMenu::GetMenuItemID(int) const
{
    return kAllBits;
}
UINT CMenu::GetMenuState(UINT, UINT) const
{
    return kAllBits;
}
int CMenu::GetMenuString(UINT, LPWSTR, int, UINT) const
{
    return -1;
}

OxaRmCMenu::~OxaRmCMenu() = default;

BOOL OxaRmCMenu::LoadMenu(LPCWSTR, LPCWSTR, BOOL)
{
    return FALSE;
}
BOOL OxaRmCMenu::LoadMenu(LPCWSTR, UINT, BOOL)
{
    return FALSE;
}
