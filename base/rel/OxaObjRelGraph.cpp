/*
 * Answers which objects of a drawing follow a given one, and passes on updates to product
 * entities. Lookups walk the database on each call, so the graph holds no table of relations that
 * could go stale. Updates arrive at notifyUpdate, which sends them at once or, while suppressed,
 * stores them until fireDelayedUpdates; both end in send, which calls the handler if one is set
 * and otherwise regenerates the entity. A separate singleton keeps a list of receivers and tells
 * them about updated entities.
 */
#include "OxaObjRelGraph.h"

#include "OxaCgGraphMgr.h"

#include "OxaDbAnchorEntToCurve.h"
#include "OxaDbEntity.h"
#include "OxaDbGeo.h"
#include "db/KoDbBlockTable.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbEntityChain.h"
#include "db/KoDbObject.h"
#include "db/KoDbObjectPointer.h"

#include "OxaDbObject.h"
#include "OxaDbUtils.h"
#include "OxaMsgObject.h"
#include "ed/KoutPrintf.h"

#include <algorithm>
#include <vector>

Kova::ErrorStatus OxaObjRelGraph::getObjectsOfType(const KoRxClass* cls, KoDbObjectIdArray& ids,
                                                   bool includeErased, bool includeDerived) const
{
    return getObjectsOfTypes({{cls, &ids}}, includeErased, includeDerived);
}

// Gathers several classes in one walk of the database, each into its own array. All pairs are
// checked before the walk, so a null class or array fails the call with no array touched. Ids are
// appended in handle order after whatever the arrays already hold.
Kova::ErrorStatus OxaObjRelGraph::getObjectsOfTypes(const std::vector<std::pair<const KoRxClass*, KoDbObjectIdArray*>>& wanted,
                                                    bool includeErased, bool includeDerived) const
{
    std::vector<const KoRxClass*> classes;
    for (const auto& [cls, ids] : wanted) {
        if (!cls || !ids)
            return Kova::eNullObjectPointer;
        classes.push_back(cls);
    }
    if (!m_db)
        return Kova::eNullObjectId;
    std::vector<std::vector<KoDbObjectId>> found(wanted.size());
    // The callback gets the position of the class in the list, which is also the position of its
    // array in wanted.
    m_db->kohostForEachObjectOfClasses(
        classes, includeDerived, [&](std::size_t k, KoDbObject* obj) { found[k].push_back(obj->objectId()); },
        includeErased);
    // The walk mostly goes in handle order already: checked in one pass before any sorting.
    const auto byHandle = [](const KoDbObjectId& a, const KoDbObjectId& b) { return a.handle() < b.handle(); };
    for (std::size_t k = 0; k < wanted.size(); ++k) {
        if (!std::is_sorted(found[k].begin(), found[k].end(), byHandle))
            std::sort(found[k].begin(), found[k].end(), byHandle);
        for (const KoDbObjectId& id : found[k])
            wanted[k].second->append(id);
    }
    return Kova::eOk;
}

// Finds followers the slow way, by opening each OxaDbGeo object and asking its anchor whether it
// refers to id. The two outputs grow together, so kinds[i] belongs to ids[i] only if both come in
// with equal length. Objects that cannot be opened or have no anchor to open are passed over.
void OxaObjRelGraph::getReferencesToMe(const KoDbObjectId& id, KoDbObjectIdArray& ids, std::vector<int>& kinds,
                                       bool activeOnly) const
{
    KoDbObjectIdArray geos;
    if (id.isNull() || getObjectsOfType(OxaDbGeo::desc(), geos, !activeOnly) != Kova::eOk)
        return;
    for (const KoDbObjectId& geoId : geos) {
        KoDbObjectPointer<OxaDbGeo> geo(geoId, KoDb::kForRead, !activeOnly);
        if (geo.openStatus() != Kova::eOk)
            continue;
        OxaDbAnchorEntToCurve* anchor = nullptr;
        if (geo->openAnchor(anchor, KoDb::kForRead) != Kova::eOk)
            continue;
        int index = 0;
        if (anchor->isReferenced(id, index)) {
            ids.append(geoId);
            kinds.push_back(1);
        }
        // openAnchor left the anchor open for read, so it has to be closed on both outcomes of the
        // test.
        anchor->close();
    }
}

void OxaObjRelGraph::pushSuppressNotification(bool held)
{
    // The two kinds are counted apart, so a pop must name the same kind as its push. Calls nest:
    // after two pushes, one pop still leaves a suppression in place.
    ++(held ? m_heldSuppressions : m_commandSuppressions);
}

bool OxaObjRelGraph::popSuppressNotification(bool held)
{
    int& n = held ? m_heldSuppressions : m_commandSuppressions;
    // An unmatched pop is reported and ignored, so the count can't go below zero.
    if (n == 0)
        return false;
    --n;
    return true;
}

void OxaObjRelGraph::notifyUpdate(const KoDbObjectId& id)
{
    if (id.isNull())
        return;
    if (!isNotificationSuppressed()) {
        send(id);
        return;
    }
    // An object changed many times while suppressed is stored once and later updated once, in the
    // order of first arrival.
    if (!m_delayed.contains(id))
        m_delayed.push_back(id);
}

int OxaObjRelGraph::fireDelayedUpdates()
{
    if (isNotificationSuppressed())
        return 0;
    // A receiver may cause new updates: those wait for the next round.
    KoDbObjectIdArray pending = m_delayed;
    m_delayed.clear();
    for (const KoDbObjectId& id : pending)
        send(id);
    return pending.length();
}

// The single exit for updates. It doesn't look at the suppression counts; callers that must
// respect them test beforehand.
void OxaObjRelGraph::send(const KoDbObjectId& id)
{
    if (m_handler)
        m_handler(id);
    else
        OxaCgGraphMgr::regenOxaEntities(&id, 1);
}

// Covers entities placed directly in model space and returns how many were found. The ids are
// collected first and regenerated in one call after the space and the entities have been closed,
// so the regeneration doesn't meet objects still held open here.
int OxaObjRelGraph::regenAllOxaEntities(bool, bool)
{
    if (!m_db)
        return 0;
    KoDbBlockTableRecord* space = nullptr;
    if (kodbOpenObject(space, m_db->modelSpaceId(), KoDb::kForRead) != Kova::eOk)
        return 0;
    KoDbObjectIdArray ids;
    KoDbBlockTableRecordIterator* it = nullptr;
    if (space->newIterator(it) == Kova::eOk) {
        for (; !it->done(); it->step()) {
            KoDbObjectId id;
            if (it->getEntityId(id) != Kova::eOk)
                continue;
            KoDbEntity* ent = nullptr;
            if (kodbOpenObject(ent, id, KoDb::kForRead) != Kova::eOk)
                continue;
            if (OxaDbEntity::cast(ent))
                ids.push_back(id);
            ent->close();
        }
        delete it;
    }
    space->close();
    if (!ids.empty())
        OxaCgGraphMgr::regenOxaEntities(ids.asArrayPtr(), ids.length());
    return ids.length();
}

namespace {

bool isAddOnObject(const KoDbObject* obj)
{
    return obj && (obj->isKindOf(OxaDbObject::desc()) || obj->isKindOf(OxaDbEntity::desc()));
}

} // namespace

void OxaObjRelGraph::debugDump(const KoDbObject* obj) const
{
    if (!obj)
        return;
    const KoDbObjectId id = obj->objectId();
    koutPrintf(L"\nRelations of %s:", Oxa::objToClassAndHandleStr(id).GetString());
    KoDbObjectIdArray refs;
    std::vector<int> kinds;
    getReferencesToMe(id, refs, kinds, true);
    if (refs.isEmpty())
        koutPrintf(L"\n  no objects follow it");
    // Relies on getReferencesToMe filling both lists from empty, which keeps their indexes in
    // step.
    for (int i = 0; i < refs.length(); ++i)
        koutPrintf(L"\n  followed by %s (kind %d)", Oxa::objToClassAndHandleStr(refs[i]).GetString(),
                   kinds[static_cast<size_t>(i)]);
    auto it = m_msgObjects.find(id);
    const size_t watchers = it == m_msgObjects.end() ? 0 : it->second.size();
    if (watchers)
        koutPrintf(L"\n  watched by %d message object(s)", static_cast<int>(watchers));
}

void OxaObjRelGraph::debugDumpEnhancedReference(const KoDbObject* obj) const
{
    if (!obj)
        return;
    koutPrintf(L"\nReferences of %s:", Oxa::objToClassAndHandleStr(obj->objectId()).GetString());
    std::map<KoDbObjectId, int> refs;
    if (const OxaDbGeo* geo = OxaDbGeo::cast(obj))
        geo->getReferencedObjects(refs, 0);
    if (refs.empty())
        koutPrintf(L"\n  refers to nothing");
    for (const auto& [to, kind] : refs)
        koutPrintf(L"\n  refers to %s (kind %d)", Oxa::objToClassAndHandleStr(to).GetString(), kind);
}

void OxaObjRelGraph::dumpAll(bool enhanced) const
{
    KoDbObjectIdArray ids;
    getObjectsOfType(KoDbObject::desc(), ids);
    int dumped = 0;
    koutPrintf(L"\nRelationship graph of %s", m_db ? m_db->filename().c_str() : L"");
    for (const KoDbObjectId& id : ids) {
        KoDbObjectPointer<KoDbObject> obj(id, KoDb::kForRead);
        // The id list spans more than the add-on's own objects, so the others are filtered out
        // here and don't count in the total.
        if (obj.openStatus() != Kova::eOk || !isAddOnObject(obj.object()))
            continue;
        enhanced ? debugDumpEnhancedReference(obj.object()) : debugDump(obj.object());
        ++dumped;
    }
    koutPrintf(L"\n%d add-on object(s)\n", dumped);
}

void OxaObjRelGraph::debugDump() const { dumpAll(false); }

void OxaObjRelGraph::debugDumpEnhancedReferences() const { dumpAll(true); }

// Sends even while notification is suppressed and leaves the delayed list alone, so an id waiting
// there is sent again later. Null and erased ids are skipped and not counted.
int OxaObjRelGraph::forceUpdate(const KoDbObjectIdArray& ids)
{
    int sent = 0;
    for (const KoDbObjectId& id : ids)
        if (!id.isNull() && !id.isErased()) {
            send(id);
            ++sent;
        }
    return sent;
}

OxaObjRelUpdateNotificationManager* OxaObjRelUpdateNotificationManager::sObjRelUpdateNoficiationManager()
{
    static OxaObjRelUpdateNotificationManager manager;
    return &manager;
}

bool OxaObjRelUpdateNotificationManager::addEntry(Receiver* r)
{
    // Each receiver is held at most once, so it hears an update once and a single removeEntry is
    // enough. The list holds plain pointers and never deletes them: a receiver must take itself
    // off before it dies.
    if (!r || std::find(m_entries.begin(), m_entries.end(), r) != m_entries.end())
        return false;
    m_entries.push_back(r);
    return true;
}

bool OxaObjRelUpdateNotificationManager::removeEntry(Receiver* r)
{
    auto it = std::find(m_entries.begin(), m_entries.end(), r);
    if (it == m_entries.end())
        return false;
    m_entries.erase(it);
    return true;
}

void OxaObjRelUpdateNotificationManager::updateEntity(KoDbObject* obj)
{
    if (!obj)
        return;
    // A receiver may take itself off the list while it hears.
    const std::vector<Receiver*> receivers = m_entries;
    // The copy keeps the loop valid while the list changes, and the second lookup skips receivers
    // removed during this round. One added during the round first hears the next update.
    for (Receiver* r : receivers)
        if (std::find(m_entries.begin(), m_entries.end(), r) != m_entries.end())
            r->entityUpdated(obj);
}
