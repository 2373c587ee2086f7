/*
 * Keeps drawing data consistent while a block's contents are checked out of an origin database
 * into a destination and later checked back in or aborted. Each stage is passed on to the loaded
 * applications and to the architecture service when there is one. Between the begin and end calls,
 * path records are moved to a second name, graph notifications may be suppressed and a cloning
 * flag is up; member fields remember what has to be undone. When the two databases use different
 * units, the work set is scaled after check-out, and the same objects are scaled back before
 * check-in. A finished check-in ends by refreshing the origin block and notifying the drawings
 * that show it.
 */
#include "App/OxaBaseLongTransactionReactor.h"

#include "App/OxaCoreApp.h"
#include "App/OxaHostAlive.h"
#include "OxaAppDictionary.h"
#include "OxaAppEditorServices.h"
#include "OxaAppNol.h"
#include "OxaBaseServices.h"
#include "OxaBaseUtils.h"
#include "OxaDatabaseData.h"
#include "OxaDictBlockRefPath.h"
#include "OxaAnnotationUtil.h"
#include "OxaDbAnchor.h"
#include "OxaDbDictRecord.h"
#include "OxaDbEntity.h"
#include "OxaDbUtils.h"
#include "OxaScaleInfo.h"
#include "db/KoDbUnitsConversion.h"
#include "db/entities/KoDbBlockReference.h"
#include "OxaDbGeo.h"
#include "OxaDbRefRestoreMgr.h"
#include "OxaDispRepMgr.h"
#include "OxaNolServicesArch.h"
#include "OxaObjRelGraph.h"
#include "OxaObjReferenceMap.h"
#include "OxaRxClassDecorator.h"
#include "db/KoDbBlockTable.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbLongTransaction.h"
#include "db/KoDbObjectPointer.h"

#include <functional>
#include <memory>
#include <set>
#include <vector>

OXACORE_RX_DEFINE(OxaBaseLongTransactionReactor, KoApLongTransactionReactor, nullptr)
OxaRxClassDecorator gOxaDecoratorOxaBaseLongTransactionReactor(L"OxaBaseLongTransactionReactor",
                                                               L"KoApLongTransactionReactor",
                                                               &OxaBaseLongTransactionReactor::rxInit,
                                                               &OxaBaseLongTransactionReactor::desc, &_hdllInstance,
                                                               -1, -1);

namespace {

KoDbDatabase* originDb(const KoDbLongTransaction& lt)
{
    return lt.originBlock().database();
}

KoDbDatabase* destinationDb(const KoDbLongTransaction& lt)
{
    return lt.destinationBlock().database();
}

// Every loaded product application, the list taken once.
void forEveryApp(const std::function<void(OxaAppNol*)>& tell)
{
    const std::vector<OxaAppNol*> apps = OxaAppDictionary::getApps();
    for (OxaAppNol* app : apps)
        if (app)
            tell(app);
}

// Null when the base services are not available, so every caller tests the result before passing a
// stage on.
OxaNolServicesArch* archServices()
{
    OxaBaseServices* base = OxaBaseServices::service();
    return base ? base->nolServicesArch() : nullptr;
}

// Accepts a null database and answers null for it, which lets callers pass on the database of a
// block id without testing it first.
OxaDatabaseDataOxaBase* baseData(const KoDbDatabase* db)
{
    OxaBaseServices* base = OxaBaseServices::service();
    return base && db ? base->getDatabaseData(db) : nullptr;
}

OxaObjRelGraph* graphOf(const KoDbDatabase* db)
{
    OxaDatabaseDataOxaBase* data = baseData(db);
    return data ? data->objRelGraph() : nullptr;
}

void cleanDisplayCaches(const KoDbDatabase* db)
{
    OxaDatabaseDataOxaBase* data = baseData(db);
    if (OxaDispRepMgr* mgr = data ? data->dispRepMgr() : nullptr)
        mgr->cleanCaches(true);
}

// The base application sees every entity of the origin block; its located objects check their
// references again (what they hang on may have come back changed) and take their places anew;
// every drawing that shows the block hears of it.
void refreshOriginBlock(const KoDbLongTransaction& lt)
{
    KoDbDatabase* origin = originDb(lt);
    // Gathers only the located objects that were opened for write and updated; the graph is given
    // exactly these once the block is closed again.
    KoDbObjectIdArray geos;
    {
        KoDbObjectPointer<KoDbBlockTableRecord> block(lt.originBlock(), KoDb::kForRead);
        if (Kova::ErrorStatus es = block.openStatus()) {
            Oxa::rxErrorMsg(es);
            return;
        }
        KoDbBlockTableRecordIterator* raw = nullptr;
        if (Kova::ErrorStatus es = block->newIterator(raw, true, true)) {
            Oxa::rxErrorMsg(es);
            return;
        }
        // The iterator comes back as a raw pointer that the caller has to delete, so it is owned
        // from here on, whichever way the loop ends.
        std::unique_ptr<KoDbBlockTableRecordIterator> it(raw);
        OxaAppNol* baseApp = OxaAppDictionary::getApp(L"OxaBase70");
        for (; !it->done(); it->step()) {
            KoDbObjectId id;
            // An entity that cannot be fetched is reported and skipped, so one bad entry does not
            // keep the rest of the block from being refreshed.
            if (Kova::ErrorStatus es = it->getEntityId(id)) {
                Oxa::rxErrorMsg(es);
                continue;
            }
            KoDbObjectPointer<KoDbEntity> ent(id, KoDb::kForRead);
            if (ent.openStatus() != Kova::eOk)
                continue;
            // Done before the cast below, so the base application gets entities of all kinds and
            // not only the located ones.
            if (baseApp)
                baseApp->backdoorFunc2(ent.object());
            auto* geo = OxaDbGeo::cast(ent.object());
            if (!geo)
                continue;
            // The entity is open for read and must become writable for the update. Already being
            // open for write counts as success. A locked layer is an ordinary reason to leave the
            // object alone and stays silent; other failures are reported. In both cases the object
            // is left out of the graph update.
            const Kova::ErrorStatus up = geo->upgradeOpen();
            if (up == Kova::eOk || up == Kova::eWasOpenForWrite) {
                int broken = 0;
                geo->verifyReferences(broken, true);
                geo->updateGeo(true);
                geos.append(id);
            } else if (up != Kova::eOnLockedLayer) {
                Oxa::rxErrorMsg(up);
            }
        }
    }
    // Runs after the inner scope has closed the block and its entities, so the graph does not meet
    // them still held open by this function.
    if (OxaObjRelGraph* graph = graphOf(origin))
        graph->forceUpdate(geos);
    // For an external reference the block to announce is the one that stands for it in the host
    // drawing, not the origin block inside the referenced database. With no origin database the
    // origin block is kept.
    KoDbObjectId notified = lt.originBlock();
    if (lt.type() == KoDbLongTransaction::kXrefDb && origin)
        notified = lt.xrefBlockId();
    KoArray<KoDbDatabase*> affected;
    OxaDbRefUtil::collectAffectedDatabases(KoDbObjectIdArray{notified}, affected);
    for (int i = 0; i < affected.length(); ++i)
        if (OxaObjRelGraph* graph = graphOf(affected[i]))
            graph->relayNotificationForBlockModify(notified, true);
}

// A block that cannot be opened counts as not annotative, so the callers treat its contents as
// ordinary geometry.
bool isAnnotativeBlock(const KoDbObjectId& id)
{
    KoDbObjectPointer<KoDbBlockTableRecord> block(id, KoDb::kForRead);
    return block.openStatus() == Kova::eOk && OxaAnnotationUtil::isBlockDefAnnotative(block.object());
}

// One work-set member of a unit compensation: f the factor, s1 its scale information, s2 the
// sizes of the path's transform and n the inverse of that transform.
void scaleMember(const KoDbObjectId& id, const KoDbObjectId& destination, double f, const OxaScaleInfo& s1,
                 const OxaScaleInfo& s2, const KoGeMatrix3d& n, bool checkingIn)
{
    // The class is read from the id, so members of a kind that is not scaled here are passed over
    // without being opened for write.
    KoRxClass* cls = id.objectClass();
    if (!cls)
        return;
    // These are not entities and have no place of their own to transform; they only convert their
    // stored values by the unit factor.
    if (cls->isDerivedFrom(OxaDbDictRecord::desc()) || cls->isDerivedFrom(OxaDbAnchor::desc())) {
        KoDbObjectPointer<OxaDbObject> obj(id, KoDb::kForWrite);
        if (obj.openStatus() == Kova::eOk)
            obj->unitScale(s1);
        return;
    }
    if (!cls->isDerivedFrom(KoDbEntity::desc()))
        return;
    KoDbObjectPointer<KoDbEntity> ent(id, KoDb::kForWrite);
    if (ent.openStatus() != Kova::eOk)
        return;
    // Entities inside an ordinary definition are scaled by f further down, so a reference to that
    // definition is shrunk by the same factor to keep its shown size. With f = 25.4, a scale
    // factor of 1 becomes about 0.0394. External and annotative definitions keep their contents
    // unscaled here, so their references keep their factors too.
    if (auto* ref = KoDbBlockReference::cast(ent.object())) {
        KoDbObjectPointer<KoDbBlockTableRecord> def(ref->blockTableRecord(), KoDb::kForRead);
        if (def.openStatus() == Kova::eOk && !def->isFromExternalReference() &&
            !OxaAnnotationUtil::isBlockDefAnnotative(def.object()))
            ref->setScaleFactors(ref->scaleFactors() * (1.0 / f));
    }
    auto* own = OxaDbEntity::cast(ent.object());
    // The owner decides the treatment. The destination block itself is never taken for a
    // definition, even if it is not a layout, because members lying directly in it are placed
    // through the reference path instead.
    const KoDbObjectId owner = ent->ownerId();
    bool ownerIsDefinition = false;
    if (owner != destination) {
        KoDbObjectPointer<KoDbBlockTableRecord> block(owner, KoDb::kForRead);
        ownerIsDefinition = block.openStatus() == Kova::eOk && !block->isLayout();
    }
    // Inside a definition the whole entity is scaled by the unit factor. Elsewhere only the
    // product's own entities are adjusted, by the path transform; other entities get no more than
    // the reference correction above.
    if (ownerIsDefinition && !isAnnotativeBlock(owner)) {
        if (own)
            own->scaleBy(s1);
        else
            ent->transformBy(s1.matrix());
    } else if (own) {
        // Check-in undoes check-out step by step, so the order turns round. Check-out applies the
        // sizes of the path transform and then its inverse; at check-in the matrices arrive
        // already swapped, so the full transform goes first and the inverse sizes second. Using
        // one order for both would not bring an object back when the transform also moves it.
        if (checkingIn) {
            own->transformBy(n);
            own->scaleBy(s2);
        } else {
            own->scaleBy(s2);
            own->transformBy(n);
        }
    }
}

// A rename of the path record between its two names, with the record operations' statuses.
Kova::ErrorStatus renamePathRecord(KoDbDatabase* db, const wchar_t* from, const wchar_t* to)
{
    // The statuses tell the cases apart: eKeyNotFound for no usable dictionary, eNotApplicable for
    // no record under the old name, eDuplicateKey for a rename that did not succeed. The callers
    // set their flags only on eOk.
    if (!db)
        return Kova::eInvalidInput;
    OxaDictBlockRefPath dict(db);
    if (!dict.kodbDictionaryExists() || !dict.isValid())
        return Kova::eKeyNotFound;
    if (!dict.hasRecord(from))
        return Kova::eNotApplicable;
    return dict.renameRecord(from, to) == Kova::eOk ? Kova::eOk : Kova::eDuplicateKey;
}

} // namespace

OxaBaseLongTransactionReactor::OxaBaseLongTransactionReactor()
{
    // The manager keeps a plain pointer to this object, so the destructor has to take it back out.
    koapLongTransactionManagerPtr()->addReactor(this);
}

OxaBaseLongTransactionReactor::~OxaBaseLongTransactionReactor()
{
    // The manager belongs to the host and may be gone at shutdown, so it is only asked for while
    // the host is alive.
    if (OxaCore::hostAlive())
        koapLongTransactionManagerPtr()->removeReactor(this);
}

// ---- check-out ----

void OxaBaseLongTransactionReactor::beginCheckOut(KoDbLongTransaction& lt, KoDbObjectIdArray& ids)
{
    // Stays up until endCheckOut, or until abortLongTransaction if the check-out is broken off.
    m_cloningActive = true;
    m_destRecordHidden = false;
    // Renaming the destination's path record frees its normal name while objects are cloned in.
    // The flag is set only if the rename worked, and tells endCheckIn to merge the record back or
    // abortLongTransaction to rename it back.
    KoDbDatabase* dest = destinationDb(lt);
    if (blockRefPathDictRecExists(dest, OxaDictBlockRefPath::containerName()) &&
        hideBlockRefPathDictRec(dest) == Kova::eOk)
        m_destRecordHidden = true;
    // The count is read on every round: what is appended is looked at in turn.
    for (int i = 0; i < ids.length(); ++i)
        addReferencedObjectsToCheckOutSet(KoDbObjectId(ids[i]), ids);
    // The list is stored after the loop, so it includes the objects that were pulled in. If A
    // travels with B and B with C, a set of only A is stored as A, B, C.
    KoDbDatabase* origin = originDb(lt);
    if (OxaDatabaseDataOxaBase* data = baseData(origin))
        data->m_longTransactionIds = ids;
    forEveryApp([&](OxaAppNol* app) { app->beginCheckOutNotify(origin, dest, ids); });
    if (OxaNolServicesArch* arch = archServices())
        arch->longTransactionCheckOut(lt.originBlock(), origin, dest, ids);
}

void OxaBaseLongTransactionReactor::endCheckOut(KoDbLongTransaction& lt)
{
    KoDbDatabase* origin = originDb(lt);
    KoDbDatabase* dest = destinationDb(lt);
    forEveryApp([&](OxaAppNol* app) { app->endCheckOutNotify(origin, dest); });
    if (OxaNolServicesArch* arch = archServices())
        arch->longTransactionEndCheckOut(lt.originBlock(), origin, dest);
    // Scaling comes last, when the applications have been told and cloning is over, so it works on
    // the finished copies in the destination.
    m_cloningActive = false;
    scale(lt, false);
}

// Converts the work set between the units of the two databases. Check-out records the id of each
// member it visits in m_scaledObjects, and check-in uses that list to convert the same members
// back.
void OxaBaseLongTransactionReactor::scale(KoDbLongTransaction& lt, bool checkingIn)
{
    KoDbDatabase* origin = originDb(lt);
    KoDbDatabase* dest = destinationDb(lt);
    if (!origin || !dest)
        return;
    // A unit value of 0 on either side gives no ratio to work with, and equal units need none, so
    // the objects are left as they are.
    const int u1 = origin->insunits(), u2 = dest->insunits();
    if (u1 == 0 || u2 == 0 || u1 == u2)
        return;
    double f = 1.0;
    // Written as a negated comparison so that a NaN factor is turned away along with zero and
    // negative ones; f is divided by later on.
    if (kodbGetUnitsConversion(u1, u2, f) != Kova::eOk || !(f > 0.0))
        return;
    // The factor is always asked for from origin to destination and inverted for the way back:
    // 25.4 at check-out becomes about 0.0394 at check-in. A check-out also starts the list of
    // scaled objects afresh.
    if (checkingIn)
        f = 1.0 / f;
    else
        m_scaledObjects.setLogicalLength(0);
    const OxaScaleInfo s1(f);

    // The references that show the origin block in the destination block, innermost first.
    KoDbObjectIdArray path;
    KoDbObjectId current = lt.originBlock();
    std::set<KoDbObjectId> seen{current};
    for (;;) {
        // Each round follows only the first reference to the current block, then goes up to the
        // block that owns it. If r1 shows the origin in block B and r2 shows B in the destination,
        // the path is r1, r2.
        KoDbObjectIdArray refs;
        {
            KoDbObjectPointer<KoDbBlockTableRecord> block(current, KoDb::kForRead);
            if (block.openStatus() != Kova::eOk || block->getBlockReferenceIds(refs, false, false) != Kova::eOk ||
                refs.empty())
                break;
        }
        path.append(refs[0]);
        KoDbObjectPointer<KoDbEntity> ref(refs[0], KoDb::kForRead);
        if (ref.openStatus() != Kova::eOk)
            break;
        current = ref->ownerId();
        // A block that shows itself through its own references would never end the walk.
        if (current == lt.destinationBlock() || current.isNull() || !seen.insert(current).second)
            break;
    }
    // The transform is built from the outside in, so the path is turned round: r1, r2 becomes r2,
    // r1.
    KoDbObjectIdArray outermostFirst;
    for (int i = path.length() - 1; i >= 0; --i)
        outermostFirst.append(path[i]);
    KoGeMatrix3d m;
    // Without a usable path the transform falls back to identity, and the unit factor still gets
    // applied to definitions and records.
    if (Oxa::modelToWorldTransform(outermostFirst, m) != Kova::eOk)
        m.setToIdentity();
    // At check-in m is the inverse of the path transform, which makes n the path transform itself.
    // scaleMember relies on this swap when it reverses its steps.
    if (checkingIn)
        m = m.inverse();
    const KoGeMatrix3d n = m.inverse();
    OxaScaleInfo s2(m);
    s2.setSizesOnly(true);

    KoDbLongTransWorkSetIterator* raw = nullptr;
    if (lt.newWorkSetIterator(raw, false, true) != Kova::eOk || !raw)
        return;
    std::unique_ptr<KoDbLongTransWorkSetIterator> it(raw);
    for (; !it->done(); it->step()) {
        const KoDbObjectId id = it->objectId();
        // Objects that joined the work set after the check-out were never scaled up, so they are
        // missing from the list and are skipped on the way back.
        if (!checkingIn)
            m_scaledObjects.append(id);
        else if (!m_scaledObjects.contains(id))
            continue;
        scaleMember(id, lt.destinationBlock(), f, s1, s2, n, checkingIn);
    }
}

void OxaBaseLongTransactionReactor::addReferencedObjectsToCheckOutSet(const KoDbObjectId& id, KoDbObjectIdArray& ids)
{
    // Only references marked as travelling with the object are followed. The duplicate test keeps
    // ids free of repeats and also lets the growing loop in beginCheckOut end when objects refer
    // to each other in a circle.
    std::vector<OxaObjReferenceMap::Reference> refs;
    if (OxaObjReferenceMap(OxaObjReferenceMap::kCheckOut).getReferencesFor(id, refs) != Kova::eOk)
        return;
    for (const OxaObjReferenceMap::Reference& ref : refs)
        if (ref.mode == OxaObjReferenceMap::kTravelsWith && !ids.contains(ref.id))
            ids.append(ref.id);
}

// ---- check-in and abort ----

void OxaBaseLongTransactionReactor::beginCheckIn(KoDbLongTransaction& lt)
{
    // Must come before the cloning starts, so that what is copied back to the origin is already in
    // the origin's units.
    scale(lt, true);
    m_cloningActive = true;
    m_originRecordHidden = false;
    // The mirror of beginCheckOut: this time the origin receives the objects, so its path record
    // gives up the normal name.
    KoDbDatabase* origin = originDb(lt);
    KoDbDatabase* dest = destinationDb(lt);
    if (blockRefPathDictRecExists(origin, OxaDictBlockRefPath::containerName()) &&
        hideBlockRefPathDictRec(origin) == Kova::eOk)
        m_originRecordHidden = true;
    if (OxaDatabaseDataOxaBase* data = baseData(origin)) {
        KoDbLongTransWorkSetIterator* raw = nullptr;
        if (lt.newWorkSetIterator(raw, false, false) == Kova::eOk && raw) {
            std::unique_ptr<KoDbLongTransWorkSetIterator> it(raw);
            for (; !it->done(); it->step())
                if (!it->isPrimary())
                    data->m_longTransactionIds.append(it->objectId());
        }
    }
    // Held: it outlives the commands that end inside the check-in.
    if (OxaObjRelGraph* graph = graphOf(dest)) {
        // Each push needs one pop, made by endCheckIn or by abortLongTransaction. The graph is
        // remembered so that an abort can tell whether a check-in had begun.
        graph->pushSuppressNotification(true);
        m_checkInSuppressed = graph;
    }
    forEveryApp([&](OxaAppNol* app) { app->beginCheckInNotify(origin, dest); });
    if (OxaNolServicesArch* arch = archServices())
        arch->longTransactionBeginCheckIn(lt.originBlock(), origin, dest);
}

void OxaBaseLongTransactionReactor::endCheckIn(KoDbLongTransaction& lt)
{
    KoDbDatabase* origin = originDb(lt);
    KoDbDatabase* dest = destinationDb(lt);
    // Merged rather than just renamed back, because cloning may have brought in a second record
    // under the normal name.
    if (m_originRecordHidden) {
        mergeBlockRefPathDictRecs(origin);
        m_originRecordHidden = false;
    }
    if (m_destRecordHidden) {
        mergeBlockRefPathDictRecs(dest);
        m_destRecordHidden = false;
    }
    cleanDisplayCaches(dest);
    // Filled only when both blocks lie in the same database; for other transactions the
    // applications and the service receive an empty list.
    KoDbObjectIdArray ids;
    getObjectIdsFromLongTransaction(&lt, ids);
    forEveryApp([&](OxaAppNol* app) { app->endCheckInNotify(origin, dest, ids); });
    OxaNolServicesArch* arch = archServices();
    if (arch)
        arch->longTransactionEndCheckIn(lt.originBlock(), origin, dest, ids);
    // Ends the suppression begun in beginCheckIn, ahead of refreshOriginBlock, which relays block
    // changes to the graphs.
    if (OxaObjRelGraph* graph = graphOf(dest))
        graph->popSuppressNotification(true);
    m_checkInSuppressed = nullptr;
    m_cloningActive = false;
    // The origin is refreshed after everyone has heard of the end of the check-in, and the final
    // call to the service follows, so it finds the located objects already updated.
    refreshOriginBlock(lt);
    if (arch)
        arch->longTransactionFinalCheckIn(lt.originBlock(), origin, dest, ids);
}

// Can arrive during a check-out, between the two phases or during a check-in, so each undo step
// depends on its own flag. The remembered graph is compared with the destination's current one
// before use, so a pointer to a replaced graph is not followed.
void OxaBaseLongTransactionReactor::abortLongTransaction(KoDbLongTransaction& lt)
{
    KoDbDatabase* origin = originDb(lt);
    KoDbDatabase* dest = destinationDb(lt);
    cleanDisplayCaches(dest);
    forEveryApp([&](OxaAppNol* app) { app->abortLongTransactionNotify(origin, dest); });
    if (OxaNolServicesArch* arch = archServices())
        arch->longTransactionAbort(lt.originBlock(), origin, dest);
    if (m_destRecordHidden) {
        restoreBlockRefPathDictRec(dest, &lt);
        m_destRecordHidden = false;
    }
    if (m_originRecordHidden) {
        restoreBlockRefPathDictRec(origin, &lt);
        m_originRecordHidden = false;
    }
    // A check-in cut short ends here: the graph it silenced would stay silent for good.
    if (m_checkInSuppressed && graphOf(dest) == m_checkInSuppressed)
        m_checkInSuppressed->popSuppressNotification(true);
    m_checkInSuppressed = nullptr;
    m_cloningActive = false;
}

// ---- path records ----

bool OxaBaseLongTransactionReactor::blockRefPathDictRecExists(KoDbDatabase* db, const wchar_t* name)
{
    // A missing database, dictionary or record all give the same answer, false: there is nothing
    // to hide.
    if (!db)
        return false;
    OxaDictBlockRefPath dict(db);
    return dict.kodbDictionaryExists() && dict.isValid() && dict.hasRecord(name);
}

Kova::ErrorStatus OxaBaseLongTransactionReactor::hideBlockRefPathDictRec(KoDbDatabase* db)
{
    return renamePathRecord(db, OxaDictBlockRefPath::containerName(), OxaDictBlockRefPath::refEditContainerName());
}

Kova::ErrorStatus OxaBaseLongTransactionReactor::restoreBlockRefPathDictRec(KoDbDatabase* db, KoDbLongTransaction*)
{
    return renamePathRecord(db, OxaDictBlockRefPath::refEditContainerName(), OxaDictBlockRefPath::containerName());
}

// Brings the paths of the hidden record back under the normal name. With no normal record a rename
// is enough; with both present, new paths move over, paths already known are erased, and the
// hidden record goes once it is empty.
Kova::ErrorStatus OxaBaseLongTransactionReactor::mergeBlockRefPathDictRecs(KoDbDatabase* db)
{
    if (!db)
        return Kova::eInvalidInput;
    OxaDictBlockRefPath dict(db);
    if (!dict.kodbDictionaryExists() || !dict.isValid())
        return Kova::eKeyNotFound;
    const KoDbObjectId hiddenId = dict.recordId(OxaDictBlockRefPath::refEditContainerName());
    if (hiddenId.isNull())
        return Kova::eNotApplicable;
    const KoDbObjectId normalId = dict.recordId(OxaDictBlockRefPath::containerName());
    if (normalId.isNull())
        return dict.renameRecord(OxaDictBlockRefPath::refEditContainerName(), OxaDictBlockRefPath::containerName()) ==
                       Kova::eOk
                   ? Kova::eOk
                   : Kova::eInvalidInput;

    // The ids are copied out in a scope of their own, so that the read open has ended before the
    // same record is opened for write below.
    KoDbObjectIdArray paths;
    {
        KoDbObjectPointer<OxaDbBlockRefPathDictRec> hidden(hiddenId, KoDb::kForRead);
        if (Kova::ErrorStatus es = hidden.openStatus())
            return es;
        hidden->getPathIds(paths);
    }
    // Sorted by whether the database already finds a path with the same chain of block references.
    // The sorting is finished before either record is changed.
    KoDbObjectIdArray moved, duplicates;
    for (const KoDbObjectId& id : paths) {
        KoDbObjectPointer<OxaDbBlockRefPath> path(id, KoDb::kForRead);
        if (path.openStatus() != Kova::eOk)
            continue;
        (OxaDbBlockRefPathAssistant::find(db, path->blockRefChain()).isNull() ? moved : duplicates).append(id);
    }
    KoDbObjectPointer<OxaDbBlockRefPathDictRec> hidden(hiddenId, KoDb::kForWrite);
    if (Kova::ErrorStatus es = hidden.openStatus())
        return es;
    KoDbObjectPointer<OxaDbBlockRefPathDictRec> normal(normalId, KoDb::kForWrite);
    // The hidden record goes only once its paths are somewhere else: a normal record that
    // does not open keeps them where they are.
    if (Kova::ErrorStatus es = normal.openStatus())
        return es;
    for (const KoDbObjectId& id : moved) {
        KoDbObjectPointer<OxaDbBlockRefPath> path(id, KoDb::kForWrite);
        if (path.openStatus() != Kova::eOk)
            continue;
        // Listing and ownership change together: the path enters the normal record, leaves the
        // hidden one and gets the normal record as owner. Without the new owner it would still
        // belong to a record that is about to be erased.
        normal->addPathId(id);
        hidden->removePathId(id);
        path->setOwnerId(normalId);
    }
    for (const KoDbObjectId& id : duplicates) {
        KoDbObjectPointer<OxaDbBlockRefPath> path(id, KoDb::kForWrite);
        if (path.openStatus() != Kova::eOk)
            continue;
        // Taken off the list before being erased, so the hidden record holds no id of an erased
        // path and can count as empty at the end.
        hidden->removePathId(id);
        path->erase();
    }
    normal.close();
    KoDbObjectIdArray left;
    hidden->getPathIds(left);
    // Paths that could not be opened stay in the hidden record, which then stays too: only an
    // emptied record is removed.
    if (!left.isEmpty())
        return Kova::eOk;
    return hidden->erase();
}

void getObjectIdsFromLongTransaction(KoDbLongTransaction* lt, KoDbObjectIdArray& ids)
{
    // Adds to ids without clearing it, and leaves it untouched when the transaction spans two
    // databases, the block does not open or the collecting fails.
    if (!lt || lt->type() != KoDbLongTransaction::kSameDb)
        return;
    KoDbObjectPointer<KoDbBlockTableRecord> block(lt->originBlock(), KoDb::kForRead);
    OxaBaseServices* base = OxaBaseServices::service();
    OxaAppEditorServices* services = base ? base->editorServices() : nullptr;
    if (block.openStatus() != Kova::eOk || !services)
        return;
    KoDbObjectIdArray ents;
    if (services->collectBlkEnts(block.object(), ents, true) == Kova::eOk)
        for (const KoDbObjectId& id : ents)
            ids.append(id);
}

// ---- who refers to an object ----

void OxaBaseLongTransactionReactor::addReferencesToMe(OxaObjRelGraph* graph, const KoDbObjectId& id,
                                                      KoDbObjectIdArray& ids)
{
    // Collects direct and indirect referrers in ids, which doubles as the record of what was
    // visited. If B and C refer to A, and D refers to B, a call for A appends B, D, C. An id
    // already listed on entry is neither repeated nor followed further.
    if (!graph)
        return;
    // Depth first, as a recursion would go, but on a stack of its own: a long chain of
    // referrers must not exhaust the call stack.
    struct Level {
        // The referrers of one object together with the position of the next one to look at, which
        // is what a recursive call would keep in its frame.
        KoDbObjectIdArray refs;
        int next = 0;
    };
    // False means the object did not open; a message is printed and nothing is followed beyond it.
    // A referrer found earlier stays in ids even then.
    auto referrersOf = [graph](const KoDbObjectId& of, KoDbObjectIdArray& refs) {
        KoDbObjectPointer<KoDbObject> obj(of, KoDb::kForRead);
        if (Kova::ErrorStatus es = obj.openStatus()) {
            Oxa::koutPrintf(L"OxaCore70", 11701, Oxa::rxErrorStr(es).GetString());
            return false;
        }
        std::vector<int> kinds;
        graph->getReferencesToMe(of, refs, kinds, true);
        return true;
    };
    std::vector<Level> stack(1);
    if (!referrersOf(id, stack.back().refs))
        return;
    while (!stack.empty()) {
        // This reference points into the vector and becomes invalid at the push below, so it is
        // not used after that; the next round fetches it again.
        Level& level = stack.back();
        if (level.next >= level.refs.length()) {
            stack.pop_back();
            continue;
        }
        // The position moves on before going deeper, so that the walk continues with the next
        // referrer when it returns to this level.
        const KoDbObjectId ref = level.refs[level.next++];
        // Skipping ids already listed is what ends the walk when objects refer to each other in a
        // circle.
        if (ref.isNull() || ref.isErased() || ids.contains(ref))
            continue;
        ids.append(ref);
        Level deeper;
        if (referrersOf(ref, deeper.refs))
            stack.push_back(std::move(deeper));
    }
}
