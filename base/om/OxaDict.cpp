#include "OxaDict.h"

#include "OxaDbDictRecord.h"
#include "OxaDbUtils.h"
#include "OxaStrObjIdList.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbObjectPointer.h"

// A null name becomes empty, and an empty name makes isValid false and dictId null.
OxaDict::OxaDict(KoDbDatabase* db, const wchar_t* dictionaryName, KoRxClass* recordClass)
    : m_standInDb(db), m_standInName(dictionaryName ? dictionaryName : L""), m_recordClass(recordClass)
{
}

template <class Fn> Kova::ErrorStatus OxaDict::withDictionary(KoDb::OpenMode mode, Fn fn) const
{
    // A real dictionary runs fn on itself without opening anything, so the caller must already
    // have it open in a fitting mode. The cast is needed because const methods share this path.
    if (!isStandIn())
        return fn(const_cast<OxaDict*>(this));
    const KoDbObjectId id = dictId();
    if (id.isNull())
        return Kova::eNullObjectId;
    // Closed however fn ends: a reactor's throw as a record is added left it open for good.
    KoDbObjectPointer<KoDbDictionary> dict(id, mode);
    if (Kova::ErrorStatus es = dict.openStatus())
        return es;
    return fn(dict.object());
}

bool OxaDict::isValid(bool create)
{
    if (!isStandIn())
        return !objectId().isNull() && !isErased();
    if (m_standInName.empty())
        return false;
    return !Oxa::namedDictionaryId(m_standInDb, m_standInName.c_str(), create, isA()).isNull();
}

KoDbObjectId OxaDict::dictId() const
{
    if (!isStandIn())
        return objectId();
    if (m_standInName.empty())
        return KoDbObjectId();
    return Oxa::namedDictionaryId(m_standInDb, m_standInName.c_str(), false);
}

KoDbDatabase* OxaDict::dictDatabase() const
{
    return isStandIn() ? m_standInDb : database();
}

Kova::ErrorStatus OxaDict::getAt(const wchar_t* name, KoDbObjectId& id) const
{
    // Cleared first so that a failed lookup does not leave the caller's earlier id in place.
    id.setNull();
    // The qualified name turns off virtual dispatch. Otherwise, with d being this very object, an
    // overriding getAt would come back here without end.
    return withDictionary(KoDb::kForRead,
                          [&](KoDbDictionary* d) { return d->KoDbDictionary::getAt(name, id); });
}

bool OxaDict::hasRecord(const wchar_t* name) const
{
    KoDbObjectId id;
    return name && getAt(name, id) == Kova::eOk;
}

Kova::ErrorStatus OxaDict::getRecordList(KoDbObjectIdArray& ids) const
{
    ids.setLogicalLength(0);
    if (isStandIn() && dictId().isNull())
        return Kova::eOk;
    return withDictionary(KoDb::kForRead, [&](KoDbDictionary* d) {
        KoDbDictionaryIterator* it = d->newIterator();
        for (; !it->done(); it->next())
            ids.append(it->objectId());
        delete it;
        return Kova::eOk;
    });
}

Kova::ErrorStatus OxaDict::getRecordList(OxaStrObjIdList& list, bool sorted) const
{
    list.removeAll();
    if (isStandIn() && dictId().isNull())
        return Kova::eOk;
    return withDictionary(KoDb::kForRead, [&](KoDbDictionary* d) {
        KoDbDictionaryIterator* it = d->newIterator();
        for (; !it->done(); it->next())
            if (sorted)
                list.AddAlpha(it->name(), it->objectId());
            else
                list.addTail(it->name(), it->objectId());
        delete it;
        return Kova::eOk;
    });
}

// The new record is not yet in a dictionary and belongs to the caller. Null comes back if the
// class makes nothing or makes something other than a dictionary record, which is deleted here.
OxaDbDictRecord* OxaDict::newRecord() const
{
    const KoRxClass* cls = m_recordClass ? m_recordClass : OxaDbDictRecord::desc();
    KoRxObject* made = cls ? cls->create() : nullptr;
    OxaDbDictRecord* record = OxaDbDictRecord::cast(made);
    if (!record)
        delete made;
    return record;
}

Kova::ErrorStatus OxaDict::addRecord(const wchar_t* name, OxaDbDictRecord* record, KoDbObjectId& id)
{
    id.setNull();
    if (!name || !record)
        return Kova::eNullObjectPointer;
    if (isStandIn() && !isValid(true))
        return Kova::eNullObjectId;
    return withDictionary(KoDb::kForWrite, [&](KoDbDictionary* d) {
        // The host's dictionary would drop the record already filed under the name.
        if (d->KoDbDictionary::has(name))
            return Kova::eDuplicateKey;
        return d->setAt(name, record, id);
    });
}

Kova::ErrorStatus OxaDict::copyRecord(const OxaDbDictRecord* source, const wchar_t* name, KoDbObjectId& id)
{
    id.setNull();
    if (!source || !name)
        return Kova::eNullObjectPointer;
    KoRxObject* cloned = source->clone();
    KoDbObjectPointer<OxaDbDictRecord> copy(OxaDbDictRecord::cast(cloned));
    // If the clone is no dictionary record the cast gives null and the pointer holds nothing, so
    // the clone has to be deleted by hand.
    if (!copy) {
        delete cloned;
        return Kova::eOutOfMemory;
    }
    if (Kova::ErrorStatus es = addRecord(name, copy, id))
        return es;
    return copy.close();
}

bool OxaDict::renameRecord(const wchar_t* oldName, const wchar_t* newName)
{
    return withDictionary(KoDb::kForWrite, [&](KoDbDictionary* d) { return d->setName(oldName, newName); }) ==
           Kova::eOk;
}

// Keeps those ids that this dictionary holds: A, B, C with only A and C filed here leaves A, C. If
// the dictionary cannot be reached the list is emptied, so that no unchecked id is passed on for
// purging.
void OxaDict::filterForPurge(KoDbObjectIdArray& ids) const
{
    KoDbObjectIdArray kept;
    const Kova::ErrorStatus es = withDictionary(KoDb::kForRead, [&](KoDbDictionary* d) {
        for (const KoDbObjectId& id : ids)
            if (d->KoDbDictionary::has(id))
                kept.append(id);
        return Kova::eOk;
    });
    ids = es == Kova::eOk ? kept : KoDbObjectIdArray();
}
