/*
 * Copies by way of a temporary drawing, in two phases. Under the source's lock the ids are split,
 * the non-entities are announced to the event reactor and the entities are written to the
 * temporary copy; under the target's lock that copy is inserted. One status runs through clone:
 * each later working step is taken only while it is eOk, while the releasing steps run regardless.
 * Transactions are optional, and only the target's is ever committed.
 */
#include "Utils/OxaCloningHelper.h"

#include "OxaBaseEventReactor.h"
#include "OxaBaseServices.h"
#include "OxaBaseUtils.h"
#include "OxaDatabaseData.h"
#include "OxaDispRepMgr.h"
#include "OxaRefPtr.h"
#include "OxaSpaceAutoUpdateDisabler.h"
#include "Utils/OxaDispRepInitializationScope.h"
#include "Utils/OxaDocLockWrite.h"
#include "Utils/OxauCloning.h"
#include "Utils/OxauVariables.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbTransactionManager.h"

#include <memory>

// The manager can be set even when the start is refused, so callers must go by the status and not
// by the pointer.
Kova::ErrorStatus OxaCloningHelper::startTransaction(KoDbDatabase* db, KoDbTransactionManager*& manager)
{
    manager = db ? db->transactionManager() : nullptr;
    if (!manager || !manager->startTransaction())
        return Kova::eInvalidInput;
    return Kova::eOk;
}

namespace {

// A transaction of a drawing, aborted on every way out unless it was ended.
class OpenTransaction {
public:
    OpenTransaction() = default;
    // Both end() and abort() clear the manager, so a transaction is closed once and this does
    // nothing after either.
    ~OpenTransaction() { abort(); }
    OpenTransaction(const OpenTransaction&) = delete;
    OpenTransaction& operator=(const OpenTransaction&) = delete;

    Kova::ErrorStatus start(KoDbDatabase* db)
    {
        KoDbTransactionManager* manager = nullptr;
        const Kova::ErrorStatus es = OxaCloningHelper::startTransaction(db, manager);
        // Kept only when the start succeeded; otherwise the destructor would abort a transaction
        // that was never begun.
        m_manager = es == Kova::eOk ? manager : nullptr;
        return es;
    }
    void end()
    {
        if (m_manager)
            m_manager->endTransaction();
        m_manager = nullptr;
    }
    void abort()
    {
        if (m_manager)
            m_manager->abortTransaction();
        m_manager = nullptr;
    }

private:
    KoDbTransactionManager* m_manager = nullptr;
};

} // namespace

Kova::ErrorStatus OxaCloningHelper::clone(KoDbDatabase* source, KoDbDatabase* target, const KoDbObjectIdArray& ids,
                                          KoRxClass* objectClass, bool flag)
{
    if (!source || !target || !objectClass)
        return Kova::eInvalidInput;
    if (ids.isEmpty())
        return Kova::eNotApplicable;
    OxaBaseServices* base = OxaBaseServices::service();
    OxaBaseEventReactor* reactor = base ? base->eventReactor() : nullptr;
    if (!reactor)
        return Kova::eInvalidInput;

    // Stays empty when transactions are off, and the later abort then does nothing.
    OpenTransaction sourceTransaction;
    if (m_useTransactions)
        if (Kova::ErrorStatus es = sourceTransaction.start(source))
            return es;
    // The non-throwing new gives null when memory runs out, which becomes a status here. A failed
    // lock is reported as eLockViolation whatever the lock itself returned.
    OxaRefPtr<OxaDocLockWrite> sourceLock(new (std::nothrow) OxaDocLockWrite(source));
    Kova::ErrorStatus es = sourceLock.isNull() ? Kova::eOutOfMemory : Kova::eOk;
    if (es == Kova::eOk && sourceLock->lock(true) != Kova::eOk)
        es = Kova::eLockViolation;
    if (es != Kova::eOk)
        return es;

    KoDbObjectIdArray nonEntities, entities;
    Oxau::divideCloneSet(ids, nonEntities, entities);
    // Lives until the function returns, so it spans the temporary copy, the insert and the
    // replacement of dependents.
    const OxaImportExportInfoScope importExport(reactor);
    reactor->addImportExportInfo(nonEntities, objectClass, m_mergeType, flag);

    std::unique_ptr<KoDbDatabase> temporary;
    es = Oxau::writeTemporaryCopy(source, entities, reactor, m_includeDefaultDisplaySystem, temporary);
    // The source is read only while it is locked: what replaces the target's dependents is
    // taken along in the temporary copy now.
    const bool replaceDependents =
        m_overwriteDependents && m_mergeType == 1 && Oxau::userAllowsObjectOverwriting();
    Oxau::OxaStagedDependents staged;
    // The same flag decides the replacement after the insert, so dependents are staged exactly
    // when they are going to be used.
    if (es == Kova::eOk && replaceDependents)
        es = Oxau::stageDependents(source, temporary.get(), nonEntities, staged);
    // The two drawings are never locked at once.
    sourceTransaction.abort();
    // Released before its shared owner lets go, so that a lock reactor's throw can pass on.
    sourceLock->unlockAndRestoreCurrent();
    sourceLock.reset();

    // Stays null when an earlier step failed; the rest then falls through to the return with that
    // first status.
    OxaDocLockWrite* targetLock = nullptr;
    if (es == Kova::eOk)
        es = Oxau::lockDatabaseForWrite(target, targetLock, true, false);
    // Declared before the target transaction and so destroyed after it: on an early exit the abort
    // still happens while the lock object exists.
    const std::unique_ptr<OxaDocLockWrite> ownedTargetLock(targetLock);
    OpenTransaction targetTransaction;
    if (es == Kova::eOk && m_useTransactions)
        es = targetTransaction.start(target);
    if (es == Kova::eOk) {
        {
            // Both scopes end right after the insert, before any warning is shown. When the
            // default display system is included, the second one gets a null manager and does
            // nothing.
            OxaStyleManagerCloningScope cloning(base->getDatabaseData(target));
            OxaDispRepInitializationScope initializing(m_includeDefaultDisplaySystem ? nullptr
                                                                                     : base->dispRepMgr(target));
            // The default matrix is the identity, so the objects keep their coordinates.
            es = target->insert(KoGeMatrix3d(), temporary.get(), false);
        }
        if (es == Kova::eInsertFailed)
            Oxa::warnOfEMRFailure(es);
    }
    if (es == Kova::eOk && replaceDependents) {
        // Covers just the replacement, which reads from the temporary drawing; that drawing must
        // therefore outlive the insert.
        OxaSpaceAutoUpdateDisabler noSpaceUpdates(target);
        es = Oxau::replaceStagedDependents(temporary.get(), target, staged);
    }
    // Only a complete copy is committed; anything else is taken back before the lock goes.
    if (es == Kova::eOk)
        targetTransaction.end();
    else
        targetTransaction.abort();
    if (targetLock)
        targetLock->unlockAndRestoreCurrent();
    return es;
}
