/*
 * Keeps two maps in step: one from each name as written to its flag, one from the upper-case name
 * to the spelling entered last. Add, Select and Deselect all write both through enter, and
 * IsSelected goes through the index to the entry. GoFirst and GetNext walk the entries with the
 * stored m_pos, which Remove, RemoveAll and Serialize have to keep valid.
 */
#include "Utils/OxaStringIntMap.h"

#include "KoText.h"
#include "win/CArchive.h"

namespace {

std::wstring upper(const OxaRmCString& name) { return kohost::toUpper(std::wstring(name.GetString())); }

} // namespace

// The index follows the latest spelling: after Select of "Wall" and Deselect of "WALL" both are
// entries, the index leads to "WALL", and IsSelected is false for either.
void OxaStringIntMap::enter(const OxaRmCString& name, int flag)
{
    const std::wstring given(name.GetString());
    m_index[upper(name)] = given;
    m_entries[given] = flag;
}

void OxaStringIntMap::Add(const OxaRmCString& name) { enter(name, 0); }
void OxaStringIntMap::Select(const OxaRmCString& name) { enter(name, 1); }
void OxaStringIntMap::Deselect(const OxaRmCString& name) { enter(name, 0); }

void OxaStringIntMap::Remove(const OxaRmCString& name)
{
    const std::wstring key = upper(name);
    auto found = m_index.find(key);
    if (found == m_index.end())
        return;
    m_index.erase(found);
    // Every letter-case form goes: one left behind would still be listed yet never found.
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (kohost::toUpper(it->first) != key) {
            ++it;
            continue;
        }
        // Erasing invalidates an iterator to the erased element, so a walk standing on it moves on
        // first and GetNext can continue.
        if (m_pos == it)
            ++m_pos;
        it = m_entries.erase(it);
    }
}

bool OxaStringIntMap::IsSelected(const OxaRmCString& name) const
{
    auto found = m_index.find(upper(name));
    if (found == m_index.end())
        return false;
    auto entry = m_entries.find(found->second);
    return entry != m_entries.end() && entry->second != 0;
}

void OxaStringIntMap::RemoveAll()
{
    m_entries.clear();
    m_index.clear();
    m_pos = m_entries.end();
}

void OxaStringIntMap::GoFirst() { m_pos = m_entries.begin(); }

// Gives nothing before the first GoFirst, since m_pos starts at the end and entering names does
// not move it.
bool OxaStringIntMap::GetNext(OxaRmCString& name)
{
    if (m_pos == m_entries.end())
        return false;
    name = OxaRmCString(m_pos->first.c_str());
    ++m_pos;
    return true;
}

void OxaStringIntMap::rebuildIndex()
{
    m_index.clear();
    for (const auto& [given, flag] : m_entries)
        m_index[kohost::toUpper(given)] = given;
}

// The leading iteration word is kept where older readers expect it; the entries follow it so
// that a stored map loads back with its names and flags.
void OxaStringIntMap::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar << static_cast<int>(m_pos != m_entries.end());
        ar << static_cast<UINT>(m_entries.size());
        for (const auto& [given, flag] : m_entries)
            ar << given << flag;
    } else {
        int iterating = 0;
        UINT count = 0;
        ar >> iterating >> count;
        std::map<std::wstring, int> entries;
        for (UINT i = 0; i < count; ++i) {
            std::wstring given;
            int flag = 0;
            ar >> given >> flag;
            entries[given] = flag != 0;
        }
        m_entries.swap(entries);
        // The old m_pos belonged to the map just swapped out, which dies with this block.
        m_pos = m_entries.end();
    }
    rebuildIndex();
}
