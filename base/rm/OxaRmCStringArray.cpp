#include "OxaRmCStringArray.h"

namespace {

bool same(const OxaRmCString& a, const wchar_t* b, bool ignoreCase)
{
    return ignoreCase ? a.CompareNoCase(b) == 0 : a.Compare(b) == 0;
}

} // namespace

int OxaRmCStringArray::Add(const OxaRmCString& s)
{
    m_items.push_back(s);
    return GetSize() - 1;
}

int OxaRmCStringArray::addUnique(const OxaRmCString& s, bool ignoreCase)
{
    int at = find(s, ignoreCase);
    return at >= 0 ? at : Add(s);
}

bool OxaRmCStringArray::contains(const wchar_t* s, bool ignoreCase) const { return find(s, ignoreCase) >= 0; }

int OxaRmCStringArray::find(const wchar_t* s, bool ignoreCase) const
{
    for (size_t i = 0; i < m_items.size(); ++i)
        if (same(m_items[i], s, ignoreCase))
            return static_cast<int>(i);
    return -1;
}

void OxaRmCStringArray::RemoveAt(int index, int count)
{
    if (index < 0 || count <= 0 || static_cast<size_t>(index) >= m_items.size())
        return;
    auto first = m_items.begin() + index;
    auto last = static_cast<size_t>(index + count) >= m_items.size() ? m_items.end() : first + count;
    m_items.erase(first, last);
}

void OxaRmCStringArray::SetAt(int index, const OxaRmCString& s)
{
    if (index >= 0 && static_cast<size_t>(index) < m_items.size())
        m_items[static_cast<size_t>(index)] = s;
}

OxaRmCString OxaRmCStringList::RemoveHead()
{
    if (m_items.empty())
        return OxaRmCString();
    OxaRmCString s = m_items.front();
    m_items.pop_front();
    return s;
}

OxaIncrementingString::OxaIncrementingString(const wchar_t* base, int formatStyle, unsigned int first,
                                             unsigned int last)
    : m_base(base), m_style(formatStyle), m_first(first), m_last(last)
{
}

OxaRmCString OxaIncrementingString::candidate(unsigned int step) const
{
    if (step == 0)
        return m_base;
    unsigned int n = m_first + step - 1;
    OxaRmCString s;
    switch (m_style) {
    case 1:
        s.Format(L"%s %u", m_base.GetString(), n);
        break;
    case 2:
        s.Format(L"%s (%u)", m_base.GetString(), n);
        break;
    default:
        s.Format(L"%s%u", m_base.GetString(), n);
        break;
    }
    return s;
}

bool OxaIncrementingString::next(OxaRmCString& out)
{
    if (m_step > 0) {
        unsigned int n = m_first + m_step - 1;
        if ((m_last != 0 && n > m_last) || n < m_first) // exhausted or wrapped
            return false;
    }
    out = candidate(m_step++);
    return true;
}
