// Dictionary of runtime objects by name: the system registry and its entries are of this kind.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "rx/KoRxClass.h"

class KoRxDictionaryIterator;

class KoRxDictionary : public KoRxObject {
    KORX_DECLARE(KoRxDictionary);

    // Keys are kept sorted; with ignoreCase, "Abc" and "ABC" are one key (the first spelling is
    // kept). With deleteObjects the dictionary deletes its remaining entries when it dies, newest
    // first. A non-null onlyClass restricts atPut to objects of that class or below.
    explicit KoRxDictionary(bool ignoreCase = false, bool deleteObjects = true,
                            const KoRxClass* onlyClass = nullptr);
    ~KoRxDictionary() override;
    KoRxDictionary(const KoRxDictionary&) = delete;
    KoRxDictionary& operator=(const KoRxDictionary&) = delete;

    KoRxObject* at(const wchar_t* key) const;
    bool has(const wchar_t* key) const { return at(key) != nullptr; }
    // Stores obj under key and returns the object it replaced (now the caller's), or null.
    // Refused (null returned, nothing stored, obj stays the caller's) for a null or empty key,
    // a null object or an object of a class the dictionary does not accept; check with accepts().
    KoRxObject* atPut(const wchar_t* key, KoRxObject* obj);
    bool accepts(const KoRxObject* obj) const;
    // Takes the entry out; the object becomes the caller's. Null when absent.
    KoRxObject* remove(const wchar_t* key);
    // Takes out the entry holding obj, whatever its key. False when obj is not in the dictionary.
    bool remove(const KoRxObject* obj);
    // The key under which obj is stored, or empty.
    std::wstring keyOf(const KoRxObject* obj) const;

    std::size_t numEntries() const { return m_entries.size(); }
    bool isCaseSensitive() const { return !m_ignoreCase; }
    bool deletesObjects() const { return m_deleteObjects; }
    // Walks the entries in key order; the walk survives removal of entries, even the current one.
    KoRxDictionaryIterator* newIterator() const;

private:
    friend class KoRxDictionaryIterator;
    struct Entry {
        std::wstring key; // as first stored
        KoRxObject* obj;
        std::uint64_t seq;
    };
    // Keyed by the folded key when case is ignored.
    using Map = std::map<std::wstring, Entry>;
    std::wstring mapKey(const wchar_t* key) const;

    bool m_ignoreCase;
    bool m_deleteObjects;
    const KoRxClass* m_onlyClass;
    std::uint64_t m_nextSeq = 0;
    Map m_entries;
};

class KoRxDictionaryIterator {
public:
    explicit KoRxDictionaryIterator(const KoRxDictionary* dict);
    bool done() const { return m_done; }
    // Moves to the next entry; false when the walk is over.
    bool next();
    const wchar_t* key() const { return m_done ? L"" : m_key.c_str(); }
    // The current entry's object, or null when it has been removed meanwhile.
    KoRxObject* object() const;

private:
    void settle(KoRxDictionary::Map::const_iterator it);
    const KoRxDictionary* m_dict;
    std::wstring m_mapKey;
    std::wstring m_key;
    bool m_done = true;
};
