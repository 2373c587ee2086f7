// Cloning within and between databases. A clone is made in two passes: first every object that
// comes along gets its new object (files its source once, its owned objects and, between databases,
// what it points to come along too), then every clone reads its source's filing with the ids
// translated through the mapping.
#include "KoDbInternal.h"
#include "KoHost.h"
#include "KoText.h"
#include "ed/KoEditor.h"
#include "db/KoDbBlockTable.h"
#include "db/KoDbDictionary.h"
#include "db/KoDbEntity.h"
#include "db/KoDbIdMapping.h"
#include "db/KoDbLayerTable.h"
#include "db/KoDbLinetypeTable.h"
#include "db/KoDbObjectPointer.h"
#include "db/KoDbRegAppTable.h"
#include "db/KoDbSortentsTable.h"
#include "db/KoDbDimStyleTable.h"
#include "db/KoDbTextStyleTable.h"
#include "db/entities/KoDbBlockReference.h"
#include "dwg/KoDwgPipeline.h"

#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <new>
#include <algorithm>
#include <cwchar>
#include <map>
#include <set>
#include <span>
#include <unordered_set>

namespace kohost {

// A clone just made, listed by its owner: no list holds it yet, and a look through the list for it
// made a copy of many entities or records take the square of their number.
void KoDbContainerAccess::appendEntity(KoDbBlockTableRecord* btr, KoDbObjectId id) { btr->m_entities.append(id); }

void KoDbContainerAccess::appendRecord(KoDbSymbolTable* table, KoDbObjectId id)
{
    table->m_records.append(id);
    // Its name comes with its fields, later, and drops the index then; meanwhile a valid index
    // stays valid, so that the next record's lookup need not build it again.
    table->indexRecordAdded(id);
}

void KoDbContainerAccess::setEntry(KoDbDictionary* dict, const std::wstring& key, KoDbObjectId id)
{
    dict->m_entries[toUpper(key)] = KoDbDictionary::Entry{key, id};
}

void KoDbContainerAccess::rename(KoDbObject* record, const std::wstring& name)
{
    if (auto* rec = KoDbSymbolTableRecord::cast(record)) {
        rec->m_name = name;
        if (const auto* t = peek<KoDbSymbolTable>(rec->ownerId()))
            t->nameIndexChanged();
    }
}

namespace {

// Reads a source's filing into its clone, ids translated through the mapping.
class KoDbCloneFiler : public KoDbMemoryFiler {
public:
    KoDbCloneFiler(KoDbDatabase* src, KoDb::FilerType type, const std::vector<std::uint8_t>& data,
                   const KoDbIdMapping& map, bool between)
        : KoDbMemoryFiler(src, type, data.data(), data.size()), m_map(map), m_between(between)
    {
        useIdHooks();
    }

protected:
    KoDbObjectId idForHandle(std::uint64_t handle, IdKind) override
    {
        KoDbObjectId srcId;
        if (database()->getObjectId(srcId, false, KoDbHandle(handle)) != Kova::eOk)
            return KoDbObjectId();
        KoDbIdPair pair(srcId, KoDbObjectId(), false);
        if (m_map.compute(pair) && !pair.value().isNull())
            return pair.value();
        // Within a database what was not cloned is still the same object; between databases
        // nothing outside the clone may be pointed at.
        return m_between ? KoDbObjectId() : srcId;
    }

private:
    const KoDbIdMapping& m_map;
    bool m_between;
};

class KoDbCloner {
public:
    KoDbCloner(KoDbDatabase* src, KoDbDatabase* dest, KoDbIdMapping& map, KoDb::DuplicateRecordCloning drc)
        : m_src(src), m_dest(dest), m_map(map), m_between(src != dest), m_drc(drc)
    {
        map.setOrigDb(src);
        map.setDestDb(dest);
        map.setDuplicateRecordCloning(drc);
    }

    // The id in the target standing for srcId once cloned (null when it cannot come along), with
    // everything that comes along with it. What comes along is followed from a list rather than by
    // recursion, so that a deep nesting of blocks or dictionaries cannot exhaust the stack.
    KoDbObjectId clone(KoDbObjectId srcId, KoDbObjectId destOwner, bool primary)
    {
        const std::size_t height = m_follow.size();
        const KoDbObjectId made = cloneOne(srcId, destOwner, primary);
        drain(height);
        return made;
    }

    // Why the clones may not be filled: a source that could not be filed, or a block cycle.
    Kova::ErrorStatus refusal() const
    {
        if (m_failed != Kova::eOk)
            return m_failed;
        return closesBlockCycle() ? Kova::eSelfReference : Kova::eOk;
    }

    // Whether the clones, once filled, would make a block contain itself: a reference cloned into
    // a block that its own block leads back to.
    bool closesBlockCycle() const
    {
        std::multimap<KoDbObjectId, KoDbObjectId> added;
        for (const Pending& p : m_pending) {
            const auto* src = peek<KoDbBlockReference>(p.source);
            if (!src || !KoDbBlockReference::cast(p.clone))
                continue;
            const KoDbObjectId target = translated(src->kohostBlock());
            if (!target.isNull())
                added.emplace(p.owner, target);
        }
        // A reference closes a cycle when its block leads back to the block it goes to. For a few
        // references (a copy command) that is asked of each, which walks only what lies below
        // them; for many (a drawing inserted) one walk over all of it.
        std::set<std::pair<KoDbObjectId, KoDbObjectId>> edges(added.begin(), added.end());
        if (edges.size() <= 64) {
            for (const auto& [owner, target] : edges)
                if (blockReaches(target, owner, &added))
                    return true;
            return false;
        }
        std::vector<KoDbObjectId> owners;
        for (const auto& [owner, target] : edges)
            if (owners.empty() || owners.back() != owner)
                owners.push_back(owner);
        return !findBlockCycleFrom(owners, &added, true).isNull();
    }

private:
    // The counterpart in the target of an id the source's filing names.
    KoDbObjectId translated(KoDbObjectId srcId) const
    {
        KoDbIdPair pair(srcId, KoDbObjectId(), false);
        if (m_map.compute(pair) && !pair.value().isNull())
            return pair.value();
        return m_between ? KoDbObjectId() : srcId;
    }

    KoDbObjectId cloneOne(KoDbObjectId srcId, KoDbObjectId destOwner, bool primary)
    {
        KoDbIdPair pair(srcId, KoDbObjectId(), false);
        if (m_map.compute(pair)) {
            if (primary && !pair.isPrimary()) {
                pair.setIsPrimary(true);
                m_map.assign(pair);
            }
            return pair.value();
        }
        const KoDbObject* src = peek<KoDbObject>(srcId);
        if (!src || srcId.isErased() || srcId.database() != m_src)
            return KoDbObjectId();
        KoDbObject* ownerObj = peek<KoDbObject>(destOwner);

        std::wstring key, rename;
        KoDbObjectId existing;
        if (auto* dict = KoDbDictionary::cast(ownerObj)) {
            if (const auto* srcDict = peek<KoDbDictionary>(src->ownerId()))
                srcDict->nameAt(srcId, key);
            if (key.empty())
                key = L"*A" + src->handle().ascii();
            if (dict->getAt(key.c_str(), existing) == Kova::eOk) {
                if (!m_between) {
                    // Same dictionary, same database: the copy gets a key of its own.
                    int n = 1;
                    std::wstring base = key;
                    do
                        key = base + L"_" + std::to_wstring(n++);
                    while (dict->has(key.c_str()));
                    existing.setNull();
                } else if (src->isKindOf(KoDbDictionary::desc()) &&
                           existing.objectClass()->isDerivedFrom(KoDbDictionary::desc())) {
                    // Dictionaries merge entry by entry: entries of names the target lacks come
                    // along, the others follow the duplicate-record rule.
                    m_map.assign(KoDbIdPair(srcId, existing, false, primary));
                    for (const auto& [k, e] : static_cast<const KoDbDictionary*>(src)->entries())
                        if (!e.id.isErased())
                            clone(e.id, existing, false);
                    return existing;
                }
            }
        } else if (const auto* table = KoDbSymbolTable::cast(ownerObj); table && m_between) {
            const auto* rec = KoDbSymbolTableRecord::cast(src);
            if (const auto* block = KoDbBlockTableRecord::cast(src); block && block->isAnonymous()) {
                // Anonymous blocks of two drawings share a name by chance only: each comes along
                // under a number of its own.
                rename = nextAnonymousName(table, block->name());
            } else if (rec && table->getAt(rec->name().c_str(), existing) != Kova::eOk) {
                existing.setNull();
            }
            if (!existing.isNull() && isLayoutBlock(src))
                return mapTo(srcId, existing, primary); // the spaces of a drawing are never replaced
        }
        if (!existing.isNull()) {
            switch (m_drc) {
            case KoDb::kDrcReplace: return replace(src, existing, primary);
            case KoDb::kDrcMangleName:
            case KoDb::kDrcXrefMangleName: rename = mangled(ownerObj, src); break;
            default: return mapTo(srcId, existing, primary);
            }
        }

        KoDbObject* made = KoDbObject::cast(src->isA()->create());
        if (!made)
            return KoDbObjectId();
        KoDbIdCollector filed(m_src, fileType());
        noteFailure(src->dwgOut(&filed));
        KoDbOpenAccess::setOwnerRaw(made, destOwner);
        KoDbObjectId newId;
        if (m_dest->addKoDbObject(newId, made) != Kova::eOk) {
            delete made;
            return KoDbObjectId();
        }
        m_map.assign(KoDbIdPair(srcId, newId, true, primary));
        if (auto* btr = KoDbBlockTableRecord::cast(ownerObj); btr && made->isKindOf(KoDbEntity::desc()))
            KoDbContainerAccess::appendEntity(btr, newId);
        else if (auto* t = KoDbSymbolTable::cast(ownerObj))
            KoDbContainerAccess::appendRecord(t, newId);
        else if (auto* d = KoDbDictionary::cast(ownerObj))
            KoDbContainerAccess::setEntry(d, key, newId);
        m_pending.push_back(Pending{made, srcId, filed.takeBuffer(), destOwner, rename, true, true, {}, {}});
        m_follow.push_back(Follow{std::move(filed.ids), 0, newId});
        return newId;
    }

    // Follows what the clones made since the list was `height` long bring along, in the order a
    // recursive walk would: each clone's own before the next of its siblings.
    void drain(std::size_t height)
    {
        while (m_follow.size() > height) {
            Follow& top = m_follow.back();
            if (top.next == top.ids.size()) {
                m_follow.pop_back();
                continue;
            }
            const auto [id, kind] = top.ids[top.next++];
            const KoDbObjectId newOwner = top.owner;
            if (kind == KoDbMemoryFiler::kHardOwner)
                cloneOne(id, newOwner, false);
            else if (kind == KoDbMemoryFiler::kHardPointer && m_between)
                if (KoDbObjectId owner = targetOwner(id); !owner.isNull())
                    clone(id, owner, false);
        }
    }

public:
    // Second pass: fill every clone from its source's filing. A clone that refuses what it is
    // given fails the whole clone, which then leaves the target as it was.
    Kova::ErrorStatus translate()
    {
        for (std::size_t i = 0; i < m_pending.size(); ++i) {
            Pending& p = m_pending[i];
            KoDbCloneFiler f(m_src, fileType(), p.data, m_map, m_between);
            if (const Kova::ErrorStatus es = p.clone->dwgIn(&f)) {
                putBackReplaced(i + 1);
                discard();
                return es;
            }
            KoDbOpenAccess::setOwnerRaw(p.clone, p.owner);
            // The record's name arrived only now.
            if (const auto* t = peek<KoDbSymbolTable>(p.owner))
                t->nameIndexChanged();
            if (!p.rename.empty())
                KoDbContainerAccess::rename(p.clone, p.rename);
        }
        for (Pending& p : m_pending) {
            eraseDropped(p);
            if (p.isNew)
                p.clone->close();
        }
        m_pending.clear();
        return Kova::eOk;
    }

    // A refused clone leaves nothing behind: what was made is filled, so that it is whole, and
    // erased; what was to be replaced keeps its contents.
    void discard()
    {
        for (Pending& p : m_pending) {
            if (p.made) {
                KoDbCloneFiler f(m_src, fileType(), p.data, m_map, m_between);
                p.clone->dwgIn(&f);
                KoDbOpenAccess::setOwnerRaw(p.clone, p.owner);
                if (const auto* t = peek<KoDbSymbolTable>(p.owner))
                    t->nameIndexChanged();
                p.clone->erase();
            }
            if (p.isNew)
                p.clone->close();
        }
        m_pending.clear();
    }

private:
    struct Pending {
        KoDbObject* clone;
        KoDbObjectId source;
        std::vector<std::uint8_t> data;
        KoDbObjectId owner;
        std::wstring rename;
        bool isNew;
        bool made; // a new object, not one replaced
        std::vector<KoDbObjectId> formerlyOwned; // what a replaced object owned before
        std::vector<std::uint8_t> before;        // and its filing before
    };

    // The replaced objects among the first n pending, filled already, read their own state back.
    void putBackReplaced(std::size_t n)
    {
        for (std::size_t i = 0; i < n; ++i) {
            Pending& p = m_pending[i];
            if (p.made)
                continue;
            KoDbMemoryFiler f(m_dest, KoDb::kUndoFiler, p.before.data(), p.before.size());
            p.clone->dwgIn(&f); // its own filing of a moment ago
            if (const auto* t = peek<KoDbSymbolTable>(p.owner))
                t->nameIndexChanged();
        }
    }
    struct Follow {
        std::vector<std::pair<KoDbObjectId, KoDbMemoryFiler::IdKind>> ids;
        std::size_t next;
        KoDbObjectId owner;
    };

    static std::vector<KoDbObjectId> ownedBy(const KoDbObject* o)
    {
        KoDbIdCollector c(o->database());
        o->dwgOut(&c);
        std::vector<KoDbObjectId> owned;
        for (const auto& [id, kind] : c.ids)
            if (kind == KoDbMemoryFiler::kHardOwner && id.isValid())
                owned.push_back(id);
        return owned;
    }

    // What a replaced object owned and owns no longer would stay alive with no owner listing it.
    static void eraseDropped(const Pending& p)
    {
        if (p.formerlyOwned.empty())
            return;
        const std::vector<KoDbObjectId> now = ownedBy(p.clone);
        for (const KoDbObjectId& id : p.formerlyOwned) {
            if (id.isErased() || std::find(now.begin(), now.end(), id) != now.end())
                continue;
            KoDbObject* o = nullptr;
            if (KoDbOpenAccess::open(o, id, KoDb::kForWrite, false, true) == Kova::eOk) {
                o->erase();
                o->close();
            }
        }
    }

    KoDb::FilerType fileType() const { return m_between ? KoDb::kWblockCloneFiler : KoDb::kDeepCloneFiler; }

    // A clone filled from a source that would not file would lose what it did not write.
    void noteFailure(Kova::ErrorStatus es)
    {
        if (m_failed == Kova::eOk)
            m_failed = es;
    }

    static bool isLayoutBlock(const KoDbObject* o)
    {
        const auto* btr = KoDbBlockTableRecord::cast(o);
        return btr && btr->isLayout();
    }

    KoDbObjectId mapTo(KoDbObjectId srcId, KoDbObjectId existing, bool primary)
    {
        m_map.assign(KoDbIdPair(srcId, existing, false, primary));
        return existing;
    }

    KoDbObjectId replace(const KoDbObject* src, KoDbObjectId existing, bool primary)
    {
        KoDbObject* target = nullptr;
        if (kodbOpenObject(target, existing, KoDb::kForWrite, true) != Kova::eOk)
            return mapTo(src->objectId(), existing, primary);
        KoDbIdCollector filed(m_src, fileType());
        noteFailure(src->dwgOut(&filed));
        m_map.assign(KoDbIdPair(src->objectId(), existing, true, primary));
        m_pending.push_back(Pending{target, src->objectId(), filed.takeBuffer(), target->ownerId(), L"", true, false,
                                    ownedBy(target), KoDbOpenAccess::snapshot(target).data});
        m_follow.push_back(Follow{std::move(filed.ids), 0, existing});
        return existing;
    }

    // "*U" (or its kind's prefix) with a number past those of the table and those given out here.
    std::wstring nextAnonymousName(const KoDbSymbolTable* table, const std::wstring& name)
    {
        const std::wstring prefix = kohost::toUpper(name.substr(0, 2));
        auto [it, fresh] = m_anonymousNext.try_emplace(prefix, 1);
        if (fresh)
            for (const KoDbObjectId& id : table->recordIds())
                if (const auto* r = peek<KoDbSymbolTableRecord>(id)) {
                    const std::wstring up = kohost::toUpper(r->name());
                    wchar_t* end = nullptr;
                    const long v = up.size() > 2 && up.compare(0, 2, prefix) == 0
                                       ? std::wcstol(up.c_str() + 2, &end, 10)
                                       : 0;
                    if (end && !*end && v >= it->second)
                        it->second = v + 1;
                }
        return prefix + std::to_wstring(it->second++);
    }

    std::wstring mangled(const KoDbObject* owner, const KoDbObject* src)
    {
        const auto* t = KoDbSymbolTable::cast(owner);
        const auto* rec = KoDbSymbolTableRecord::cast(src);
        if (!t || !rec)
            return L"";
        std::wstring name;
        int n = 0;
        do
            name = L"$" + std::to_wstring(n++) + L"$" + rec->name();
        while (t->has(name.c_str()));
        return name;
    }

    // Where an object pointed at belongs in the target: its owner's counterpart there, the owners
    // above it cloned first where they have none yet. An object in an owner cycle has no place.
    KoDbObjectId targetOwner(KoDbObjectId srcId)
    {
        std::vector<KoDbObjectId> owners; // to clone, nearest first
        std::unordered_set<KoDbObjectId> seen{srcId};
        KoDbObjectId place;
        for (KoDbObjectId at = srcId;;) {
            const KoDbObject* o = peek<KoDbObject>(at);
            if (!o)
                return KoDbObjectId();
            const KoDbObjectId srcOwner = o->ownerId();
            KoDbIdPair pair(srcOwner, KoDbObjectId(), false);
            if (m_map.compute(pair)) {
                place = pair.value();
                break;
            }
            if (srcOwner == m_src->namedObjectsDictionaryId()) {
                place = m_dest->namedObjectsDictionaryId();
                break;
            }
            if (const auto* t = peek<KoDbSymbolTable>(srcOwner)) {
                place = m_dest->symbolTableId(t->isA());
                break;
            }
            if (srcOwner.isNull() || !peek<KoDbObject>(srcOwner) || !seen.insert(srcOwner).second)
                return KoDbObjectId();
            owners.push_back(srcOwner);
            at = srcOwner;
        }
        for (auto it = owners.rbegin(); it != owners.rend() && !place.isNull(); ++it)
            place = clone(*it, place, false);
        return place;
    }

    KoDbDatabase* m_src;
    KoDbDatabase* m_dest;
    KoDbIdMapping& m_map;
    bool m_between;
    KoDb::DuplicateRecordCloning m_drc;
    std::map<std::wstring, long> m_anonymousNext;
    std::vector<Pending> m_pending;
    std::vector<Follow> m_follow;
    Kova::ErrorStatus m_failed = Kova::eOk;
};

// What the editor's reactors heard begin hears its abort on every way out but its end, an
// exception included, so that none is left waiting for an end that never comes.
class KoEditorAbortOnExit : public KoNoticeOnExit {
public:
    explicit KoEditorAbortOnExit(std::function<void(KoEditorReactor*)> abort)
        : KoNoticeOnExit([abort = std::move(abort)] { fireEditor(abort); })
    {
    }
    // Before the end is told: a reactor that throws from the end does not hear an abort too.
    void ended() { settled(); }
};

// One deep clone as the editor's reactors see it: announced on construction, translated (or
// discarded when refused) by finish.
class KoDbCloneRun {
public:
    KoDbCloneRun(KoDbDatabase* src, KoDbDatabase* dest, KoDbIdMapping& map, KoDb::DuplicateRecordCloning drc)
        : m_cloner(src, dest, map, drc), m_map(map)
    {
        fireEditor([&](KoEditorReactor* r) { r->beginDeepClone(dest, map); });
        m_unfinished.emplace([this](KoEditorReactor* r) { r->abortDeepClone(m_map); });
    }
    KoDbCloneRun(const KoDbCloneRun&) = delete;
    KoDbCloneRun& operator=(const KoDbCloneRun&) = delete;

    KoDbCloner& cloner() { return m_cloner; }

    // es tells how making the clones went.
    Kova::ErrorStatus finish(Kova::ErrorStatus es = Kova::eOk)
    {
        if (es == Kova::eOk)
            es = m_cloner.refusal();
        if (es == Kova::eOk)
            fireEditor([&](KoEditorReactor* r) { r->beginDeepCloneXlation(m_map, &es); });
        if (es != Kova::eOk) {
            m_cloner.discard();
            m_unfinished->ended();
            fireEditor([&](KoEditorReactor* r) { r->abortDeepClone(m_map); });
            return es;
        }
        es = m_cloner.translate();
        m_unfinished->ended();
        if (es != Kova::eOk) {
            fireEditor([&](KoEditorReactor* r) { r->abortDeepClone(m_map); });
            return es;
        }
        fireEditor([&](KoEditorReactor* r) { r->endDeepClone(m_map); });
        return Kova::eOk;
    }

private:
    KoDbCloner m_cloner;
    KoDbIdMapping& m_map;
    std::optional<KoEditorAbortOnExit> m_unfinished;
};

bool allIn(const KoDbObjectIdArray& ids, const KoDbDatabase* db)
{
    for (const KoDbObjectId& id : ids)
        if (!id.isValid() || id.database() != db)
            return false;
    return true;
}

} // namespace
} // namespace kohost

using kohost::peek;

Kova::ErrorStatus KoDbObject::deepClone(KoDbObject* owner, KoDbObject*& cloned, KoDbIdMapping& idMap, bool isPrimary) const
{
    cloned = nullptr;
    if (!owner || !database() || owner->database() != database())
        return Kova::eWrongDatabase;
    kohost::KoDbCloner c(database(), database(), idMap, KoDb::kDrcIgnore);
    KoDbObjectId id = c.clone(objectId(), owner->objectId(), isPrimary);
    if (Kova::ErrorStatus es = c.refusal()) {
        c.discard();
        return es;
    }
    if (Kova::ErrorStatus es = c.translate())
        return es;
    cloned = peek<KoDbObject>(id);
    return cloned ? Kova::eOk : Kova::eNotApplicable;
}

Kova::ErrorStatus KoDbObject::wblockClone(KoRxObject* owner, KoDbObject*& cloned, KoDbIdMapping& idMap, bool isPrimary) const
{
    cloned = nullptr;
    const KoDbObject* o = KoDbObject::cast(owner);
    if (!o || !o->database() || !database())
        return Kova::eNoDatabase;
    kohost::KoDbCloner c(database(), o->database(), idMap, idMap.duplicateRecordCloning());
    KoDbObjectId id = c.clone(objectId(), o->objectId(), isPrimary);
    if (Kova::ErrorStatus es = c.refusal()) {
        c.discard();
        return es;
    }
    if (Kova::ErrorStatus es = c.translate())
        return es;
    cloned = peek<KoDbObject>(id);
    return cloned ? Kova::eOk : Kova::eNotApplicable;
}

Kova::ErrorStatus KoDbDatabase::deepCloneObjects(const KoDbObjectIdArray& ids, const KoDbObjectId& owner,
                                                 KoDbIdMapping& idMap, bool)
{
    if (!owner.isValid() || owner.database() != this)
        return Kova::eWrongDatabase;
    if (!kohost::allIn(ids, this))
        return Kova::eWrongDatabase;
    // The clone goes where the caller says; the caller's own opens stay untouched.
    kohost::KoDbCloneRun run(this, this, idMap, KoDb::kDrcIgnore);
    for (const KoDbObjectId& id : ids)
        run.cloner().clone(id, owner, true);
    return run.finish();
}

Kova::ErrorStatus KoDbDatabase::wblockCloneObjects(const KoDbObjectIdArray& ids, const KoDbObjectId& owner,
                                                   KoDbIdMapping& idMap, KoDb::DuplicateRecordCloning drc, bool)
{
    if (!owner.isValid() || !owner.database())
        return Kova::eNullObjectId;
    if (owner.database() == this)
        return Kova::eWrongDatabase;
    if (!kohost::allIn(ids, this))
        return Kova::eWrongDatabase;
    if (idMap.deepCloneContext() == KoDb::kDcCopy)
        idMap.setDeepCloneContext(KoDb::kDcWblkObjects);
    kohost::KoDbCloneRun run(this, owner.database(), idMap, drc);
    for (const KoDbObjectId& id : ids)
        run.cloner().clone(id, owner, true);
    return run.finish();
}

namespace {

// The header variables that name objects, translated by handle into the copy.
void copyHeader(const KoDbDatabase* src, KoDbDatabase* dest)
{
    for (const auto& [name, value] : src->headerVars().all()) {
        kohost::KoDbHeaderValue v = value;
        if (const KoDbObjectId* id = std::get_if<KoDbObjectId>(&value)) {
            KoDbObjectId mapped;
            if (!id->isNull())
                dest->getObjectId(mapped, false, id->handle());
            v = mapped;
        }
        dest->headerVars().set(name, v);
    }
}

} // namespace

namespace {

// An object of a whole-drawing copy whose class is filed on workers, and the stub its copy takes
// under the same handle (which knows the copy's class): the copy is made where it is filled.
// Nearly every object of a large drawing is one: kept small.
struct WorkerPair {
    const KoDbObject* source;
    kohost::KoDbStub* stub;
};

// One of the few others, its copy made beforehand, filled on this thread beside the workers or
// after them; what filling it beside them gave.
struct CallerPair {
    const KoDbObject* source;
    KoDbObject* copy;
    kohost::KoDwgFilingPlace place;
    bool filledBeside = false;
    Kova::ErrorStatus status = Kova::eOk;
};

// The source files out and its copy reads the bytes where they lie; the first failure of either.
// The plainest objects are filled without the bytes; when a handle was not found meanwhile (to be
// read again where stubs may be made) their filing is made all the same, for that reading.
Kova::ErrorStatus copyFields(const KoDbObject* source, KoDbObject* copy, kohost::KoDbPlainCopier& c)
{
    kohost::KoDbMemoryFiler &out = c.out, &in = c.in;
    out.clearBuffer();
    if (c.fill(source, copy))
        return in.missed() ? source->dwgOut(&out) : Kova::eOk;
    Kova::ErrorStatus es = source->dwgOut(&out);
    if (es == Kova::eOk) {
        in.setView(out.data(), out.size());
        es = copy->dwgIn(&in);
    }
    in.clearBuffer();
    return es;
}

// The copy of a pair is made and joins its stub; null when its class makes none (it is left out,
// its stub naming nothing, as a handle of an object not copied would).
KoDbObject* makeCopy(const WorkerPair& p, const KoRxClass* cls)
{
    KoRxObject* made = cls ? cls->create() : nullptr;
    if (!made || made->isA() != cls) {
        delete made;
        return nullptr;
    }
    auto* copy = static_cast<KoDbObject*>(made);
    kohost::KoDbOpenAccess::joinStub(copy, *p.stub);
    return copy;
}

// Where a copy is filled. Blocks' records, dictionaries and draw orders read only their own
// fields (a record besides tells its table that its name index is stale), and a drawing of many
// blocks has one of each per block (its extension dictionary holds its draw order): they go with
// the entities.
kohost::KoDwgFilingPlace copyingPlace(const KoRxClass* cls)
{
    if (cls && (cls == KoDbBlockTableRecord::desc() || cls == KoDbDictionary::desc() ||
                cls == KoDbSortentsTable::desc()))
        return kohost::KoDwgFilingPlace::kWorkers;
    return kohost::dwgFilingPlace(cls);
}

// Fewer objects than this are copied on the caller's thread alone: threads would cost more than
// they give.
constexpr std::size_t kThreadedCopy = 4096;
constexpr std::size_t kCopyBatch = 1024;

} // namespace

Kova::ErrorStatus KoDbDatabase::wblock(KoDbDatabase*& output)
{
    output = nullptr;
    // Owned until handed out, so that a reactor that throws takes the copy with it.
    std::unique_ptr<KoDbDatabase> owned(new KoDbDatabase(false, true));
    KoDbDatabase* out = owned.get();
    out->kohostClearContents();
    kohost::fireEditor([&](KoEditorReactor* r) { r->beginWblock(out, this); });
    kohost::KoEditorAbortOnExit unfinished([out](KoEditorReactor* r) { r->abortWblock(out); });
    // Every live object again under its handle, all stubs made before any object is filled, so
    // that each id filed finds its object's stub. Objects of the classes whose filing touches the
    // object alone are made and filled on workers; meanwhile this thread fills the drawing's own
    // structure, which only looks at itself, finding stubs without making any. The rest come after
    // them, in handle order, as do the few that named a handle without a stub (an erased object).
    // A copy that lost an object or its fields would be taken for the drawing: it is refused.
    Kova::ErrorStatus failed = Kova::eOk;
    const kohost::KoDbStubTable& stubs = m_state->stubs;
    std::vector<WorkerPair> pairs;
    std::vector<CallerPair> others;
    // What each class makes, found once per class. The stubs record the classes of all but
    // proxies, so that the sources are left for the workers to touch.
    struct ClassPlan {
        const KoRxClass* cls = nullptr;
        kohost::KoDwgFilingPlace place = kohost::KoDwgFilingPlace::kAlone;
        bool object = false;
        std::uint16_t outSlot = 0; // of the copies made on workers
    };
    kohost::KoDbDatabaseState& outState = out->kohostState();
    kohost::noteDrawingChanged(out);
    const unsigned fileThreads = stubs.size() >= kThreadedCopy ? kohost::dwgFileThreads() : 1;
    // The copy's stubs lie where the source's do: a large drawing's chunks are made at once, on
    // the kept threads, rather than page by page on this one.
    if (fileThreads > 1)
        outState.stubs.makeDenseChunksAs(stubs, fileThreads);
    std::vector<ClassPlan> bySlot(stubs.classSlots() + 1);
    std::vector<ClassPlan> unslotted;
    const auto planOf = [](const KoRxClass* cls) {
        return ClassPlan{cls, copyingPlace(cls), cls && cls->isDerivedFrom(KoDbObject::desc())};
    };
    const bool erasedBlocks = kohost::anyErasedBlock(this, fileThreads);
    // Nothing joins this drawing meanwhile: the copies join out.
    const auto take = [&](const kohost::KoDbStub& s) {
        KoDbObject* o = s.object;
        if (!o || s.erased || failed != Kova::eOk)
            return;
        if (erasedBlocks && kohost::inErasedBlock(o))
            return; // gone with its block
        ClassPlan* plan = nullptr;
        if (s.classSlot > 0 && s.classSlot < bySlot.size()) {
            ClassPlan& p = bySlot[s.classSlot];
            if (!p.cls)
                p = planOf(stubs.classOfSlot(s.classSlot));
            plan = &p;
        }
        if (!plan || !plan->cls) {
            const KoRxClass* cls = o->isA();
            auto known = std::find_if(unslotted.begin(), unslotted.end(), [cls](const ClassPlan& c) { return c.cls == cls; });
            if (known == unslotted.end())
                known = unslotted.insert(unslotted.end(), planOf(cls));
            plan = &*known;
        }
        // A copy made on a worker finds its class by its stub's slot (none when the list is full).
        if (plan->place == kohost::KoDwgFilingPlace::kWorkers && plan->object && !plan->outSlot)
            plan->outSlot = outState.stubs.classSlot(plan->cls);
        if (plan->place == kohost::KoDwgFilingPlace::kWorkers && plan->outSlot) {
            kohost::KoDbStub& stub = outState.stubFor(s.handle());
            if (stub.object) {
                failed = Kova::eHandleInUse;
                return;
            }
            stub.erased = false;
            stub.classSlot = plan->outSlot;
            outState.stubs.countInstance(plan->outSlot);
            pairs.push_back({o, &stub});
            return;
        }
        // An object whose class makes none cannot be copied: it is left out.
        KoRxObject* made = plan->cls ? plan->cls->create() : nullptr;
        KoDbObject* copy = made && plan->object && made->isA() == plan->cls ? static_cast<KoDbObject*>(made)
                                                                           : KoDbObject::cast(made);
        if (!copy) {
            delete made;
            return;
        }
        if (Kova::ErrorStatus es = out->kohostAddObjectAt(copy, KoDbHandle(s.handle()))) {
            delete copy;
            failed = es;
            return;
        }
        others.push_back({o, copy, plan->place});
    };
    // The pairs in runs of handle order: those the threads took, then those taken here.
    std::vector<std::span<const WorkerPair>> batches;
    std::vector<std::vector<WorkerPair>> pieces;
    if (fileThreads > 1) {
        // A large drawing's walk goes to the threads in pieces of chunks: each pairs what goes to
        // the workers where the copy's chunk is made, and leaves everything else to this thread,
        // which takes it afterwards in handle order as the walk above would. The counts the walk
        // keeps are each piece's own until they are added.
        for (std::size_t slot = 1; slot < bySlot.size(); ++slot) {
            ClassPlan& p = bySlot[slot];
            p = planOf(stubs.classOfSlot(static_cast<std::uint16_t>(slot)));
            if (p.place == kohost::KoDwgFilingPlace::kWorkers && p.object)
                p.outSlot = outState.stubs.classSlot(p.cls);
        }
        struct Piece {
            std::vector<const kohost::KoDbStub*> left;
            std::vector<std::uint32_t> counts;
            std::size_t used = 0;
            std::uint64_t top = 0;
        };
        const std::size_t outSlots = outState.stubs.classSlots() + 1;
        constexpr std::size_t kChunksPerPiece = 64;
        const std::size_t chunks = stubs.denseChunks();
        std::vector<Piece> walked((chunks + kChunksPerPiece - 1) / kChunksPerPiece);
        pieces.resize(walked.size());
        std::atomic<std::size_t> nextPiece{0};
        std::atomic<bool> walkOutOfMemory{false};
        kohost::runParts(fileThreads, [&](unsigned) {
            // Each piece is kept here until it is done: pieces side by side share cache lines.
            for (std::size_t k; (k = nextPiece.fetch_add(1, std::memory_order_relaxed)) < walked.size();) try {
                Piece piece;
                std::vector<WorkerPair> paired;
                paired.reserve(kChunksPerPiece * kohost::KoDbStubTable::kPerChunk);
                piece.counts.assign(outSlots, 0);
                stubs.forEachDense(k * kChunksPerPiece, (k + 1) * kChunksPerPiece, [&](const kohost::KoDbStub& s) {
                    KoDbObject* o = s.object;
                    if (!o || s.erased)
                        return;
                    if (erasedBlocks && kohost::inErasedBlock(o))
                        return;
                    const ClassPlan* plan = s.classSlot > 0 && s.classSlot < bySlot.size() ? &bySlot[s.classSlot] : nullptr;
                    kohost::KoDbStub* stub = plan && plan->outSlot ? outState.stubs.slot(s.handle()) : nullptr;
                    if (!stub || stub->used) {
                        piece.left.push_back(&s);
                        return;
                    }
                    stub->used = true;
                    stub->erased = false;
                    stub->classSlot = plan->outSlot;
                    ++piece.counts[plan->outSlot];
                    ++piece.used;
                    piece.top = std::max(piece.top, s.handle());
                    paired.push_back({o, stub});
                });
                walked[k] = std::move(piece);
                pieces[k] = std::move(paired);
            } catch (const std::bad_alloc&) {
                walkOutOfMemory = true;
            }
        });
        if (walkOutOfMemory)
            throw std::bad_alloc(); // as on one thread
        for (const Piece& piece : walked) {
            outState.stubs.addUsed(piece.used);
            for (std::size_t slot = 1; slot < piece.counts.size(); ++slot)
                outState.stubs.countInstances(static_cast<std::uint16_t>(slot), piece.counts[slot]);
            if (piece.used && piece.top >= outState.handseed)
                outState.handseed = piece.top + 1;
        }
        for (std::size_t k = 0; k < walked.size(); ++k) {
            for (const kohost::KoDbStub* s : walked[k].left)
                take(*s);
            for (std::size_t at = 0; at < pieces[k].size(); at += kCopyBatch)
                batches.emplace_back(pieces[k].data() + at, std::min(kCopyBatch, pieces[k].size() - at));
        }
        stubs.forEachSparse(take);
    } else {
        pairs.reserve(stubs.size());
        stubs.forEach(take);
    }
    if (failed != Kova::eOk) {
        return failed;
    }
    for (std::size_t at = 0; at < pairs.size(); at += kCopyBatch)
        batches.emplace_back(pairs.data() + at, std::min(kCopyBatch, pairs.size() - at));
    std::size_t paired = 0;
    for (const auto& b : batches)
        paired += b.size();
    // The classes of the copies made on workers, by their slot: read there, never changed meanwhile.
    std::vector<const KoRxClass*> outClasses(outState.stubs.classSlots() + 1);
    for (std::size_t slot = 1; slot < outClasses.size(); ++slot)
        outClasses[slot] = outState.stubs.classOfSlot(static_cast<std::uint16_t>(slot));
    const auto classOf = [&outClasses](const WorkerPair& p) {
        return p.stub->classSlot < outClasses.size() ? outClasses[p.stub->classSlot] : nullptr;
    };
    const unsigned threads = paired >= kThreadedCopy ? fileThreads : 1;
    kohost::dwgNoteCopyThreads(threads);
    kohost::KoDbMemoryFiler outFiler(this, KoDb::kWblockCloneFiler), inFiler(out, KoDb::kWblockCloneFiler);
    // A pair read again where stubs may be made, with what its source filed the first time.
    struct Missed {
        WorkerPair pair;
        std::vector<std::uint8_t> filed;
    };
    std::vector<Missed> missed;
    if (threads > 1) {
        // Runs of pairs go to whichever thread comes next, this one among them once it has filled
        // the drawing's structure; each run keeps what it met, taken in handle order afterwards.
        struct Run {
            std::vector<Missed> missed;
            bool outOfMemory = false;
            Kova::ErrorStatus es = Kova::eOk; // the first object that would not copy
        };
        std::vector<Run> runs(batches.size());
        std::atomic<std::size_t> nextRun{0};
        kohost::KoDbMemoryFiler besideIn(out, KoDb::kWblockCloneFiler);
        // The stubs are shared by every thread: looked up, never made.
        besideIn.setFindOnly(true);
        const kohost::KoDwgHeapPadding padding; // the threads make many objects at once
        kohost::runParts(threads, [&](unsigned part) {
            if (part == 0) {
                kohost::KoDbPlainCopier beside(outFiler, besideIn);
                for (CallerPair& p : others)
                    if (p.place == kohost::KoDwgFilingPlace::kCaller) {
                        besideIn.clearMissed();
                        p.status = copyFields(p.source, p.copy, beside);
                        p.filledBeside = !besideIn.missed();
                    }
            }
            kohost::KoDbMemoryFiler from(this, KoDb::kWblockCloneFiler), into(out, KoDb::kWblockCloneFiler);
            into.setFindOnly(true);
            kohost::KoDbPlainCopier copier(from, into);
            for (std::size_t r; (r = nextRun.fetch_add(1, std::memory_order_relaxed)) < runs.size();) {
                Run& run = runs[r];
                // Its status is kept here meanwhile: runs side by side share cache lines.
                Kova::ErrorStatus first = Kova::eOk;
                try {
                    for (const WorkerPair& p : batches[r]) {
                        KoDbObject* copy = makeCopy(p, classOf(p));
                        if (!copy)
                            continue;
                        into.clearMissed();
                        const Kova::ErrorStatus es = copyFields(p.source, copy, copier);
                        if (first == Kova::eOk)
                            first = es;
                        if (into.missed())
                            run.missed.push_back({p, std::vector<std::uint8_t>(from.data(), from.data() + from.size())});
                    }
                } catch (const std::bad_alloc&) {
                    run.outOfMemory = true;
                }
                run.es = first;
            }
        });
        bool outOfMemory = false;
        for (const Run& run : runs) {
            std::move(run.missed.begin(), run.missed.end(), std::back_inserter(missed));
            outOfMemory = outOfMemory || run.outOfMemory;
            if (failed == Kova::eOk)
                failed = run.es;
        }
        if (outOfMemory)
            throw std::bad_alloc(); // as on one thread: the unfinished copy goes with it
    }
    kohost::KoDbPlainCopier here(outFiler, inFiler);
    if (threads <= 1)
        for (const auto& batch : batches)
            for (const WorkerPair& p : batch)
                if (KoDbObject* copy = makeCopy(p, classOf(p)))
                    if (Kova::ErrorStatus es = copyFields(p.source, copy, here); failed == Kova::eOk)
                        failed = es;
    for (const CallerPair& p : others) {
        const Kova::ErrorStatus es = p.filledBeside ? p.status : copyFields(p.source, p.copy, here);
        if (failed == Kova::eOk)
            failed = es;
    }
    // Read again where a stub may be made, from what was filed: the model space's draw order of a
    // converted drawing names the erased objects left behind.
    for (const Missed& m : missed) {
        inFiler.setView(m.filed.data(), m.filed.size());
        const Kova::ErrorStatus es = m.pair.stub->object->dwgIn(&inFiler);
        inFiler.clearBuffer();
        if (failed == Kova::eOk)
            failed = es;
    }
    if (failed != Kova::eOk) {
        return failed;
    }
    std::vector<std::pair<const KoRxClass*, KoDbObjectId>> tables;
    for (int s = 0; s < kohost::kTableSlots; ++s) {
        KoDbObjectId id;
        out->getObjectId(id, false, m_state->tables[s].handle());
        tables.emplace_back(m_state->tables[s].objectClass(), id);
    }
    KoDbObjectId nod;
    out->getObjectId(nod, false, m_state->nod.handle());
    if (Kova::ErrorStatus es = out->kohostSetRootIds(tables, nod)) {
        return es;
    }
    copyHeader(this, out);
    out->kohostSetHandseed(handseed());
    unfinished.ended();
    kohost::fireEditor([&](KoEditorReactor* r) { r->endWblock(out); });
    output = owned.release();
    return Kova::eOk;
}

namespace {

// For an object of a dictionary of the named-object dictionary: that dictionary's counterpart in
// out, made empty (of the same class) when out lacks it, so that only the objects asked for come.
KoDbObjectId counterpartDictionary(KoDbDatabase* src, KoDbObjectId dictId, KoDbDatabase* out, KoDbIdMapping& map)
{
    const auto* dict = peek<KoDbDictionary>(dictId);
    const auto* nod = peek<KoDbDictionary>(src->namedObjectsDictionaryId());
    std::wstring key;
    if (!dict || dict->ownerId() != src->namedObjectsDictionaryId() || !nod || nod->nameAt(dictId, key) != Kova::eOk)
        return KoDbObjectId();
    KoDbDictionary* outNod = nullptr;
    if (kodbOpenObject(outNod, out->namedObjectsDictionaryId(), KoDb::kForWrite) != Kova::eOk)
        return KoDbObjectId();
    KoDbObjectId made;
    if (outNod->getAt(key.c_str(), made) != Kova::eOk) {
        auto* copy = KoDbDictionary::cast(dict->isA()->create());
        if (copy) {
            copy->setTreatElementsAsHard(dict->isTreatElementsAsHard());
            if (outNod->setAt(key.c_str(), copy, made) == Kova::eOk)
                copy->close();
            else
                delete copy;
        }
    }
    outNod->close();
    if (!made.isNull())
        map.assign(KoDbIdPair(dictId, made, false));
    return made;
}

} // namespace

Kova::ErrorStatus KoDbDatabase::wblock(KoDbDatabase*& output, const KoDbObjectIdArray& ids, const KoGePoint3d& base,
                                       KoDb::DuplicateRecordCloning drc)
{
    output = nullptr;
    if (!kohost::allIn(ids, this))
        return Kova::eWrongDatabase;
    // Owned until handed out, so that an exception takes the copy with it.
    std::unique_ptr<KoDbDatabase> owned(new KoDbDatabase(true, true));
    KoDbDatabase* out = owned.get();
    kohost::fireEditor([&](KoEditorReactor* r) { r->beginWblock(out, this); });
    kohost::KoEditorAbortOnExit unfinished([out](KoEditorReactor* r) { r->abortWblock(out); });
    KoDbIdMapping map;
    map.setDeepCloneContext(KoDb::kDcWblock);
    // Entities go into model space; anything else (records, dictionaries' objects) to its counterpart.
    KoDbObjectIdArray entities, others;
    for (const KoDbObjectId& id : ids)
        (id.objectClass()->isDerivedFrom(KoDbEntity::desc()) ? entities : others).append(id);
    kohost::KoDbCloneRun run(this, out, map, drc);
    kohost::KoDbCloner& c = run.cloner();
    for (const KoDbObjectId& id : entities)
        c.clone(id, out->modelSpaceId(), true);
    for (const KoDbObjectId& id : others) {
        const KoDbObject* o = peek<KoDbObject>(id);
        KoDbObjectId owner;
        if (o->ownerId() == namedObjectsDictionaryId())
            owner = out->namedObjectsDictionaryId();
        else if (const auto* t = peek<KoDbSymbolTable>(o->ownerId()))
            owner = out->symbolTableId(t->isA());
        else if (KoDbIdPair p(o->ownerId(), KoDbObjectId(), false); map.compute(p))
            owner = p.value();
        else
            owner = counterpartDictionary(this, o->ownerId(), out, map);
        if (!owner.isNull())
            c.clone(id, owner, true);
    }
    if (Kova::ErrorStatus es = run.finish())
        return es;
    out->headerVars().set(L"INSBASE", base);
    unfinished.ended();
    kohost::fireEditor([&](KoEditorReactor* r) { r->endWblock(out); });
    output = owned.release();
    return Kova::eOk;
}

Kova::ErrorStatus KoDbDatabase::wblock(KoDbDatabase*& output, KoDbObjectId blockId)
{
    output = nullptr;
    const auto* btr = peek<KoDbBlockTableRecord>(blockId);
    if (!btr || blockId.database() != this)
        return Kova::eInvalidInput;
    KoDbObjectIdArray ents;
    for (const KoDbObjectId& id : btr->entityIds())
        if (id.isValid() && !id.isErased())
            ents.append(id);
    return wblock(output, ents, btr->origin(), KoDb::kDrcIgnore);
}

namespace {

KoDbObjectIdArray liveEntities(KoDbObjectId block)
{
    KoDbObjectIdArray ents;
    if (const auto* btr = peek<KoDbBlockTableRecord>(block))
        for (const KoDbObjectId& id : btr->entityIds())
            if (id.isValid() && !id.isErased())
                ents.append(id);
    return ents;
}

// The source's records and named objects join the target; names the target has keep the target's.
void mergeTablesAndDictionaries(kohost::KoDbCloner& c, KoDbDatabase* src, KoDbDatabase* dest)
{
    for (int s = 0; s < kohost::kTableSlots; ++s) {
        const auto* t = peek<KoDbSymbolTable>(src->kohostState().tables[s]);
        if (!t)
            continue;
        KoDbObjectId destTable = dest->kohostState().tables[s];
        for (const KoDbObjectId& id : t->recordIds()) {
            if (id.isErased())
                continue;
            const auto* btr = peek<KoDbBlockTableRecord>(id);
            if (btr && btr->isLayout())
                continue;
            c.clone(id, destTable, false);
        }
    }
    if (const auto* nod = peek<KoDbDictionary>(src->namedObjectsDictionaryId()))
        for (const auto& [k, e] : nod->entries())
            if (!e.id.isErased() && !kohost::equalsNoCase(e.key, L"KOVA_LAYOUT"))
                c.clone(e.id, dest->namedObjectsDictionaryId(), false);
}

// The source's records, named objects and model space into block of dest, as one clone.
Kova::ErrorStatus cloneDrawingInto(KoDbDatabase* dest, KoDbObjectId blockId, KoDbDatabase* source, KoDbIdMapping& map)
{
    kohost::KoDbCloneRun run(source, dest, map, KoDb::kDrcIgnore);
    mergeTablesAndDictionaries(run.cloner(), source, dest);
    for (const KoDbObjectId& id : liveEntities(source->modelSpaceId()))
        run.cloner().clone(id, blockId, true);
    return run.finish();
}

} // namespace

namespace kohost {

Kova::ErrorStatus insertIntoBlock(KoDbDatabase* dest, KoDbObjectId blockId, KoDbDatabase* source, int context)
{
    if (!dest || !source || source == dest)
        return Kova::eInvalidInput;
    KoDbIdMapping map;
    map.setDeepCloneContext(static_cast<KoDb::DeepCloneType>(context));
    return cloneDrawingInto(dest, blockId, source, map);
}

} // namespace kohost

Kova::ErrorStatus KoDbDatabase::insert(KoDbObjectId& blockId, const wchar_t* blockName, KoDbDatabase* source, bool)
{
    blockId.setNull();
    if (!source)
        return Kova::eNullObjectPointer;
    if (source == this)
        return Kova::eInsertFailed;
    if (!kohost::validSymbolName(blockName))
        return Kova::eInvalidBlockName;
    // The source's own block of that name would become the new block, which then holds itself
    // wherever the source uses it.
    if (const auto* blocks = peek<KoDbSymbolTable>(source->blockTableId())) {
        KoDbObjectId same;
        if (blocks->getAt(blockName, same) == Kova::eOk && !same.isErased())
            return Kova::eSelfReference;
    }
    kohost::fireEditor([&](KoEditorReactor* r) { r->beginInsert(this, blockName, source); });
    kohost::KoEditorAbortOnExit unfinished([this](KoEditorReactor* r) { r->abortInsert(this); });
    auto* btr = new KoDbBlockTableRecord();
    btr->setName(blockName);
    btr->setOrigin(source->headerVars().getPoint(L"INSBASE"));
    Kova::ErrorStatus es = kohost::addRecord(this, kohost::kBlockSlot, btr, blockId);
    if (es == Kova::eOk) {
        KoDbIdMapping map;
        map.setDeepCloneContext(KoDb::kDcInsert);
        es = cloneDrawingInto(this, blockId, source, map);
        // A refused insert leaves no empty block behind.
        KoDbObject* made = nullptr;
        if (es != Kova::eOk && kodbOpenObject(made, blockId, KoDb::kForWrite) == Kova::eOk) {
            made->erase();
            made->close();
        }
    }
    if (es != Kova::eOk) {
        blockId.setNull();
        return es;
    }
    unfinished.ended();
    kohost::fireEditor([&](KoEditorReactor* r) { r->endInsert(this); });
    return Kova::eOk;
}

Kova::ErrorStatus KoDbDatabase::insert(const KoGeMatrix3d& xform, KoDbDatabase* source, bool)
{
    if (!source)
        return Kova::eNullObjectPointer;
    if (source == this)
        return Kova::eInsertFailed;
    kohost::fireEditor([&](KoEditorReactor* r) { r->beginInsert(this, nullptr, source); });
    kohost::KoEditorAbortOnExit unfinished([this](KoEditorReactor* r) { r->abortInsert(this); });
    KoDbIdMapping map;
    map.setDeepCloneContext(KoDb::kDcInsert);
    const KoDbObjectIdArray ents = liveEntities(source->modelSpaceId());
    if (Kova::ErrorStatus es = cloneDrawingInto(this, modelSpaceId(), source, map))
        return es;
    if (xform != KoGeMatrix3d::kIdentity)
        for (const KoDbObjectId& id : ents) {
            KoDbIdPair p(id, KoDbObjectId(), false);
            KoDbEntity* e = nullptr;
            if (map.compute(p) && p.isCloned() && kodbOpenObject(e, p.value(), KoDb::kForWrite) == Kova::eOk) {
                e->transformBy(xform);
                e->close();
            }
        }
    unfinished.ended();
    kohost::fireEditor([&](KoEditorReactor* r) { r->endInsert(this); });
    return Kova::eOk;
}

// ---- purge ----

Kova::ErrorStatus KoDbDatabase::purge(KoDbObjectIdArray& ids) const
{
    // Only the asked ids are noted as used: every object of the drawing is walked, and keeping
    // every id it refers to would cost a set entry for each.
    std::unordered_set<KoDbObjectId> asked;
    for (const KoDbObjectId& id : ids)
        if (id.isValid() && id.database() == this)
            asked.insert(id);
    if (asked.empty()) {
        ids.setLogicalLength(0);
        return Kova::eOk;
    }
    struct Used {
        const std::unordered_set<KoDbObjectId>& asked;
        std::unordered_set<KoDbObjectId> found;
        void insert(KoDbObjectId id)
        {
            if (asked.count(id))
                found.insert(id);
        }
        bool count(KoDbObjectId id) const { return found.count(id) != 0; }
    } referenced{asked, {}};
    // What a drawing always keeps.
    for (KoDbObjectId keep : {layerZero(), byLayerLinetype(), byBlockLinetype(), continuousLinetype()})
        referenced.insert(keep);
    for (const wchar_t* standard : {L"Standard"}) {
        KoDbObjectId id;
        if (const auto* t = peek<KoDbSymbolTable>(textStyleTableId()); t && t->getAt(standard, id) == Kova::eOk)
            referenced.insert(id);
        if (const auto* t = peek<KoDbSymbolTable>(dimStyleTableId()); t && t->getAt(standard, id) == Kova::eOk)
            referenced.insert(id);
    }
    for (const auto& [name, value] : m_header.all())
        if (const KoDbObjectId* id = std::get_if<KoDbObjectId>(&value))
            referenced.insert(*id);
    const auto* regapps = peek<KoDbSymbolTable>(regAppTableId());
    kohostForEachObject([&](KoDbObject* o) {
        // What an erased block holds uses nothing.
        if (kohost::inErasedBlock(o))
            return;
        if (const auto* btr = KoDbBlockTableRecord::cast(o); btr && btr->isLayout())
            referenced.insert(o->objectId());
        kohost::KoDbIdCollector c(const_cast<KoDbDatabase*>(this), KoDb::kPurgeFiler);
        o->dwgOutFields(&c);
        const KoDbObjectIdArray reactors = o->getPersistentReactors();
        bool ownerSeen = false;
        for (const auto& [id, kind] : c.ids) {
            if (kind == kohost::KoDbMemoryFiler::kHardOwner || kind == kohost::KoDbMemoryFiler::kSoftOwner)
                continue;
            if (id == o->ownerId() && !ownerSeen) {
                ownerSeen = true; // the owner link is not a use
                continue;
            }
            if (id != o->objectId() && !reactors.contains(id))
                referenced.insert(id);
        }
        if (regapps)
            for (const std::wstring& app : o->xDataApplications()) {
                KoDbObjectId id;
                if (regapps->getAt(app.c_str(), id) == Kova::eOk)
                    referenced.insert(id);
            }
    });
    KoDbObjectIdArray kept;
    for (const KoDbObjectId& id : ids)
        if (id.isValid() && id.database() == this && !referenced.count(id))
            kept.append(id);
    ids = kept;
    return Kova::eOk;
}
