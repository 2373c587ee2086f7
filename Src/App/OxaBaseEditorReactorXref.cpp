// The editor reactor's part in external-reference subcommands.
#include "App/OxaBaseEditorReactor.h"

#include "App/OxaCoreApp.h"
#include "OxaAppDictionary.h"
#include "OxaAppNol.h"
#include "OxaBaseServices.h"
#include "OxaBaseUtils.h"
#include "OxaDatabaseData.h"
#include "OxaDbRefRestoreMgr.h"
#include "OxaNolServicesArch.h"
#include "OxaObjRelGraph.h"
#include "OxaRmCString.h"
#include "OxaSpatialTreeTransSpatial.h"
#include "ap/KoApDocManager.h"
#include "db/KoDbBlockTable.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbHostApplicationServices.h"
#include "db/KoDbObjectPointer.h"
#include "db/KoDbXref.h"
#include "db/entities/KoDbBlockReference.h"
#include "ed/KoutPrintf.h"

#include <algorithm>
#include <cmath>

namespace {

// Reference phases and subcommand activities.
enum Phase { kBind = 1, kRepath = 2, kDetach = 3, kReload = 5, kUnload = 6, kFinished = 7 };
// The host reports these values as a plain int. A value outside this list changes no bookkeeping
// here but is still passed on to the applications, and to the architectural services where those
// are reached.
enum Activity { kStart = 0, kStartItem = 2, kEndItem = 3, kEnd = 4, kAbort = 6 };

KoDbDatabase* workingDb()
{
    KoDbHostApplicationServices* services = kodbHostApplicationServices();
    return services ? services->workingDatabase() : nullptr;
}

// Null when the services are gone, db is null or the drawing has no data. Callers test the result
// before touching any reference bookkeeping.
OxaDatabaseDataOxaBase* baseDataOf(KoDbDatabase* db)
{
    OxaBaseServices* base = OxaBaseServices::service();
    return base && db ? base->getDatabaseData(db) : nullptr;
}

OxaDbRefRestoreMgr* restoreMgr()
{
    OxaBaseServices* base = OxaBaseServices::service();
    return base ? base->restoreMgr() : nullptr;
}

OxaObjRelGraph* graphOf(KoDbDatabase* db)
{
    OxaDatabaseDataOxaBase* data = baseDataOf(db);
    return data ? data->objRelGraph() : nullptr;
}

// Null entries in the application list are skipped. The subcommand handlers call this before they
// change their own phase or contexts, so applications see the state as the previous step left it.
template <class F> void toApps(F f)
{
    for (OxaAppNol* app : OxaAppDictionary::getApps())
        if (app)
            f(app);
}

// Does nothing without the services hub or its architectural part. Handlers call this last, once
// the reactor's own bookkeeping for the step is done.
template <class F> void toArch(F f)
{
    OxaBaseServices* base = OxaBaseServices::service();
    if (OxaNolServicesArch* arch = base ? base->nolServicesArch() : nullptr)
        f(arch);
}

// False for a drawing that is loaded without being open in a document, which keeps such drawings
// out of promotion.
bool belongsToDocument(KoDbDatabase* db)
{
    KoApDocManager* docs = kodocManager();
    return db && docs && docs->document(db);
}


} // namespace

// Contexts are popped only while the innermost is one this reactor pushed: a subcommand that
// pushed nothing (a bind inside a merge, an unload) never pops a context that belongs to
// someone else.
bool OxaBaseEditorReactor::popOwnRestoreContext(OxaDbRefRestoreMgr* mgr)
{
    // The manager's stack is shared with other code, so its top is compared with the last pointer
    // this reactor recorded before anything is removed.
    OxaDbRefRestoreContext* top = mgr ? mgr->restoreContext() : nullptr;
    // Contexts cleared by someone else are forgotten: their addresses may come back.
    if (mgr && !top)
        m_pushedContexts.clear();
    // Example: this reactor pushed A, then someone else pushed B. The top is B and the recorded
    // one is A, so nothing is popped and A stays recorded for a later call.
    if (!top || m_pushedContexts.empty() || m_pushedContexts.back() != top)
        return false;
    m_pushedContexts.pop_back();
    return mgr->popRestoreContext(false);
}

void OxaBaseEditorReactor::pushOwnRestoreContext(OxaDbRefRestoreMgr* mgr, OxaDbRefRestoreContext* context)
{
    // Records the pointer the manager returns, not the argument, because popOwnRestoreContext
    // compares it with what the manager later reports as its top.
    m_pushedContexts.push_back(mgr->pushRestoreContext(context));
}

// Takes a snapshot of the incoming drawing's block names and ids, kept in that drawing's own data.
// If the block table cannot be opened, an earlier snapshot stays as it was.
void OxaBaseEditorReactor::beginAttach(KoDbDatabase*, const wchar_t*, KoDbDatabase* pFrom)
{
    OxaDatabaseDataOxaBase* data = baseDataOf(pFrom);
    if (!data)
        return;
    KoDbObjectPointer<KoDbBlockTable> bt(pFrom->blockTableId(), KoDb::kForRead);
    if (bt.openStatus() != Kova::eOk)
        return;
    auto& map = data->blockNameToIdMap();
    map.clear();
    for (const KoDbObjectId& id : bt->recordIds()) {
        KoDbObjectPointer<KoDbBlockTableRecord> btr(id, KoDb::kForRead);
        if (btr.openStatus() == Kova::eOk)
            map.emplace(btr->name(), id);
    }
}

// Drawings are gathered only between the start of a reference operation and its end or abort.
// Attachments reported at other times leave the list untouched.
void OxaBaseEditorReactor::otherAttach(KoDbDatabase*, KoDbDatabase* pFrom)
{
    if (m_refOperationActive && pFrom)
        m_pendingRefDbs.append(pFrom);
}

// Drops what was gathered but leaves the operation flag alone, so later attachments of the same
// operation are still collected.
void OxaBaseEditorReactor::abortAttach(KoDbDatabase*)
{
    m_pendingRefDbs.removeAll();
    m_pendingRefNames.RemoveAll();
}

// The gathered drawings must outlive this call: the end step of the running subcommand still reads
// them.
void OxaBaseEditorReactor::endAttach(KoDbDatabase*) {}

void OxaBaseEditorReactor::collectXrefDbs(KoDbDatabase* db, const OxaRmCStringArray& names, KoArray<void*>& dbs)
{
    if (!db)
        return;
    KoDbObjectPointer<KoDbBlockTable> bt(db->blockTableId(), KoDb::kForRead);
    if (bt.openStatus() != Kova::eOk)
        return;
    for (const KoDbObjectId& id : bt->recordIds()) {
        if (id.isErased())
            continue;
        KoDbObjectPointer<KoDbBlockTableRecord> btr(id, KoDb::kForRead);
        // Null for ordinary blocks and for references whose drawing is not loaded; both are passed
        // over, as are records that fail to open.
        KoDbDatabase* xdb = btr.openStatus() == Kova::eOk ? btr->xrefDatabase() : nullptr;
        if (!xdb)
            continue;
        const std::wstring path = kodbOriginalXrefFullPathFor(xdb);
        // Two blocks that refer to the same loaded drawing add it once. Entries the caller already
        // had in dbs are kept and count for this test.
        if (!path.empty() && names.contains(path.c_str(), true) && !dbs.contains(xdb))
            dbs.append(xdb);
    }
}

// One subcommand arrives as a series of calls: start empties the lists, each ended item adds its
// file name, and end promotes the gathered drawings. The order of the blocks below matters, since
// the applications and the promoter both read m_pendingRefDbs before it is emptied.
void OxaBaseEditorReactor::attachOrOverlayItem(KoDbDatabase* db, int activity, const wchar_t* path, bool overlay)
{
    if (activity == kStart) {
        m_refOperationActive = true;
        m_pendingRefDbs.removeAll();
        m_pendingRefNames.RemoveAll();
    }
    // Fallback for when otherAttach gathered no drawing. Example: two items ended and left two
    // names but no drawings; the drawings are then looked up by those names, before the
    // applications receive the list.
    if (activity == kEnd && m_pendingRefDbs.isEmpty() && m_pendingRefNames.GetSize() > 0)
        collectXrefDbs(db, m_pendingRefNames, m_pendingRefDbs);
    toApps([&](OxaAppNol* app) {
        if (overlay)
            app->xrefSubcommandOverlayItem(db, activity, path, m_pendingRefDbs);
        else
            app->xrefSubcommandAttachItem(db, activity, path, m_pendingRefDbs);
    });
    if (activity == kEndItem && path && *path && !m_pendingRefNames.contains(path, true))
        m_pendingRefNames.Add(OxaRmCString(path));
    // Has to precede the clearing below, which would leave the promoter an empty list.
    if (activity == kEnd && belongsToDocument(db))
        OxaAppNol::attachedXrefDrawingPromoterAndIniter(db, m_pendingRefDbs, overlay);
    if (activity == kEnd || activity == kAbort) {
        m_refOperationActive = false;
        // When the end step carries a path, or after an abort, the lists keep their contents; the
        // next start empties them.
        if (activity == kEnd && (!path || !*path)) {
            m_pendingRefDbs.removeAll();
            m_pendingRefNames.RemoveAll();
        }
    }
    toArch([&](OxaNolServicesArch* arch) {
        if (overlay)
            arch->xrefSubcommandOverlayItem(db, activity, path);
        else
            arch->xrefSubcommandAttachItem(db, activity, path);
    });
}

void OxaBaseEditorReactor::xrefSubcommandAttachItem(KoDbDatabase* pHost, int activity, const wchar_t* pPath)
{
    attachOrOverlayItem(pHost, activity, pPath, false);
}

void OxaBaseEditorReactor::xrefSubcommandOverlayItem(KoDbDatabase* pHost, int activity, const wchar_t* pPath)
{
    attachOrOverlayItem(pHost, activity, pPath, true);
}

// Start puts up to two contexts on the restore stack, items record block ids, and end or abort
// takes the contexts off again. The phase and last activity live in the drawing's data, so they
// carry over from one call to the next.
void OxaBaseEditorReactor::reloadOrPathItem(KoDbDatabase* db, int activity, const KoDbObjectId& blockId, bool repath)
{
    OxaDatabaseDataOxaBase* data = baseDataOf(db);
    OxaDbRefRestoreMgr* mgr = restoreMgr();
    // Without drawing data or a manager no context can have been pushed by this call, so only the
    // gathered lists need emptying at the end.
    if (!data || !mgr) {
        if (activity == kEnd) {
            m_pendingRefDbs.removeAll();
            m_pendingRefNames.RemoveAll();
        }
        return;
    }
    switch (activity) {
    case kStart: {
        // An outer reload context is reused instead of nested. With an empty stack, start leaves
        // the reload context below and the plain reference context on top.
        const OxaDbRefRestoreContext* current = mgr->restoreContext();
        if (!current || current->type() != OxaDbRefRestoreContext::kXrefReload)
            pushOwnRestoreContext(mgr, new OxaDbRefXrefReloadContext(db));
        data->m_xrefPhase = repath ? kRepath : kReload;
        data->m_xrefBlockIds.removeAll();
        pushOwnRestoreContext(mgr, new OxaDbRefXrefContext());
        data->m_xrefLastActivity = kStart;
        m_refOperationActive = true;
        break;
    }
    case kStartItem:
        // Items count only while a reload or re-path is in progress. A re-path records no ids, so
        // its block list stays empty up to the end step.
        if (!repath && (data->m_xrefPhase == kReload || data->m_xrefPhase == kRepath)) {
            data->m_xrefBlockIds.append(blockId);
            data->m_xrefLastActivity = kStartItem;
        }
        break;
    case kEndItem:
        if (!repath && (data->m_xrefPhase == kReload || data->m_xrefPhase == kRepath))
            data->m_xrefLastActivity = kEndItem;
        break;
    case kEnd:
        // An end that follows an abort skips the processing, because the abort already removed the
        // contexts. Only the lists are emptied then.
        if (data->m_xrefLastActivity != kAbort) {
            // A null drawing tells the end processing that this is a re-path, which makes it use
            // the working drawing.
            handleCommonReloadEndProcessing(repath ? nullptr : db, data, mgr);
            data->m_xrefPhase = kFinished;
            data->m_xrefLastActivity = kEnd;
            m_refOperationActive = false;
        }
        // Emptied only after the end processing, which matches the reloaded blocks against
        // m_pendingRefDbs.
        m_pendingRefDbs.removeAll();
        m_pendingRefNames.RemoveAll();
        break;
    case kAbort:
        // A repeated abort must not pop again, or it could take a context of ours that belongs to
        // an enclosing operation.
        if (data->m_xrefLastActivity != kAbort) {
            popOwnRestoreContext(mgr);
            // Matches the second push at start. If start found someone else's reload context and
            // pushed only one, this call sees a top that is not ours and leaves it in place.
            popOwnRestoreContext(mgr);
        }
        data->m_xrefLastActivity = kAbort;
        m_refOperationActive = false;
        break;
    default:
        break;
    }
}

void OxaBaseEditorReactor::xrefSubcommandReloadItem(KoDbDatabase* pHost, int activity, KoDbObjectId blockId)
{
    toApps([&](OxaAppNol* app) { app->xrefSubcommandReloadItem(pHost, activity, blockId, m_pendingRefDbs); });
    // Settled before the bookkeeping runs, so the architectural services hear of the step only if
    // the drawing data and the manager were there when it began.
    const bool reaches = baseDataOf(pHost) && restoreMgr();
    reloadOrPathItem(pHost, activity, blockId, false);
    if (reaches)
        toArch([&](OxaNolServicesArch* arch) { arch->xrefSubcommandReloadItem(pHost, activity, blockId); });
}

// The host names no drawing for a re-path, so the working drawing supplies the data and receives
// the bookkeeping.
void OxaBaseEditorReactor::xrefSubcommandPathItem(int activity, KoDbObjectId blockId, const wchar_t* pNewPath)
{
    toApps([&](OxaAppNol* app) { app->xrefSubcommandPathItem(activity, blockId, pNewPath, m_pendingRefDbs); });
    KoDbDatabase* db = workingDb();
    const bool reaches = baseDataOf(db) && restoreMgr();
    reloadOrPathItem(db, activity, blockId, true);
    if (reaches)
        toArch([&](OxaNolServicesArch* arch) { arch->xrefSubcommandPathItem(activity, blockId, pNewPath); });
}

void OxaBaseEditorReactor::scanAndTranslateDbRefIds(OxaDbRefXrefReloadContext* context,
                                                    const KoDbObjectIdArray& blocks, KoArray<KoDbDatabase*>& dbs)
{
    // The scan comes first: it is given the recorded blocks and the list that later decides whose
    // graphs are notified. Translation then works on the scanned context.
    context->scanRefs(blocks, dbs);
    context->xlate();
}

// Unwinds the contexts from the top down, translates the saved references while the reload context
// is still on the stack, then promotes the reloaded drawings and finally notifies the graphs. A
// null db means a re-path.
void OxaBaseEditorReactor::handleCommonReloadEndProcessing(KoDbDatabase* db, OxaDatabaseDataOxaBase* data,
                                                           OxaDbRefRestoreMgr* mgr)
{
    if (!data || !mgr)
        return;
    popOwnRestoreContext(mgr);
    // Removes one more plain reference context if it lies on top, so that the reload context
    // underneath can be reached.
    if (const OxaDbRefRestoreContext* c = mgr->restoreContext(); c && c->type() == OxaDbRefRestoreContext::kXref)
        popOwnRestoreContext(mgr);
    const KoDbObjectIdArray& blocks = data->m_xrefBlockIds;
    KoArray<KoDbDatabase*> affected;
    // The cast gives null for an empty stack or another kind of context. Then nothing is
    // translated, affected stays empty and no graph is notified.
    if (auto* reload = dynamic_cast<OxaDbRefXrefReloadContext*>(mgr->restoreContext())) {
        KoDbDatabase* target = db ? db : workingDb();
        toArch([&](OxaNolServicesArch* arch) { arch->xrefReloadEnd(target, blocks); });
        scanAndTranslateDbRefIds(reload, blocks, affected);
        // Popped last, since reload is used up to the line before.
        popOwnRestoreContext(mgr);
    }
    KoArray<void*> reloaded;
    for (int i = 0; i < blocks.length(); ++i) {
        KoDbObjectPointer<KoDbBlockTableRecord> btr(blocks[i], KoDb::kForRead);
        KoDbDatabase* xdb = btr.openStatus() == Kova::eOk ? btr->xrefDatabase() : nullptr;
        // Keeps only drawings that a recorded block refers to and that were also gathered during
        // this operation. Example: blocks 1 and 2 both refer to X and block 3 to Y; if only X was
        // gathered, the result is X, once.
        if (xdb && m_pendingRefDbs.contains(xdb) && !reloaded.contains(xdb))
            reloaded.append(xdb);
    }
    if (db) {
        if (belongsToDocument(db))
            OxaAppNol::reloadedXrefDrawingPromoterAndIniter(db, reloaded);
    } else {
        // On a re-path the working drawing is passed on without the document test.
        OxaAppNol::reloadedXrefDrawingPromoterAndIniter(workingDb(), reloaded);
    }
    sendXrefReloadNotification(affected, blocks);
}

// Each affected drawing's graph hears of each block: 2 drawings with 3 blocks make 6 relays. A
// drawing without a graph is skipped.
void OxaBaseEditorReactor::sendXrefReloadNotification(const KoArray<KoDbDatabase*>& dbs,
                                                      const KoDbObjectIdArray& blocks)
{
    for (int i = 0; i < dbs.length(); ++i)
        if (OxaObjRelGraph* graph = graphOf(dbs[i]))
            for (int b = 0; b < blocks.length(); ++b)
                graph->relayNotificationForXrefReload(blocks[b]);
}

// Follows the same start, item, end pattern as a reload but pushes no restore context. The graphs
// are notified at the end step, from the ids gathered on the way.
void OxaBaseEditorReactor::xrefSubcommandUnloadItem(KoDbDatabase* pHost, int activity, KoDbObjectId blockId)
{
    toApps([&](OxaAppNol* app) { app->xrefSubcommandUnloadItem(pHost, activity, blockId); });
    OxaDatabaseDataOxaBase* data = baseDataOf(pHost);
    OxaDbRefRestoreMgr* mgr = restoreMgr();
    if (!data || !mgr)
        return;
    switch (activity) {
    case kStart:
        data->m_xrefPhase = kUnload;
        data->m_xrefBlockIds.removeAll();
        data->m_xrefLastActivity = kStart;
        break;
    case kStartItem:
        if (data->m_xrefPhase == kUnload) {
            data->m_xrefBlockIds.append(blockId);
            data->m_xrefLastActivity = kStartItem;
        }
        break;
    case kEndItem:
        data->m_xrefLastActivity = kEndItem;
        break;
    case kEnd:
        // After an abort, or when another phase was started meanwhile, the recorded ids are not
        // relayed; the phase is still closed below.
        if (data->m_xrefPhase == kUnload && data->m_xrefLastActivity != kAbort) {
            KoArray<KoDbDatabase*> affected;
            OxaDbRefUtil::collectAffectedDatabases(data->m_xrefBlockIds, affected);
            for (int i = 0; i < affected.length(); ++i)
                if (OxaObjRelGraph* graph = graphOf(affected[i]))
                    for (int b = 0; b < data->m_xrefBlockIds.length(); ++b)
                        graph->relayNotificationForXrefUnload(data->m_xrefBlockIds[b]);
        }
        data->m_xrefPhase = kFinished;
        data->m_xrefLastActivity = kEnd;
        break;
    case kAbort:
        // An unload pushes no context: only one of its own could be popped here.
        if (data->m_xrefLastActivity != kAbort)
            popOwnRestoreContext(mgr);
        data->m_xrefLastActivity = kAbort;
        break;
    default:
        break;
    }
    toArch([&](OxaNolServicesArch* arch) { arch->xrefSubcommandUnloadItem(pHost, activity, blockId); });
}

// The unit warning goes out at the start of an item, before the applications are told of it.
// Without drawing data or a restore manager, neither the bookkeeping nor the architectural
// services are reached.
void OxaBaseEditorReactor::xrefSubcommandBindItem(KoDbDatabase* pHost, int activity, KoDbObjectId blockId)
{
    if (activity == kStartItem)
        doXrefBindWarningMessage(blockId);
    toApps([&](OxaAppNol* app) { app->xrefSubcommandBindItem(pHost, activity, blockId); });
    OxaDatabaseDataOxaBase* data = baseDataOf(pHost);
    OxaDbRefRestoreMgr* mgr = restoreMgr();
    if (!data || !mgr)
        return;
    switch (activity) {
    case kStart: {
        const OxaDbRefRestoreContext* current = mgr->restoreContext();
        // A merge context is added only on top of an existing context of another kind. With an
        // empty stack, or with a merge already on top, nothing is pushed.
        if (current && current->type() != OxaDbRefRestoreContext::kMerge)
            pushOwnRestoreContext(mgr, new OxaDbRefMergeContext());
        data->m_xrefPhase = kBind;
        data->m_xrefBlockIds.removeAll();
        data->m_xrefLastActivity = kStart;
        break;
    }
    case kStartItem:
        data->m_xrefBlockIds.append(blockId);
        break;
    case kEnd:
        // Start may have pushed nothing; the ownership test inside then leaves a foreign context
        // in place.
        popOwnRestoreContext(mgr);
        data->m_xrefLastActivity = kEnd;
        data->m_xrefPhase = kFinished;
        break;
    case kAbort:
        popOwnRestoreContext(mgr);
        data->m_xrefLastActivity = kAbort;
        break;
    default:
        break;
    }
    toArch([&](OxaNolServicesArch* arch) { arch->xrefSubcommandBindItem(pHost, activity, blockId); });
}

// Needs only the drawing data, not the restore manager, because a detach touches no contexts.
void OxaBaseEditorReactor::xrefSubcommandDetachItem(KoDbDatabase* pHost, int activity, KoDbObjectId blockId)
{
    toApps([&](OxaAppNol* app) { app->xrefSubcommandDetachItem(pHost, activity, blockId); });
    OxaDatabaseDataOxaBase* data = baseDataOf(pHost);
    if (!data)
        return;
    if (activity == kStart) {
        data->m_xrefPhase = kDetach;
        data->m_xrefBlockIds.removeAll();
    } else if (activity == kStartItem) {
        data->m_xrefBlockIds.append(blockId);
    } else if (activity == kEnd && data->m_xrefPhase == kDetach) {
        // Here the graph is that of the host drawing alone, unlike reload and unload, which notify
        // the graphs of all affected drawings.
        if (OxaObjRelGraph* graph = data->objRelGraph()) {
            for (int b = 0; b < data->m_xrefBlockIds.length(); ++b)
                graph->relayNotificationForXrefDetach(data->m_xrefBlockIds[b]);
            // Rebuilt once after the last relay, not once per block.
            if (OxaSpatialTreeTransSpatial* tree = graph->spatialTree(true))
                tree->rebuildTree();
        }
    }
    toArch([&](OxaNolServicesArch* arch) { arch->xrefSubcommandDetachItem(pHost, activity, blockId); });
}

void OxaBaseEditorReactor::doXrefBindWarningMessage(const KoDbObjectId& blockId)
{
    KoDbObjectIdArray refs;
    {
        KoDbObjectPointer<KoDbBlockTableRecord> btr(blockId, KoDb::kForRead);
        if (btr.openStatus() != Kova::eOk)
            return;
        int xrefUnit = 0, unit = 0;
        // A reference without a loaded drawing makes getDatabaseUnits return an error, so it ends
        // here without a warning. Equal units also end here, whatever the scale.
        if (getDatabaseUnits(btr->xrefDatabase(), xrefUnit) != Kova::eOk ||
            getDatabaseUnits(workingDb(), unit) != Kova::eOk || xrefUnit == unit)
            return;
        // The ids are copied out so that the block record is closed again before its insertions
        // are opened below.
        if (btr->getBlockReferenceIds(refs) != Kova::eOk)
            return;
    }
    constexpr double kUnscaled = 1e-8;
    bool scaled = false;
    for (int i = 0; i < refs.length() && !scaled; ++i) {
        KoDbObjectPointer<KoDbBlockReference> ref(refs[i], KoDb::kForRead);
        if (ref.openStatus() != Kova::eOk)
            continue;
        const KoGeScale3d s = ref->scaleFactors();
        // Any one axis is enough, and the loop stops at the first such insertion. A factor of 25.4
        // differs from 1 by 24.4 and counts as scaled; so does a mirrored axis of -1, which
        // differs by 2.
        scaled = std::fabs(s.sx - 1.0) > kUnscaled || std::fabs(s.sy - 1.0) > kUnscaled ||
                 std::fabs(s.sz - 1.0) > kUnscaled;
    }
    if (!scaled)
        return;
    koutPrintf(L"%s", L"\n");
    Oxa::koutPrintf(GetOxaCoreAppName(), 11900);
    Oxa::koutPrintf(GetOxaCoreAppName(), 11901);
    koutPrintf(L"%s", L"\n");
}
