// Entering an object on a recursive walk: refused when the object is on the way down already,
// so that owners that list each other (dictionaries, blocks) end the walk instead of the stack.
#pragma once

#include "db/KoDbObjectId.h"

#include <algorithm>
#include <vector>

class OxaPathEntry {
public:
    OxaPathEntry(std::vector<KoDbObjectId>& path, KoDbObjectId id) : m_path(path)
    {
        m_entered = std::find(path.begin(), path.end(), id) == path.end();
        if (m_entered)
            m_path.push_back(id);
    }
    ~OxaPathEntry()
    {
        if (m_entered)
            m_path.pop_back();
    }
    OxaPathEntry(const OxaPathEntry&) = delete;
    OxaPathEntry& operator=(const OxaPathEntry&) = delete;
    bool entered() const { return m_entered; }

private:
    std::vector<KoDbObjectId>& m_path;
    bool m_entered;
};
