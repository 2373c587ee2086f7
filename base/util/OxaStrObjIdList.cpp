/*
 * Pairs names with object ids and looks them up either way by linear scan, the first match
 * winning.
 */
#include "OxaStrObjIdList.h"

#include "KoText.h"

KoDbObjectId OxaStrObjIdList::findId(const wchar_t* name) const
{
    if (!name)
        return KoDbObjectId();
    for (const auto& [n, id] : m_items)
        if (kohost::equalsNoCase(n, name))
            return id;
    return KoDbObjectId();
}

bool OxaStrObjIdList::findName(KoDbObjectId id, std::wstring& name) const
{
    for (const auto& [n, i] : m_items)
        if (i == id) {
            name = n;
            return true;
        }
    return false;
}

void OxaStrObjIdList::AddAlpha(const wchar_t* name, KoDbObjectId id)
{
    const std::wstring text = name ? name : L"";
    const std::wstring key = kohost::toUpper(text);
    auto at = m_items.begin();
    // Passing equal keys keeps duplicates in order of arrival: "b" added to "A", "B", "c" lands at
    // index 2, its case kept.
    while (at != m_items.end() && kohost::toUpper(at->first) <= key)
        ++at;
    m_items.emplace(at, text, id);
}
