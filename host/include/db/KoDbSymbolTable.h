// Symbol tables: named records with case-insensitive lookup, owned by their table. Iterators keep
// their place across appends and erasures and skip erased records unless asked.
#pragma once

namespace kohost {
struct KoDbContainerAccess;
}

#include "db/KoDbObject.h"

#include <array>
#include <atomic>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class KoDbSymbolTable;
class KoDbSymbolTableIterator;

class KoDbSymbolTableRecord : public KoDbObject {
public:
    KORX_DECLARE(KoDbSymbolTableRecord);
    KoDbSymbolTableRecord();
    ~KoDbSymbolTableRecord() override;

    const std::wstring& name() const { return m_name; }
    Kova::ErrorStatus getName(std::wstring& name) const;
    Kova::ErrorStatus getName(const wchar_t*& name) const;
    // Needs the record open for write. 32 for an empty or invalid name, 95 when another live record
    // of the table has the name already.
    Kova::ErrorStatus setName(const wchar_t* name);

    // Records that come from an external reference carry "xref|name" names.
    bool isDependent() const;
    bool isResolved() const { return true; }

    Kova::ErrorStatus dwgInFields(KoDbDwgFiler* filer) override;
    Kova::ErrorStatus dwgOutFields(KoDbDwgFiler* filer) const override;
    Kova::ErrorStatus dxfOutFields(KoDbDxfFiler* filer) const override;

protected:
    // Records whose table allows shared names (viewports) skip the duplicate check.
    virtual bool namesMayRepeat() const { return false; }
    // Called as the record joins its table: what the record was not given, the drawing gives.
    virtual void takeDatabaseDefaults(const KoDbDatabase* /*db*/) {}

private:
    friend class KoDbSymbolTable;
    friend struct kohost::KoDbContainerAccess;
    std::wstring m_name;
};

class KoDbSymbolTable : public KoDbObject {
public:
    KORX_DECLARE(KoDbSymbolTable);
    KoDbSymbolTable();
    ~KoDbSymbolTable() override;

    // The live record of that name (erased ones too when asked), compared without regard to case.
    Kova::ErrorStatus getAt(const wchar_t* name, KoDbObjectId& id, bool getErasedRecord = false) const;
    Kova::ErrorStatus getAt(const wchar_t* name, KoDbSymbolTableRecord*& rec, KoDb::OpenMode mode,
                            bool openErasedRecord = false) const;
    bool has(const wchar_t* name) const;
    bool has(KoDbObjectId id) const;
    // Needs the table open for write; the record joins the table's database. 95 for a name in use,
    // 32 for an invalid name, 34 for a record of another table's kind.
    Kova::ErrorStatus add(KoDbSymbolTableRecord* rec);
    Kova::ErrorStatus add(KoDbObjectId& id, KoDbSymbolTableRecord* rec);
    Kova::ErrorStatus newIterator(KoDbSymbolTableIterator*& it, bool atBeginning = true,
                                  bool skipDeleted = true) const;
    // Every record, erased ones included, in the order they were added.
    const KoDbObjectIdArray& recordIds() const { return m_records; }

    Kova::ErrorStatus dwgInFields(KoDbDwgFiler* filer) override;
    Kova::ErrorStatus dwgOutFields(KoDbDwgFiler* filer) const override;

    // The class of the records this table holds.
    virtual KoRxClass* recordClass() const;
    // Drops the name index; the next lookup rebuilds it.
    void nameIndexChanged() const { m_indexValid = false; }

private:
    friend struct kohost::KoDbContainerAccess;
    KoDbObjectIdArray m_records;
    // The records by the hash of their upper-case name, open-addressed (a power of two of slots,
    // at most half full; a null id is a free slot): a name's records are its slots' records whose
    // names match, so the index holds no copies of names and adds no node per record.
    struct IndexSlot {
        std::size_t hash = 0;
        KoDbObjectId id;
    };
    mutable std::vector<IndexSlot> m_index;
    mutable std::size_t m_indexUsed = 0;
    // Records read on several threads at once (a whole-drawing copy) tell their table together.
    mutable std::atomic<bool> m_indexValid{false};
    void indexAdd(std::size_t hash, KoDbObjectId id) const;
    // A record added to the list behind the index's back joins a valid index under its name.
    void indexRecordAdded(KoDbObjectId id) const;
    // Calls fn with each live-or-erased record of the index whose upper-case name is upper.
    template <class Fn>
    void forEachNamed(const std::wstring& upper, Fn fn) const;
    // The highest number in use after each anonymous prefix ("*U", "*D", "*X", "*T", "*E"), kept
    // with the index so that a new anonymous record does not scan every name.
    mutable std::array<long, 5> m_anonymousHigh{};
    void buildIndex() const;
};

class KoDbSymbolTableIterator {
public:
    virtual ~KoDbSymbolTableIterator() = default;
    void start(bool atBeginning = true, bool skipDeleted = true);
    bool done() const;
    void step(bool forward = true, bool skipDeleted = true);
    Kova::ErrorStatus getRecordId(KoDbObjectId& id) const;
    Kova::ErrorStatus getRecord(KoDbSymbolTableRecord*& rec, KoDb::OpenMode mode, bool openErasedRecord = false) const;
    Kova::ErrorStatus seek(KoDbObjectId id);

protected:
    friend class KoDbSymbolTable;
    explicit KoDbSymbolTableIterator(const KoDbSymbolTable* table) : m_tableId(table->objectId()), m_table(table) {}

private:
    const KoDbSymbolTable* table() const;
    void skip(bool forward, bool skipDeleted);
    KoDbObjectId m_tableId;
    const KoDbSymbolTable* m_table;
    long m_pos = 0; // index into the table's records; stays meaningful as records are appended
};

// Typed tables, records and iterators. Each table gives typed lookups and a typed iterator.
#define KODB_SYMBOL_TABLE_TYPES(Table, Record, Iterator)                                                       \
    class Record;                                                                                              \
    class Iterator : public KoDbSymbolTableIterator {                                                          \
    public:                                                                                                    \
        using KoDbSymbolTableIterator::getRecord;                                                              \
        Kova::ErrorStatus getRecord(Record*& rec, KoDb::OpenMode mode, bool openErasedRecord = false) const;   \
                                                                                                               \
    private:                                                                                                   \
        friend class Table;                                                                                    \
        explicit Iterator(const KoDbSymbolTable* t) : KoDbSymbolTableIterator(t) {}                            \
    };                                                                                                         \
    class Table : public KoDbSymbolTable {                                                                     \
    public:                                                                                                    \
        KORX_DECLARE(Table);                                                                                   \
        using KoDbSymbolTable::add;                                                                            \
        using KoDbSymbolTable::getAt;                                                                          \
        using KoDbSymbolTable::newIterator;                                                                    \
        Kova::ErrorStatus getAt(const wchar_t* name, Record*& rec, KoDb::OpenMode mode,                        \
                                bool openErasedRecord = false) const;                                          \
        Kova::ErrorStatus newIterator(Iterator*& it, bool atBeginning = true, bool skipDeleted = true) const;  \
        KoRxClass* recordClass() const override;                                                               \
    }

// Defines the members declared by KODB_SYMBOL_TABLE_TYPES (in one .cpp).
#define KODB_SYMBOL_TABLE_DEFINE(Table, Record, Iterator)                                                      \
    KORX_DEFINE_CREATABLE(Table, KoDbSymbolTable, nullptr, nullptr)                                            \
    Kova::ErrorStatus Iterator::getRecord(Record*& rec, KoDb::OpenMode mode, bool openErasedRecord) const      \
    {                                                                                                          \
        rec = nullptr;                                                                                         \
        KoDbObjectId id;                                                                                       \
        if (Kova::ErrorStatus es = getRecordId(id))                                                            \
            return es;                                                                                         \
        return kodbOpenObject(rec, id, mode, openErasedRecord);                                                \
    }                                                                                                          \
    Kova::ErrorStatus Table::getAt(const wchar_t* name, Record*& rec, KoDb::OpenMode mode,                     \
                                   bool openErasedRecord) const                                                \
    {                                                                                                          \
        rec = nullptr;                                                                                         \
        KoDbObjectId id;                                                                                       \
        if (Kova::ErrorStatus es = getAt(name, id, openErasedRecord))                                          \
            return es;                                                                                         \
        return kodbOpenObject(rec, id, mode, openErasedRecord);                                                \
    }                                                                                                          \
    Kova::ErrorStatus Table::newIterator(Iterator*& it, bool atBeginning, bool skipDeleted) const              \
    {                                                                                                          \
        it = new Iterator(this);                                                                               \
        it->start(atBeginning, skipDeleted);                                                                   \
        return Kova::eOk;                                                                                      \
    }                                                                                                          \
    KoRxClass* Table::recordClass() const { return Record::desc(); }
