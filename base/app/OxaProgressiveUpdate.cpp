#include "OxaProgressiveUpdate.h"

#include "db/KoDbEntityChain.h"

int OxaPuResultMgr::add(const KoDbObjectId* ids, int count)
{
    int added = 0;
    for (int i = 0; ids && i < count; ++i)
        if (!ids[i].isNull() && m_queued.insert(ids[i]).second) {
            m_queue.push_back(ids[i]);
            ++added;
        }
    return added;
}

int OxaPuResultMgr::regenerateNext(int budget)
{
    int done = 0;
    while (done < budget && !m_queue.empty()) {
        const KoDbObjectId id = m_queue.front();
        m_queue.pop_front();
        m_queued.erase(id);
        if (!id.isValid() || id.isEffectivelyErased())
            continue;
        kodbQueueForRegen(&id, 1);
        ++done;
    }
    return done;
}

void OxaPuResultMgr::takeFrom(OxaPuResultMgr& other)
{
    if (&other == this)
        return;
    for (const KoDbObjectId& id : other.m_queue)
        add(&id, 1);
    other.clear();
}

void OxaPuResultMgr::clear()
{
    m_queue.clear();
    m_queued.clear();
}
