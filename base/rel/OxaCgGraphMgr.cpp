#include "OxaCgGraphMgr.h"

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
