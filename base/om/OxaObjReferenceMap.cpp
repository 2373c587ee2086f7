/*
 * Sorts what an object refers to into entities that travel with it and things it shares. The ids
 * come from filing the object out into a collecting filer, so no class has to list its references
 * itself. Owned non-graphical objects are opened in turn and replaced by the ids they file.
 */
#include "OxaObjReferenceMap.h"

#include "OxaIdFiler.h"

#include "db/KoDbEntity.h"
#include "db/KoDbObjectPointer.h"

namespace {

// Keeps every id an object files, each once.
class IdCollector : public OxaIdFiler {
public:
    KoDbObjectIdArray ids;

protected:
    void idFiled(const KoDbObjectId& id, IdKind) override
    {
        if (!ids.contains(id))
            ids.append(id);
    }
};

Kova::ErrorStatus filedIds(const KoDbObject* obj, KoDbObjectIdArray& ids)
{
    IdCollector filer;
    const Kova::ErrorStatus es = obj->dwgOutFields(&filer);
    ids = filer.ids;
    return es;
}

} // namespace

Kova::ErrorStatus OxaObjReferenceMap::getReferencesFor(const KoDbObjectId& id, std::vector<Reference>& refs) const
{
    refs.clear();
    KoDbObjectPointer<KoDbObject> obj(id, KoDb::kForRead);
    if (Kova::ErrorStatus es = obj.openStatus())
        return es;
    // The owner and the ids are taken while the object is open, as it is closed before the targets
    // are visited.
    const KoDbObjectId block = obj->ownerId();
    KoDbObjectIdArray pending;
    if (Kova::ErrorStatus es = filedIds(obj.object(), pending))
        return es;
    obj.close();
    // Owned non-graphical objects (anchors and the like) are part of the object: their
    // references are its own. Looked at once each, so a filing loop cannot run forever.
    KoDbObjectIdArray seen{id};
    // The length is read afresh on each pass because owned objects append to pending. Starting
    // seen with id keeps the object out of its own list.
    for (int i = 0; i < pending.length(); ++i) {
        const KoDbObjectId target = pending[i];
        if (seen.contains(target))
            continue;
        seen.append(target);
        KoDbObjectPointer<KoDbObject> ref(target, KoDb::kForRead);
        if (ref.openStatus() != Kova::eOk) {
            // A target that cannot be opened is still reported, as shared.
            refs.push_back({target, kShared});
            continue;
        }
        const bool entity = ref->isKindOf(KoDbEntity::desc());
        if (!entity && ref->ownerId() == id) {
            KoDbObjectIdArray inner;
            if (filedIds(ref.object(), inner) == Kova::eOk)
                for (const KoDbObjectId& more : inner)
                    if (!pending.contains(more))
                        pending.append(more);
            continue;
        }
        // An entity in the same block as the object travels with it; an entity in another block,
        // or a non-entity owned elsewhere, is shared.
        refs.push_back({target, entity && ref->ownerId() == block ? kTravelsWith : kShared});
    }
    return Kova::eOk;
}
