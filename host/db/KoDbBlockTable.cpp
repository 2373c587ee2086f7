#include "db/KoDbBlockTable.h"

#include "KoDbInternal.h"
#include "KoText.h"
#include "db/KoDbEntity.h"
#include "db/KoDbFiler.h"
#include "db/KoDbObjectPointer.h"
#include "db/entities/KoDbBlockReference.h"

#include <algorithm>
#include <atomic>
#include <set>
#include <unordered_set>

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
    // A block never contains itself, directly or through other blocks. The class, asked once,
    // also files the entity under its class as it joins.
    const KoRxClass* cls = entity->isA();
    const bool reference = cls->isDerivedFrom(KoDbBlockReference::desc());
    if (reference && kohost::blockReaches(static_cast<const KoDbBlockReference*>(entity)->kohostBlock(), objectId()))
        return Kova::eSelfReference;
    if (entity->layerId().isNull() || entity->layerId().database() != database())
        entity->setDatabaseDefaults(database());
    KoDbOpenAccess::setOwnerRaw(entity, objectId());
    if (Kova::ErrorStatus es = KoDbOpenAccess::attach(database(), entity, 0, id, cls))
        return es;
    assertWriteEnabled();
    // Blocks that take entities one at a time mostly take a dozen or more (each object's block
    // of an explosion): room for several at the first spares the smallest reallocations.
    if (m_entities.physicalLength() == 0)
        m_entities.setPhysicalLength(8);
    if (!reference && m_plainAppends == m_entities.length())
        ++m_plainAppends;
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

bool anyErasedBlock(const KoDbDatabase* db, unsigned threads)
{
    const auto& stubs = db->kohostState().stubs;
    const KoRxClass* block = KoDbBlockTableRecord::desc();
    const auto erasedBlock = [&](const KoDbStub& s) {
        if (!s.erased || !s.object)
            return false;
        const KoRxClass* cls = stubs.classOfSlot(s.classSlot);
        return cls ? cls->isDerivedFrom(block) : s.object->isKindOf(block);
    };
    // A large drawing's stubs are many megabytes: threads each look at a run of chunks, which
    // nothing changes meanwhile.
    const std::size_t chunks = stubs.denseChunks();
    const unsigned parts = static_cast<unsigned>(std::clamp<std::size_t>(chunks, 1, std::max(threads, 1u)));
    std::atomic<bool> found{false};
    runParts(parts, [&](unsigned p) {
        bool here = false;
        stubs.forEachDense(chunks * p / parts, chunks * (p + 1) / parts,
                           [&](const KoDbStub& s) { here = here || erasedBlock(s); });
        if (here)
            found.store(true, std::memory_order_relaxed);
    });
    if (found.load(std::memory_order_relaxed))
        return true;
    bool sparse = false;
    stubs.forEachSparse([&](const KoDbStub& s) { sparse = sparse || erasedBlock(s); });
    return sparse;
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

namespace kohost {

bool blockReaches(KoDbObjectId from, KoDbObjectId to, const std::multimap<KoDbObjectId, KoDbObjectId>* extra)
{
    if (from.isNull() || to.isNull())
        return false;
    if (from == to)
        return true;
    const KoRxClass* const refClass = KoDbBlockReference::desc();
    const auto leadsOn = [refClass](KoDbObjectId id) {
        if (id.isErased())
            return false;
        const auto* ref = peekByClass<KoDbBlockReference>(id, refClass);
        return ref && !ref->kohostBlock().isNull();
    };
    // Most blocks hold no reference (every reference an explosion appends points at one): the
    // walk, with its set of blocks seen, is for those that do.
    if (!extra || extra->find(from) == extra->end()) {
        const auto* btr = peek<KoDbBlockTableRecord>(from);
        if (!btr || from.isErased() || !btr->kohostMayHoldReferences())
            return false;
        // Its entities are mostly of one class or two: a class of its drawing found to be no
        // reference passes the next entities of that class by with a look at their stubs.
        const KoDbDatabase* db = btr->database();
        std::uint16_t plainSlot = 0;
        bool any = false;
        for (const KoDbObjectId& id : btr->entityIds()) {
            const KoDbStub* s = id.stub();
            if (!s || !s->object || s->erased)
                continue;
            if (s->classSlot != 0 && s->classSlot == plainSlot && s->db() == db)
                continue;
            if ((any = leadsOn(id)))
                break;
            if (const KoRxClass* cls = s->db()->kohostState().stubs.classOfSlot(s->classSlot);
                cls && !cls->isDerivedFrom(refClass) && s->db() == db)
                plainSlot = s->classSlot;
        }
        if (!any)
            return false;
    }
    std::unordered_set<KoDbObjectId> seen{from};
    std::vector<KoDbObjectId> todo{from};
    while (!todo.empty()) {
        const KoDbObjectId block = todo.back();
        todo.pop_back();
        if (block == to)
            return true;
        const auto next = [&](KoDbObjectId target) {
            if (!target.isNull() && seen.insert(target).second)
                todo.push_back(target);
        };
        if (extra)
            for (auto [it, end] = extra->equal_range(block); it != end; ++it)
                next(it->second);
        const auto* btr = peek<KoDbBlockTableRecord>(block);
        if (!btr || block.isErased())
            continue;
        for (const KoDbObjectId& id : btr->entityIds())
            if (leadsOn(id))
                next(peek<KoDbBlockReference>(id)->kohostBlock());
    }
    return false;
}

KoDbObjectId findBlockCycleFrom(const std::vector<KoDbObjectId>& starts,
                                const std::multimap<KoDbObjectId, KoDbObjectId>* extra, bool throughExtraOnly)
{
    // Which class slots are references, so that a large space is scanned without a cast per entity.
    std::vector<char> isRef;
    if (!starts.empty() && starts.front().database()) {
        const KoDbStubTable& stubs = starts.front().database()->kohostState().stubs;
        isRef.assign(stubs.classSlots() + 1, 0);
        for (std::size_t slot = 1; slot <= stubs.classSlots(); ++slot)
            if (const KoRxClass* cls = stubs.classOfSlot(static_cast<std::uint16_t>(slot)))
                isRef[slot] = cls->isDerivedFrom(KoDbBlockReference::desc());
    }
    const auto targets = [&](KoDbObjectId block) {
        std::vector<KoDbObjectId> out;
        if (extra)
            for (auto [it, end] = extra->equal_range(block); it != end; ++it)
                out.push_back(it->second);
        const auto* btr = peek<KoDbBlockTableRecord>(block);
        if (!btr || block.isErased())
            return out;
        const bool sameDb = !starts.empty() && block.database() == starts.front().database();
        for (const KoDbObjectId& id : btr->entityIds()) {
            const KoDbStub* s = id.stub();
            if (!s || !s->object || s->erased)
                continue;
            if (sameDb && s->classSlot > 0 && s->classSlot < isRef.size() && !isRef[s->classSlot])
                continue;
            // A space holds many references to few blocks, mostly one after another: each edge
            // once is enough for the walk.
            if (const auto* ref = KoDbBlockReference::cast(s->object);
                ref && !ref->kohostBlock().isNull() && (out.empty() || out.back() != ref->kohostBlock()))
                out.push_back(ref->kohostBlock());
        }
        return out;
    };
    // Strongly connected blocks (Tarjan's walk, without recursion): a block is on a cycle when its
    // component holds another block or it holds a reference to itself; a cycle runs through one of
    // the extra references when both its ends are in one component.
    struct Node {
        std::size_t index, low;
        bool onStack, selfLoop;
    };
    struct Frame {
        KoDbObjectId block;
        std::vector<KoDbObjectId> next;
        std::size_t at = 0;
    };
    std::unordered_map<KoDbObjectId, Node> nodes;
    std::vector<KoDbObjectId> stack;
    std::size_t counter = 0;
    KoDbObjectId found;
    const auto enter = [&](std::vector<Frame>& path, KoDbObjectId block) {
        nodes[block] = Node{counter, counter, true, false};
        ++counter;
        stack.push_back(block);
        path.push_back(Frame{block, targets(block)});
        for (const KoDbObjectId& t : path.back().next)
            if (t == block)
                nodes[block].selfLoop = true;
    };
    const auto cyclic = [&](const std::vector<KoDbObjectId>& members) {
        if (throughExtraOnly) {
            for (const KoDbObjectId& m : members)
                for (auto [it, end] = extra->equal_range(m); it != end; ++it)
                    if (std::find(members.begin(), members.end(), it->second) != members.end())
                        return true;
            return false;
        }
        return members.size() > 1 || nodes[members.front()].selfLoop;
    };
    for (const KoDbObjectId& root : starts) {
        if (root.isNull() || nodes.count(root))
            continue;
        std::vector<Frame> path;
        enter(path, root);
        while (!path.empty() && found.isNull()) {
            Frame& top = path.back();
            if (top.at < top.next.size()) {
                const KoDbObjectId next = top.next[top.at++];
                if (auto it = nodes.find(next); it == nodes.end())
                    enter(path, next);
                else if (it->second.onStack)
                    nodes[top.block].low = std::min(nodes[top.block].low, it->second.index);
                continue;
            }
            const KoDbObjectId done = top.block;
            path.pop_back();
            Node& n = nodes[done];
            if (!path.empty())
                nodes[path.back().block].low = std::min(nodes[path.back().block].low, n.low);
            if (n.low == n.index) {
                std::vector<KoDbObjectId> members;
                for (;;) {
                    members.push_back(stack.back());
                    stack.pop_back();
                    nodes[members.back()].onStack = false;
                    if (members.back() == done)
                        break;
                }
                if (cyclic(members))
                    found = done;
            }
        }
        if (!found.isNull())
            return found;
    }
    return KoDbObjectId();
}

KoDbObjectId findBlockCycle(KoDbDatabase* db)
{
    const auto* table = peek<KoDbSymbolTable>(db->blockTableId());
    if (!table)
        return KoDbObjectId();
    std::vector<KoDbObjectId> roots;
    for (const KoDbObjectId& id : table->recordIds())
        roots.push_back(id);
    return findBlockCycleFrom(roots);
}

KoDbObjectId findBlockCycleAmong(KoDbDatabase* db, const std::vector<KoDbObjectId>& referenced)
{
    // Each block on a cycle is pointed at by a reference in the block before it, and the blocks
    // referenced lead only to others that are: a walk from those alone passes every cycle without
    // reading through a space of many entities that nothing references.
    std::unordered_set<KoDbObjectId> seen;
    std::vector<KoDbObjectId> starts;
    for (const KoDbObjectId& id : referenced)
        if (!id.isNull() && id.database() == db && seen.insert(id).second)
            starts.push_back(id);
    if (findBlockCycleFrom(starts).isNull())
        return KoDbObjectId();
    // A cycle among blocks that no block of the table leads to is none of the drawing's walks
    // meets: the walk from the table decides.
    return findBlockCycle(db);
}

KoDbObjectId findOwnerCycleFrom(const std::vector<KoDbStub*>& starts)
{
    // Marks: 1 on the way being followed, 2 known to end, so that each object is passed once
    // however long the chains are.
    std::unordered_map<const KoDbStub*, char> mark;
    std::vector<const KoDbStub*> way;
    for (const KoDbStub* start : starts) {
        way.clear();
        for (const KoDbStub* s = start; s && s->object;) {
            char& m = mark[s];
            if (m == 2)
                break;
            if (m == 1)
                return KoDbObjectId(const_cast<KoDbStub*>(s));
            m = 1;
            way.push_back(s);
            s = s->object->ownerId().stub();
        }
        for (const KoDbStub* s : way)
            mark[s] = 2;
    }
    return KoDbObjectId();
}

} // namespace kohost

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
    if (kohost::KoDbMemoryFiler* mem = f->kohostMemory()) {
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
    if (kohost::KoDbMemoryFiler* mem = f->kohostMemory()) {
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
    m_plainAppends = 0;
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
