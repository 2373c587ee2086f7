// The entities an entity owns in a chain ended by a sequence end: the
// attributes of a block reference, the vertices of old-style polylines.
#pragma once

#include "db/KoDbEntity.h"
#include "db/entities/KoDbObjectIterator.h"

#include <functional>
#include <vector>

namespace kohost {
namespace ent {
class KoSegChain;
}
class KoDbOwnedEntities;
KoDbOwnedEntities* ownedEntities(const KoDbEntity* owner);

class KoDbOwnedEntities {
public:
    KoDbOwnedEntities() = default;
    KoDbOwnedEntities(const KoDbOwnedEntities&) = delete;
    KoDbOwnedEntities& operator=(const KoDbOwnedEntities&) = delete;
    ~KoDbOwnedEntities();

    // Takes ownership of sub. With the owner in a database, sub is added to
    // it, owned by the owner (idOut receives its id; the caller closes sub);
    // otherwise sub waits until the owner is added.
    Kova::ErrorStatus append(KoDbEntity* owner, KoDbEntity* sub, KoDbObjectId* idOut);
    // Once the owner is in a database (and open for write) the waiting
    // entities and the sequence end follow it. Owners call this when they
    // close and before they answer for their ids.
    Kova::ErrorStatus flush(KoDbEntity* owner);

    bool empty() const { return m_ids.empty() && m_pending.empty(); }
    std::size_t size() const { return m_ids.size() + m_pending.size(); }
    const std::vector<KoDbObjectId>& ids() const { return m_ids; }
    // Those not erased on their own.
    std::size_t liveCount() const;
    KoDbObjectId sequenceEnd() const { return m_seqEnd; }

    // Each owned entity in order, open for read (or the waiting object).
    // Stops at the first status other than eOk and returns it.
    Kova::ErrorStatus forEach(const std::function<Kova::ErrorStatus(const KoDbEntity&)>& fn) const;
    // The same, open for write.
    Kova::ErrorStatus forEachForWrite(const std::function<Kova::ErrorStatus(KoDbEntity&)>& fn);
    // Erases (or unerases) them with their owner.
    void eraseAll(bool erasing);
    KoDbObjectIterator* newIterator() const;

    // Files the owned ids and the sequence end's. A copy made outside the
    // database gets copies of the entities, not the original's ids.
    template <class Io> void file(Io& io);

private:
    std::vector<KoDbObjectId> m_ids;
    KoDbObjectId m_seqEnd;
    std::vector<KoDbEntity*> m_pending; // owned until added to a database
};

// The chain an entity owns, in order and ended by its sequence end: the
// attributes of a block reference, the vertices of an old-style polyline.
// False (and an empty chain) for an entity that owns none. What walks the
// entity chain (entity names, DXF output) follows it.
bool ownedChain(const KoDbEntity* owner, std::vector<KoDbObjectId>& chain);
// The owned entities of an entity that can own some; null for the others.
KoDbOwnedEntities* ownedEntities(const KoDbEntity* owner);

} // namespace kohost
