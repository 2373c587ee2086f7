// The base of the product's style dictionaries.
//
// An OxaDict is either the dictionary in the drawing or a stand-in for one: built with the
// drawing and the dictionary's name, a stand-in is never added to a drawing, is deleted by its
// owner, and its record operations act on the drawing's dictionary of that name (found in the
// named-object dictionary). On a dictionary in the drawing the same operations act on the object
// itself, which the caller has open (for write where the operation changes it).
#pragma once

#include "OxaBaseExport.h"
#include "db/KoDbDictionary.h"
#include "db/KoDbObjectId.h"

#include <string>

class KoDbDatabase;
class OxaDbDictRecord;
class OxaStrObjIdList;

class OXABASE_EXPORT OxaDict : public KoDbDictionary {
    KORX_DECLARE(OxaDict);

    OxaDict() = default;
    // A stand-in for the drawing's dictionary of that name; new records are of recordClass
    // (OxaDbDictRecord for null).
    OxaDict(KoDbDatabase* db, const wchar_t* dictionaryName, KoRxClass* recordClass = nullptr);
    ~OxaDict() override;

    bool isStandIn() const { return m_standInDb != nullptr; }
    // Whether the dictionary is there; a stand-in makes it (of its own class) when create is set.
    bool isValid(bool create);
    // The dictionary's id; null while a stand-in's dictionary is missing.
    KoDbObjectId dictId() const;
    KoDbDatabase* dictDatabase() const;

    using KoDbDictionary::getAt;
    // The record of that name (ignoring case); 16 when the dictionary is missing.
    Kova::ErrorStatus getAt(const wchar_t* name, KoDbObjectId& id) const;
    bool hasRecord(const wchar_t* name) const;
    // The records in the dictionary's order; as (name, id) pairs sorted by name ignoring case,
    // or in the dictionary's order. A stand-in whose dictionary is not made yet has none.
    Kova::ErrorStatus getRecordList(KoDbObjectIdArray& ids) const;
    Kova::ErrorStatus getRecordList(OxaStrObjIdList& list, bool sorted = true) const;

    // A new record object, not yet in the drawing; null when the record class makes none.
    virtual OxaDbDictRecord* newRecord() const;
    // Adds the new record under the name; a name that is taken is refused (23) and the record
    // stays the caller's. On success the record is in the drawing and still open. A stand-in
    // makes its dictionary first when it is missing.
    Kova::ErrorStatus addRecord(const wchar_t* name, OxaDbDictRecord* record, KoDbObjectId& id);
    // Adds a copy of the record (open for read) under the name, refusing a name that is taken.
    Kova::ErrorStatus copyRecord(const OxaDbDictRecord* source, const wchar_t* name, KoDbObjectId& id);
    // True when the record was renamed: false for a missing record or a name that is taken.
    bool renameRecord(const wchar_t* oldName, const wchar_t* newName);
    // Removes from the ids the records that purging must keep: here every id that is not a
    // record of this dictionary.
    virtual void filterForPurge(KoDbObjectIdArray& ids) const;
    // Whether the dictionary keeps a standard record that is never purged.
    virtual bool hasStandardEntries() const { return false; }

private:
    // Runs fn on the dictionary this object stands for, opened in the mode.
    template <class Fn> Kova::ErrorStatus withDictionary(KoDb::OpenMode mode, Fn fn) const;

    KoDbDatabase* m_standInDb = nullptr;
    std::wstring m_standInName;
    KoRxClass* m_recordClass = nullptr;
};
