#include "App/OxaAppEditorServicesKova.h"

#include "App/OxaAnchorReactor.h"
#include "App/OxaBaseEditorReactor.h"
#include "App/OxaBaseLongTransactionReactor.h"
#include "App/OxaCoreApp.h"
#include "App/OxaHostAlive.h"
#include "App/OxaCoreServices.h"
#include "App/OxaDatabaseDataOxaCore.h"
#include "App/OxaDocumentDataOxaCore.h"
#include "AssociativeDimension/OxaAssocDimAddingContext.h"
#include "OxaBaseServices.h"
#include "OxaBaseUtils.h"
#include "OxaDatabaseData.h"
#include "OxaQAFlags.h"
#include "OxaRxClassDecorator.h"
#include "ProgressiveUpdate/OxaProgressiveUpdateEngine.h"
#include "Utils/OxauDocuments.h"
#include "Utils/OxauSelection.h"
#include "Utils/OxauVariables.h"
#include "Utils/OxauCoordinates.h"
#include "ap/KoApDocManager.h"
#include "ap/KoApLongTransactionManager.h"
#include "db/KoDbBlockTable.h"
#include "db/entities/KoDbViewport.h"
#include "ed/KoEdCommandLine.h"

#include <functional>
#include <memory>

OXACORE_RX_DEFINE(OxaAppEditorServicesKova, OxaAppEditorServices, nullptr)

OxaRxClassDecorator gOxaDecoratorOxaAppEditorServicesKova(L"OxaAppEditorServicesKova",
                                                          L"OxaAppEditorServices",
                                                          &OxaAppEditorServicesKova::rxInit,
                                                          &OxaAppEditorServicesKova::desc, &_hdllInstance, -1,
                                                          -1);

namespace {

// The services answer these constantly; the flags stay for the testers' tools.
OxaQAFlagsFactory gQAHideProgressiveUpdateMessage(L"PU_HideProgressiveUpdateMessage",
                                                  L"PU- Show Progressive Update Start End Message", nullptr, true,
                                                  true);
OxaQAFlagsFactory gQAUseProgressiveUpdateStreamBuffer(L"PU_UseProgressiveUpdateStreamBuffer",
                                                      L"PU- Use Progressive Update Stream Buffer for a real sketch result.",
                                                      nullptr, true, true);

OxaAnchorReactor* anchorReactorOf(const KoDbDatabase* db)
{
    OxaCoreServices* hub = OxaCoreServices::service();
    OxaDatabaseDataOxaCore* data = hub && db ? hub->getDatabaseData(const_cast<KoDbDatabase*>(db)) : nullptr;
    return data ? data->anchorReactor() : nullptr;
}

// A flag of the drawing's document data; false without document or data.
bool flagOf(const KoDbDatabase* db, bool (OxaDocumentDataOxaCore::*flag)() const, OxaDocumentDataOxaCore* data)
{
    (void)db;
    return data && (data->*flag)();
}

// Stores a flag of the drawing's document data and answers the previous one; false and nothing
// changed without document or data.
bool setFlagOf(OxaDocumentDataOxaCore* data, bool (OxaDocumentDataOxaCore::*setter)(bool), bool on)
{
    return data && (data->*setter)(on);
}

// Walks the record's entity ids; an id that cannot be read is reported and skipped. The
// status of making the walk, also reported.
Kova::ErrorStatus walkBlock(const KoDbBlockTableRecord* btr, bool skipErased,
                            const std::function<void(const KoDbObjectId&)>& visit)
{
    if (!btr)
        return Kova::eNullObjectPointer;
    KoDbBlockTableRecordIterator* raw = nullptr;
    Kova::ErrorStatus es = btr->newIterator(raw, true, skipErased);
    std::unique_ptr<KoDbBlockTableRecordIterator> it(raw);
    if (es != Kova::eOk) {
        Oxa::rxErrorMsg(es);
        return es;
    }
    for (; !it->done(); it->step(true, skipErased)) {
        KoDbObjectId id;
        if (Kova::ErrorStatus idEs = it->getEntityId(id)) {
            Oxa::rxErrorMsg(idEs);
            continue;
        }
        visit(id);
    }
    return Kova::eOk;
}

} // namespace

OxaAppEditorServicesKova::OxaAppEditorServicesKova() = default;

OxaAppEditorServicesKova::~OxaAppEditorServicesKova()
{
    if (OxaCore::hostAlive()) {
        setLastViewDir(Oxau::viewDirForCurrentViewport());
        double size = 100.0;
        if (Oxau::getSysVar(L"VIEWSIZE", size) != Kova::eOk)
            size = 100.0;
        setLastViewSize(size);
    }
    // The host's service dictionary may end it before the hub does.
    OxaCoreServices::editorServicesGone(this);
}

OxaDocumentDataOxaCore* OxaAppEditorServicesKova::dataOf(const KoDbDatabase* db)
{
    OxaCoreServices* hub = OxaCoreServices::service();
    KoApDocument* doc = db ? kodocManager()->document(db) : nullptr;
    return hub && doc ? hub->getDocumentData(doc) : nullptr;
}

OxaDocumentDataOxaCore* OxaAppEditorServicesKova::currentData()
{
    OxaCoreServices* hub = OxaCoreServices::service();
    KoApDocument* doc = curDoc();
    return hub && doc ? hub->getDocumentData(doc) : nullptr;
}

// ---- commands ----

Kova::ErrorStatus OxaAppEditorServicesKova::getCurrentSelectionSet(KoDbObjectIdArray& ids, KoDbDatabase* db) const
{
    return Oxau::getCurrentSelectionSet(ids, db);
}

Kova::ErrorStatus OxaAppEditorServicesKova::getCommandNames(OxaRmCString& names) const
{
    Oxau::getSysVar(L"CMDNAMES", names);
    return Kova::eOk;
}

Kova::ErrorStatus OxaAppEditorServicesKova::activeCommandName(OxaRmCString& name) const
{
    return Oxau::getCommandForDocument(curDoc(), name) ? Kova::eOk : Kova::eInvalidInput;
}

int OxaAppEditorServicesKova::commandLevel() const
{
    const OxaDocumentDataOxaCore* data = currentData();
    return data ? data->commandLevel() : 0;
}

// ---- command state ----

bool OxaAppEditorServicesKova::plotCommandActive(KoGeVector3d& dir, KoDbDatabase* db) const
{
    OxaDocumentDataOxaCore* data = dataOf(db);
    if (!data || !data->plotCommandActive())
        return false;
    dir = KoGeVector3d(data->m_viewDir[0], data->m_viewDir[1], data->m_viewDir[2]);
    return true;
}

bool OxaAppEditorServicesKova::renderCommandActive(KoGeVector3d& dir, KoDbDatabase* db) const
{
    OxaDocumentDataOxaCore* data = db ? dataOf(db) : nullptr;
    return data && data->renderCommandActive(dir);
}

bool OxaAppEditorServicesKova::gripCommandActive(KoDbDatabase* db) const
{
    return flagOf(db, &OxaDocumentDataOxaCore::gripCommandActive, dataOf(db));
}

bool OxaAppEditorServicesKova::baseCurveCommandActive(KoDbDatabase* db) const
{
    return flagOf(db, &OxaDocumentDataOxaCore::baseCurveCommandActive, dataOf(db));
}

bool OxaAppEditorServicesKova::refEditCommandActive(KoDbDatabase* db) const
{
    return flagOf(db, &OxaDocumentDataOxaCore::refEditCommandActive, dataOf(db));
}

bool OxaAppEditorServicesKova::editorIsUndoing(KoDbDatabase* db) const
{
    return flagOf(db, &OxaDocumentDataOxaCore::undoCommandActive, dataOf(db));
}

bool OxaAppEditorServicesKova::editorIsRedoing(KoDbDatabase* db) const
{
    return flagOf(db, &OxaDocumentDataOxaCore::redoCommandActive, dataOf(db));
}

bool OxaAppEditorServicesKova::auditCommandActive(KoDbDatabase* db) const
{
    return flagOf(db, &OxaDocumentDataOxaCore::auditCommandActive, dataOf(db));
}

bool OxaAppEditorServicesKova::dimLinearCommandActive(KoDbDatabase* db) const
{
    return flagOf(db, &OxaDocumentDataOxaCore::dimLinearActive, dataOf(db));
}

bool OxaAppEditorServicesKova::ucsObjectCommandActive(KoDbDatabase* db) const
{
    return flagOf(db, &OxaDocumentDataOxaCore::ucsObjectCommandActive, dataOf(db));
}

bool OxaAppEditorServicesKova::breakCommandActive(KoDbDatabase* db) const
{
    return flagOf(db, &OxaDocumentDataOxaCore::breakCommandActive, dataOf(db));
}

bool OxaAppEditorServicesKova::setBreakCommandActive(KoDbDatabase* db, bool on)
{
    return setFlagOf(dataOf(db), &OxaDocumentDataOxaCore::setBreakCommandActive, on);
}

bool OxaAppEditorServicesKova::trimExtendCommandActive(KoDbDatabase* db) const
{
    return flagOf(db, &OxaDocumentDataOxaCore::trimExtendCommandActive, dataOf(db));
}

bool OxaAppEditorServicesKova::setTrimExtendCommandActive(KoDbDatabase* db, bool on)
{
    return setFlagOf(dataOf(db), &OxaDocumentDataOxaCore::setTrimExtendCommandActive, on);
}

bool OxaAppEditorServicesKova::gripStretchCommandActive(KoDbDatabase* db) const
{
    return flagOf(db, &OxaDocumentDataOxaCore::gripStretchCommandActive, dataOf(db));
}

bool OxaAppEditorServicesKova::setGripStretchCommandActive(KoDbDatabase* db, bool on)
{
    return setFlagOf(dataOf(db), &OxaDocumentDataOxaCore::setGripStretchCommandActive, on);
}

bool OxaAppEditorServicesKova::stretchCommandActive(KoDbDatabase* db) const
{
    return flagOf(db, &OxaDocumentDataOxaCore::stretchCommandActive, dataOf(db));
}

bool OxaAppEditorServicesKova::setStretchCommandActive(KoDbDatabase* db, bool on)
{
    return setFlagOf(dataOf(db), &OxaDocumentDataOxaCore::setStretchCommandActive, on);
}

void OxaAppEditorServicesKova::recordClearSelectionSetOnCommandEnd(KoDbDatabase* db)
{
    if (OxaDocumentDataOxaCore* data = dataOf(db))
        data->m_clearSelectionAtEnd = true;
}

bool OxaAppEditorServicesKova::disableEraseForExplode(KoDbDatabase* db) const
{
    const OxaDocumentDataOxaCore* data = dataOf(db);
    return data && data->m_explodeActive;
}

void OxaAppEditorServicesKova::addExplodedEntity(const KoDbObjectId& id)
{
    if (OxaDocumentDataOxaCore* data = dataOf(id.database()))
        data->explodedEntities().append(id);
}

// ---- anchors ----

KoDbObjectIdArray* OxaAppEditorServicesKova::transformedAnchorSet(KoDbDatabase* db) const
{
    OxaAnchorReactor* r = anchorReactorOf(db);
    return r ? &r->transformedAnchorSet() : nullptr;
}

KoDbObjectIdArray* OxaAppEditorServicesKova::processedCurveSet(KoDbDatabase* db) const
{
    OxaAnchorReactor* r = anchorReactorOf(db);
    return r ? &r->processedCurveSet() : nullptr;
}

KoDbObjectIdArray* OxaAppEditorServicesKova::detachedAnchorSet(KoDbDatabase* db) const
{
    OxaAnchorReactor* r = anchorReactorOf(db);
    return r ? &r->detachedAnchorSet() : nullptr;
}

void OxaAppEditorServicesKova::setLastStretchedObject(const KoDbObjectId& id)
{
    if (OxaAnchorReactor* r = anchorReactorOf(id.database()))
        r->setLastStretchedObject(id);
}

// ---- the current document ----

bool OxaAppEditorServicesKova::isObjectSelectedByDim()
{
    const OxaDocumentDataOxaCore* data = currentData();
    const OxaAssocDimAddingContext* c = data ? data->assocDimAddingContext() : nullptr;
    return c && c->objectSelectedByDim;
}

bool OxaAppEditorServicesKova::isDimensioningConceptualCurves()
{
    const OxaDocumentDataOxaCore* data = currentData();
    const OxaAssocDimAddingContext* c = data ? data->assocDimAddingContext() : nullptr;
    return c && c->dimensioningConceptualCurves;
}

bool OxaAppEditorServicesKova::isDimAddCommandActive()
{
    const OxaDocumentDataOxaCore* data = currentData();
    const OxaAssocDimAddingContext* c = data ? data->assocDimAddingContext() : nullptr;
    return c && c->dimAddCommandActive;
}

bool OxaAppEditorServicesKova::transparentPartialOpenInProgress()
{
    return koedOpenPartialInProgress();
}

bool OxaAppEditorServicesKova::hasValidDocumentForDatabase(const KoDbDatabase* db)
{
    return db && kodocManager()->document(db) != nullptr;
}

// ---- progressive update ----

Kova::ErrorStatus OxaAppEditorServicesKova::startProgressiveUpdateCalculation(const KoDbDatabase*) const
{
    OxaCoreServices* hub = OxaCoreServices::service();
    OxaProgressiveUpdateEngine* engine = hub ? hub->progressiveUpdateEngine() : nullptr;
    return engine && engine->start() != 0 ? Kova::eOk : Kova::eInvalidInput;
}

void OxaAppEditorServicesKova::updateEntityInFlit(const KoDbFullSubentPath& path) const
{
    OxaCoreServices* hub = OxaCoreServices::service();
    if (OxaProgressiveUpdateEngine* engine = hub ? hub->progressiveUpdateEngine() : nullptr)
        engine->updateEntityInFlit(path);
}

// ---- drawings and blocks ----

bool OxaAppEditorServicesKova::readingInDrawing(KoDbDatabase* db) const
{
    OxaCoreServices* hub = OxaCoreServices::service();
    if (OxaBaseEditorReactor* reactor = hub ? hub->editorReactor() : nullptr) {
        if (reactor->dwgInIsActive())
            return true;
        const KoArray<void*>& pending = reactor->pendingReferenceDatabases();
        for (int i = 0; i < pending.length(); ++i)
            if (pending[i] == db)
                return true;
    }
    OxaBaseServices* base = OxaBaseServices::service();
    const OxaDatabaseDataOxaBase* data = base && db ? base->getDatabaseData(db) : nullptr;
    return data && (data->m_drawingOpened || data->m_loadingForUse);
}

Kova::ErrorStatus OxaAppEditorServicesKova::collectBlkEnts(const KoDbBlockTableRecord* btr,
                                                           KoDbObjectIdArray& ids, bool skipErased)
{
    ids.removeAll();
    return walkBlock(btr, skipErased, [&ids](const KoDbObjectId& id) { ids.append(id); });
}

Kova::ErrorStatus OxaAppEditorServicesKova::collectPaperSpaceBlkEnts(const KoDbBlockTableRecord* btr,
                                                                     KoDbObjectIdArray& ents,
                                                                     KoDbObjectIdArray& viewports,
                                                                     bool skipErased)
{
    ents.removeAll();
    viewports.removeAll();
    bool overallSeen = false;
    return walkBlock(btr, skipErased, [&](const KoDbObjectId& id) {
        KoDbEntity* ent = Oxa::openKoDbEntity(id, KoDb::kForRead);
        if (!ent)
            return;
        const bool isViewport = KoDbViewport::cast(ent) != nullptr;
        ent->close();
        if (!isViewport)
            ents.append(id);
        else if (overallSeen)
            viewports.append(id);
        else
            overallSeen = true;
    });
}

// ---- reference editing ----

bool OxaAppEditorServicesKova::isLongTransactionCloningActive() const
{
    OxaCoreServices* hub = OxaCoreServices::service();
    OxaBaseLongTransactionReactor* r = hub ? hub->longTransactionReactor() : nullptr;
    return r && r->cloningActive();
}

KoDbObjectId OxaAppEditorServicesKova::currentLongTransactionId()
{
    KoApLongTransactionManager* mgr = koapLongTransactionManagerPtr();
    return mgr ? mgr->currentLongTransactionFor(curDoc()) : KoDbObjectId();
}

bool OxaAppEditorServicesKova::isLongTransactionInProgress(KoDbObjectId& transId, KoDbDatabase*& db)
{
    db = nullptr;
    transId = currentLongTransactionId();
    if (transId.isNull())
        return false;
    KoApDocument* doc = curDoc();
    db = doc ? doc->database() : nullptr;
    return true;
}
