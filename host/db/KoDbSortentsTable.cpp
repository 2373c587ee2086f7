#include "db/KoDbSortentsTable.h"

#include "KoDbInternal.h"
#include "db/KoDbBlockTable.h"
#include "db/KoDbDictionary.h"
#include "db/KoDbFiler.h"
#include "db/KoDbObjectPointer.h"

#include <algorithm>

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
    for (const KoDbObjectId& id : m_order)
        if (live(id) && ents.contains(id))
            ids.append(id);
    for (const KoDbObjectId& id : ents)
        if (live(id) && !m_order.contains(id))
            ids.append(id);
    return Kova::eOk;
}

Kova::ErrorStatus KoDbSortentsTable::getRelativeDrawOrder(KoDbObjectIdArray& ids, std::uint8_t mask) const
{
    KoDbObjectIdArray full;
    if (Kova::ErrorStatus es = getFullDrawOrder(full, mask))
        return es;
    KoDbObjectIdArray sorted;
    for (const KoDbObjectId& id : full)
        if (ids.contains(id))
            sorted.append(id);
    if (sorted.length() != ids.length())
        return Kova::eInvalidInput;
    ids = sorted;
    return Kova::eOk;
}

Kova::ErrorStatus KoDbSortentsTable::place(const KoDbObjectIdArray& ids, KoDbObjectId target, bool above, bool end)
{
    if (!isWriteEnabled())
        return Kova::eNotOpenForWrite;
    KoDbObjectIdArray full;
    if (Kova::ErrorStatus es = getFullDrawOrder(full))
        return es;
    for (const KoDbObjectId& id : ids)
        if (!full.contains(id))
            return Kova::eInvalidInput;
    if (!end && (!full.contains(target) || ids.contains(target)))
        return Kova::eInvalidInput;
    KoDbObjectIdArray moved, rest;
    for (const KoDbObjectId& id : full)
        (ids.contains(id) ? moved : rest).append(id);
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
    for (std::uint32_t i = 0; i < n && f->filerStatus() == Kova::eOk; ++i) {
        KoDbObjectId id;
        f->readSoftPointerId(&id);
        if (!id.isNull())
            order.append(id);
    }
    if (f->filerStatus() != Kova::eOk)
        return f->filerStatus();
    m_block = block;
    m_order = order;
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
