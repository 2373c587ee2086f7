#include "ap/KoApLongTransactionManager.h"

#include "KoHost.h"

#include <algorithm>

namespace {

struct LongTransactionArea : kohost::KoHostArea {
    KoApLongTransactionManager manager;
};

} // namespace

KoDbObjectId KoApLongTransactionManager::currentLongTransactionFor(const KoApDocument* pDoc) const
{
    auto it = m_current.find(pDoc);
    return it == m_current.end() ? KoDbObjectId() : it->second;
}

void KoApLongTransactionManager::addReactor(KoApLongTransactionReactor* r)
{
    if (r && std::find(m_reactors.begin(), m_reactors.end(), r) == m_reactors.end())
        m_reactors.push_back(r);
}

void KoApLongTransactionManager::removeReactor(KoApLongTransactionReactor* r)
{
    m_reactors.erase(std::remove(m_reactors.begin(), m_reactors.end(), r), m_reactors.end());
}

KoApLongTransactionManager* koapLongTransactionManagerPtr()
{
    return &kohost::KoHost::instance().area<LongTransactionArea>().manager;
}
