#include "db/KoDbSymbolTable.h"

#include "KoDbInternal.h"
#include "KoText.h"
#include "db/KoDbFiler.h"
#include "db/KoDbObjectPointer.h"

#include <algorithm>
#include <cwchar>
#include <functional>
#include <iterator>
#include <limits>

KORX_DEFINE(KoDbSymbolTableRecord, KoDbObject)
KORX_DEFINE(KoDbSymbolTable, KoDbObject)

using kohost::KoDbOpenAccess;

namespace kohost {

bool validSymbolName(const wchar_t* name)
{
    if (!name || !*name)
        return false;
    const wchar_t* p = name;
    for (; *p; ++p) {
        switch (*p) {
        case L'<': case L'>': case L'/': case L'\\': case L'"': case L':': case L';': case L'?': case L',':
        case L'=': case L'`':
            return false;
        case L'*':
            if (p != name)
                return false;
            break;
        default:
            if (*p < 0x20)
                return false;
        }
    }
    return p - name <= 255;
}

} // namespace kohost

// ---- record ----

KoDbSymbolTableRecord::KoDbSymbolTableRecord() = default;
KoDbSymbolTableRecord::~KoDbSymbolTableRecord() = default;

Kova::ErrorStatus KoDbSymbolTableRecord::getName(std::wstring& name) const
{
    name = m_name;
    return Kova::eOk;
}

Kova::ErrorStatus KoDbSymbolTableRecord::getName(const wchar_t*& name) const
{
    name = m_name.c_str();
    return Kova::eOk;
}

Kova::ErrorStatus KoDbSymbolTableRecord::setName(const wchar_t* name)
{
    if (!isWriteEnabled())
        return Kova::eNotOpenForWrite;
    if (!kohost::validSymbolName(name))
        return Kova::eInvalidSymbolTableName;
    const auto* table = kohost::peek<KoDbSymbolTable>(ownerId());
    if (table && !namesMayRepeat()) {
        KoDbObjectId other;
        if (table->getAt(name, other) == Kova::eOk && other != objectId())
            return Kova::eDuplicateRecordName;
    }
    assertWriteEnabled();
    std::wstring old = std::move(m_name);
    m_name = name;
    if (table)
        table->nameIndexChanged();
    kohost::recordRenamed(this, old);
    return Kova::eOk;
}

bool KoDbSymbolTableRecord::isDependent() const { return m_name.find(L'|') != std::wstring::npos; }

Kova::ErrorStatus KoDbSymbolTableRecord::dwgOutFields(KoDbDwgFiler* f) const
{
    if (Kova::ErrorStatus es = KoDbObject::dwgOutFields(f))
        return es;
    return f->writeString(m_name);
}

Kova::ErrorStatus KoDbSymbolTableRecord::dwgInFields(KoDbDwgFiler* f)
{
    if (Kova::ErrorStatus es = KoDbObject::dwgInFields(f))
        return es;
    std::wstring name;
    if (Kova::ErrorStatus es = f->readString(name))
        return es;
    std::swap(m_name, name);
    if (const auto* table = kohost::peek<KoDbSymbolTable>(ownerId()))
        table->nameIndexChanged();
    // Undo and redo of a rename come this way.
    kohost::recordRenamed(this, name);
    return Kova::eOk;
}

Kova::ErrorStatus KoDbSymbolTableRecord::dxfOutFields(KoDbDxfFiler* f) const
{
    KoDbObject::dxfOutFields(f);
    f->writeString(2, m_name);
    return f->writeInt16(70, 0);
}

// ---- table ----

KoDbSymbolTable::KoDbSymbolTable() = default;
KoDbSymbolTable::~KoDbSymbolTable() = default;

KoRxClass* KoDbSymbolTable::recordClass() const { return KoDbSymbolTableRecord::desc(); }

namespace {

// The anonymous prefixes, in upper case.
constexpr wchar_t kAnonymousLetters[] = L"UDXTE";

// The place in kAnonymousLetters of the anonymous prefix ("*U" and the others, in either case) a
// name begins with, or -1. No letter but these in lower case has one of them as its upper case.
int anonymousPrefix(std::wstring_view name)
{
    if (name.size() < 2 || name[0] != L'*')
        return -1;
    switch (name[1]) {
    case L'U': case L'u': return 0;
    case L'D': case L'd': return 1;
    case L'X': case L'x': return 2;
    case L'T': case L't': return 3;
    case L'E': case L'e': return 4;
    default: return -1;
    }
}

// Raises the highest number noted for the anonymous prefix the upper-case name has, if any.
void noteAnonymousNumber(std::array<long, 5>& highest, const std::wstring& key)
{
    const int prefix = key.size() > 2 ? anonymousPrefix(key) : -1;
    if (prefix < 0)
        return;
    wchar_t* end = nullptr;
    const long v = std::wcstol(key.c_str() + 2, &end, 10);
    if (end && !*end && v > highest[static_cast<std::size_t>(prefix)])
        highest[static_cast<std::size_t>(prefix)] = v;
}

std::size_t nameHash(std::wstring_view upper) { return std::hash<std::wstring_view>{}(upper); }

} // namespace

void KoDbSymbolTable::indexAdd(std::size_t hash, KoDbObjectId id) const
{
    if ((m_indexUsed + 1) * 2 > m_index.size()) {
        std::vector<IndexSlot> old(std::max<std::size_t>(16, m_index.size() * 2));
        old.swap(m_index);
        m_indexUsed = 0;
        for (const IndexSlot& slot : old)
            if (!slot.id.isNull())
                indexAdd(slot.hash, slot.id);
    }
    const std::size_t mask = m_index.size() - 1;
    std::size_t at = hash & mask;
    while (!m_index[at].id.isNull())
        at = (at + 1) & mask;
    m_index[at] = IndexSlot{hash, id};
    ++m_indexUsed;
}

void KoDbSymbolTable::indexRecordAdded(KoDbObjectId id) const
{
    if (!m_indexValid)
        return;
    const auto* rec = kohost::peek<KoDbSymbolTableRecord>(id);
    if (!rec) {
        m_indexValid = false;
        return;
    }
    // A clone's name comes later, and drops the index then; meanwhile no lookup can find it, and
    // many clones under the one empty name would make one long run of slots to probe through.
    if (rec->name().empty())
        return;
    const std::wstring key = kohost::toUpper(rec->name());
    noteAnonymousNumber(m_anonymousHigh, key);
    indexAdd(nameHash(key), id);
}

template <class Fn>
void KoDbSymbolTable::forEachNamed(const std::wstring& upper, Fn fn) const
{
    if (m_index.empty())
        return;
    const std::size_t hash = nameHash(upper), mask = m_index.size() - 1;
    for (std::size_t at = hash & mask; !m_index[at].id.isNull(); at = (at + 1) & mask) {
        const IndexSlot& slot = m_index[at];
        if (slot.hash != hash || !slot.id.isValid())
            continue;
        // A record's name changes only with the index made again, so it is still its key.
        const auto* rec = kohost::peek<KoDbSymbolTableRecord>(slot.id);
        if (rec && kohost::toUpper(rec->name()) == upper)
            fn(slot.id);
    }
}

void KoDbSymbolTable::buildIndex() const
{
    m_index.clear();
    m_indexUsed = 0;
    m_anonymousHigh.fill(0);
    std::size_t slots = 16;
    while (slots < static_cast<std::size_t>(m_records.length()) * 2 + 2)
        slots *= 2;
    m_index.resize(slots);
    for (const KoDbObjectId& id : m_records)
        if (const auto* rec = kohost::peek<KoDbSymbolTableRecord>(id)) {
            const std::wstring key = kohost::toUpper(rec->name());
            noteAnonymousNumber(m_anonymousHigh, key);
            indexAdd(nameHash(key), id);
        }
    m_indexValid = true;
}

Kova::ErrorStatus KoDbSymbolTable::getAt(const wchar_t* name, KoDbObjectId& id, bool getErased) const
{
    id.setNull();
    if (!name)
        return Kova::eNullObjectPointer;
    if (!m_indexValid)
        buildIndex();
    KoDbObjectId erasedMatch;
    forEachNamed(kohost::toUpper(name), [&](const KoDbObjectId& rid) {
        if (kohost::peek<KoDbObject>(rid)->ownerId() != objectId())
            return;
        if (!rid.isErased()) {
            // Several records may share a name; the first added wins.
            if (id.isNull() || rid < id)
                id = rid;
        } else if (getErased && erasedMatch.isNull()) {
            erasedMatch = rid;
        }
    });
    if (id.isNull())
        id = erasedMatch;
    return id.isNull() ? Kova::eKeyNotFound : Kova::eOk;
}

Kova::ErrorStatus KoDbSymbolTable::getAt(const wchar_t* name, KoDbSymbolTableRecord*& rec, KoDb::OpenMode mode,
                                         bool openErased) const
{
    rec = nullptr;
    KoDbObjectId id;
    if (Kova::ErrorStatus es = getAt(name, id, openErased))
        return es;
    return kodbOpenObject(rec, id, mode, openErased);
}

bool KoDbSymbolTable::has(const wchar_t* name) const
{
    KoDbObjectId id;
    return getAt(name, id) == Kova::eOk;
}

bool KoDbSymbolTable::has(KoDbObjectId id) const { return !id.isErased() && m_records.contains(id); }

Kova::ErrorStatus KoDbSymbolTable::add(KoDbSymbolTableRecord* rec)
{
    KoDbObjectId id;
    return add(id, rec);
}

Kova::ErrorStatus KoDbSymbolTable::add(KoDbObjectId& id, KoDbSymbolTableRecord* rec)
{
    id.setNull();
    if (!rec)
        return Kova::eNullObjectPointer;
    if (!isWriteEnabled())
        return Kova::eNotOpenForWrite;
    if (!database())
        return Kova::eNoDatabase;
    if (!rec->objectId().isNull())
        return Kova::eAlreadyInDb;
    if (!rec->isKindOf(recordClass()))
        return Kova::eWrongObjectType;
    const auto taken = [this](const std::wstring& upper) {
        bool found = false;
        forEachNamed(upper, [&](const KoDbObjectId& rid) {
            found = found || (!rid.isErased() && kohost::peek<KoDbObject>(rid)->ownerId() == objectId());
        });
        return found;
    };
    // "*U" (and the other anonymous prefixes) asks for the next free anonymous name: one past the
    // highest number any record's name has under the prefix, which the valid index keeps (every
    // name given, changed or read makes it be built again), so it is free without a look. Such a
    // name is the prefix and digits, valid and upper-case as it is made, here in place.
    const int prefix = rec->name().size() == 2 ? anonymousPrefix(rec->name()) : -1;
    const bool free = prefix >= 0;
    // The name made, spelt from the end: the prefix and the digits of any number.
    wchar_t spelt[2 + std::numeric_limits<long>::digits10 + 1];
    std::wstring_view made;
    // The index's key of any other name; a live record of this table under it takes the name.
    std::wstring key;
    if (free) {
        if (!m_indexValid)
            buildIndex();
        const auto spell = [&](long number) {
            wchar_t* at = std::end(spelt);
            for (long v = number; at == std::end(spelt) || v; v /= 10)
                *--at = static_cast<wchar_t>(L'0' + v % 10);
            *--at = kAnonymousLetters[prefix];
            *--at = L'*';
            made = std::wstring_view(at, static_cast<std::size_t>(std::end(spelt) - at));
        };
        long& high = m_anonymousHigh[static_cast<std::size_t>(prefix)];
        if (high < std::numeric_limits<long>::max()) {
            spell(++high);
        } else {
            // A name read from a file may carry the highest number there is: a free one is then
            // looked for from the first.
            long number = 1;
            for (spell(number); taken(std::wstring(made)); spell(++number)) {
            }
        }
    } else if (!kohost::validSymbolName(rec->name().c_str())) {
        return Kova::eInvalidSymbolTableName;
    } else {
        key = kohost::toUpper(rec->name());
    }
    if (!free && !rec->namesMayRepeat()) {
        if (!m_indexValid)
            buildIndex();
        if (taken(key))
            return Kova::eDuplicateRecordName;
    }
    const std::size_t hash = nameHash(free ? made : key);
    if (free)
        rec->m_name = std::wstring(made);
    rec->takeDatabaseDefaults(database());
    KoDbOpenAccess::setOwnerRaw(rec, objectId());
    if (Kova::ErrorStatus es = database()->addKoDbObject(id, rec))
        return es;
    assertWriteEnabled();
    m_records.append(id);
    if (m_indexValid) {
        // A free anonymous name took its number from the highest noted.
        if (!free)
            noteAnonymousNumber(m_anonymousHigh, key);
        indexAdd(hash, id);
    }
    return Kova::eOk;
}

Kova::ErrorStatus KoDbSymbolTable::newIterator(KoDbSymbolTableIterator*& it, bool atBeginning, bool skipDeleted) const
{
    it = new KoDbSymbolTableIterator(this);
    it->start(atBeginning, skipDeleted);
    return Kova::eOk;
}

Kova::ErrorStatus KoDbSymbolTable::dwgOutFields(KoDbDwgFiler* f) const
{
    if (Kova::ErrorStatus es = KoDbObject::dwgOutFields(f))
        return es;
    const bool skipErased = kohost::filesLiveOnly(f);
    KoDbObjectIdArray out;
    for (const KoDbObjectId& id : m_records)
        if (!(skipErased && id.isErased()))
            out.append(id);
    f->writeUInt32(static_cast<std::uint32_t>(out.length()));
    for (const KoDbObjectId& id : out)
        f->writeHardOwnershipId(id);
    return f->filerStatus();
}

Kova::ErrorStatus KoDbSymbolTable::dwgInFields(KoDbDwgFiler* f)
{
    if (Kova::ErrorStatus es = KoDbObject::dwgInFields(f))
        return es;
    std::uint32_t n = 0;
    if (Kova::ErrorStatus es = f->readCount(&n))
        return es;
    KoDbObjectIdArray ids;
    for (std::uint32_t i = 0; i < n && f->filerStatus() == Kova::eOk; ++i) {
        KoDbObjectId id;
        f->readHardOwnershipId(&id);
        ids.append(id);
    }
    if (f->filerStatus() != Kova::eOk)
        return f->filerStatus();
    m_records = std::move(ids);
    m_indexValid = false;
    return Kova::eOk;
}

// ---- iterator ----

const KoDbSymbolTable* KoDbSymbolTableIterator::table() const
{
    // The table object may be replaced only with its database; the id guards against that.
    return m_tableId.isValid() ? m_table : nullptr;
}

void KoDbSymbolTableIterator::skip(bool forward, bool skipDeleted)
{
    const KoDbSymbolTable* t = table();
    if (!t)
        return;
    const KoDbObjectIdArray& r = t->recordIds();
    while (m_pos >= 0 && m_pos < r.length() && skipDeleted && r[static_cast<int>(m_pos)].isErased())
        m_pos += forward ? 1 : -1;
}

void KoDbSymbolTableIterator::start(bool atBeginning, bool skipDeleted)
{
    const KoDbSymbolTable* t = table();
    m_pos = atBeginning || !t ? 0 : t->recordIds().length() - 1;
    skip(atBeginning, skipDeleted);
}

bool KoDbSymbolTableIterator::done() const
{
    const KoDbSymbolTable* t = table();
    return !t || m_pos < 0 || m_pos >= t->recordIds().length();
}

void KoDbSymbolTableIterator::step(bool forward, bool skipDeleted)
{
    if (done())
        return;
    m_pos += forward ? 1 : -1;
    skip(forward, skipDeleted);
}

Kova::ErrorStatus KoDbSymbolTableIterator::getRecordId(KoDbObjectId& id) const
{
    id.setNull();
    if (done())
        return Kova::eIteratorDone;
    id = table()->recordIds()[static_cast<int>(m_pos)];
    return Kova::eOk;
}

Kova::ErrorStatus KoDbSymbolTableIterator::getRecord(KoDbSymbolTableRecord*& rec, KoDb::OpenMode mode,
                                                     bool openErased) const
{
    rec = nullptr;
    KoDbObjectId id;
    if (Kova::ErrorStatus es = getRecordId(id))
        return es;
    return kodbOpenObject(rec, id, mode, openErased);
}

Kova::ErrorStatus KoDbSymbolTableIterator::seek(KoDbObjectId id)
{
    const KoDbSymbolTable* t = table();
    if (!t)
        return Kova::eNullIterator;
    int i = 0;
    if (!t->recordIds().find(id, i))
        return Kova::eKeyNotFound;
    m_pos = i;
    return Kova::eOk;
}
