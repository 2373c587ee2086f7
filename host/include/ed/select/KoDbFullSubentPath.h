// The path to a part of an object: the containers from the outermost one down to the
// object itself, and which part of it (a null part names the whole object).
#pragma once

#include "db/KoDbObjectId.h"

#include <cstdint>

namespace KoDb {
// The numbers follow from position, kNullSubentType being 0 and kAxisSubentType 6, so an entry
// inserted in the middle renumbers those after it.
enum SubentType {
    kNullSubentType = 0,
    kFaceSubentType,
    kEdgeSubentType,
    kVertexSubentType,
    kMlineSubentCache,
    kClassSubentType,
    kAxisSubentType,
};
}

// Equality needs both type and index to match: a null type with index 5 differs from a
// default-constructed id, so test type() to learn whether a part is named.
class KoDbSubentId {
public:
    KoDbSubentId() = default;
    KoDbSubentId(KoDb::SubentType type, std::int64_t index) : m_type(type), m_index(index) {}
    KoDb::SubentType type() const { return m_type; }
    void setType(KoDb::SubentType type) { m_type = type; }
    std::int64_t index() const { return m_index; }
    void setIndex(std::int64_t index) { m_index = index; }
    bool operator==(const KoDbSubentId& o) const { return m_type == o.m_type && m_index == o.m_index; }
    bool operator!=(const KoDbSubentId& o) const { return !(*this == o); }

private:
    KoDb::SubentType m_type = KoDb::kNullSubentType;
    std::int64_t m_index = 0;
};

extern const KoDbSubentId kNullSubentId;

class KoDbFullSubentPath {
public:
    KoDbFullSubentPath() = default;
    // Leaves the id list empty; the path leads to no object until ids are appended through
    // objectIds().
    KoDbFullSubentPath(KoDb::SubentType type, std::int64_t index) : m_subent(type, index) {}
    KoDbFullSubentPath(const KoDbObjectId& id, KoDb::SubentType type, std::int64_t index)
        : m_subent(type, index)
    {
        // The id is appended unchecked, so even a null id gives a path of length 1.
        m_ids.append(id);
    }
    KoDbFullSubentPath(const KoDbObjectId& id, const KoDbSubentId& subent) : m_subent(subent)
    {
        m_ids.append(id);
    }
    KoDbFullSubentPath(const KoDbObjectIdArray& ids, const KoDbSubentId& subent)
        : m_ids(ids), m_subent(subent)
    {
    }

    // Hands out the member itself, so edits change this path; the overload with an out parameter
    // overwrites the caller's array instead.
    KoDbObjectIdArray& objectIds() { return m_ids; }
    const KoDbObjectIdArray& objectIds() const { return m_ids; }
    void objectIds(KoDbObjectIdArray& out) const { out = m_ids; }
    KoDbSubentId& subentId() { return m_subent; }
    const KoDbSubentId& subentId() const { return m_subent; }

    bool operator==(const KoDbFullSubentPath& o) const
    {
        // Equal lengths are established first, so the loop can index both arrays; order counts,
        // and {A, B} differs from {B, A}.
        if (m_subent != o.m_subent || m_ids.length() != o.m_ids.length())
            return false;
        for (int i = 0; i < m_ids.length(); ++i)
            if (m_ids[i] != o.m_ids[i])
                return false;
        return true;
    }
    bool operator!=(const KoDbFullSubentPath& o) const { return !(*this == o); }

private:
    KoDbObjectIdArray m_ids;
    KoDbSubentId m_subent;
};
