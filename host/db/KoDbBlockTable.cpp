#include "db/KoDbBlockTable.h"

#include "KoDbInternal.h"
#include "KoText.h"
#include "db/KoDbEntity.h"
#include "db/KoDbFiler.h"
#include "db/KoDbObjectPointer.h"

#include <set>

KODB_SYMBOL_TABLE_DEFINE(KoDbBlockTable, KoDbBlockTableRecord, KoDbBlockTableIterator)
KORX_DEFINE_CREATABLE(KoDbBlockTableRecord, KoDbSymbolTableRecord, L"BLOCK_RECORD", nullptr)

using kohost::KoDbOpenAccess;

KoDbBlockTableRecord::KoDbBlockTableRecord() = default;
KoDbBlockTableRecord::~KoDbBlockTableRecord() = default;

Kova::ErrorStatus KoDbBlockTableRecord::appendKoDbEntity(KoDbEntity* entity)
{
    KoDbObjectId id;
    return appendKoDbEntity(id, entity);
}

Kova::ErrorStatus KoDbBlockTableRecord::appendKoDbEntity(KoDbObjectId& id, KoDbEntity* entity)
{
    id.setNull();
    if (!entity)
        return Kova::eNullEntityPointer;
    if (!isWriteEnabled())
        return Kova::eNotOpenForWrite;
    if (!database())
        return Kova::eNotInDatabase;
    if (!entity->objectId().isNull())
        return Kova::eAlreadyInDb;
    if (entity->layerId().isNull() || entity->layerId().database() != database())
        entity->setDatabaseDefaults(database());
    KoDbOpenAccess::setOwnerRaw(entity, objectId());
    if (Kova::ErrorStatus es = database()->addKoDbObject(id, entity))
        return es;
    assertWriteEnabled();
    m_entities.append(id);
    return Kova::eOk;
}

Kova::ErrorStatus KoDbBlockTableRecord::newIterator(KoDbBlockTableRecordIterator*& it, bool atBeginning,
                                                    bool skipDeleted) const
{
    it = new KoDbBlockTableRecordIterator(this);
    it->start(atBeginning, skipDeleted);
    return Kova::eOk;
}

bool KoDbBlockTableRecord::hasEntities() const
{
    for (const KoDbObjectId& id : m_entities)
        if (id.isValid() && !id.isErased())
            return true;
    return false;
}

// The spaces of a drawing stay.
Kova::ErrorStatus KoDbBlockTableRecord::subErase(bool erasing)
{
    KoDbDatabase* db = database();
    if (erasing && db && (objectId() == db->modelSpaceId() || objectId() == db->paperSpaceId()))
        return Kova::eCannotBeErasedByCaller;
    return KoDbSymbolTableRecord::subErase(erasing);
}

namespace kohost {

// The entities of an erased block (and what they own) are gone with it without being erased
// themselves: they still open, but nothing counts them as used and no file keeps them.
bool inErasedBlock(const KoDbObject* o)
{
    // Entities own entities a few levels deep at most; the bound also ends a damaged owner loop.
    for (int depth = 0; o && depth < 16; ++depth) {
        const KoDbStub* owner = o->ownerId().stub();
        if (!owner || !owner->object)
            return false;
        if (owner->erased)
            return owner->object->isKindOf(KoDbBlockTableRecord::desc());
        if (!owner->object->isKindOf(KoDbEntity::desc()))
            return false;
        o = owner->object;
    }
    return false;
}

} // namespace kohost

KODB_SIMPLE_SETTER(KoDbBlockTableRecord, setOrigin, m_origin, const KoGePoint3d&)

KODB_TEXT_SETTER(KoDbBlockTableRecord, setComments, m_comments)

bool KoDbBlockTableRecord::isAnonymous() const
{
    if (name().empty() || name()[0] != L'*' || isLayout())
        return false;
    const std::wstring up = kohost::toUpper(name());
    return up.rfind(L"*MODEL_SPACE", 0) != 0 && up.rfind(L"*PAPER_SPACE", 0) != 0;
}

KODB_SIMPLE_SETTER(KoDbBlockTableRecord, setLayoutId, m_layoutId, KoDbObjectId)

KODB_SIMPLE_SETTER(KoDbBlockTableRecord, setIsFromOverlayReference, m_overlaid, bool)

KODB_TEXT_SETTER(KoDbBlockTableRecord, setPathName, m_pathName)

KoDbDatabase* KoDbBlockTableRecord::xrefDatabase(bool) const { return isFromExternalReference() ? m_xrefDb : nullptr; }

int KoDbBlockTableRecord::xrefStatus() const
{
    if (!isFromExternalReference())
        return 0;
    if (m_xrefDb)
        return 1;
    return m_xrefStatus > 1 ? m_xrefStatus : 3;
}

Kova::ErrorStatus KoDbBlockTableRecord::setBlockInsertUnits(std::int16_t units)
{
    if (units < 0 || units > 24)
        return Kova::eOutOfRange;
    assertWriteEnabled();
    m_insertUnits = units;
    return Kova::eOk;
}

namespace {

// Block references hold their block as a hard pointer; nothing else an entity holds is a block.
bool refersTo(const KoDbEntity* ent, KoDbObjectId block)
{
    kohost::KoDbIdCollector c(ent->database());
    ent->dwgOutFields(&c);
    for (const auto& [id, kind] : c.ids)
        if (id == block && kind == kohost::KoDbMemoryFiler::kHardPointer)
            return true;
    return false;
}

} // namespace

Kova::ErrorStatus KoDbBlockTableRecord::getBlockReferenceIds(KoDbObjectIdArray& ids, bool directOnly, bool) const
{
    ids.setLogicalLength(0);
    KoDbDatabase* db = database();
    if (!db)
        return Kova::eNotInDatabase;
    const KoRxClass* refClass = KoRxClass::cast(korxClassDictionary()->at(L"KoDbBlockReference"));
    if (!refClass)
        return Kova::eOk;
    // All references with the block they name, found in one walk.
    std::vector<std::pair<const KoDbEntity*, KoDbObjectId>> refs;
    db->kohostForEachObject([&](KoDbObject* o) {
        if (o->isKindOf(refClass))
            refs.emplace_back(static_cast<const KoDbEntity*>(o), KoDbObjectId());
    });
    std::set<KoDbObjectId> targets{objectId()}, done;
    KoDbObjectIdArray frontier;
    frontier.append(objectId());
    while (!frontier.isEmpty()) {
        KoDbObjectId block = frontier.last();
        frontier.removeLast();
        if (!done.insert(block).second)
            continue;
        for (const auto& [ref, unused] : refs) {
            if (!refersTo(ref, block))
                continue;
            if (block == objectId())
                ids.append(ref->objectId());
            else if (!ids.contains(ref->objectId()))
                ids.append(ref->objectId());
            if (!directOnly && ref->ownerId().isValid())
                frontier.append(ref->ownerId());
        }
    }
    return Kova::eOk;
}

Kova::ErrorStatus KoDbBlockTableRecord::dwgOutFields(KoDbDwgFiler* f) const
{
    if (Kova::ErrorStatus es = KoDbSymbolTableRecord::dwgOutFields(f))
        return es;
    f->writePoint3d(m_origin);
    f->writeString(m_comments);
    f->writeString(m_pathName);
    f->writeSoftPointerId(m_layoutId);
    f->writeInt16(m_insertUnits);
    f->writeBool(m_overlaid);
    const bool skipErased = kohost::filesLiveOnly(f);
    std::uint32_t n = 0;
    for (const KoDbObjectId& id : m_entities)
        if (!(skipErased && id.isErased()))
            ++n;
    f->writeUInt32(n);
    // A space of a large drawing files one id per entity: all at once, in room made once.
    if (auto* mem = dynamic_cast<kohost::KoDbMemoryFiler*>(f)) {
        mem->reserve(8 * std::size_t{n} + 256); // and the extended data after them
        return mem->writeHardOwnershipIds(m_entities, skipErased);
    }
    for (const KoDbObjectId& id : m_entities)
        if (!(skipErased && id.isErased()))
            f->writeHardOwnershipId(id);
    return f->filerStatus();
}

Kova::ErrorStatus KoDbBlockTableRecord::dwgInFields(KoDbDwgFiler* f)
{
    if (Kova::ErrorStatus es = KoDbSymbolTableRecord::dwgInFields(f))
        return es;
    KoGePoint3d origin;
    std::wstring comments, path;
    KoDbObjectId layout;
    std::int16_t units = 0;
    bool overlaid = false;
    f->readPoint3d(&origin);
    f->readString(comments);
    f->readString(path);
    f->readSoftPointerId(&layout);
    f->readInt16(&units);
    f->readBool(&overlaid);
    std::uint32_t n = 0;
    f->readCount(&n);
    KoDbObjectIdArray ents;
    if (auto* mem = dynamic_cast<kohost::KoDbMemoryFiler*>(f)) {
        mem->readHardOwnershipIds(n, ents);
    } else {
        for (std::uint32_t i = 0; i < n && f->filerStatus() == Kova::eOk; ++i) {
            KoDbObjectId id;
            f->readHardOwnershipId(&id);
            ents.append(id);
        }
    }
    if (f->filerStatus() != Kova::eOk)
        return f->filerStatus();
    m_origin = origin;
    m_comments = std::move(comments);
    m_pathName = std::move(path);
    m_layoutId = layout;
    m_insertUnits = units;
    m_overlaid = overlaid;
    m_entities = std::move(ents);
    return Kova::eOk;
}

Kova::ErrorStatus KoDbBlockTableRecord::dxfOutFields(KoDbDxfFiler* f) const
{
    KoDbObject::dxfOutFields(f);
    f->writeString(2, name());
    return f->filerStatus();
}

// ---- entity iterator ----

void KoDbBlockTableRecordIterator::skip(bool forward, bool skipDeleted)
{
    const KoDbObjectIdArray& e = m_btr->m_entities;
    while (m_pos >= 0 && m_pos < e.length() && skipDeleted && e[static_cast<int>(m_pos)].isErased())
        m_pos += forward ? 1 : -1;
}

void KoDbBlockTableRecordIterator::start(bool atBeginning, bool skipDeleted)
{
    m_pos = atBeginning ? 0 : m_btr->m_entities.length() - 1;
    skip(atBeginning, skipDeleted);
}

bool KoDbBlockTableRecordIterator::done() const { return m_pos < 0 || m_pos >= m_btr->m_entities.length(); }

void KoDbBlockTableRecordIterator::step(bool forward, bool skipDeleted)
{
    if (done())
        return;
    m_pos += forward ? 1 : -1;
    skip(forward, skipDeleted);
}

Kova::ErrorStatus KoDbBlockTableRecordIterator::getEntityId(KoDbObjectId& id) const
{
    id.setNull();
    if (done())
        return Kova::eIteratorDone;
    id = m_btr->m_entities[static_cast<int>(m_pos)];
    return Kova::eOk;
}

Kova::ErrorStatus KoDbBlockTableRecordIterator::getEntity(KoDbEntity*& ent, KoDb::OpenMode mode, bool openErased) const
{
    ent = nullptr;
    KoDbObjectId id;
    if (Kova::ErrorStatus es = getEntityId(id))
        return es;
    return kodbOpenObject(ent, id, mode, openErased);
}

Kova::ErrorStatus KoDbBlockTableRecordIterator::seek(KoDbObjectId id)
{
    int i = 0;
    if (!m_btr->m_entities.find(id, i))
        return Kova::eKeyNotFound;
    m_pos = i;
    return Kova::eOk;
}

KoDbBlockTableRecord* KoDbBlockTableRecordIterator::blockTableRecord() const
{
    return const_cast<KoDbBlockTableRecord*>(m_btr);
}
