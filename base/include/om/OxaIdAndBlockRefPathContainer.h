// Objects together with the block references they are seen through, outermost first (an
// object of the current space has an empty path).
#pragma once

#include "KoStatus.h"
#include "db/KoDbObjectId.h"

#include <vector>

class OxaIdAndBlockRefPathContainer {
public:
    struct Entry {
        KoDbObjectId id;
        KoDbObjectIdArray path;
    };

    void append(const KoDbObjectId& id, const KoDbObjectIdArray& path = KoDbObjectIdArray())
    {
        m_entries.push_back(Entry{id, path});
    }
    int length() const { return static_cast<int>(m_entries.size()); }
    bool isEmpty() const { return m_entries.empty(); }
    const Entry& at(int i) const { return m_entries.at(static_cast<size_t>(i)); }
    // eInvalidIndex (ids left alone) for an index out of range.
    Kova::ErrorStatus getAt(int i, KoDbObjectId& id, KoDbObjectIdArray& path) const
    {
        if (i < 0 || i >= length())
            return Kova::eInvalidIndex;
        id = m_entries[static_cast<size_t>(i)].id;
        path = m_entries[static_cast<size_t>(i)].path;
        return Kova::eOk;
    }
    void clear() { m_entries.clear(); }
    void removeAt(int i)
    {
        if (i >= 0 && i < length())
            m_entries.erase(m_entries.begin() + i);
    }

    std::vector<Entry>::const_iterator begin() const { return m_entries.begin(); }
    std::vector<Entry>::const_iterator end() const { return m_entries.end(); }

private:
    std::vector<Entry> m_entries;
};
