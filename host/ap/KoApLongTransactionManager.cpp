#include "ap/KoApLongTransactionManager.h"

#include "KoHost.h"
#include "ap/KoApDocManager.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbLongTransaction.h"
#include "db/KoDbObjectPointer.h"
#include "db/KoDbTransactionManager.h"

#include "rx/KoRxClass.h"

#include <algorithm>
#include <exception>
#include <map>

KORX_DEFINE(KoApLongTransactionReactor, KoRxObject)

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

Kova::ErrorStatus KoApLongTransactionManager::checkOut(KoDbObjectId& transId, KoDbObjectIdArray& objList,
                                                     KoDbObjectId toBlock, KoDbIdMapping& errorMap,
                                                     KoDbObjectId lockBlkRef)
{
    if (objList.empty())
        return Kova::eInvalidInput;
    KoDbDatabase* db = toBlock.database();
    if (!db)
        return Kova::eNullObjectId;
    KoApDocument* doc = kodocManager()->document(db);
    if (!currentLongTransactionFor(doc).isNull())
        return Kova::eInvalidInput;
    KoDbObjectId origin;
    KoDbDatabase* originDb = nullptr;
    for (const KoDbObjectId& id : objList) {
        KoDbObjectPointer<KoDbObject> obj(id, KoDb::kForRead);
        if (obj.openStatus() != Kova::eOk)
            return obj.openStatus();
        if ((originDb && obj->database() != originDb) || (!origin.isNull() && obj->ownerId() != origin))
            return Kova::eInvalidInput;
        originDb = obj->database();
        origin = obj->ownerId();
    }
    // Objects of another drawing come from one of its references in this drawing.
    KoDbObjectId xrefBlock;
    if (originDb != db) {
        xrefBlock = kohost::xrefBlockOf(db, originDb, lockBlkRef);
        if (xrefBlock.isNull())
            return Kova::eWrongDatabase;
    }
    auto* lt = new KoDbLongTransaction;
    KoDbObjectId ltId;
    if (Kova::ErrorStatus es = db->addKoDbObject(ltId, lt)) {
        delete lt;
        return es;
    }
    lt->setBlocks(origin, toBlock);
    lt->setXrefBlockId(xrefBlock);
    // What the caller asked for is primary; the reactors append what it depends on. A check-out
    // that fails, or throws, once begun is aborted for them: what they did at its start (hiding a
    // record, say) is undone, and the transaction goes.
    const int asked = objList.length();
    // Every step is taken whatever an earlier one throws; the first exception is handed back.
    const auto abandon = [this, lt]() -> std::exception_ptr {
        std::exception_ptr first;
        const auto step = [&first](auto&& fn) { kohost::keepFirstThrow(first, fn); };
        kohost::forEachStillListed(m_reactors, [&](KoApLongTransactionReactor* r) {
            step([&] { r->abortLongTransaction(*lt); });
        });
        step([&] { lt->erase(); });
        step([&] { lt->close(); });
        return first;
    };
    // A destructor must not throw: what the undoing throws while an exception is on its way goes.
    struct Unfinished {
        const decltype(abandon)* undo;
        ~Unfinished()
        {
            if (undo)
                (void)(*undo)();
        }
    } unfinished{&abandon};
    kohost::forEachStillListed(m_reactors, [&](KoApLongTransactionReactor* r) { r->beginCheckOut(*lt, objList); });
    Kova::ErrorStatus es = Kova::eInvalidInput;
    if (!objList.empty())
        es = originDb == db ? db->deepCloneObjects(objList, toBlock, errorMap)
                            : originDb->wblockCloneObjects(objList, toBlock, errorMap, KoDb::kDrcIgnore);
    unfinished.undo = nullptr;
    if (es != Kova::eOk) {
        if (const std::exception_ptr thrown = abandon())
            std::rethrow_exception(thrown);
        return es;
    }
    lt->setCheckedOut(objList, errorMap, asked);
    kohost::forEachStillListed(m_reactors, [&](KoApLongTransactionReactor* r) { r->endCheckOut(*lt); });
    lt->close();
    m_current[doc] = ltId;
    transId = ltId;
    return Kova::eOk;
}

Kova::ErrorStatus KoApLongTransactionManager::finish(KoDbObjectId transId, bool checkingIn, bool keepObjs)
{
    KoDbObjectPointer<KoDbLongTransaction> lt(transId, KoDb::kForWrite);
    if (lt.openStatus() != Kova::eOk)
        return lt.openStatus();
    // Those there as the check-in begins are told its steps, unless they left meanwhile (and may
    // have been freed by whoever took them off).
    const auto reactors = m_reactors;
    const auto listed = [this](KoApLongTransactionReactor* r) {
        return std::find(m_reactors.begin(), m_reactors.end(), r) != m_reactors.end();
    };
    const KoDbObjectIdArray originals = lt->originObjects();
    const auto dropClones = [&] {
        if (keepObjs)
            return;
        // The transaction's own copies, whatever layer the user locked meanwhile.
        for (const KoDbObjectId& id : originals) {
            KoDbObject* opened = nullptr;
            if (kodbOpenObjectOnLockedLayerForWrite(opened, lt->cloneOf(id)) == Kova::eOk) {
                const KoDbObjectPointer<KoDbObject> clone(opened); // closed also when a reactor throws
                clone->erase();
            }
        }
    };
    const auto forgetTransaction = [&] {
        for (auto it = m_current.begin(); it != m_current.end();)
            it = it->second == transId ? m_current.erase(it) : std::next(it);
    };
    // The last steps of an abort or of a check-in are every one taken whatever a reactor throws
    // on the way: the transaction ends, and the first exception is handed back after.
    const auto finishing = [&](auto&& tell, bool drop) {
        std::exception_ptr first;
        for (KoApLongTransactionReactor* r : reactors)
            if (listed(r))
                kohost::keepFirstThrow(first, [&] { tell(r); });
        if (drop)
            kohost::keepFirstThrow(first, dropClones);
        kohost::keepFirstThrow(first, [&] { lt->erase(); });
        forgetTransaction();
        if (first)
            std::rethrow_exception(first);
        return Kova::eOk;
    };
    if (!checkingIn)
        return finishing([&](KoApLongTransactionReactor* r) { r->abortLongTransaction(*lt); }, true);
    // The originals take their clones' state inside a transaction of their drawing, so that a
    // check-in cut short leaves them as they were before it began.
    KoDbDatabase* originDb = lt->originBlock().database();
    KoDbTransactionManager* originTransactions = originDb ? originDb->transactionManager() : nullptr;
    // What the reactors do to the clones as the check-in begins (a drawing of other units scales
    // them) is taken back with a check-in that fails and keeps the edit: done again at the next
    // check-in, it would be done twice.
    KoDbDatabase* cloneDb = lt->destinationBlock().database();
    KoDbTransactionManager* cloneTransactions = cloneDb ? cloneDb->transactionManager() : nullptr;
    bool inTransaction = false, inCloneTransaction = false;
    Kova::ErrorStatus failed = Kova::eOk;
    // What a check-in that does not end did is taken back, and the reactors, told it began, are told
    // it was aborted; every step is taken, the first exception kept in first.
    const auto takeBack = [&](std::exception_ptr& first) {
        if (inTransaction)
            kohost::keepFirstThrow(first, [&] { originTransactions->abortTransaction(); });
        if (inCloneTransaction)
            kohost::keepFirstThrow(first, [&] { cloneTransactions->abortTransaction(); });
        for (KoApLongTransactionReactor* r : reactors)
            if (listed(r))
                kohost::keepFirstThrow(first, [&] { r->abortLongTransaction(*lt); });
    };
    try {
        if (cloneTransactions) {
            cloneTransactions->startTransaction();
            inCloneTransaction = true;
        }
        for (KoApLongTransactionReactor* r : reactors)
            if (listed(r))
                r->beginCheckIn(*lt);
        if (originTransactions) {
            originTransactions->startTransaction();
            inTransaction = true;
        }
        if (lt->type() == KoDbLongTransaction::kXrefDb)
            failed = kohost::checkInToOtherDrawing(*lt);
        if (lt->type() == KoDbLongTransaction::kSameDb) {
            // What a clone points at among the clones is the matching original again.
            std::map<KoDbObjectId, KoDbObjectId> cloneToOriginal;
            for (const KoDbObjectId& id : originals)
                if (const KoDbObjectId clone = lt->cloneOf(id); !clone.isNull())
                    cloneToOriginal[clone] = id;
            for (const KoDbObjectId& id : originals) {
                const KoDbObjectId cloneId = lt->cloneOf(id);
                if (cloneId.isNull())
                    continue;
                // On a locked layer too: the lock keeps the user's hands off it, not the edit.
                KoDbObject* opened = nullptr;
                const Kova::ErrorStatus openStatus = kodbOpenObjectOnLockedLayerForWrite(opened, id);
                const KoDbObjectPointer<KoDbObject> original(opened); // closed on every way out
                if (openStatus == Kova::eWasErased)
                    continue; // erased during the edit, it has nothing to take back
                KoDbObjectPointer<KoDbObject> clone(cloneId, KoDb::kForRead, true);
                failed = openStatus != Kova::eOk ? openStatus : clone.openStatus();
                if (failed == Kova::eOk)
                    failed = clone->isErased() ? original->erase()
                                               : kohost::takeStateOf(original.object(), clone.object(), &cloneToOriginal);
                if (failed != Kova::eOk)
                    break;
            }
        }
        if (failed == Kova::eOk) {
            dropClones();
            if (inTransaction) {
                inTransaction = false;
                originTransactions->endTransaction();
            }
            if (inCloneTransaction) {
                inCloneTransaction = false;
                cloneTransactions->endTransaction();
            }
        }
    } catch (...) {
        // A check-in cut short puts the originals back, is aborted for the reactors, which were
        // told it began, and the long transaction ends: left running, it would keep the reactors
        // in a check-in and its clones in the drawing. Every step is taken whatever an earlier one
        // throws; the first exception is handed back.
        std::exception_ptr first = std::current_exception();
        takeBack(first);
        kohost::keepFirstThrow(first, dropClones);
        kohost::keepFirstThrow(first, [&] { lt->erase(); });
        forgetTransaction();
        std::rethrow_exception(first);
    }
    if (failed != Kova::eOk) {
        // Edits that cannot all go back leave the originals as they were before the check-in and
        // stay in their clones, the long transaction open for another check-in or an abort.
        std::exception_ptr first;
        takeBack(first);
        if (first)
            std::rethrow_exception(first);
        return failed;
    }
    return finishing([&](KoApLongTransactionReactor* r) { r->endCheckIn(*lt); }, false);
}

Kova::ErrorStatus KoApLongTransactionManager::checkIn(KoDbObjectId transId, KoDbIdMapping&, bool keepObjs)
{
    return finish(transId, true, keepObjs);
}

Kova::ErrorStatus KoApLongTransactionManager::abortLongTransaction(KoDbObjectId transId, bool keepObjs)
{
    return finish(transId, false, keepObjs);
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
