#include "Keying/OxaLayerDictionary.h"

#include "KoOxaBinRecord.h"
#include "OxaDbUtils.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbDictionary.h"
#include "db/KoDbObjectPointer.h"
#include "db/KoDbXrecord.h"

namespace {

// The section dictionary, opened in the mode asked; made (with the root) only for write.
KoDbDictionary* openSection(KoDbDatabase* db, const wchar_t* section, KoDb::OpenMode mode)
{
    if (!db || !section)
        return nullptr;
    const bool create = mode == KoDb::kForWrite;
    const KoDbObjectId rootId = Oxa::namedDictionaryId(db, OxaLayerDictionary::kRoot, create);
    if (rootId.isNull())
        return nullptr;
    KoDbDictionary* root = nullptr;
    if (kodbOpenObject(root, rootId, create ? KoDb::kForWrite : KoDb::kForRead) != Kova::eOk)
        return nullptr;
    KoDbObjectId id;
    if (root->getAt(section, id) != Kova::eOk || id.isNull()) {
        if (!create) {
            root->close();
            return nullptr;
        }
        auto* made = new KoDbDictionary();
        if (root->setAt(section, made, id) != Kova::eOk) {
            delete made;
            root->close();
            return nullptr;
        }
        made->close();
    }
    root->close();
    KoDbDictionary* dict = nullptr;
    if (kodbOpenObject(dict, id, mode) != Kova::eOk)
        return nullptr;
    return dict;
}

// The entry under the key, opened in the mode asked when it is of class T; the section stays open.
template <class T>
T* openEntry(KoDbDictionary* dict, const wchar_t* key, KoDb::OpenMode mode)
{
    KoDbObjectId id;
    if (!key || dict->getAt(key, id) != Kova::eOk || id.isNull())
        return nullptr;
    KoDbObject* obj = nullptr;
    if (kodbOpenObject(obj, id, mode) != Kova::eOk)
        return nullptr;
    if (T* entry = T::cast(obj))
        return entry;
    obj->close();
    return nullptr;
}

// Puts a fresh object of class T under the key, erasing an entry of another kind.
template <class T, class Fill>
Kova::ErrorStatus setEntry(KoDbDatabase* db, const wchar_t* section, const wchar_t* key, Fill fill)
{
    if (!key)
        return Kova::eNullObjectPointer;
    KoDbDictionary* dict = openSection(db, section, KoDb::kForWrite);
    if (!dict)
        return Kova::eExplodeBeforeTransform;
    Kova::ErrorStatus es = Kova::eOk;
    if (T* entry = openEntry<T>(dict, key, KoDb::kForWrite)) {
        es = fill(*entry);
        entry->close();
        dict->close();
        return es;
    }
    KoDbObjectId old;
    if (dict->getAt(key, old) == Kova::eOk && !old.isNull()) {
        dict->remove(key);
        KoDbObject* obj = nullptr;
        if (kodbOpenObject(obj, old, KoDb::kForWrite) == Kova::eOk) {
            obj->erase();
            obj->close();
        }
    }
    auto* made = new T();
    es = fill(*made);
    KoDbObjectId id;
    if (es == Kova::eOk)
        es = dict->setAt(key, made, id);
    if (es != Kova::eOk)
        delete made;
    else
        made->close();
    dict->close();
    return es;
}

} // namespace

Kova::ErrorStatus OxaLayerDictionary::set(const wchar_t* section, const wchar_t* key, const void* data,
                                          std::uint32_t length)
{
    return setEntry<KoOxaBinRecord>(m_db, section, key,
                                    [&](KoOxaBinRecord& r) { return r.setData(data, length); });
}

Kova::ErrorStatus OxaLayerDictionary::set(const wchar_t* section, const wchar_t* key, const resbuf* chain)
{
    return setEntry<KoDbXrecord>(m_db, section, key, [&](KoDbXrecord& r) { return r.setFromRbChain(chain, m_db); });
}

KoOxaBinRecord* OxaLayerDictionary::getBinary(const wchar_t* section, const wchar_t* key) const
{
    KoDbDictionary* dict = openSection(m_db, section, KoDb::kForRead);
    if (!dict)
        return nullptr;
    KoOxaBinRecord* record = openEntry<KoOxaBinRecord>(dict, key, KoDb::kForRead);
    dict->close();
    return record;
}

resbuf* OxaLayerDictionary::getResbuf(const wchar_t* section, const wchar_t* key) const
{
    KoDbDictionary* dict = openSection(m_db, section, KoDb::kForRead);
    if (!dict)
        return nullptr;
    resbuf* chain = nullptr;
    if (KoDbXrecord* record = openEntry<KoDbXrecord>(dict, key, KoDb::kForRead)) {
        record->rbChain(&chain, m_db);
        record->close();
    }
    dict->close();
    return chain;
}
