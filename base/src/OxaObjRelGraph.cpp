#include "OxaObjRelGraph.h"

#include "OxaDbAnchorEntToCurve.h"
#include "OxaDbEntity.h"
#include "OxaDbGeo.h"
#include "db/KoDbBlockTable.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbEntityChain.h"
#include "db/KoDbObject.h"
#include "db/KoDbObjectPointer.h"

#include <algorithm>
#include <vector>

Kova::ErrorStatus OxaObjRelGraph::getObjectsOfType(const KoRxClass* cls, KoDbObjectIdArray& ids,
                                                   bool includeErased, bool includeDerived) const
{
    if (!cls)
        return Kova::eNullObjectPointer;
    if (!m_db)
        return Kova::eNullObjectId;
    std::vector<KoDbObjectId> found;
    m_db->kohostForEachObject(
        [&](KoDbObject* obj) {
            if (includeDerived ? obj->isKindOf(cls) : obj->isA() == cls)
                found.push_back(obj->objectId());
        },
        includeErased);
    std::sort(found.begin(), found.end(),
              [](const KoDbObjectId& a, const KoDbObjectId& b) { return a.handle() < b.handle(); });
    for (const KoDbObjectId& id : found)
        ids.append(id);
    return Kova::eOk;
}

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
        anchor->close();
    }
}

void OxaObjRelGraph::pushSuppressNotification(bool held)
{
    ++(held ? m_heldSuppressions : m_commandSuppressions);
}

bool OxaObjRelGraph::popSuppressNotification(bool held)
{
    int& n = held ? m_heldSuppressions : m_commandSuppressions;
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

void OxaObjRelGraph::send(const KoDbObjectId& id)
{
    if (m_handler)
        m_handler(id);
    else
        kodbQueueForRegen(&id, 1);
}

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
        kodbQueueForRegen(ids.asArrayPtr(), ids.length());
    return ids.length();
}
