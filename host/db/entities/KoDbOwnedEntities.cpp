#include "db/entities/KoDbOwnedEntities.h"

#include "KoDbEntityFiling.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbObjectPointer.h"
#include "db/entities/KoDb2dPolyline.h"
#include "db/entities/KoDb3dPolyline.h"
#include "db/entities/KoDbBlockReference.h"
#include "db/entities/KoDbObjectIterator.h"
#include "db/entities/KoDbSequenceEnd.h"
#include "rx/KoRxClass.h"

namespace kohost {

namespace {

bool resident(const KoDbEntity* owner)
{
    return owner->database() && !owner->objectId().isNull();
}

// Adds sub to the owner's database, owned by the owner.
Kova::ErrorStatus addOwned(KoDbEntity* owner, KoDbEntity* sub, KoDbObjectId& id)
{
    if (Kova::ErrorStatus es = owner->database()->addKoDbObject(id, sub); es != Kova::eOk)
        return es;
    sub->setOwnerId(owner->objectId());
    return Kova::eOk;
}

} // namespace

KoDbOwnedEntities::~KoDbOwnedEntities()
{
    for (KoDbEntity* e : m_pending)
        delete e;
}

Kova::ErrorStatus KoDbOwnedEntities::append(KoDbEntity* owner, KoDbEntity* sub, KoDbObjectId* idOut)
{
    if (!sub)
        return Kova::eNullObjectPointer;
    if (!resident(owner)) {
        if (sub->database())
            return Kova::eAlreadyInDb;
        m_pending.push_back(sub);
        return Kova::eOk;
    }
    KoDbObjectId id;
    if (!sub->database()) {
        if (Kova::ErrorStatus es = addOwned(owner, sub, id); es != Kova::eOk)
            return es;
    } else if (sub->database() != owner->database()) {
        return Kova::eWrongDatabase;
    } else {
        id = sub->objectId();
        sub->setOwnerId(owner->objectId());
    }
    m_ids.push_back(id);
    if (idOut)
        *idOut = id;
    if (m_seqEnd.isNull()) {
        auto* end = new KoDbSequenceEnd();
        end->setPropertiesFrom(owner);
        if (Kova::ErrorStatus es = addOwned(owner, end, m_seqEnd); es != Kova::eOk) {
            delete end;
            return es;
        }
        end->close();
    }
    return Kova::eOk;
}

Kova::ErrorStatus KoDbOwnedEntities::flush(KoDbEntity* owner)
{
    if (m_pending.empty() || !resident(owner) || !owner->isWriteEnabled())
        return Kova::eOk;
    std::vector<KoDbEntity*> waiting;
    waiting.swap(m_pending);
    for (size_t i = 0; i < waiting.size(); ++i) {
        Kova::ErrorStatus es = append(owner, waiting[i], nullptr);
        if (es != Kova::eOk) {
            // What could not follow stays with the owner, not lost.
            m_pending.insert(m_pending.end(), waiting.begin() + static_cast<std::ptrdiff_t>(i),
                             waiting.end());
            return es;
        }
        waiting[i]->close();
    }
    return Kova::eOk;
}

Kova::ErrorStatus
KoDbOwnedEntities::forEach(const std::function<Kova::ErrorStatus(const KoDbEntity&)>& fn) const
{
    for (const KoDbObjectId& id : m_ids) {
        KoDbObjectPointer<KoDbEntity> e(id, KoDb::kForRead);
        if (e.openStatus() != Kova::eOk)
            continue; // erased or gone: not part of the owner any more
        if (Kova::ErrorStatus es = fn(*e.object()); es != Kova::eOk)
            return es;
    }
    for (const KoDbEntity* e : m_pending)
        if (Kova::ErrorStatus es = fn(*e); es != Kova::eOk)
            return es;
    return Kova::eOk;
}

Kova::ErrorStatus KoDbOwnedEntities::forEachForWrite(const std::function<Kova::ErrorStatus(KoDbEntity&)>& fn)
{
    for (const KoDbObjectId& id : m_ids) {
        KoDbObjectPointer<KoDbEntity> e(id, KoDb::kForWrite);
        if (e.openStatus() == Kova::eWasErased)
            continue;
        if (e.openStatus() != Kova::eOk)
            return e.openStatus();
        if (Kova::ErrorStatus es = fn(*e.object()); es != Kova::eOk)
            return es;
    }
    for (KoDbEntity* e : m_pending)
        if (Kova::ErrorStatus es = fn(*e); es != Kova::eOk)
            return es;
    return Kova::eOk;
}

void KoDbOwnedEntities::eraseAll(bool erasing)
{
    std::vector<KoDbObjectId> all = m_ids;
    if (!m_seqEnd.isNull())
        all.push_back(m_seqEnd);
    for (const KoDbObjectId& id : all) {
        KoDbObject* obj = nullptr;
        if (kodbOpenObject(obj, id, KoDb::kForWrite, true) != Kova::eOk)
            continue;
        if (obj->isErased() != erasing)
            obj->erase(erasing);
        obj->close();
    }
}

std::size_t KoDbOwnedEntities::liveCount() const
{
    std::size_t n = m_pending.size();
    for (const KoDbObjectId& id : m_ids)
        if (!id.isErased())
            ++n;
    return n;
}

KoDbObjectIterator* KoDbOwnedEntities::newIterator() const
{
    return new KoDbObjectIterator(m_ids);
}

KoDbOwnedEntities* ownedEntities(const KoDbEntity* owner)
{
    // Asked of every entity whose properties change, five times for each entity an explosion
    // makes. No class lies below two of these.
    const KoRxClass* c = owner ? owner->isA() : nullptr;
    if (!c)
        return nullptr;
    auto* e = const_cast<KoDbEntity*>(owner);
    if (c->isDerivedFrom(KoDbBlockReference::desc()))
        return &static_cast<KoDbBlockReference*>(e)->m_attributes;
    if (c->isDerivedFrom(KoDb2dPolyline::desc()))
        return &static_cast<KoDb2dPolyline*>(e)->m_vertices;
    if (c->isDerivedFrom(KoDb3dPolyline::desc()))
        return &static_cast<KoDb3dPolyline*>(e)->m_vertices;
    return nullptr;
}

bool ownedChain(const KoDbEntity* owner, std::vector<KoDbObjectId>& chain)
{
    chain.clear();
    const KoDbOwnedEntities* owned = ownedEntities(owner);
    if (!owned || owned->sequenceEnd().isNull())
        return false;
    for (const KoDbObjectId& id : owned->ids())
        if (!id.isErased())
            chain.push_back(id);
    chain.push_back(owned->sequenceEnd());
    return true;
}

template <class Io> void KoDbOwnedEntities::file(Io& io)
{
    ent::fileVector(io, m_ids, 1, [](Io& f, KoDbObjectId& id) { f(ent::KoHardOwner{id}); });
    io(ent::KoHardOwner{m_seqEnd});
    // A copy of an owner outside any drawing copies the entities still waiting for it too: the
    // filer carries them as they are, only from its own writing to its own reading.
    KoDbMemoryFiler* mem = io.filer()->kohostMemory();
    const bool waiting = mem && mem->filesStubs();
    std::vector<const KoDbEntity*> originals;
    if (waiting) {
        std::uint32_t n = static_cast<std::uint32_t>(m_pending.size());
        io(n);
        for (std::uint32_t i = 0; i < n && io.status() == Kova::eOk; ++i) {
            std::int64_t address = 0;
            if constexpr (!Io::reading)
                address = static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(m_pending[i]));
            if constexpr (Io::reading) {
                mem->get(&address, sizeof address);
                originals.push_back(reinterpret_cast<const KoDbEntity*>(static_cast<std::uintptr_t>(address)));
            } else {
                mem->put(&address, sizeof address);
            }
        }
    }
    if constexpr (Io::reading) {
        if (io.filer()->filerType() != KoDb::kCopyFiler || io.status() != Kova::eOk)
            return;
        // A plain copy owns copies; they join a database with it.
        for (KoDbEntity* e : m_pending)
            delete e;
        m_pending.clear();
        for (const KoDbObjectId& id : m_ids) {
            KoDbObjectPointer<KoDbEntity> src(id, KoDb::kForRead);
            if (src.openStatus() != Kova::eOk)
                continue;
            if (KoDbEntity* copy = KoDbEntity::cast(src->clone()))
                m_pending.push_back(copy);
        }
        for (const KoDbEntity* original : originals)
            if (KoDbEntity* copy = original ? KoDbEntity::cast(original->clone()) : nullptr)
                m_pending.push_back(copy);
        m_ids.clear();
        m_seqEnd = KoDbObjectId();
    }
}

template void KoDbOwnedEntities::file<ent::KoDwgReader>(ent::KoDwgReader&);
template void KoDbOwnedEntities::file<ent::KoDwgWriter>(ent::KoDwgWriter&);

} // namespace kohost
