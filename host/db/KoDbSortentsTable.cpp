#include "db/KoDbSortentsTable.h"

#include "KoDbInternal.h"
#include "db/KoDbBlockTable.h"
#include "db/KoDbDictionary.h"
#include "db/KoDbFiler.h"
#include "db/KoDbIdIndex.h"
#include "db/KoDbMemoryFiler.h"
#include "db/KoDbObjectPointer.h"

#include <algorithm>
#include <unordered_set>

KORX_DEFINE_CREATABLE(KoDbSortentsTable, KoDbObject, L"SORTENTSTABLE", nullptr)

using kohost::peek;

namespace {
constexpr const wchar_t* kKey = L"KOVA_SORTENTS";
bool live(const KoDbObjectId& id) { return id.isValid() && !id.isErased(); }
} // namespace

KoDbSortentsTable::KoDbSortentsTable() = default;
KoDbSortentsTable::~KoDbSortentsTable() = default;

KODB_SIMPLE_SETTER(KoDbSortentsTable, setBlockId, m_block, KoDbObjectId)

Kova::ErrorStatus KoDbSortentsTable::getFullDrawOrder(KoDbObjectIdArray& ids, std::uint8_t) const
{
    ids.setLogicalLength(0);
    const auto* btr = peek<KoDbBlockTableRecord>(m_block);
    if (!btr)
        return Kova::eNullObjectId;
    const KoDbObjectIdArray& ents = btr->entityIds();
    ids.setPhysicalLength(ents.length());
    if (m_order.isEmpty()) {
        for (const KoDbObjectId& id : ents)
            if (live(id))
                ids.append(id);
        return Kova::eOk;
    }
    // The block's entities numbered 1 once placed: a block of many entities is ordered in one pass.
    kohost::KoDbIdIndex inBlock(static_cast<std::size_t>(ents.length()));
    for (const KoDbObjectId& id : ents)
        inBlock.insert(id, 0);
    for (const KoDbObjectId& id : m_order)
        if (int* placed = live(id) ? inBlock.find(id) : nullptr; placed && !*placed) {
            *placed = 1;
            ids.append(id);
        }
    for (const KoDbObjectId& id : ents)
        if (live(id) && !*inBlock.find(id))
            ids.append(id);
    return Kova::eOk;
}

Kova::ErrorStatus KoDbSortentsTable::getRelativeDrawOrder(KoDbObjectIdArray& ids, std::uint8_t mask) const
{
    KoDbObjectIdArray full;
    if (Kova::ErrorStatus es = getFullDrawOrder(full, mask))
        return es;
    const std::unordered_set<KoDbObjectId> wanted(ids.begin(), ids.end());
    KoDbObjectIdArray sorted;
    for (const KoDbObjectId& id : full)
        if (wanted.count(id))
            sorted.append(id);
    if (sorted.length() != ids.length())
        return Kova::eInvalidInput;
    ids = sorted;
    return Kova::eOk;
}

Kova::ErrorStatus KoDbSortentsTable::setRelativeDrawOrder(const KoDbObjectIdArray& ids)
{
    if (!isWriteEnabled())
        return Kova::eNotOpenForWrite;
    KoDbObjectIdArray full;
    if (Kova::ErrorStatus es = getFullDrawOrder(full))
        return es;
    kohost::KoDbIdIndex given(static_cast<std::size_t>(ids.length()));
    for (const KoDbObjectId& id : ids)
        if (!given.insert(id, 0).second)
            return Kova::eInvalidInput;
    int found = 0;
    for (const KoDbObjectId& id : full)
        found += given.contains(id) ? 1 : 0;
    if (found != ids.length())
        return Kova::eInvalidInput;
    assertWriteEnabled();
    // Given whole, the order is the one given.
    if (found == full.length()) {
        m_order = ids;
        return Kova::eOk;
    }
    // The given entities fill the places they held among themselves, in the given order.
    int next = 0;
    for (KoDbObjectId& id : full)
        if (given.contains(id))
            id = ids[next++];
    m_order = std::move(full);
    return Kova::eOk;
}

Kova::ErrorStatus KoDbSortentsTable::place(const KoDbObjectIdArray& ids, KoDbObjectId target, bool above, bool end)
{
    if (!isWriteEnabled())
        return Kova::eNotOpenForWrite;
    KoDbObjectIdArray full;
    if (Kova::ErrorStatus es = getFullDrawOrder(full))
        return es;
    const std::unordered_set<KoDbObjectId> inOrder(full.begin(), full.end());
    const std::unordered_set<KoDbObjectId> moving(ids.begin(), ids.end());
    for (const KoDbObjectId& id : ids)
        if (!inOrder.count(id))
            return Kova::eInvalidInput;
    if (!end && (!inOrder.count(target) || moving.count(target)))
        return Kova::eInvalidInput;
    KoDbObjectIdArray moved, rest;
    for (const KoDbObjectId& id : full)
        (moving.count(id) ? moved : rest).append(id);
    // Drawn later is on top: "above" goes after the target, the top is the end.
    int at = 0;
    if (end)
        at = above ? rest.length() : 0;
    else {
        rest.find(target, at);
        if (above)
            ++at;
    }
    KoDbObjectIdArray order;
    for (int i = 0; i < at; ++i)
        order.append(rest[i]);
    order.append(moved);
    for (int i = at; i < rest.length(); ++i)
        order.append(rest[i]);
    assertWriteEnabled();
    m_order = order;
    return Kova::eOk;
}

Kova::ErrorStatus KoDbSortentsTable::moveToTop(const KoDbObjectIdArray& ids) { return place(ids, {}, true, true); }
Kova::ErrorStatus KoDbSortentsTable::moveToBottom(const KoDbObjectIdArray& ids) { return place(ids, {}, false, true); }
Kova::ErrorStatus KoDbSortentsTable::moveAbove(const KoDbObjectIdArray& ids, KoDbObjectId t) { return place(ids, t, true, false); }
Kova::ErrorStatus KoDbSortentsTable::moveBelow(const KoDbObjectIdArray& ids, KoDbObjectId t) { return place(ids, t, false, false); }

Kova::ErrorStatus KoDbSortentsTable::swapOrder(KoDbObjectId a, KoDbObjectId b)
{
    if (!isWriteEnabled())
        return Kova::eNotOpenForWrite;
    KoDbObjectIdArray full;
    if (Kova::ErrorStatus es = getFullDrawOrder(full))
        return es;
    int ia = 0, ib = 0;
    if (!full.find(a, ia) || !full.find(b, ib))
        return Kova::eInvalidInput;
    std::swap(full[ia], full[ib]);
    assertWriteEnabled();
    m_order = full;
    return Kova::eOk;
}

Kova::ErrorStatus KoDbSortentsTable::dwgOutFields(KoDbDwgFiler* f) const
{
    if (Kova::ErrorStatus es = KoDbObject::dwgOutFields(f))
        return es;
    f->writeSoftPointerId(m_block);
    f->writeUInt32(static_cast<std::uint32_t>(m_order.length()));
    // The model space's order names every entity of a large drawing: all at once.
    if (kohost::KoDbMemoryFiler* mem = f->kohostMemory())
        return mem->writeIds(m_order, kohost::KoDbMemoryFiler::kSoftPointer, false);
    for (const KoDbObjectId& id : m_order)
        f->writeSoftPointerId(id);
    return f->filerStatus();
}

Kova::ErrorStatus KoDbSortentsTable::dwgInFields(KoDbDwgFiler* f)
{
    if (Kova::ErrorStatus es = KoDbObject::dwgInFields(f))
        return es;
    KoDbObjectId block;
    std::uint32_t n = 0;
    f->readSoftPointerId(&block);
    f->readCount(&n);
    KoDbObjectIdArray order;
    if (kohost::KoDbMemoryFiler* mem = f->kohostMemory()) {
        if (f->filerStatus() == Kova::eOk)
            mem->readIds(n, order, kohost::KoDbMemoryFiler::kSoftPointer);
        int kept = 0;
        for (int i = 0; i < order.length(); ++i)
            if (!order[i].isNull())
                order[kept++] = order[i];
        order.setLogicalLength(kept);
    } else {
        for (std::uint32_t i = 0; i < n && f->filerStatus() == Kova::eOk; ++i) {
            KoDbObjectId id;
            f->readSoftPointerId(&id);
            if (!id.isNull())
                order.append(id);
        }
    }
    if (f->filerStatus() != Kova::eOk)
        return f->filerStatus();
    m_block = block;
    m_order = std::move(order);
    return Kova::eOk;
}

Kova::ErrorStatus KoDbSortentsTable::dxfOutFields(KoDbDxfFiler* f) const
{
    KoDbObject::dxfOutFields(f);
    f->writeObjectId(330, m_block);
    for (const KoDbObjectId& id : m_order)
        if (live(id))
            f->writeObjectId(331, id);
    return f->filerStatus();
}

Kova::ErrorStatus kodbGetSortentsTable(KoDbObjectId blockId, KoDbSortentsTable*& table, KoDb::OpenMode mode, bool create)
{
    table = nullptr;
    const auto* btr = peek<KoDbBlockTableRecord>(blockId);
    if (!btr)
        return Kova::eNullObjectId;
    if (const auto* xd = peek<KoDbDictionary>(btr->extensionDictionary())) {
        KoDbObjectId id;
        if (xd->getAt(kKey, id) == Kova::eOk)
            return kodbOpenObject(table, id, mode);
    }
    if (!create)
        return Kova::eKeyNotFound;
    KoDbObjectId xdId = btr->extensionDictionary();
    if (!live(xdId)) {
        KoDbBlockTableRecord* w = nullptr;
        if (Kova::ErrorStatus es = kodbOpenObject(w, blockId, KoDb::kForWrite))
            return es;
        Kova::ErrorStatus es = w->createExtensionDictionary();
        xdId = w->extensionDictionary();
        w->close();
        if (es)
            return es;
    }
    KoDbDictionary* xd = nullptr;
    if (Kova::ErrorStatus es = kodbOpenObject(xd, xdId, KoDb::kForWrite))
        return es;
    auto* t = new KoDbSortentsTable();
    t->setBlockId(blockId);
    KoDbObjectId id;
    Kova::ErrorStatus es = xd->setAt(kKey, t, id);
    xd->close();
    if (es) {
        delete t;
        return es;
    }
    t->close();
    return kodbOpenObject(table, id, mode);
}
