// Long transactions: objects checked out of one block into another for editing in place
// (reference editing), one at most per document at a time.
#pragma once

#include "KoStatus.h"
#include "db/KoDbObjectId.h"

class KoDbIdMapping;

#include "rx/KoRxObject.h"

#include <map>
#include <vector>

class KoApDocument;
class KoDbLongTransaction;

class KoApLongTransactionReactor : public KoRxObject {
    KORX_DECLARE(KoApLongTransactionReactor);

    ~KoApLongTransactionReactor() override = default;
    virtual void beginCheckOut(KoDbLongTransaction&, KoDbObjectIdArray& /*originList*/) {}
    virtual void endCheckOut(KoDbLongTransaction&) {}
    virtual void beginCheckIn(KoDbLongTransaction&) {}
    virtual void endCheckIn(KoDbLongTransaction&) {}
    virtual void abortLongTransaction(KoDbLongTransaction&) {}
};

class KoApLongTransactionManager {
public:
    // Clones the objects (all of one block) into toBlock and records them in a new long
    // transaction of that drawing; reactors may change the list in beginCheckOut. eInvalidInput
    // for no objects, objects of several blocks or a document that runs one already.
    Kova::ErrorStatus checkOut(KoDbObjectId& transId, KoDbObjectIdArray& objList, KoDbObjectId toBlock,
                               KoDbIdMapping& errorMap, KoDbObjectId lockBlkRef = KoDbObjectId::kNull);
    // The originals take the state of their clones (an erased clone erases its original); the
    // clones go unless keepObjs.
    Kova::ErrorStatus checkIn(KoDbObjectId transId, KoDbIdMapping& errorMap, bool keepObjs = false);
    // Drops the clones; the originals stay as they were.
    Kova::ErrorStatus abortLongTransaction(KoDbObjectId transId, bool keepObjs = false);

    // The id of the document's running long transaction, or the null id when none runs.
    KoDbObjectId currentLongTransactionFor(const KoApDocument* pDoc) const;

    void addReactor(KoApLongTransactionReactor* r);
    void removeReactor(KoApLongTransactionReactor* r);
    const std::vector<KoApLongTransactionReactor*>& reactors() const { return m_reactors; }

private:
    friend class KoApDocManager;
    void forget(const KoApDocument* doc) { m_current.erase(doc); }
    Kova::ErrorStatus finish(KoDbObjectId transId, bool checkingIn, bool keepObjs);
    std::map<const KoApDocument*, KoDbObjectId> m_current;
    std::vector<KoApLongTransactionReactor*> m_reactors;
};

KoApLongTransactionManager* koapLongTransactionManagerPtr();
