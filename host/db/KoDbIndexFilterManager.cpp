/*
 * Stores a block reference's filters in a dictionary under its extension dictionary, keyed by
 * class name. addFilter takes that name from the filter's indexClass, so getFilter must be given
 * the same class to find it.
 */
#include "db/KoDbIndexFilterManager.h"

#include "KoDbInternal.h"
#include "db/KoDbDictionary.h"
#include "db/KoDbObjectPointer.h"
#include "db/KoDbSpatialFilter.h"
#include "db/entities/KoDbBlockReference.h"

namespace {

constexpr const wchar_t* kFilterDictionary = L"KOVA_FILTER";

KoDbObjectId filterDictionary(const KoDbObject* ref)
{
    return kohost::extensionSubDictionary(ref, kFilterDictionary);
}

} // namespace

Kova::ErrorStatus KoDbIndexFilterManager::getFilter(const KoDbBlockReference* ref, const KoRxClass* key,
                                                    KoDb::OpenMode mode, KoDbFilter*& filter)
{
    filter = nullptr;
    if (!ref || !key)
        return Kova::eInvalidInput;
    KoDbObjectPointer<KoDbDictionary> dict(filterDictionary(ref), KoDb::kForRead);
    KoDbObjectId id;
    // The open status comes first, as dict may be used only once opened.
    if (dict.openStatus() != Kova::eOk || dict->getAt(key->name(), id) != Kova::eOk || id.isErased())
        return Kova::eKeyNotFound;
    // The id is all that is needed, so the dictionary is released before the filter opens.
    dict.close();
    return kodbOpenObject(filter, id, mode);
}

Kova::ErrorStatus KoDbIndexFilterManager::addFilter(KoDbBlockReference* ref, KoDbFilter* filter)
{
    if (!ref || !filter || !filter->indexClass())
        return Kova::eInvalidInput;
    // Required by the call, then dropped.
    KoDbObjectId id;
    return kohost::setExtensionEntry(ref, kFilterDictionary, filter->indexClass()->name(), filter, id);
}
