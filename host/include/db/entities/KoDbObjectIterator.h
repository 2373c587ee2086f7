#pragma once

#include "db/KoDb.h"
#include "db/KoDbObjectId.h"

#include <vector>

class KoDbEntity;

// Walks the objects an entity owns (attributes, vertices) in their order.
// Erased ones are skipped; the list is taken when the iterator is made.
class KoDbObjectIterator {
public:
    explicit KoDbObjectIterator(std::vector<KoDbObjectId> ids) : m_ids(std::move(ids)) { skip(); }

    bool done() const { return m_pos >= m_ids.size(); }
    void start(bool atEnd = false)
    {
        m_pos = atEnd ? m_ids.size() : 0;
        skip();
    }
    void step()
    {
        if (!done())
            ++m_pos;
        skip();
    }
    KoDbObjectId objectId() const { return done() ? KoDbObjectId() : m_ids[m_pos]; }
    bool seek(const KoDbObjectId& id)
    {
        for (m_pos = 0; m_pos < m_ids.size(); ++m_pos)
            if (m_ids[m_pos] == id)
                return true;
        return false;
    }

private:
    void skip()
    {
        while (m_pos < m_ids.size() && m_ids[m_pos].isErased())
            ++m_pos;
    }
    std::vector<KoDbObjectId> m_ids;
    std::size_t m_pos = 0;
};
