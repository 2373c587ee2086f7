#include "App/OxaAppEditorServicesKova.h"

#include "App/OxaBaseEditorReactor.h"
#include "App/OxaCoreApp.h"
#include "App/OxaCoreServices.h"
#include "App/OxaDocumentDataOxaCore.h"
#include "OxaBaseServices.h"
#include "OxaBaseUtils.h"
#include "OxaDatabaseData.h"
#include "OxaRxClassDecorator.h"
#include "ap/KoApDocManager.h"
#include "ap/KoApLongTransactionManager.h"
#include "db/KoDbBlockTable.h"
#include "db/entities/KoDbViewport.h"

#include <functional>
#include <memory>

OXACORE_RX_DEFINE(OxaAppEditorServicesKova, OxaAppEditorServices, nullptr)

OxaRxClassDecorator gOxaDecoratorOxaAppEditorServicesKova(L"OxaAppEditorServicesKova",
                                                          L"OxaAppEditorServices",
                                                          &OxaAppEditorServicesKova::rxInit,
                                                          &OxaAppEditorServicesKova::desc, &_hdllInstance, -1,
                                                          -1);

OxaAppEditorServicesKova::OxaAppEditorServicesKova() = default;

OxaAppEditorServicesKova::~OxaAppEditorServicesKova()
{
    // The host's service dictionary may end it before the hub does.
    OxaCoreServices::editorServicesGone(this);
}

namespace {

OxaDocumentDataOxaCore* documentDataOf(const KoDbDatabase* db)
{
    OxaCoreServices* hub = OxaCoreServices::service();
    KoApDocument* doc = db ? kodocManager()->document(db) : nullptr;
    return hub && doc ? hub->getDocumentData(doc) : nullptr;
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

bool OxaAppEditorServicesKova::editorIsUndoing(KoDbDatabase* db)
{
    OxaCoreServices* hub = OxaCoreServices::service();
    KoApDocument* doc = db ? kodocManager()->document(db) : nullptr;
    OxaDocumentDataOxaCore* data = hub && doc ? hub->getDocumentData(doc) : nullptr;
    return data && data->undoCommandActive();
}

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

bool OxaAppEditorServicesKova::isLongTransactionInProgress(KoDbObjectId& transId, KoDbDatabase*& db)
{
    KoApDocument* doc = curDoc();
    KoApLongTransactionManager* mgr = koapLongTransactionManagerPtr();
    if (!doc || !mgr)
        return false;
    KoDbObjectId id = mgr->currentLongTransactionFor(doc);
    if (id.isNull())
        return false;
    transId = id;
    db = doc->database();
    return true;
}

void OxaAppEditorServicesKova::addExplodedEntity(const KoDbObjectId& id)
{
    if (OxaDocumentDataOxaCore* data = documentDataOf(id.database()))
        data->explodedEntities().append(id);
}

void OxaAppEditorServicesKova::recordClearSelectionSetOnCommandEnd(KoDbDatabase* db)
{
    if (OxaDocumentDataOxaCore* data = documentDataOf(db))
        data->m_clearSelectionAtEnd = true;
}
