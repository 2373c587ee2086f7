// A long transaction: objects of one block checked out as clones into another block for
// editing in place, and checked back in (the originals take the clones' state) or aborted.
#pragma once

#include "db/KoDbIdMapping.h"
#include "db/KoDbObject.h"

#include <map>
#include <utility>
#include <vector>

class KoDbLongTransWorkSetIterator;

class KoDbLongTransaction : public KoDbObject {
public:
    KORX_DECLARE(KoDbLongTransaction);
    KoDbLongTransaction() = default;
    ~KoDbLongTransaction() override;

    // Within one drawing, or the objects come from a referenced drawing.
    enum Type { kSameDb = 0, kXrefDb = 1 };
    Type type() const;
    // For an external-reference edit, the reference's block in the drawing edited.
    KoDbObjectId xrefBlockId() const { return m_xrefBlock; }
    void setXrefBlockId(const KoDbObjectId& id) { m_xrefBlock = id; }
    // The original of a checked-out clone; null for a member added after check-out.
    KoDbObjectId originObject(const KoDbObjectId& member) const;
    // Makes an object of the destination block a member (not primary, no original).
    Kova::ErrorStatus addToWorkSet(const KoDbObjectId& id);
    // Walks the work set: primary members (the objects asked for) and the others (added on the
    // way, by the reactors or after check-out); erased members are left out unless
    // includeRemoved, the others unless includeSecondary. The caller deletes it.
    Kova::ErrorStatus newWorkSetIterator(KoDbLongTransWorkSetIterator*& it, bool includeRemoved = false,
                                         bool includeSecondary = false) const;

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
    // The originals asked for come first in the list: the first primaryCount are primary.
    void setCheckedOut(const KoDbObjectIdArray& originals, const KoDbIdMapping& map, int primaryCount = -1);

private:
    KoDbObjectId m_origin;
    KoDbObjectId m_destination;
    KoDbObjectIdArray m_originObjects;
    KoDbObjectIdArray m_clones; // one per original, same order
    KoDbObjectIdArray m_primary; // the clones of the originals asked for
    KoDbObjectIdArray m_added;   // members without an original
    KoDbObjectId m_xrefBlock;
};

class KoDbLongTransWorkSetIterator {
public:
    bool done() const { return m_pos >= m_members.size(); }
    void step() { ++m_pos; }
    KoDbObjectId objectId() const { return done() ? KoDbObjectId() : m_members[m_pos].first; }
    bool isPrimary() const { return !done() && m_members[m_pos].second; }
    bool isRemoved() const { return !done() && objectId().isErased(); }

private:
    friend class KoDbLongTransaction;
    std::vector<std::pair<KoDbObjectId, bool>> m_members;
    std::size_t m_pos = 0;
};

namespace kohost {
// Gives target the state of source (same class) while target keeps its place: owner,
// extension dictionary and persistent reactors stay its own. target is open for write. With
// a translation, the ids source files are turned through it (ids not in it stay).
Kova::ErrorStatus takeStateOf(KoDbObject* target, const KoDbObject* source,
                              const std::map<KoDbObjectId, KoDbObjectId>* translation = nullptr);
// The reference block of host that shows the drawing xref: the block of the reference
// lockBlkRef when that is one, else the first such block; null when there is none.
KoDbObjectId xrefBlockOf(const KoDbDatabase* host, const KoDbDatabase* xref, const KoDbObjectId& lockBlkRef);
// Check-in of an edit of another drawing's objects: the live clones are cloned back into the
// origin block (what they point at is matched by name there or comes along), each original
// takes the state of its copy, with the copies' ids turned to the originals, and the copies
// go. An erased clone erases its original. The first failure is returned, and leaves the rest
// undone: the caller's transaction of the origin drawing puts back what was done.
Kova::ErrorStatus checkInToOtherDrawing(const KoDbLongTransaction& lt);
} // namespace kohost
