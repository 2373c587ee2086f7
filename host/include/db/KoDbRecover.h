// The hook a module gives the host to hear of a damaged drawing being repaired (recovered).
#pragma once

#include "KoStatus.h"

class KoDbDatabase;

class KoDbRecover {
public:
    virtual ~KoDbRecover() = default;
    // The drawing is being repaired; the answer is not used.
    virtual int callBack(KoDbDatabase* db) = 0;
};

// One registration of a hook; the host calls every registered hook in registration order.
class KoDbRecoverCallBack {
public:
    KoDbRecoverCallBack() = default;
    ~KoDbRecoverCallBack();
    KoDbRecoverCallBack(const KoDbRecoverCallBack&) = delete;
    KoDbRecoverCallBack& operator=(const KoDbRecoverCallBack&) = delete;

    // eNullObjectPointer for null; a second registration replaces the hook.
    Kova::ErrorStatus registerCallBack(KoDbRecover* hook);
    Kova::ErrorStatus removeCallBack();

private:
    KoDbRecover* m_hook = nullptr;
};

namespace kohost {
// Calls the registered hooks for a drawing being repaired; the number called.
int fireRecover(KoDbDatabase* db);
} // namespace kohost
