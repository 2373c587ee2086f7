/*
 * Stores and fetches values by section and key in the drawing's named-object dictionary. open()
 * walks from that dictionary through the root to the section, and the direct functions work on
 * what it returns. With the buffered flag set, the public calls look in m_pending first, and
 * changes wait there until applyChanges() replays them through the direct functions. The flag also
 * tells open() whether it may create dictionaries, so functions that must reach the drawing itself
 * clear it for a while and then put it back. Pending entries own raw result-buffer chains, which
 * have to be freed by hand.
 */
#include "Keying/OxaLayerDictionary.h"

#include "KoOxaBinRecord.h"
#include "KoResbuf.h"
#include "OxaBaseUtils.h"
#include "Utils/OxaDocLockWrite.h"
#include "ap/KoApDocManager.h"
#include "ap/KoApDocument.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbDictionary.h"
#include "db/KoDbEntityChain.h"
#include "db/KoDbObjectPointer.h"
#include "db/KoDbXrecord.h"
#include "db/file/KoDbProxyObject.h"

#include <cstring>
#include <memory>

// The extern declaration in the header gives this const external linkage; a namespace-scope const
// is otherwise private to its source file.
const wchar_t* const OXADICT = OxaLayerDictionary::kRoot;

namespace {

KoDbDatabase* currentDrawing()
{
    KoApDocument* doc = curDoc();
    // Null without a current document; open() then finds no database and gives up.
    return doc ? doc->database() : nullptr;
}

// A new dictionary that owns its elements hard, added to owner under the name.
KoDbObjectId addDictionary(KoDbDictionary* owner, const wchar_t* name)
{
    // The pointer closes the new dictionary on return, so the caller gets an id and opens it again
    // in the mode it needs.
    KoDbObjectPointer<KoDbDictionary> made(new KoDbDictionary());
    made->setTreatElementsAsHard(true);
    KoDbObjectId id;
    if (owner->setAt(name, made, id) != Kova::eOk)
        return KoDbObjectId();
    return id;
}

// The dictionary's entry removed and erased, so that nothing is left in the drawing unowned.
void removeEntry(KoDbDictionary* dict, const wchar_t* key)
{
    // remove() hands back the id of the detached object, and the erase below depends on it. A key
    // that is not there ends at the next test with nothing changed.
    KoDbObjectId old;
    if (dict->remove(key, old) != Kova::eOk || old.isNull())
        return;
    KoDbObject* obj = nullptr;
    if (kodbOpenObject(obj, old, KoDb::kForWrite) == Kova::eOk) {
        obj->erase();
        obj->close();
    }
}

// The entry under the key open for read when it is of class T, else null.
template <class T>
T* openEntry(KoDbDictionary* dict, const wchar_t* key)
{
    KoDbObjectId id;
    if (!key || dict->getAt(key, id) != Kova::eOk)
        return nullptr;
    KoDbObject* obj = nullptr;
    if (kodbOpenObject(obj, id, KoDb::kForRead) != Kova::eOk)
        return nullptr;
    // A match stays open and is the caller's to close. A wrong class is closed here, because the
    // caller sees just null and could not close it.
    if (T* entry = T::cast(obj))
        return entry;
    obj->close();
    return nullptr;
}

// Which part of a result buffer a copied element keeps.
enum class Kept { kNone, kReal, kPoint, kShort, kLong, kText, kName, kTypeOnly };

// The type decides which member of the resval union holds the value, so this mapping must agree
// with the switch in copyChain(). For example 1041 gives kReal, 1011 gives kPoint and 7 gives
// kText, while 1005 falls between the ranges and gives kNone, which drops the element.
Kept keptPart(int type)
{
    if (type == 5001 || type == 5004 || type == 5008 || (type >= 1040 && type <= 1042))
        return Kept::kReal;
    if (type == 5002 || type == 5009 || (type >= 1010 && type <= 1013))
        return Kept::kPoint;
    if (type == 5003 || type == 1070)
        return Kept::kShort;
    if (type == 5010 || type == 1071)
        return Kept::kLong;
    // Plain texts (1 to 9) as well: the default standard's name is kept as one.
    if (type == 5005 || type == 102 || (type >= 1000 && type <= 1004) || (type >= 1 && type <= 9))
        return Kept::kText;
    if (type == 5006 || type == 5007 || type == 330)
        return Kept::kName;
    if (type == 5000 || type == 5014 || (type >= 5016 && type <= 5021))
        return Kept::kTypeOnly;
    return Kept::kNone;
}

} // namespace

OxaLayerDictionary::OxaLayerDictionary(KoDbDatabase* db, unsigned int flags) : m_db(db), m_flags(flags)
{
    // For a database other than the current drawing, flags of 1 become 0 and changes go straight
    // to the drawing. A null database keeps the flag.
    if ((m_flags & kBuffered) && db && db != currentDrawing())
        m_flags &= ~kBuffered;
}

OxaLayerDictionary::~OxaLayerDictionary()
{
    revertChanges();
}

KoDbDatabase* OxaLayerDictionary::dwg() const
{
    return m_db ? m_db : currentDrawing();
}

std::wstring OxaLayerDictionary::textKey(const wchar_t* section, const wchar_t* key)
{
    // Section "Standards" and key "A" give "Standards", a tab, then "A". applyChanges() splits at
    // the first tab, so a key may contain one but a section name must not. Null counts as empty
    // text.
    return std::wstring(section ? section : L"") + L"\t" + (key ? key : L"");
}

void OxaLayerDictionary::release(Pending& p)
{
    // The pointer is nulled afterwards, so releasing the same entry twice does no harm.
    if (p.chain)
        koutRelRb(p.chain);
    p.chain = nullptr;
}

resbuf* OxaLayerDictionary::copyChain(const resbuf* chain)
{
    // The first kept element becomes head and later ones are hung on tail, so the order of the
    // source survives. The result is null when the source is null or holds no kept type.
    resbuf* head = nullptr;
    resbuf* tail = nullptr;
    for (const resbuf* rb = chain; rb; rb = rb->rbnext) {
        const Kept kept = keptPart(rb->restype);
        if (kept == Kept::kNone)
            continue;
        resbuf* copy = koutNewRb(5000);
        copy->restype = rb->restype;
        switch (kept) {
        case Kept::kReal: copy->resval.rreal = rb->resval.rreal; break;
        case Kept::kPoint: std::memcpy(copy->resval.rpoint, rb->resval.rpoint, sizeof copy->resval.rpoint); break;
        case Kept::kShort: copy->resval.rint = rb->resval.rint; break;
        case Kept::kLong: copy->resval.rlong = rb->resval.rlong; break;
        // The text gets its own allocation, since source and copy are freed separately. A null
        // string turns into an empty one.
        case Kept::kText: copy->resval.rstring = koutNewString(rb->resval.rstring ? rb->resval.rstring : L""); break;
        case Kept::kName: std::memcpy(copy->resval.rlname, rb->resval.rlname, sizeof copy->resval.rlname); break;
        default: break;
        }
        (tail ? tail->rbnext : head) = copy;
        tail = copy;
    }
    return head;
}

KoDbDictionary* OxaLayerDictionary::open(const wchar_t* section, KoDb::OpenMode mode)
{
    KoDbDatabase* db = dwg();
    if (!db || !section)
        return nullptr;
    // A document that refuses the lock gets nothing written: no section to write into, and
    // a read creates nothing.
    OxaDocLockWrite lock(db);
    const bool mayWrite = lock.lock() == Kova::eOk;
    if (!mayWrite && mode == KoDb::kForWrite)
        return nullptr;
    // Closed however the making of a dictionary ends, a reactor's throw too.
    KoDbObjectPointer<KoDbDictionary> nod(db->namedObjectsDictionaryId(), mode);
    if (nod.openStatus() != Kova::eOk)
        return nullptr;
    KoDbObjectId rootId;
    // The root is missing. Buffered mode must leave the drawing untouched until the changes are
    // applied, so it reports no section instead of making one.
    if (nod->getAt(OXADICT, rootId) != Kova::eOk) {
        if (isBuffered() || !mayWrite)
            return nullptr;
        // A read has the dictionary open for read, and adding the root needs write access, hence
        // the upgrade. In write mode upgraded stays false, so the downgrade below is skipped.
        const bool upgraded = mode != KoDb::kForWrite && nod->upgradeOpen() == Kova::eOk;
        if (mode == KoDb::kForWrite || upgraded)
            rootId = addDictionary(nod, OXADICT);
        if (upgraded)
            nod->downgradeOpen();
    }
    // Each level is closed once the id of the next is known, so the caller ends up holding just
    // the section.
    nod.close();
    KoDbObjectPointer<KoDbDictionary> root;
    // The id is still null when the root could not be added or the upgrade failed.
    if (rootId.isNull() || root.open(rootId, mode) != Kova::eOk)
        return nullptr;
    KoDbObjectId sectionId;
    if (root->getAt(section, sectionId) != Kova::eOk) {
        // A read stops here even in direct mode: it may have made the root above, but it does not
        // make a section.
        if (mode != KoDb::kForWrite || isBuffered())
            return nullptr;
        sectionId = addDictionary(root, section);
    }
    root.close();
    KoDbDictionary* dict = nullptr;
    if (sectionId.isNull() || kodbOpenObject(dict, sectionId, mode) != Kova::eOk)
        return nullptr;
    return dict;
}

void OxaLayerDictionary::close(KoDbDictionary* dict)
{
    if (dict)
        dict->close();
}

void OxaLayerDictionary::closeRecord(KoOxaBinRecord* record)
{
    if (!record)
        return;
    // A null id means the record was never added to a drawing, as with those getBinary() builds
    // from a pending entry. Such a record belongs to the caller and is deleted; one that lives in
    // the drawing may just be closed.
    if (record->objectId().isNull())
        delete record;
    else
        record->close();
}

KoOxaBinRecord* OxaLayerDictionary::getBinaryDirect(const wchar_t* section, const wchar_t* key)
{
    KoDbDictionary* dict = open(section, KoDb::kForRead);
    if (!dict)
        return nullptr;
    KoOxaBinRecord* record = nullptr;
    KoDbObjectId id;
    KoDbObject* obj = nullptr;
    if (key && dict->getAt(key, id) == Kova::eOk && kodbOpenObject(obj, id, KoDb::kForRead) == Kova::eOk) {
        if (KoDbProxyObject::cast(obj)) {
            kods_name name = {0, 0};
            if (Oxa::objIdToEname(id, name) == Kova::eOk)
                kodbEntUpd(name);
        }
        // An entry of another class is closed and reads as null, the same as a missing key. A
        // matching record is returned still open.
        record = KoOxaBinRecord::cast(obj);
        if (!record)
            obj->close();
    }
    dict->close();
    return record;
}

resbuf* OxaLayerDictionary::getResbufDirect(const wchar_t* section, const wchar_t* key)
{
    KoDbDictionary* dict = open(section, KoDb::kForRead);
    if (!dict)
        return nullptr;
    // Stays null when the key is missing or its entry is not an Xrecord.
    resbuf* chain = nullptr;
    if (KoDbXrecord* record = openEntry<KoDbXrecord>(dict, key)) {
        record->rbChain(&chain, dwg());
        record->close();
    }
    dict->close();
    return chain;
}

bool OxaLayerDictionary::setDirect(const wchar_t* section, const wchar_t* key, const void* data, std::uint32_t length)
{
    // A null key takes the same way out as a section that cannot be opened, before anything is
    // removed.
    KoDbDictionary* dict = key ? open(section, KoDb::kForWrite) : nullptr;
    if (!dict)
        return false;
    // Both closed, and the record freed unless the section took it, also when a reactor throws.
    KoDbObjectPointer<KoDbDictionary> held(dict);
    KoDbObjectPointer<KoOxaBinRecord> record(new KoOxaBinRecord());
    record->setData(data, length);
    // The old object is erased before its key is reused; otherwise replacing the entry would leave
    // it in the drawing without an owner.
    removeEntry(dict, key);
    KoDbObjectId id;
    dict->setAt(key, record, id);
    return true;
}

bool OxaLayerDictionary::setDirect(const wchar_t* section, const wchar_t* key, const resbuf* chain)
{
    KoDbDictionary* dict = key ? open(section, KoDb::kForWrite) : nullptr;
    if (!dict)
        return false;
    KoDbObjectPointer<KoDbDictionary> held(dict);
    removeEntry(dict, key);
    KoDbObjectPointer<KoDbXrecord> record(new KoDbXrecord());
    KoDbObjectId id;
    if (dict->setAt(key, record, id) != Kova::eOk)
        return true;
    // The section is let go before the record is filled. The record stays open through its own
    // pointer, and unlike the binary overload it gets its values after it has joined the section.
    held.close();
    record->setFromRbChain(chain, dwg());
    return true;
}

bool OxaLayerDictionary::removeDirect(const wchar_t* section, const wchar_t* key)
{
    KoDbDictionary* dict = key ? open(section, KoDb::kForWrite) : nullptr;
    if (!dict)
        return false;
    // A missing key still counts as success, so applyChanges() can drop the entry instead of
    // retrying it.
    if (dict->has(key))
        removeEntry(dict, key);
    dict->close();
    return true;
}

KoOxaBinRecord* OxaLayerDictionary::getBinary(const wchar_t* section, const wchar_t* key)
{
    if (!isBuffered())
        return getBinaryDirect(section, key);
    const auto it = m_pending.find(textKey(section, key));
    if (it != m_pending.end()) {
        // The new record has no object id, which is how closeRecord() knows to delete it.
        auto* record = new KoOxaBinRecord();
        record->setData(it->second.bytes.data(), it->second.length);
        return record;
    }
    KoDbDictionary* dict = open(section, KoDb::kForRead);
    if (!dict)
        return nullptr;
    // Finding the key proves that root and section exist, so the direct read below cannot make
    // open() create anything while the flag is off.
    const bool has = key && dict->has(key);
    dict->close();
    if (!has)
        return nullptr;
    m_flags &= ~kBuffered;
    KoOxaBinRecord* record = getBinaryDirect(section, key);
    m_flags |= kBuffered;
    return record;
}

resbuf* OxaLayerDictionary::getResbuf(const wchar_t* section, const wchar_t* key)
{
    if (!isBuffered())
        return getResbufDirect(section, key);
    const auto it = m_pending.find(textKey(section, key));
    // The map keeps its own chain until it is applied or reverted, so the caller gets a copy to
    // free. An entry holding bytes has no chain and gives null.
    if (it != m_pending.end())
        return it->second.chain ? copyChain(it->second.chain) : nullptr;
    if (KoDbDictionary* dict = open(section, KoDb::kForRead)) {
        const bool has = key && dict->has(key);
        dict->close();
        if (!has)
            return nullptr;
    }
    m_flags &= ~kBuffered;
    resbuf* chain = getResbufDirect(section, key);
    m_flags |= kBuffered;
    return chain;
}

void OxaLayerDictionary::put(const std::wstring& key, Pending&& entry)
{
    const auto it = m_pending.find(key);
    if (it != m_pending.end()) {
        // Setting a value again cancels a pending removal: an old state of 3 and a new one of 1
        // give 1 | (3 & ~2) = 1.
        entry.state |= it->second.state & ~kRemoved;
        // The old chain must go before the assignment overwrites the sole pointer to it.
        release(it->second);
        it->second = std::move(entry);
    } else {
        m_pending.emplace(key, std::move(entry));
    }
}

void OxaLayerDictionary::set(const wchar_t* section, const wchar_t* key, const void* data, std::uint32_t length)
{
    if (!isBuffered()) {
        setDirect(section, key, data, length);
        return;
    }
    // Null data is accepted with length 0 alone; with a longer length the copy below would read
    // from null.
    if (!key || (!data && length))
        return;
    Pending entry;
    entry.length = length;
    entry.state = kChanged;
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    // The bytes are copied, so the caller may free its buffer right after the call.
    entry.bytes.assign(bytes, bytes + length);
    put(textKey(section, key), std::move(entry));
}

void OxaLayerDictionary::set(const wchar_t* section, const wchar_t* key, const resbuf* chain)
{
    if (!isBuffered()) {
        setDirect(section, key, chain);
        return;
    }
    if (!key)
        return;
    Pending entry;
    entry.chain = copyChain(chain);
    entry.state = kChanged;
    put(textKey(section, key), std::move(entry));
}

void OxaLayerDictionary::remove(const wchar_t* section, const wchar_t* key)
{
    if (!isBuffered()) {
        removeDirect(section, key);
        return;
    }
    // Loads a binary record from the drawing if nothing is pending, so that there is an entry to
    // carry the removal mark. The erase itself waits for applyChanges().
    initMapFromDwg(section, key);
    const auto it = m_pending.find(textKey(section, key));
    if (it != m_pending.end())
        it->second.state |= kRemoved;
}

void OxaLayerDictionary::initMapFromDwg(const wchar_t* section, const wchar_t* key)
{
    const std::wstring text = textKey(section, key);
    // A pending entry wins over the drawing, otherwise loading would undo an unapplied change.
    if (m_pending.count(text))
        return;
    KoOxaBinRecord* record = getBinary(section, key);
    if (!record)
        return;
    std::uint8_t* bytes = nullptr;
    std::uint32_t length = 0;
    record->getData(bytes, length);
    closeRecord(record);
    // The entry keeps state 0, so applyChanges() writes nothing for it and just drops it.
    if (bytes && length) {
        Pending entry;
        entry.length = length;
        entry.bytes.assign(bytes, bytes + length);
        m_pending.emplace(text, std::move(entry));
    }
    delete[] bytes;
}

void OxaLayerDictionary::initMapFromDwg(const wchar_t* section)
{
    KoDbDictionary* dict = open(section, KoDb::kForRead);
    if (!dict)
        return;
    // Saved whole instead of setting kBuffered again at the end, because this may also be called
    // in direct mode.
    const unsigned int flags = m_flags;
    m_flags &= ~kBuffered;
    std::unique_ptr<KoDbDictionaryIterator> it(dict->newIterator());
    for (; it && !it->done(); it->next()) {
        KoDbObject* obj = nullptr;
        if (kodbOpenObject(obj, it->objectId(), KoDb::kForRead) != Kova::eOk)
            continue;
        if (const KoOxaBinRecord* record = KoOxaBinRecord::cast(obj)) {
            std::uint8_t* bytes = nullptr;
            std::uint32_t length = 0;
            record->getData(bytes, length);
            Pending entry;
            // Without bytes the length is forced to 0, so that length and bytes agree.
            entry.length = bytes ? length : 0;
            if (bytes)
                entry.bytes.assign(bytes, bytes + length);
            delete[] bytes;
            const std::wstring text = textKey(section, it->name());
            // Unlike the overload for one key, this replaces what is pending, changes included, by
            // the drawing's value. Pending keys that the drawing does not have stay as they are.
            const auto old = m_pending.find(text);
            if (old != m_pending.end()) {
                release(old->second);
                old->second = std::move(entry);
            } else {
                m_pending.emplace(text, std::move(entry));
            }
        }
        obj->close();
    }
    dict->close();
    m_flags = flags;
}

void OxaLayerDictionary::applyChanges()
{
    if (!isBuffered())
        return;
    // With the flag left on, open() would refuse to make a missing root or section and the writes
    // would fail.
    m_flags &= ~kBuffered;
    for (auto it = m_pending.begin(); it != m_pending.end();) {
        const std::wstring& text = it->first;
        Pending& entry = it->second;
        const auto tab = text.find(L'\t');
        bool taken = true;
        if (tab != std::wstring::npos) {
            const std::wstring section = text.substr(0, tab);
            const std::wstring key = text.substr(tab + 1);
            // In direct mode a read open makes the root when it is missing, also for entries that
            // were just loaded. close() accepts the null of a missing section.
            close(open(section.c_str(), KoDb::kForRead));
            // Removal is tested first, so state 3, changed and then removed, erases the key and
            // ignores the value.
            if (entry.state & kRemoved)
                taken = removeDirect(section.c_str(), key.c_str());
            else if (entry.state & kChanged) {
                if (entry.chain)
                    taken = setDirect(section.c_str(), key.c_str(), entry.chain);
                else if (entry.length != 0)
                    taken = setDirect(section.c_str(), key.c_str(), entry.bytes.data(), entry.length);
            }
        }
        // The user's change is not dropped because the document would not be written now.
        if (!taken) {
            ++it;
            continue;
        }
        release(entry);
        // erase() invalidates the iterator along with text and entry, so the loop goes on from the
        // one it returns.
        it = m_pending.erase(it);
    }
    // Still in buffered mode afterwards, so entries left in the map are found by the next apply.
    m_flags |= kBuffered;
}

void OxaLayerDictionary::revertChanges()
{
    // Pending has no destructor, so clearing the map alone would leak the chains.
    for (auto& [text, entry] : m_pending)
        release(entry);
    m_pending.clear();
}

std::vector<std::wstring> OxaLayerDictionary::pendingKeys(const wchar_t* section) const
{
    std::vector<std::wstring> keys;
    // The tab belongs to the prefix, so section "A" does not pick up the keys of section "AB".
    // Entries loaded but not changed are listed too.
    const std::wstring prefix = std::wstring(section ? section : L"") + L"\t";
    for (const auto& [text, entry] : m_pending)
        if (text.compare(0, prefix.size(), prefix) == 0 && !(entry.state & kRemoved))
            keys.push_back(text.substr(prefix.size()));
    return keys;
}
