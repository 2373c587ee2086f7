#include "OxaCgGraphMgr.h"

#include "OxaBaseServices.h"

#include "db/KoDbEntityChain.h"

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
    KoDbObjectIdArray ids = m_touched;
    m_touched.clear();
    kodbQueueForRegen(ids.asArrayPtr(), ids.length());
    return ids.length();
}

void OxaCgGraphMgr::regenOxaEntities(const KoDbObjectId* ids, int count)
{
    OxaBaseServices* base = OxaBaseServices::service();
    for (int i = 0; ids && i < count; ++i) {
        if (OxaCgGraphMgr* mgr = base ? base->regenMgr(ids[i].database()) : nullptr)
            mgr->touch(ids[i]);
        else
            kodbQueueForRegen(&ids[i], 1);
    }
}
