#include "db/KoDbDictionary.h"

#include "KoDbInternal.h"
#include "KoText.h"
#include "db/KoDbFiler.h"
#include "db/KoDbObjectPointer.h"

KORX_DEFINE_CREATABLE(KoDbDictionary, KoDbObject, L"DICTIONARY", nullptr)

using kohost::KoDbOpenAccess;

KoDbDictionary::KoDbDictionary() = default;
KoDbDictionary::~KoDbDictionary() = default;

namespace {
bool live(const KoDbObjectId& id) { return id.isValid() && !id.isErased(); }
} // namespace

Kova::ErrorStatus KoDbDictionary::getAt(const wchar_t* key, KoDbObjectId& id) const
{
    id.setNull();
    if (!key)
        return Kova::eNullObjectPointer;
    auto it = m_entries.find(kohost::toUpper(key));
    if (it == m_entries.end() || !live(it->second.id))
        return Kova::eKeyNotFound;
    id = it->second.id;
    return Kova::eOk;
}

Kova::ErrorStatus KoDbDictionary::getAt(const wchar_t* key, KoDbObject*& obj, KoDb::OpenMode mode) const
{
    obj = nullptr;
    KoDbObjectId id;
    if (Kova::ErrorStatus es = getAt(key, id))
        return es;
    return kodbOpenObject(obj, id, mode);
}

Kova::ErrorStatus KoDbDictionary::nameAt(KoDbObjectId id, std::wstring& key) const
{
    for (const auto& [k, e] : m_entries)
        if (e.id == id && live(id)) {
            key = e.key;
            return Kova::eOk;
        }
    return Kova::eKeyNotFound;
}

bool KoDbDictionary::has(const wchar_t* key) const
{
    KoDbObjectId id;
    return getAt(key, id) == Kova::eOk;
}

bool KoDbDictionary::has(KoDbObjectId id) const
{
    std::wstring k;
    return nameAt(id, k) == Kova::eOk;
}

std::uint32_t KoDbDictionary::numEntries() const
{
    std::uint32_t n = 0;
    for (const auto& [k, e] : m_entries)
        if (live(e.id))
            ++n;
    return n;
}

Kova::ErrorStatus KoDbDictionary::setAt(const wchar_t* key, KoDbObject* obj, KoDbObjectId& id)
{
    id.setNull();
    if (!key || !obj)
        return Kova::eNullObjectPointer;
    if (!*key)
        return Kova::eInvalidKey;
    if (!isWriteEnabled())
        return Kova::eNotOpenForWrite;
    if (!database())
        return Kova::eNoDatabase;
    if (obj == this)
        return Kova::eSelfReference;
    if (obj->objectId().isNull()) {
        KoDbOpenAccess::setOwnerRaw(obj, objectId());
        if (Kova::ErrorStatus es = database()->addKoDbObject(id, obj))
            return es;
    } else {
        if (obj->database() != database())
            return Kova::eWrongDatabase;
        id = obj->objectId();
        KoDbOpenAccess::setOwnerRaw(obj, objectId());
    }
    assertWriteEnabled();
    Entry& entry = m_entries[kohost::toUpper(key)];
    const KoDbObjectId replaced = entry.id;
    entry = Entry{key, id};
    // The object the key named is owned by nobody now: it goes, as it would with the dictionary.
    if (replaced != id && replaced.isValid() && !replaced.isErased()) {
        KoDbObject* old = nullptr;
        if (kodbOpenObject(old, replaced, KoDb::kForWrite) == Kova::eOk) {
            old->erase();
            old->close();
        }
    }
    return Kova::eOk;
}

Kova::ErrorStatus KoDbDictionary::remove(const wchar_t* key)
{
    KoDbObjectId id;
    return remove(key, id);
}

Kova::ErrorStatus KoDbDictionary::remove(const wchar_t* key, KoDbObjectId& removedId)
{
    removedId.setNull();
    if (!key)
        return Kova::eNullObjectPointer;
    if (!isWriteEnabled())
        return Kova::eNotOpenForWrite;
    auto it = m_entries.find(kohost::toUpper(key));
    if (it == m_entries.end() || !live(it->second.id))
        return Kova::eKeyNotFound;
    assertWriteEnabled();
    removedId = it->second.id;
    if (KoDbObject* o = kohost::peek<KoDbObject>(removedId); o && o->ownerId() == objectId())
        KoDbOpenAccess::setOwnerRaw(o, KoDbObjectId());
    m_entries.erase(it);
    return Kova::eOk;
}

Kova::ErrorStatus KoDbDictionary::remove(KoDbObjectId id)
{
    std::wstring key;
    if (nameAt(id, key) != Kova::eOk)
        return Kova::eKeyNotFound;
    KoDbObjectId removed;
    return remove(key.c_str(), removed);
}

Kova::ErrorStatus KoDbDictionary::setName(const wchar_t* oldKey, const wchar_t* newKey)
{
    if (!oldKey || !newKey)
        return Kova::eNullObjectPointer;
    if (!*newKey)
        return Kova::eInvalidKey;
    if (!isWriteEnabled())
        return Kova::eNotOpenForWrite;
    const std::wstring from = kohost::toUpper(oldKey), to = kohost::toUpper(newKey);
    auto it = m_entries.find(from);
    if (it == m_entries.end() || !live(it->second.id))
        return Kova::eKeyNotFound;
    if (from != to) {
        auto other = m_entries.find(to);
        if (other != m_entries.end() && live(other->second.id))
            return Kova::eDuplicateKey;
    }
    assertWriteEnabled();
    Entry e{newKey, it->second.id};
    m_entries.erase(it);
    m_entries[to] = e;
    return Kova::eOk;
}

void KoDbDictionary::setTreatElementsAsHard(bool hard)
{
    assertWriteEnabled();
    m_hard = hard;
}

KoDbDictionaryIterator* KoDbDictionary::newIterator() const { return new KoDbDictionaryIterator(this); }

Kova::ErrorStatus KoDbDictionary::dwgOutFields(KoDbDwgFiler* f) const
{
    if (Kova::ErrorStatus es = KoDbObject::dwgOutFields(f))
        return es;
    f->writeBool(m_hard);
    const bool skipErased = kohost::filesLiveOnly(f);
    std::uint32_t n = 0;
    for (const auto& [k, e] : m_entries)
        if (!(skipErased && !live(e.id)))
            ++n;
    f->writeUInt32(n);
    for (const auto& [k, e] : m_entries)
        if (!(skipErased && !live(e.id))) {
            f->writeString(e.key);
            f->writeHardOwnershipId(e.id);
        }
    return f->filerStatus();
}

Kova::ErrorStatus KoDbDictionary::dwgInFields(KoDbDwgFiler* f)
{
    if (Kova::ErrorStatus es = KoDbObject::dwgInFields(f))
        return es;
    bool hard = false;
    std::uint32_t n = 0;
    f->readBool(&hard);
    f->readCount(&n);
    std::map<std::wstring, Entry> entries;
    for (std::uint32_t i = 0; i < n && f->filerStatus() == Kova::eOk; ++i) {
        Entry e;
        f->readString(e.key);
        f->readHardOwnershipId(&e.id);
        if (!e.key.empty())
            entries[kohost::toUpper(e.key)] = e;
    }
    if (f->filerStatus() != Kova::eOk)
        return f->filerStatus();
    m_hard = hard;
    m_entries = std::move(entries);
    return Kova::eOk;
}

Kova::ErrorStatus KoDbDictionary::dxfOutFields(KoDbDxfFiler* f) const
{
    KoDbObject::dxfOutFields(f);
    f->writeInt16(281, static_cast<std::int16_t>(m_hard ? 1 : 0));
    for (const auto& [k, e] : m_entries)
        if (live(e.id)) {
            f->writeString(3, e.key);
            f->writeObjectId(350, e.id);
        }
    return f->filerStatus();
}

// Erasing a dictionary erases what it owns; unerasing brings it back.
Kova::ErrorStatus KoDbDictionary::subErase(bool erasing)
{
    for (const auto& [k, e] : m_entries) {
        if (!e.id.isValid() || e.id.isErased() == erasing)
            continue;
        KoDbObject* o = nullptr;
        if (kodbOpenObject(o, e.id, KoDb::kForWrite, true) == Kova::eOk) {
            o->erase(erasing);
            o->close();
        }
    }
    return Kova::eOk;
}

// ---- iterator ----

KoDbDictionaryIterator::KoDbDictionaryIterator(const KoDbDictionary* d) : m_dict(d)
{
    auto it = m_dict->m_entries.begin();
    while (it != m_dict->m_entries.end() && !live(it->second.id))
        ++it;
    if (it != m_dict->m_entries.end()) {
        m_key = it->first;
        m_name = it->second.key;
        m_id = it->second.id;
    }
}

void KoDbDictionaryIterator::settle()
{
    auto it = m_dict->m_entries.upper_bound(m_key);
    while (it != m_dict->m_entries.end() && !live(it->second.id))
        ++it;
    if (it == m_dict->m_entries.end()) {
        m_key.clear();
        m_name.clear();
        m_id.setNull();
        return;
    }
    m_key = it->first;
    m_name = it->second.key;
    m_id = it->second.id;
}

bool KoDbDictionaryIterator::done() const { return m_id.isNull(); }

bool KoDbDictionaryIterator::next()
{
    if (done())
        return false;
    settle();
    return !done();
}

const wchar_t* KoDbDictionaryIterator::name() const { return m_name.c_str(); }
KoDbObjectId KoDbDictionaryIterator::objectId() const { return m_id; }

Kova::ErrorStatus KoDbDictionaryIterator::getObject(KoDbObject*& obj, KoDb::OpenMode mode) const
{
    obj = nullptr;
    if (done())
        return Kova::eIteratorDone;
    return kodbOpenObject(obj, m_id, mode);
}

bool kodbDictionaryExists(const wchar_t* key, KoDbDatabase* db)
{
    if (!db)
        db = kodbHostApplicationServices()->workingDatabase();
    if (!db || !key)
        return false;
    const auto* nod = kohost::peek<KoDbDictionary>(db->namedObjectsDictionaryId());
    return nod && nod->has(key);
}

namespace kohost {

KoDbObjectId extensionSubDictionary(const KoDbObject* obj, const wchar_t* key)
{
    KoDbObjectPointer<KoDbDictionary> ext(obj->extensionDictionary(), KoDb::kForRead);
    KoDbObjectId id;
    if (ext.openStatus() != Kova::eOk || ext->getAt(key, id) != Kova::eOk || id.isErased())
        return KoDbObjectId();
    return id;
}

Kova::ErrorStatus setExtensionEntry(KoDbObject* obj, const wchar_t* key, const wchar_t* name, KoDbObject* entry,
                                    KoDbObjectId& entryId)
{
    entryId.setNull();
    if (!obj || !entry || !name || !*name)
        return Kova::eInvalidInput;
    if (!obj->database())
        return Kova::eNotInDatabase;
    if (!obj->isWriteEnabled())
        return Kova::eNotOpenForWrite;
    if (entry->database())
        return Kova::eAlreadyInDb;
    if (obj->extensionDictionary().isNull() || obj->extensionDictionary().isErased())
        if (Kova::ErrorStatus es = obj->createExtensionDictionary())
            return es;
    KoDbObjectId dictId = extensionSubDictionary(obj, key);
    if (dictId.isNull()) {
        KoDbObjectPointer<KoDbDictionary> ext(obj->extensionDictionary(), KoDb::kForWrite);
        if (ext.openStatus() != Kova::eOk)
            return ext.openStatus();
        auto* dict = new KoDbDictionary();
        if (Kova::ErrorStatus es = ext->setAt(key, dict, dictId)) {
            delete dict;
            return es;
        }
        dict->close();
    }
    KoDbObjectPointer<KoDbDictionary> dict(dictId, KoDb::kForWrite);
    if (dict.openStatus() != Kova::eOk)
        return dict.openStatus();
    KoDbObjectId old;
    if (dict->remove(name, old) == Kova::eOk) {
        KoDbObjectPointer<KoDbObject> gone(old, KoDb::kForWrite);
        if (gone.openStatus() == Kova::eOk)
            gone->erase();
    }
    return dict->setAt(name, entry, entryId);
}

} // namespace kohost
