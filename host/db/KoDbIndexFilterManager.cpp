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
    KoDbObjectPointer<KoDbDictionary> ext(ref->extensionDictionary(), KoDb::kForRead);
    KoDbObjectId id;
    if (ext.openStatus() != Kova::eOk || ext->getAt(kFilterDictionary, id) != Kova::eOk || id.isErased())
        return KoDbObjectId();
    return id;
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
    if (dict.openStatus() != Kova::eOk || dict->getAt(key->name(), id) != Kova::eOk || id.isErased())
        return Kova::eKeyNotFound;
    dict.close();
    return kodbOpenObject(filter, id, mode);
}

Kova::ErrorStatus KoDbIndexFilterManager::addFilter(KoDbBlockReference* ref, KoDbFilter* filter)
{
    if (!ref || !filter || !filter->indexClass())
        return Kova::eInvalidInput;
    if (!ref->database())
        return Kova::eNotInDatabase;
    if (!ref->isWriteEnabled())
        return Kova::eNotOpenForWrite;
    if (filter->database())
        return Kova::eAlreadyInDb;
    if (ref->extensionDictionary().isNull() || ref->extensionDictionary().isErased())
        if (Kova::ErrorStatus es = ref->createExtensionDictionary())
            return es;
    KoDbObjectId dictId = filterDictionary(ref);
    if (dictId.isNull()) {
        KoDbObjectPointer<KoDbDictionary> ext(ref->extensionDictionary(), KoDb::kForWrite);
        if (ext.openStatus() != Kova::eOk)
            return ext.openStatus();
        auto* dict = new KoDbDictionary();
        if (Kova::ErrorStatus es = ext->setAt(kFilterDictionary, dict, dictId)) {
            delete dict;
            return es;
        }
        dict->close();
    }
    KoDbObjectPointer<KoDbDictionary> dict(dictId, KoDb::kForWrite);
    if (dict.openStatus() != Kova::eOk)
        return dict.openStatus();
    const wchar_t* key = filter->indexClass()->name();
    KoDbObjectId old;
    if (dict->remove(key, old) == Kova::eOk) {
        KoDbObjectPointer<KoDbFilter> gone(old, KoDb::kForWrite);
        if (gone.openStatus() == Kova::eOk)
            gone->erase();
    }
    KoDbObjectId id;
    return dict->setAt(key, filter, id);
}
