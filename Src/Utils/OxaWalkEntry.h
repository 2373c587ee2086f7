// Entering an object on a recursive walk: refused when the walk has been there already, so that
// owners that list each other (dictionaries, blocks) end the walk instead of the stack, and an
// object a damaged drawing lists under many owners is walked once, not once per way down to it
// (a chain of dictionaries each listing the next twice doubles the walk at every step).
#pragma once

#include "db/KoDbObjectId.h"

#include <unordered_set>

class OxaWalkEntry {
public:
    // What one walk has entered; forgotten as the walk's outermost entry is left.
    struct Walk {
        std::unordered_set<KoDbObjectId> seen;
        unsigned depth = 0;
    };

    OxaWalkEntry(Walk& walk, KoDbObjectId id) : m_walk(walk), m_entered(walk.seen.insert(id).second)
    {
        if (m_entered)
            ++m_walk.depth;
    }
    ~OxaWalkEntry()
    {
        if (m_entered && --m_walk.depth == 0)
            m_walk.seen.clear();
    }
    OxaWalkEntry(const OxaWalkEntry&) = delete;
    OxaWalkEntry& operator=(const OxaWalkEntry&) = delete;
    bool entered() const { return m_entered; }

private:
    Walk& m_walk;
    bool m_entered;
};
