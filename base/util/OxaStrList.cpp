/*
 * Keeps a list of names addressed by index, sorted by case-sensitive comparison in OxaStrList and
 * in order of arrival in OxaStrListUnsorted. Lookups scan from the front and give the first match
 * or -1.
 */
#include "OxaStrList.h"

#include <algorithm>

OxaStrList::~OxaStrList() = default;

int OxaStrList::find(const wchar_t* name) const
{
    const std::wstring wanted = name ? name : L"";
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].GetString() == wanted)
            return static_cast<int>(i);
    return -1;
}

int OxaStrList::findNoCase(const wchar_t* name) const
{
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].CompareNoCase(name ? name : L"") == 0)
            return static_cast<int>(i);
    return -1;
}

int OxaStrList::add(const wchar_t* name)
{
    OxaRmCString item(name ? name : L"");
    // upper_bound puts a duplicate after its equals: adding "b" to "a", "b", "c" returns 2, and
    // "c" moves to index 3.
    auto at = std::upper_bound(m_items.begin(), m_items.end(), item,
                               [](const OxaRmCString& a, const OxaRmCString& b) {
                                   return std::wstring(a.GetString()) < std::wstring(b.GetString());
                               });
    return static_cast<int>(m_items.insert(at, item) - m_items.begin());
}

bool OxaStrList::remove(const wchar_t* name)
{
    // An unknown name gives -1 here, which removeAt() rejects.
    return removeAt(find(name));
}

bool OxaStrList::removeAt(int i)
{
    if (i < 0 || i >= count())
        return false;
    m_items.erase(m_items.begin() + i);
    return true;
}

int OxaStrListUnsorted::add(const wchar_t* name)
{
    m_items.emplace_back(name ? name : L"");
    return count() - 1;
}
