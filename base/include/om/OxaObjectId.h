// An object together with the block references it is seen through, outermost first: one block
// definition's entity is a different thing in each reference that shows it.
#pragma once

#include "db/KoDbObjectId.h"

class OxaObjectId {
public:
    OxaObjectId() = default;
    explicit OxaObjectId(const KoDbObjectId& id, const KoDbObjectIdArray& containers = KoDbObjectIdArray())
        : m_id(id), m_containers(containers)
    {
    }

    const KoDbObjectId& objectId() const { return m_id; }
    const KoDbObjectIdArray& containers() const { return m_containers; }
    bool isNull() const { return m_id.isNull(); }
    bool operator==(const OxaObjectId& other) const
    {
        return m_id == other.m_id && m_containers == other.m_containers;
    }

private:
    KoDbObjectId m_id;
    KoDbObjectIdArray m_containers;
};
