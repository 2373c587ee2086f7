/*
 * Tracks objects copied out of one block into another for editing, and carries the edits back when
 * the origin lies in another drawing. setCheckedOut fills two parallel arrays of originals and
 * clones, which the lookups search by index in either direction. Check-in erases the originals
 * whose clones were erased, clones the rest back into the origin drawing, moves the state of those
 * copies into the originals, and then erases the copies. The originals thereby keep their
 * identity, so whatever refers to them still finds them.
 */
#include "db/KoDbLongTransaction.h"

#include "KoDbInternal.h"
#include "db/KoDbBlockTable.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbMemoryFiler.h"
#include "db/KoDbObjectPointer.h"
#include "db/entities/KoDbBlockReference.h"

#include <map>
#include <vector>

KORX_DEFINE(KoDbLongTransaction, KoDbObject)

KoDbLongTransaction::~KoDbLongTransaction() = default;

// Searches m_originObjects and answers from the same index in m_clones; an object that was not
// checked out gives a null id.
KoDbObjectId KoDbLongTransaction::cloneOf(const KoDbObjectId& original) const
{
    for (int i = 0; i < m_originObjects.length(); ++i)
        if (m_originObjects[i] == original)
            return m_clones[i];
    return KoDbObjectId();
}

KoDbObjectIdArray KoDbLongTransaction::workSet() const
{
    // Erased members are included; callers that want live ones have to filter.
    KoDbObjectIdArray all = m_clones;
    for (const KoDbObjectId& id : m_added)
        all.append(id);
    return all;
}

bool KoDbLongTransaction::workSetHas(const KoDbObjectId& id, bool includeErased) const
{
    return !id.isNull() && (m_clones.contains(id) || m_added.contains(id)) && (includeErased || !id.isErased());
}

KoDbLongTransaction::Type KoDbLongTransaction::type() const
{
    // A block without a database makes the type kSameDb, so kXrefDb needs two known drawings that
    // differ.
    return m_origin.database() && m_destination.database() && m_origin.database() != m_destination.database()
               ? kXrefDb
               : kSameDb;
}

KoDbObjectId KoDbLongTransaction::originObject(const KoDbObjectId& member) const
{
    for (int i = 0; i < m_clones.length(); ++i)
        if (m_clones[i] == member)
            return m_originObjects[i];
    return KoDbObjectId();
}

Kova::ErrorStatus KoDbLongTransaction::addToWorkSet(const KoDbObjectId& id)
{
    if (id.isNull())
        return Kova::eNullObjectId;
    if (id.database() != m_destination.database())
        return Kova::eWrongDatabase;
    // Erased members count as present here, so adding one a second time is refused as a duplicate.
    if (workSetHas(id, true))
        return Kova::eDuplicateKey;
    assertWriteEnabled();
    m_added.append(id);
    return Kova::eOk;
}

Kova::ErrorStatus KoDbLongTransaction::newWorkSetIterator(KoDbLongTransWorkSetIterator*& it, bool includeRemoved,
                                                          bool includeSecondary) const
{
    // The iterator is created here and not kept, so the caller has to delete it. It holds a list
    // of ids picked now; objects erased or added later do not alter it.
    it = new KoDbLongTransWorkSetIterator;
    auto take = [&](const KoDbObjectId& id, bool primary) {
        if ((primary || includeSecondary) && (includeRemoved || !id.isErased()))
            it->m_members.emplace_back(id, primary);
    };
    for (const KoDbObjectId& id : m_clones)
        take(id, m_primary.contains(id));
    // Objects added during the edit are filed as secondary, so asking without secondaries leaves
    // them out.
    for (const KoDbObjectId& id : m_added)
        take(id, false);
    return Kova::eOk;
}

void KoDbLongTransaction::setBlocks(KoDbObjectId origin, KoDbObjectId destination)
{
    assertWriteEnabled();
    m_origin = origin;
    m_destination = destination;
}

void KoDbLongTransaction::setCheckedOut(const KoDbObjectIdArray& originals, const KoDbIdMapping& map,
                                        int primaryCount)
{
    assertWriteEnabled();
    m_originObjects.setLogicalLength(0);
    m_clones.setLogicalLength(0);
    m_primary.setLogicalLength(0);
    for (int i = 0; i < originals.length(); ++i) {
        KoDbIdPair pair(originals[i], KoDbObjectId(), false);
        // An original without a clone is left out of both arrays, which keeps their indexes in
        // step for cloneOf and originObject.
        if (map.compute(pair) && !pair.value().isNull()) {
            m_originObjects.append(originals[i]);
            m_clones.append(pair.value());
            // A negative count makes each clone primary. Otherwise the position in originals
            // decides, skipped ones included: with a count of 2 and originals A, B, C, where A has
            // no clone, only B's clone is primary.
            if (primaryCount < 0 || i < primaryCount)
                m_primary.append(pair.value());
        }
    }
}

namespace kohost {

namespace {

// Reads a filing back with its ids turned through a translation.
class KoDbTranslatingFiler : public KoDbMemoryFiler {
public:
    KoDbTranslatingFiler(KoDbDatabase* db, const std::map<KoDbObjectId, KoDbObjectId>& translation)
        : KoDbMemoryFiler(db, KoDb::kCopyFiler), m_translation(translation)
    {
        useIdHooks();
    }

protected:
    KoDbObjectId idForHandle(std::uint64_t handle, IdKind kind) override
    {
        const KoDbObjectId id = KoDbMemoryFiler::idForHandle(handle, kind);
        // An id without a translation passes through unchanged, so references to objects outside
        // the edited set keep their target.
        auto it = m_translation.find(id);
        return it == m_translation.end() ? id : it->second;
    }

private:
    // Held by reference, so the map has to outlive the filer; copyTranslated uses the filer within
    // a single call.
    const std::map<KoDbObjectId, KoDbObjectId>& m_translation;
};

Kova::ErrorStatus copyTranslated(KoDbObject* target, const KoDbObject* source,
                                 const std::map<KoDbObjectId, KoDbObjectId>& translation)
{
    // Fields are filed in the order of their class, so reading them into another class would
    // misplace them.
    if (source->isA() != target->isA())
        return Kova::eNotThatKindOfClass;
    if (!target->isWriteEnabled())
        return Kova::eNotOpenForWrite;
    KoDbTranslatingFiler f(source->database(), translation);
    if (Kova::ErrorStatus es = source->dwgOut(&f))
        return es;
    f.rewind();
    // The filing carries the source's owner, which dwgIn puts into the target. The old owner is
    // put back, whether or not the read succeeded.
    const KoDbObjectId owner = target->ownerId();
    const Kova::ErrorStatus es = target->dwgIn(&f);
    target->setOwnerId(owner);
    return es;
}

bool showsDrawing(const KoDbObjectId& blockId, const KoDbDatabase* xref)
{
    KoDbObjectPointer<KoDbBlockTableRecord> block(blockId, KoDb::kForRead);
    return block.openStatus() == Kova::eOk && block->isFromExternalReference() && block->xrefDatabase() == xref;
}

} // namespace

Kova::ErrorStatus takeStateOf(KoDbObject* target, const KoDbObject* source,
                              const std::map<KoDbObjectId, KoDbObjectId>* translation)
{
    if (!target || !source)
        return Kova::eNullObjectPointer;
    // A copy filing holds no extension dictionary and no reactors, so reading it clears the
    // target's. Both are copied out by value first, because the read overwrites the extras that
    // had points to.
    KoDbObjectExtras* had = KoDbOpenAccess::findExtras(target);
    const KoDbObjectId extDict = had ? had->extDict : KoDbObjectId();
    const KoDbObjectIdArray reactors = had ? had->persistentReactors : KoDbObjectIdArray();
    const Kova::ErrorStatus es = translation ? copyTranslated(target, source, *translation) : target->copyFrom(source);
    if (es != Kova::eOk)
        return es;
    // Targets that had neither are left alone, so no extras are made just to hold empty values.
    if (!extDict.isNull() || !reactors.empty()) {
        KoDbObjectExtras& x = KoDbOpenAccess::extras(target);
        x.extDict = extDict;
        x.persistentReactors = reactors;
    }
    return Kova::eOk;
}

KoDbObjectId xrefBlockOf(const KoDbDatabase* host, const KoDbDatabase* xref, const KoDbObjectId& lockBlkRef)
{
    if (!host || !xref)
        return KoDbObjectId();
    // The block behind the locked reference is preferred, provided the reference lies in the host
    // and its block shows this xref. Otherwise the first unerased block that shows it is taken.
    if (!lockBlkRef.isNull()) {
        KoDbObjectPointer<KoDbBlockReference> ref(lockBlkRef, KoDb::kForRead);
        if (ref.openStatus() == Kova::eOk && ref->database() == host && showsDrawing(ref->blockTableRecord(), xref))
            return ref->blockTableRecord();
    }
    KoDbObjectPointer<KoDbBlockTable> table(host->blockTableId(), KoDb::kForRead);
    if (table.openStatus() != Kova::eOk)
        return KoDbObjectId();
    for (const KoDbObjectId& id : table->recordIds())
        if (!id.isErased() && showsDrawing(id, xref))
            return id;
    return KoDbObjectId();
}

Kova::ErrorStatus checkInToOtherDrawing(const KoDbLongTransaction& lt)
{
    KoDbDatabase* dest = lt.destinationBlock().database();
    if (!dest)
        return Kova::eNoDatabase;
    KoDbObjectIdArray live, liveOriginals;
    for (const KoDbObjectId& original : lt.originObjects()) {
        const KoDbObjectId clone = lt.cloneOf(original);
        if (clone.isNull())
            continue;
        // An erased clone means its original is erased too. One that is already erased needs
        // nothing more.
        if (clone.isErased()) {
            KoDbObject* opened = nullptr;
            const Kova::ErrorStatus openStatus = kodbOpenObjectOnLockedLayerForWrite(opened, original);
            const KoDbObjectPointer<KoDbObject> obj(opened);
            if (openStatus == Kova::eWasErased)
                continue;
            if (openStatus != Kova::eOk)
                return openStatus;
            if (Kova::ErrorStatus es = obj->erase())
                return es;
            continue;
        }
        live.append(clone);
        liveOriginals.append(original);
    }
    // With no live clones the erasing above was the whole check-in.
    if (live.empty())
        return Kova::eOk;
    KoDbIdMapping back;
    if (Kova::ErrorStatus es = dest->wblockCloneObjects(live, lt.originBlock(), back, KoDb::kDrcIgnore))
        return es;
    // Filled for all pairs before any state is taken. If copy A' refers to copy B', reading A'
    // into A then makes A refer to B; a map built along the way would miss pairs further on.
    std::map<KoDbObjectId, KoDbObjectId> copyToOriginal;
    std::vector<std::pair<KoDbObjectId, KoDbObjectId>> pairs;
    for (int i = 0; i < live.length(); ++i) {
        KoDbIdPair pair(live[i], KoDbObjectId(), false);
        if (back.compute(pair) && !pair.value().isNull()) {
            copyToOriginal[pair.value()] = liveOriginals[i];
            pairs.emplace_back(pair.value(), liveOriginals[i]);
        }
    }
    for (const auto& [copyId, originalId] : pairs) {
        KoDbObject* opened = nullptr;
        // Originals on locked layers are opened as well, since a locked layer would otherwise stop
        // the check-in partway.
        const Kova::ErrorStatus openStatus = kodbOpenObjectOnLockedLayerForWrite(opened, originalId);
        const KoDbObjectPointer<KoDbObject> original(opened);
        if (openStatus == Kova::eWasErased)
            continue; // erased during the edit, it has nothing to take back
        KoDbObjectPointer<KoDbObject> copy(copyId, KoDb::kForRead);
        if (openStatus != Kova::eOk)
            return openStatus;
        if (copy.openStatus() != Kova::eOk)
            return copy.openStatus();
        if (Kova::ErrorStatus es = takeStateOf(original.object(), copy.object(), &copyToOriginal))
            return es;
    }
    // The copies go whatever the layer they landed on: left, they would double the originals.
    for (const auto& pair : pairs) {
        // A separate pass, because copies may refer to one another until each original has its
        // state. One that does not open is passed over.
        KoDbObject* opened = nullptr;
        if (kodbOpenObjectOnLockedLayerForWrite(opened, pair.first) == Kova::eOk) {
            const KoDbObjectPointer<KoDbObject> copy(opened);
            copy->erase();
        }
    }
    return Kova::eOk;
}

} // namespace kohost
