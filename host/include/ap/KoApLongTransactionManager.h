// Long transactions: objects checked out of one block into another for editing in place
// (reference editing), one at most per document at a time.
#pragma once

#include "KoStatus.h"
#include "db/KoDbObjectId.h"

#include <map>
#include <vector>

class KoApDocument;
class KoDbLongTransaction;

class KoApLongTransactionReactor {
public:
    virtual ~KoApLongTransactionReactor() = default;
    virtual void beginCheckOut(KoDbLongTransaction&, KoDbObjectIdArray& /*originList*/) {}
    virtual void endCheckOut(KoDbLongTransaction&) {}
    virtual void beginCheckIn(KoDbLongTransaction&) {}
    virtual void endCheckIn(KoDbLongTransaction&) {}
    virtual void abortLongTransaction(KoDbLongTransaction&) {}
};

class KoApLongTransactionManager {
public:
    // The id of the document's running long transaction, or the null id when none runs.
    KoDbObjectId currentLongTransactionFor(const KoApDocument* pDoc) const;

    void addReactor(KoApLongTransactionReactor* r);
    void removeReactor(KoApLongTransactionReactor* r);
    const std::vector<KoApLongTransactionReactor*>& reactors() const { return m_reactors; }

private:
    friend class KoApDocManager;
    void forget(const KoApDocument* doc) { m_current.erase(doc); }
    std::map<const KoApDocument*, KoDbObjectId> m_current;
    std::vector<KoApLongTransactionReactor*> m_reactors;
};

KoApLongTransactionManager* koapLongTransactionManagerPtr();
