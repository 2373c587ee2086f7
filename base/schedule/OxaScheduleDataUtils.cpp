/*
 * Finds the property set definitions that apply to a class, adds sets for them to an object, and
 * lists the sets an object holds. The sets of an object live in a dictionary inside its extension
 * dictionary, and both the adding and the listing reach it through setsDictionary. The adding side
 * asks that helper to create what is missing, the listing side never does. The id arrays filled
 * here are appended to, not cleared, so a caller can gather results over several calls.
 */
#include "OxaScheduleDataUtils.h"

#include "OxaDbPropertySet.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbDictionary.h"
#include "db/KoDbObjectPointer.h"

Kova::ErrorStatus OxaScheduleDataUtils::getAvailablePropertySetDefFor(const wchar_t* className, KoDbDatabase* db,
                                                                     KoDbObjectIdArray& defIds)
{
    if (!db || !className)
        return Kova::eNullObjectPointer;
    // A null id means that there are no definitions to offer. That is a normal answer, so the call
    // succeeds and leaves defIds as it was.
    const KoDbObjectId dictId = OxaDictPropertySetDef::dictionaryId(db, false);
    if (dictId.isNull())
        return Kova::eOk;
    KoDbObjectPointer<KoDbDictionary> dict(dictId, KoDb::kForRead);
    if (Kova::ErrorStatus es = dict.openStatus())
        return es;
    for (const auto& [key, entry] : dict->entries()) {
        KoDbObjectPointer<OxaDbPropertySetDef> def(entry.id, KoDb::kForRead);
        // A definition that cannot be opened is passed over, so one bad entry does not hide the
        // others.
        if (def.openStatus() == Kova::eOk && def->appliesTo(className))
            defIds.append(entry.id);
    }
    return Kova::eOk;
}

namespace {

// The object's dictionary of property sets, made when asked and missing.
KoDbObjectId setsDictionary(KoDbObject* obj, bool create)
{
    KoDbObjectId extId = obj->extensionDictionary();
    if (extId.isNull()) {
        if (!create || obj->createExtensionDictionary() != Kova::eOk)
            return KoDbObjectId();
        extId = obj->extensionDictionary();
    }
    // Opened for write only when creating, because the setAt below changes this dictionary.
    KoDbObjectPointer<KoDbDictionary> ext(extId, create ? KoDb::kForWrite : KoDb::kForRead);
    if (ext.openStatus() != Kova::eOk)
        return KoDbObjectId();
    KoDbObjectId id;
    ext->getAt(OxaDbPropertySet::dictionaryName(), id);
    // The entry counts only if it is exactly a KoDbDictionary and not erased; callers open the
    // result as that class.
    if (!id.isNull() && !id.isErased() && id.objectClass() == KoDbDictionary::desc())
        return id;
    if (!create)
        return KoDbObjectId();
    KoDbObjectPointer<KoDbDictionary> sets(new KoDbDictionary());
    if (ext->setAt(OxaDbPropertySet::dictionaryName(), sets, id) != Kova::eOk)
        return KoDbObjectId();
    return id;
}

} // namespace

Kova::ErrorStatus OxaScheduleDataUtils::addPropertySetsToTarget(const KoDbObjectIdArray& defIds,
                                                               const KoDbObjectId& target)
{
    // Leaves before the target is opened, so an empty list does not give the object empty
    // dictionaries.
    if (defIds.isEmpty())
        return Kova::eOk;
    KoDbObjectPointer<KoDbObject> obj(target, KoDb::kForWrite);
    if (Kova::ErrorStatus es = obj.openStatus())
        return es;
    const KoDbObjectId setsId = setsDictionary(obj.object(), true);
    KoDbObjectPointer<KoDbDictionary> sets(setsId, KoDb::kForWrite);
    if (Kova::ErrorStatus es = sets.openStatus())
        return es;
    Kova::ErrorStatus first = Kova::eOk;
    for (const KoDbObjectId& defId : defIds) {
        KoDbObjectPointer<OxaDbPropertySetDef> def(defId, KoDb::kForRead);
        if (def.openStatus() != Kova::eOk) {
            // Only the first failure is kept and the loop goes on. With three definitions of which
            // the second cannot be opened, the first and third are still handled and the call
            // returns eInvalidInput.
            if (first == Kova::eOk)
                first = Kova::eInvalidInput;
            continue;
        }
        // A set is keyed by its definition's handle: definitions may share a name across drawings.
        const std::wstring key = defId.handle().ascii();
        def.close();
        // An existing set stays untouched, so adding the same definition again changes nothing and
        // is no error.
        if (sets->has(key.c_str()))
            continue;
        KoDbObjectPointer<OxaDbPropertySet> set(new OxaDbPropertySet());
        KoDbObjectId setId;
        Kova::ErrorStatus es = sets->setAt(key.c_str(), set, setId);
        if (es == Kova::eOk)
            es = set->setPropertySetDef(defId);
        if (es != Kova::eOk && first == Kova::eOk)
            first = es;
    }
    return first;
}

Kova::ErrorStatus OxaScheduleDataUtils::getPropertySets(const KoDbObjectId& target, KoDbObjectIdArray& sets)
{
    KoDbObjectPointer<KoDbObject> obj(target, KoDb::kForRead);
    if (Kova::ErrorStatus es = obj.openStatus())
        return es;
    const KoDbObjectId setsId = setsDictionary(obj.object(), false);
    // An object without a sets dictionary simply has no sets, which is a success.
    if (setsId.isNull())
        return Kova::eOk;
    KoDbObjectPointer<KoDbDictionary> dict(setsId, KoDb::kForRead);
    if (Kova::ErrorStatus es = dict.openStatus())
        return es;
    for (const auto& [key, entry] : dict->entries())
        if (!entry.id.isErased() && entry.id.objectClass() == OxaDbPropertySet::desc())
            sets.append(entry.id);
    return Kova::eOk;
}
