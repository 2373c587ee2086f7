// A long transaction: objects of one block checked out as clones into another block for
// editing in place, and checked back in (the originals take the clones' state) or aborted.
#pragma once

#include "db/KoDbIdMapping.h"
#include "db/KoDbObject.h"

class KoDbLongTransaction : public KoDbObject {
public:
    KORX_DECLARE(KoDbLongTransaction);
    KoDbLongTransaction() = default;
    ~KoDbLongTransaction() override;

    KoDbObjectId originBlock() const { return m_origin; }
    KoDbObjectId destinationBlock() const { return m_destination; }
    // The objects checked out and, for each, its clone.
    const KoDbObjectIdArray& originObjects() const { return m_originObjects; }
    KoDbObjectId cloneOf(const KoDbObjectId& original) const;
    KoDbObjectIdArray workSet() const;
    // Whether the object is one of the checked-out clones; an erased clone counts only with
    // includeErased.
    bool workSetHas(const KoDbObjectId& id, bool includeErased) const;

    // Used by the long-transaction manager.
    void setBlocks(KoDbObjectId origin, KoDbObjectId destination);
    void setCheckedOut(const KoDbObjectIdArray& originals, const KoDbIdMapping& map);

private:
    KoDbObjectId m_origin;
    KoDbObjectId m_destination;
    KoDbObjectIdArray m_originObjects;
    KoDbObjectIdArray m_clones; // one per original, same order
};

namespace kohost {
// Gives target the state of source (same class) while target keeps its place: owner,
// extension dictionary and persistent reactors stay its own. target is open for write.
Kova::ErrorStatus takeStateOf(KoDbObject* target, const KoDbObject* source);
} // namespace kohost
