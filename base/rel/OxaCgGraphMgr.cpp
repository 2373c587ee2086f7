/*
 * Decides when changed entities are queued for regeneration: at once, in slices, or after
 * suppression ends. While a manager is suppressed, touched ids gather in its list; once the last
 * suppression is popped, regenTouchedEntities must be called to send them on.
 */
#include "OxaCgGraphMgr.h"

#include "OxaBaseServices.h"

#include "db/KoDbEntityChain.h"

#include <algorithm>
#include <utility>
#include <vector>

// Suppressions nest, so two need two pops. Popping regenerates nothing by itself; false means
// there was none to pop.
bool OxaCgGraphMgr::popSuppressRegen()
{
    if (m_suppressions == 0)
        return false;
    --m_suppressions;
    return true;
}

void OxaCgGraphMgr::touch(const KoDbObjectId& id)
{
    if (id.isNull())
        return;
    if (!isRegenSuppressed())
        kodbQueueForRegen(&id, 1);
    else if (!m_touched.contains(id))
        m_touched.push_back(id);
}

int OxaCgGraphMgr::regenTouchedEntities()
{
    if (isRegenSuppressed() || m_touched.isEmpty())
        return 0;
    // Copied and cleared first, so that ids touched during the regeneration start a new list. The
    // whole list is taken to belong to the drawing of its first id.
    KoDbObjectIdArray ids = m_touched;
    m_touched.clear();
    regenerate(ids.first().database(), ids);
    return ids.length();
}

void OxaCgGraphMgr::regenerate(KoDbDatabase* db, const KoDbObjectIdArray& ids)
{
    OxaBaseServices* base = OxaBaseServices::service();
    // Only more than kObjectsPerSlice objects go to the progressive update; if there is no service
    // or it declines, all are queued at once.
    if (ids.length() > OxaBaseServices::kObjectsPerSlice && base &&
        base->scheduleProgressiveUpdate(db, ids.asArrayPtr(), ids.length()))
        return;
    kodbQueueForRegen(ids.asArrayPtr(), ids.length());
}

void OxaCgGraphMgr::regenOxaEntities(const KoDbObjectId* ids, int count)
{
    OxaBaseServices* base = OxaBaseServices::service();
    // Gathered by drawing, in order, so that many objects of one can go in slices.
    std::vector<std::pair<KoDbDatabase*, KoDbObjectIdArray>> now;
    for (int i = 0; ids && i < count; ++i) {
        if (ids[i].isNull())
            continue;
        KoDbDatabase* db = ids[i].database();
        OxaCgGraphMgr* mgr = base ? base->regenMgr(db) : nullptr;
        if (!mgr) {
            kodbQueueForRegen(&ids[i], 1);
        } else if (mgr->isRegenSuppressed()) {
            mgr->touch(ids[i]);
        } else {
            auto it = std::find_if(now.begin(), now.end(), [db](const auto& g) { return g.first == db; });
            if (it == now.end())
                it = now.insert(now.end(), {db, KoDbObjectIdArray()});
            it->second.push_back(ids[i]);
        }
    }
    for (const auto& [db, group] : now)
        regenerate(db, group);
}
