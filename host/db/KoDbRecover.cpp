#include "db/KoDbRecover.h"

#include "KoHost.h"

#include <algorithm>
#include <vector>

namespace {

struct RecoverArea : kohost::KoHostArea {
    std::vector<KoDbRecover*> hooks;
};

RecoverArea* area()
{
    if (!kohost::KoHost::exists() || kohost::KoHost::shuttingDown())
        return nullptr;
    return &kohost::KoHost::instance().area<RecoverArea>();
}

void forget(KoDbRecover* hook)
{
    if (RecoverArea* a = area(); a && hook)
        a->hooks.erase(std::remove(a->hooks.begin(), a->hooks.end(), hook), a->hooks.end());
}

} // namespace

KoDbRecoverCallBack::~KoDbRecoverCallBack()
{
    removeCallBack();
}

Kova::ErrorStatus KoDbRecoverCallBack::registerCallBack(KoDbRecover* hook)
{
    if (!hook)
        return Kova::eNullObjectPointer;
    forget(m_hook);
    m_hook = hook;
    if (RecoverArea* a = area())
        a->hooks.push_back(hook);
    return Kova::eOk;
}

Kova::ErrorStatus KoDbRecoverCallBack::removeCallBack()
{
    forget(m_hook);
    m_hook = nullptr;
    return Kova::eOk;
}

namespace kohost {

int fireRecover(KoDbDatabase* db)
{
    RecoverArea* a = area();
    if (!a)
        return 0;
    std::vector<KoDbRecover*> hooks = a->hooks;
    for (KoDbRecover* h : hooks)
        h->callBack(db);
    return static_cast<int>(hooks.size());
}

} // namespace kohost
