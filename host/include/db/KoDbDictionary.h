// Dictionaries map names (compared without regard to case) to objects they own. Entries whose
// object is erased are skipped by every lookup and by iteration, and come back when it is unerased.
#pragma once

namespace kohost {
struct KoDbContainerAccess;
}

#include "db/KoDbObject.h"

#include <map>
#include <string>

class KoDbDictionaryIterator;

class KoDbDictionary : public KoDbObject {
public:
    KORX_DECLARE(KoDbDictionary);
    KoDbDictionary();
    ~KoDbDictionary() override;

    Kova::ErrorStatus getAt(const wchar_t* key, KoDbObject*& obj, KoDb::OpenMode mode) const;
    Kova::ErrorStatus getAt(const wchar_t* key, KoDbObjectId& id) const;
    // 22 when the id is not an entry.
    Kova::ErrorStatus nameAt(KoDbObjectId id, std::wstring& key) const;
    bool has(const wchar_t* key) const;
    bool has(KoDbObjectId id) const;
    std::uint32_t numEntries() const;

    // Needs the dictionary open for write. The object joins the dictionary's database (when not yet
    // in one) and is owned by it. A key in use is given the new object; the old one is left ownerless.
    Kova::ErrorStatus setAt(const wchar_t* key, KoDbObject* obj, KoDbObjectId& id);
    // Removes the entry; the object stays, without an owner. 22 when absent.
    Kova::ErrorStatus remove(const wchar_t* key);
    Kova::ErrorStatus remove(const wchar_t* key, KoDbObjectId& removedId);
    Kova::ErrorStatus remove(KoDbObjectId id);
    // 22 when oldKey is absent, 23 when newKey is taken.
    Kova::ErrorStatus setName(const wchar_t* oldKey, const wchar_t* newKey);

    // Hard-owned elements are cloned and purged with the dictionary.
    bool isTreatElementsAsHard() const { return m_hard; }
    void setTreatElementsAsHard(bool hard);

    // Entries in key order.
    KoDbDictionaryIterator* newIterator() const;

    Kova::ErrorStatus dwgInFields(KoDbDwgFiler* filer) override;
    Kova::ErrorStatus dwgOutFields(KoDbDwgFiler* filer) const override;
    Kova::ErrorStatus dxfOutFields(KoDbDxfFiler* filer) const override;

    struct Entry {
        std::wstring key; // as given
        KoDbObjectId id;
    };
    // All entries, erased objects included, keyed by the upper-case name.
    const std::map<std::wstring, Entry>& entries() const { return m_entries; }

protected:
    Kova::ErrorStatus subErase(bool erasing) override;

private:
    friend class KoDbDictionaryIterator;
    friend struct kohost::KoDbContainerAccess;
    std::map<std::wstring, Entry> m_entries;
    bool m_hard = false;
};

// Walks the entries in key order; keeps its place when entries are added or removed meanwhile.
class KoDbDictionaryIterator {
public:
    bool done() const;
    bool next();
    const wchar_t* name() const;
    KoDbObjectId objectId() const;
    Kova::ErrorStatus getObject(KoDbObject*& obj, KoDb::OpenMode mode) const;

private:
    friend class KoDbDictionary;
    explicit KoDbDictionaryIterator(const KoDbDictionary* d);
    void settle();
    const KoDbDictionary* m_dict;
    std::wstring m_key; // upper-case key of the current entry; empty when done
    std::wstring m_name;
    KoDbObjectId m_id;
};

// True when the named-object dictionary of the database (working database when null) has the key.
bool kodbDictionaryExists(const wchar_t* key, KoDbDatabase* db = nullptr);
