/*
 * Answers the add-on's questions about the host's editor and carries out small jobs there. Command
 * flags come from the data of a drawing's document (dataOf) or of the current one (currentData),
 * anchor lists from the drawing's anchor reactor, settings from system variables, and view facts
 * from the graphics system; where a source is absent, most methods answer with a fallback or an
 * error status. Regeneration kinds are settled in a fixed order: a running render or plot, then
 * the view, then the visual style. The object itself owns one drawing stream, which its callers
 * share.
 */
#include "App/OxaAppEditorServicesKova.h"

#include "App/OxaAnchorReactor.h"
#include "App/OxaBaseEditorReactor.h"
#include "App/OxaBaseLongTransactionReactor.h"
#include "App/OxaCoreApp.h"
#include "App/OxaHostAlive.h"
#include "App/OxaCoreServices.h"
#include "App/OxaDatabaseDataOxaCore.h"
#include "App/OxaDatabaseUndoRecordingController.h"
#include "App/OxaDocumentDataOxaCore.h"
#include "App/OxaStyleRegister.h"
#include "Graphics/OxaStreamGrDraw.h"
#include "OxaAppDictionary.h"
#include "OxaAppEditorServicesGui.h"
#include "OxaAppNol.h"
#include "OxaDbDispRepConfig.h"
#include "OxaDbDispRepSet.h"
#include "OxaRegistryInfo.h"
#include "Utils/OxaDocLockWrite.h"
#include "Utils/OxauDialogs.h"
#include "Utils/OxaUiDlgWarning.h"
#include "Utils/OxauFiles.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbDatabaseReactor.h"
#include "db/KoDbHostApplicationServices.h"
#include "db/KoDbLongTransaction.h"
#include "db/KoDbObjectPointer.h"
#include "db/KoDbXrefGraph.h"
#include "ed/KoEdUnits.h"
#include "ed/KoEdXref.h"
#include "ed/KoutPrintf.h"
#include "win/KoWinModule.h"
#include "AssociativeDimension/OxaAssocDimAddingContext.h"
#include "OxaBaseServices.h"
#include "OxaBaseUtils.h"
#include "OxaDatabaseData.h"
#include "OxaQAFlags.h"
#include "OxaRxClassDecorator.h"
#include "OxaVisualStyleUtils.h"
#include "ProgressiveUpdate/OxaProgressiveUpdateEngine.h"
#include "Utils/OxauDocuments.h"
#include "Utils/OxauSelection.h"
#include "ed/jig/KoGiTransientManager.h"
#include "ed/select/KoEdSelection.h"
#include "gi/KoGiRecorder.h"
#include "Utils/OxauVariables.h"
#include "Utils/OxauCoordinates.h"
#include "ap/KoApDocManager.h"
#include "ap/KoApLongTransactionManager.h"
#include "db/KoDbBlockTable.h"
#include "db/entities/KoDbViewport.h"
#include "OxaBaseUcs.h"
#include "db/entities/KoDbBlockReference.h"
#include "ed/KoEdColors.h"
#include "ed/KoEdCommandLine.h"
#include "db/entities/KoDbHatch.h"
#include "db/KoCmColor.h"
#include "ed/KoEdFileDialog.h"
#include "ed/KoEdSysVars.h"
#include "ed/KoEdViewports.h"
#include "gi/KoGiRecorder.h"
#include "gs/KoGsManager.h"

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

// Null when the hub, the database or its data is absent; the anchor getters then answer null and
// setLastStretchedObject does nothing. The const_cast serves the lookup, which takes a pointer to
// a non-const database.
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
    // The data pointer alone decides: the flag is asked through the member pointer after the null
    // test, and db plays no part because the caller has already looked the data up with it.
    return data && (data->*flag)();
}

// Stores a flag of the drawing's document data and answers the previous one; false and nothing
// changed without document or data.
bool setFlagOf(OxaDocumentDataOxaCore* data, bool (OxaDocumentDataOxaCore::*setter)(bool), bool on)
{
    // The evaluation stops at a null pointer, so the setter runs only when there is data to hold
    // the flag.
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
    // The pointer takes the iterator over before the status is looked at, so it is freed on the
    // failing return as well.
    std::unique_ptr<KoDbBlockTableRecordIterator> it(raw);
    if (es != Kova::eOk) {
        Oxa::rxErrorMsg(es);
        return es;
    }
    // skipErased goes to newIterator and to each step alike, so the first entity and the later
    // ones follow the same rule.
    for (; !it->done(); it->step(true, skipErased)) {
        KoDbObjectId id;
        // A status other than eOk counts as true here. The continue still runs the loop's step, so
        // an unreadable id cannot hold the walk in place.
        if (Kova::ErrorStatus idEs = it->getEntityId(id)) {
            Oxa::rxErrorMsg(idEs);
            continue;
        }
        visit(id);
    }
    return Kova::eOk;
}

} // namespace

OxaAppEditorServicesKova::OxaAppEditorServicesKova() : m_grDraw(std::make_unique<OxaStreamGrDraw>()) {}

OxaAppEditorServicesKova::~OxaAppEditorServicesKova()
{
    // The view direction and size can be read only from a living host; without one the remembered
    // values stay as they are.
    if (OxaCore::hostAlive()) {
        setLastViewDir(Oxau::viewDirForCurrentViewport());
        double size = 100.0;
        // The fallback is assigned again after a failed read, so that 100 is stored whatever the
        // call left in size.
        if (Oxau::getSysVar(L"VIEWSIZE", size) != Kova::eOk)
            size = 100.0;
        setLastViewSize(size);
    }
    m_grDraw.reset();
    // The host's service dictionary may end it before the hub does.
    OxaCoreServices::editorServicesGone(this);
}

// Every caller gets the same stream. Setting the database points it at another drawing, so a
// stream obtained earlier follows the latest call. It stays owned by this object and must not be
// deleted by the caller.
OxaStreamKova* OxaAppEditorServicesKova::grDrawStream(KoDbDatabase* db)
{
    m_grDraw->setDatabase(db);
    return m_grDraw.get();
}

// Finds the data by the document that shows the drawing. A database without a document, such as
// one that getDb has just read from a file, has none, and the command flags asked for it come out
// false.
OxaDocumentDataOxaCore* OxaAppEditorServicesKova::dataOf(const KoDbDatabase* db)
{
    OxaCoreServices* hub = OxaCoreServices::service();
    KoApDocument* doc = db ? kodocManager()->document(db) : nullptr;
    return hub && doc ? hub->getDocumentData(doc) : nullptr;
}

// Unlike dataOf this follows the current document, so the answer can belong to another drawing
// than the one a caller is working on.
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
    // A level of 0 also stands for a missing document or missing data.
    return data ? data->commandLevel() : 0;
}

// ---- command state ----

bool OxaAppEditorServicesKova::plotCommandActive(KoGeVector3d& dir, KoDbDatabase* db) const
{
    OxaDocumentDataOxaCore* data = dataOf(db);
    if (!data || !data->plotCommandActive())
        return false;
    // The direction is written only while a plot runs; on a false answer the caller's vector keeps
    // its value.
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

// The answer is the flag as it was before, which lets a caller put it back afterwards. Without
// document data it is false as well, so false does not prove that the new value was stored.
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
    // Nothing is deselected here; the request is noted in the document's data, and without such
    // data it is dropped.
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
    // The id's own database picks the document, so entities exploded in different drawings are
    // listed separately.
    if (OxaDocumentDataOxaCore* data = dataOf(id.database()))
        data->explodedEntities().append(id);
}

// ---- anchors ----

KoDbObjectIdArray* OxaAppEditorServicesKova::transformedAnchorSet(KoDbDatabase* db) const
{
    OxaAnchorReactor* r = anchorReactorOf(db);
    // This is the address of the reactor's own array, not a copy: what a caller adds or removes is
    // seen by the reactor at once, and the pointer is good only as long as the reactor lives. The
    // two getters below work the same way.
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
    // The context is looked up anew for each of the three questions about dimensioning; when the
    // current document has none, the answer to all of them is no.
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
    // A start that answers 0 is reported like a missing engine. The database is not looked at,
    // since the engine belongs to the hub and not to a drawing.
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
    // Yes from any one of three sources: the editor reactor is reading a drawing in, db is among
    // its pending reference databases, or the flags in db's own data say so. The first source does
    // not look at db, so while it is active the answer is yes for every drawing, even for a null
    // one.
    OxaCoreServices* hub = OxaCoreServices::service();
    if (OxaBaseEditorReactor* reactor = hub ? hub->editorReactor() : nullptr) {
        if (reactor->dwgInIsActive())
            return true;
        const KoArray<void*>& pending = reactor->pendingReferenceDatabases();
        // The pending databases are compared by address only and not used through the pointer.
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
    // Emptied before the walk, so after an error, a null block included, the caller does not find
    // ids of an earlier call.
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
    // The first viewport met in the walk is taken as the overall one and goes into neither list.
    // For a block that holds viewport, line, viewport, in this order, ents receives the line and
    // viewports receives the second viewport alone.
    bool overallSeen = false;
    return walkBlock(btr, skipErased, [&](const KoDbObjectId& id) {
        KoDbEntity* ent = Oxa::openKoDbEntity(id, KoDb::kForRead);
        // An entity that does not open goes into no list, and it does not count as the overall
        // viewport either.
        if (!ent)
            return;
        // The kind is remembered as a flag because the entity must not be touched once it is
        // closed.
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
    // Cleared before the test, so a false answer leaves both a null id and a null database. The
    // database reported otherwise is the current document's, because the transaction is the one
    // looked up for that document.
    db = nullptr;
    transId = currentLongTransactionId();
    if (transId.isNull())
        return false;
    KoApDocument* doc = curDoc();
    db = doc ? doc->database() : nullptr;
    return true;
}

// ---- units ----

namespace {

// The host formats into a buffer of this size.
constexpr std::size_t kTextBuffer = 100;

using Formatter = int (*)(double, int, int, wchar_t*, std::size_t);
void format(Formatter fn, double value, OxaRmCString& text, int units, int precision)
{
    // Filled with zeros, so a formatter that writes nothing yields an empty text rather than stray
    // characters.
    wchar_t buf[kTextBuffer] = {};
    fn(value, units, precision, buf, kTextBuffer);
    text = buf;
}

// DIMZIN set for one formatting, notifications held meanwhile; both come back however it ends.
class DimzinScope {
public:
    // The old DIMZIN and the suppression state are read in the initializer list, before the body
    // changes either of them. With 0 in the drawing and 8 asked for, m_saved keeps 0, the
    // formatting sees 8, and the destructor puts 0 back.
    DimzinScope(KoDbDatabase* db, std::int16_t dimzin)
        : m_db(db), m_saved(db->dimzin()), m_wasSuppressed(kodbIsDbNotificationSuppressed(db))
    {
        // Suppressed before DIMZIN is set, so the temporary value is not announced.
        kodbSetDbNotificationSuppression(db, true);
        db->setDimzin(dimzin);
    }
    ~DimzinScope()
    {
        // DIMZIN goes back while notifications are still held. They are switched on again only if
        // this scope switched them off, so a caller that had suppressed them keeps them
        // suppressed.
        m_db->setDimzin(m_saved);
        if (!m_wasSuppressed)
            kodbSetDbNotificationSuppression(m_db, false);
    }
    // A copy would restore the drawing a second time, possibly over a later change.
    DimzinScope(const DimzinScope&) = delete;
    DimzinScope& operator=(const DimzinScope&) = delete;

private:
    KoDbDatabase* m_db;
    std::int16_t m_saved;
    bool m_wasSuppressed;
};

using Parser = int (*)(const wchar_t*, int, double*);
// Only kNorm counts as parsed. The unit code goes to the host as it is, so callers translate their
// own codes first.
bool parse(Parser fn, const OxaRmCString& text, double& value, int units)
{
    value = 0;
    return fn(text.GetString(), units, &value) == KoRes::kNorm;
}

} // namespace

void OxaAppEditorServicesKova::doubleToStr(double value, OxaRmCString& text, int units, int precision) const
{
    format(&kodbRToS, value, text, units, precision);
}

void OxaAppEditorServicesKova::angleToStr(double value, OxaRmCString& text, int units, int precision) const
{
    format(&kodbAngToS, value, text, units, precision);
}

void OxaAppEditorServicesKova::rawAngleToStr(double value, OxaRmCString& text, int units, int precision) const
{
    format(&kodbRawAngToS, value, text, units, precision);
}

void OxaAppEditorServicesKova::doubleToStrDimzin(double value, OxaRmCString& text, int units, int precision,
                                                 int dimzin) const
{
    KoDbDatabase* db = kodbHostApplicationServices()->workingDatabase();
    // DIMZIN belongs to a database; without a working one the number is formatted by the plain
    // method, and dimzin has no effect.
    if (!db)
        return doubleToStr(value, text, units, precision);
    // The three locals end in reverse order: first the scope restores DIMZIN, then the write lock
    // is let go, and last the undo controller ends. Declared in another order, DIMZIN could be put
    // back without the lock.
    OxaDatabaseUndoRecordingController undo(db);
    OxaDocLockWrite lock(db);
    // A drawing that cannot be locked is not changed; the number is then written with the DIMZIN
    // it already has.
    if (lock.lock(true) != Kova::eOk)
        return doubleToStr(value, text, units, precision);
    const DimzinScope scope(db, static_cast<std::int16_t>(dimzin));
    doubleToStr(value, text, units, precision);
}

bool OxaAppEditorServicesKova::strToDouble(const OxaRmCString& text, double& value, int units) const
{
    value = 0;
    // Units of 0 or less ask for the drawing's own units, which cannot be found without a working
    // database.
    if (units <= 0 && !kodbHostApplicationServices()->workingDatabase())
        return false;
    // The host's code 3 is what the callers' 2 means.
    const int hostUnits = units <= 0 ? -1 : units == 2 ? 3 : units;
    // Units 0 and -1 both arrive at the host as -1, 2 arrives as 3, and 4 stays 4.
    return parse(&kodbDisToF, text, value, hostUnits);
}

bool OxaAppEditorServicesKova::strToAngle(const OxaRmCString& text, double& value, int units) const
{
    value = 0;
    if (units < 0 && !kodbHostApplicationServices()->workingDatabase())
        return true;
    // For angles 0 is a unit code of its own and is passed on; only negative values become -1.
    // strToDouble differs here, as it turns 0 into -1 too.
    return parse(&kodbAngToF, text, value, units < 0 ? -1 : units);
}

bool OxaAppEditorServicesKova::strToRawAngle(const OxaRmCString& text, double& value, int units) const
{
    value = 0;
    if (units < 0 && !kodbHostApplicationServices()->workingDatabase())
        return true;
    return parse(&kodbRawAngToF, text, value, units < 0 ? -1 : units);
}

// ---- script variables and settings ----

Kova::ErrorStatus OxaAppEditorServicesKova::setLispVar(const wchar_t* name, int value, KoDbDatabase* db) const
{
    // Nothing to set without a document is no failure for integers.
    if (!db || !kodocManager()->document(db))
        return Kova::eOk;
    return Oxau::setLispVar(name, value, db);
}

Kova::ErrorStatus OxaAppEditorServicesKova::setLispVar(const wchar_t* name, double value, KoDbDatabase* db) const
{
    // Unlike the integer form this makes no document test, so whatever the helper reports for a
    // missing document reaches the caller.
    return Oxau::setLispVar(name, value, db);
}

Kova::ErrorStatus OxaAppEditorServicesKova::setLispVar(const wchar_t* name, const wchar_t* value,
                                                       KoDbDatabase* db) const
{
    return Oxau::setLispVar(name, value, db);
}

Kova::ErrorStatus OxaAppEditorServicesKova::getHPGapTolerance(double& tol)
{
    tol = 0;
    if (Kova::ErrorStatus es = Oxau::getSysVar(L"HPGAPTOL", tol)) {
        // Set to 0 again so that a failed read cannot leave a half-read tolerance behind.
        tol = 0;
        return es;
    }
    return Kova::eOk;
}

Kova::ErrorStatus OxaAppEditorServicesKova::getMeasureinit(KoDb::MeasurementValue& m)
{
    // English units stand as the answer when the variable cannot be read; the returned status
    // tells this default from a real reading.
    m = KoDb::kEnglish;
    int value = 0;
    if (Kova::ErrorStatus es = Oxau::getSysVar(L"MEASUREINIT", value))
        return es;
    m = static_cast<KoDb::MeasurementValue>(value);
    return Kova::eOk;
}

// ---- messages ----

int OxaAppEditorServicesKova::alertBox(const wchar_t* text)
{
    return Oxau::taskDialog(text, 48);
}

int OxaAppEditorServicesKova::stopAlertBox(const wchar_t* text)
{
    return Oxau::taskDialog(text, 16);
}

int OxaAppEditorServicesKova::infoAlertBox(const wchar_t* text)
{
    return Oxau::taskDialog(text, 64);
}

void OxaAppEditorServicesKova::stubAlert(const wchar_t* feature)
{
    // Mode 1 shows a dialog, mode 2 hands the feature's name to Oxa::stubMsg, and any other value
    // keeps quiet. The mode stays 1 when the base application or its registry information is
    // missing.
    int mode = 1;
    if (OxaAppNol* baseApp = OxaAppDictionary::getApp(L"OxaBase70"))
        if (OxaRegistryInfo* info = baseApp->appRegistryInfo())
            mode = info->getRegistryInt(L"Messages", L"stubmsg", 1, false);
    if (mode == 1) {
        OxaRmCString text;
        // A null feature name becomes an empty string, because it is a text argument of the
        // message.
        text.FormatMessage(L"OxaCore70", 11853, feature ? feature : L"");
        Oxau::taskDialog(text.GetString(), 64);
    } else if (mode == 2) {
        Oxa::stubMsg(feature);
    }
}

void OxaAppEditorServicesKova::printMessageToCmdLine(const OxaRmCString& text)
{
    // The text is passed as an argument and not as the format, so a percent sign in it is printed
    // as it stands.
    koutPrintf(L"%ls", text.GetString());
}

int OxaAppEditorServicesKova::showNolWarningDialog(const OxaRmCString& id, const OxaRmCString& title,
                                                   const OxaRmCString& instruction, int buttons)
{
    OxaUiDlgWarning dialog(id, title, instruction, static_cast<OxaUiDlgWarning::Button_Type>(buttons));
    return dialog.showWarning() ? 1 : 0;
}

int OxaAppEditorServicesKova::showNolWarningDialog(const OxaRmCString& id, const OxaRmCString& title,
                                                   const OxaRmCString& instruction, const OxaRmCString& content,
                                                   int buttons)
{
    OxaUiDlgWarning dialog(id, title, instruction, content, static_cast<OxaUiDlgWarning::Button_Type>(buttons));
    return dialog.showWarning() ? 1 : 0;
}

int OxaAppEditorServicesKova::showNolWarningDialog(const OxaRmCString& id, const OxaRmCString& title,
                                                   const OxaRmCString& instruction, const OxaRmCString& content,
                                                   const OxaRmCString& footer,
                                                   const std::map<unsigned int, OxaRmCString>& customButtons,
                                                   int buttons)
{
    // The check box keeps the dialog's own text; the footer goes where footers go.
    OxaUiDlgWarning dialog(id, title, instruction, content, OxaRmCString(), customButtons,
                           static_cast<OxaUiDlgWarning::Button_Type>(buttons));
    // Set after construction because the constructor takes no footer; the empty string handed to
    // it above stands in the place of the check box text.
    dialog.setFooterText(footer);
    return dialog.showCommandWarning() ? 1 : 0;
}

// ---- drawings ----

bool OxaAppEditorServicesKova::getDb(const OxaRmCString& path, KoDbDatabase*& db, bool& flag, int shareMode)
{
    // A drawing the editor already has open is preferred to a second reading of its file. Without
    // the GUI service this step is left out and flag keeps the value it came with.
    OxaBaseServices* base = OxaBaseServices::service();
    if (OxaAppEditorServicesGui* gui = base ? base->editorServicesGui() : nullptr)
        flag = gui->openedDrawing(path.GetString(), db);
    // The caller must come in with db set to null: a pointer still standing here counts as the
    // answer, and no file is read.
    if (db)
        return true;
    // Held by a smart pointer until the file has been read, so a failed reading frees the
    // half-made database and the caller gets null.
    auto read = std::make_unique<KoDbDatabase>(false, true);
    if (read->readDwgFile(path.GetString(), shareMode, false, nullptr) != Kova::eOk) {
        db = nullptr;
        return false;
    }
    // From here on the caller owns the database that was read.
    db = read.release();
    return true;
}

bool OxaAppEditorServicesKova::saveDwg(KoDbDatabase* db, const wchar_t* name)
{
    if (!db)
        return false;
    // Declared outside the branch because name may point into its buffer, which has to last until
    // saveAs has finished.
    OxaRmCString fileName;
    if (!name) {
        // A drawing that knows no file of its own is not saved under an empty name.
        if (Oxau::getDwgFileName(db, fileName) != Kova::eOk || fileName.IsEmpty())
            return false;
        name = fileName.GetString();
    }
    return db->saveAs(name, true, KoDb::kDwgVersion31, nullptr) == Kova::eOk;
}

Kova::ErrorStatus OxaAppEditorServicesKova::getDwgFileName(const KoDbDatabase* db, OxaRmCString& name) const
{
    return Oxau::getDwgFileName(db, name);
}

// The caller owns the returned lock and has to delete it. The lock is made for the document where
// the drawing has one, and for the bare database otherwise, a null one included.
OxaDocLockWrite* OxaAppEditorServicesKova::getLock(KoDbDatabase* db) const
{
    if (KoApDocument* doc = db ? kodocManager()->document(db) : nullptr)
        return new OxaDocLockWrite(doc);
    return new OxaDocLockWrite(db);
}

bool OxaAppEditorServicesKova::pushDbMod(KoDbDatabase* db)
{
    KoApDocument* doc = db ? kodocManager()->document(db) : nullptr;
    // The document must have db as its own database. Otherwise nothing is pushed, and the false
    // answer tells the caller that there is nothing to pop later.
    if (!doc || doc->database() != db)
        return false;
    doc->pushDbmod();
    return true;
}

// Undoes one pushDbMod and belongs after one that answered true; a pop without its push would take
// away the state that another caller has saved.
bool OxaAppEditorServicesKova::popDbMod(KoDbDatabase* db)
{
    KoApDocument* doc = db ? kodocManager()->document(db) : nullptr;
    if (!doc || doc->database() != db)
        return false;
    doc->popDbmod();
    return true;
}

Kova::ErrorStatus OxaAppEditorServicesKova::scanEntities(KoDbDatabase* db, KoDbObjectIdArray& ids)
{
    // Ids are added to what the array already holds, unlike in collectBlkEnts, which empties it
    // first.
    if (!db)
        return Kova::eInvalidInput;
    KoDbBlockTableRecord* model = Oxa::openModelSpaceBlock(KoDb::kForRead, db);
    if (!model)
        return Kova::eInvalidInput;
    KoDbBlockTableRecordIterator* raw = nullptr;
    Kova::ErrorStatus es = model->newIterator(raw, true, true);
    std::unique_ptr<KoDbBlockTableRecordIterator> it(raw);
    if (es == Kova::eOk) {
        for (; !it->done(); it->step(true, true)) {
            KoDbObjectId id;
            // The first id that cannot be read ends the scan with its status, and ids keeps what
            // was found before it. walkBlock, in contrast, reports such an id and goes on.
            if ((es = it->getEntityId(id)) != Kova::eOk)
                break;
            ids.append(id);
        }
    }
    // Reached after success and failure alike, so the model space block does not stay open.
    model->close();
    return es;
}

// ---- references and blocks ----

Kova::ErrorStatus OxaAppEditorServicesKova::getXrefName(KoDbDatabase* host, KoDbDatabase* xref,
                                                        OxaRmCString& name) const
{
    KoDbXrefGraph graph;
    if (Kova::ErrorStatus es = kodbGetHostDwgXrefGraph(host, graph, false))
        return es;
    const KoDbXrefGraphNode* node = graph.xrefNode(xref);
    // The name is written only when the graph has a node for the reference; on either error return
    // the caller's string is unchanged.
    if (!node)
        return Kova::eExplodeBeforeTransform;
    name = node->name();
    return Kova::eOk;
}

Kova::ErrorStatus OxaAppEditorServicesKova::getXrefGraph(KoDbDatabase* db, KoDbXrefGraph& graph, bool flag)
{
    return kodbGetHostDwgXrefGraph(db, graph, flag);
}

Kova::ErrorStatus OxaAppEditorServicesKova::resolveXrefs(KoDbDatabase* db) const
{
    return koedXrefResolve(db, true);
}

Kova::ErrorStatus OxaAppEditorServicesKova::getNewBlockRecordIterator(KoDbBlockTableRecord* block,
                                                                      KoDbBlockTableRecordIterator*& iterator,
                                                                      bool atBeginning, bool skipDeleted) const
{
    // Null on a missing block, so a caller that goes by the pointer alone finds nothing to walk.
    // An iterator that is handed out belongs to the caller, who deletes it.
    iterator = nullptr;
    return block ? block->newIterator(iterator, atBeginning, skipDeleted) : Kova::eNullObjectPointer;
}

// ---- settings ----

void OxaAppEditorServicesKova::getHatchDefaults(KoDbDatabase* db, OxaRmCString& pattern, double& angle,
                                                double& scale, double& spacing, bool& doubled) const
{
    Oxau::getSysVar(L"HPNAME", pattern, db);
    Oxau::getSysVar(L"HPANG", angle, db);
    Oxau::getSysVar(L"HPSCALE", scale, db);
    Oxau::getSysVar(L"HPSPACE", spacing, db);
    int twice = 0;
    // The variable is a number while the caller wants a yes or no: any value but 0 means doubled,
    // and a failed read means not doubled.
    doubled = Oxau::getSysVar(L"HPDOUBLE", twice, db) == Kova::eOk && twice != 0;
}

bool OxaAppEditorServicesKova::isInHatchContourCalculation(KoDbDatabase* db)
{
    return db && kodbIsInHatchContourCalculation(db);
}

Kova::ErrorStatus OxaAppEditorServicesKova::getSpatialIndexCtl(int& value, KoDbDatabase* db) const
{
    return Oxau::getSysVar(L"INDEXCTL", value, db);
}

Kova::ErrorStatus OxaAppEditorServicesKova::setSpatialIndexCtl(int value, KoDbDatabase* db) const
{
    return Oxau::setSysVar(L"INDEXCTL", value, db);
}

// ---- styles ----

Kova::ErrorStatus OxaAppEditorServicesKova::getDictInfo(KoRxClass* styleClass, OxaRmCString& dictName,
                                                        KoRxClass*& objectClass, KoRxClass*& dictClass,
                                                        bool& hasStandard)
{
    const OxaStyleRegister* reg = OxaStyleRegister::instance();
    if (!styleClass || !reg)
        return Kova::eInvalidInput;
    // The register is searched first, so an entry in it for one of the display classes would win
    // over the fixed table below.
    for (int i = 0; i < reg->count(); ++i) {
        OxaRmCString name;
        // The entry is read into locals, so the caller's variables are written only when the style
        // class matches.
        KoRxClass *objCls = nullptr, *stCls = nullptr, *dictCls = nullptr;
        bool standard = false;
        if (reg->getItem(i, name, objCls, stCls, dictCls, standard) && stCls == styleClass) {
            dictName = name;
            objectClass = objCls;
            dictClass = dictCls;
            hasStandard = standard;
            return Kova::eOk;
        }
    }
    // The display-representation kinds, known without the register.
    struct DisplayKind {
        KoRxClass* style;
        const wchar_t* dict;
        KoRxClass* dictClass;
        bool standard;
    };
    const DisplayKind kinds[] = {
        {OxaDbDispRepConfig::desc(), OxaDictDispRepConfig::dictionaryName(), OxaDictDispRepConfig::desc(), true},
        {OxaDbDispRepSet::desc(), L"OXA_DISP_REP_SETS", OxaDbDispRepSet::desc(), true},
        {OxaDbDispRep::desc(), L"OXA_DISP_REPS", OxaDbDispRep::desc(), false},
    };
    // If OxaDbDispRep's class is asked for and the register does not know it, the third row
    // answers: dictionary OXA_DISP_REPS, no object class, and hasStandard false. With no matching
    // row the outputs stay untouched and the status is eKeyNotFound.
    for (const DisplayKind& k : kinds)
        if (k.style == styleClass) {
            dictName = k.dict;
            objectClass = nullptr;
            dictClass = k.dictClass;
            hasStandard = k.standard;
            return Kova::eOk;
        }
    return Kova::eKeyNotFound;
}

// ---- associative dimensions through the host's dimension library ----

namespace {

using DimAssocFn = void (*)(KoRxClass*);

// The function's name is a narrow string because GetProcAddress takes one. If the library or the
// function is not found, the call has no effect and the caller is not told.
void callDimLibrary(const char* function, KoRxClass* cls)
{
    try {
        // Loaded from the host's own folder only: a library of that name elsewhere on the
        // search path is never taken.
        const std::wstring path = std::wstring(Mac_GetModuleFolder()) + L"/libKoDimX19.so";
        HMODULE lib = LoadLibraryW(path.c_str());
        if (!lib)
            return;
        // A symbol's address is taken as the function it names (FARPROC carries no signature).
        if (auto fn = reinterpret_cast<DimAssocFn>(reinterpret_cast<void*>(GetProcAddress(lib, function))))
            fn(cls);
        // Loading is counted, so this gives back the one reference taken above; a library that the
        // host holds itself stays loaded.
        FreeLibrary(lib);
    } catch (...) {
        // The dimension library's failures stay there.
    }
}

} // namespace

void OxaAppEditorServicesKova::enableMorvikAssocDimForEntity(KoRxClass* cls)
{
    callDimLibrary("kodbEnableDimAssocForEntity", cls);
}

void OxaAppEditorServicesKova::disableMorvikAssocDimForEntity(KoRxClass* cls)
{
    callDimLibrary("kodbDisableDimAssocForEntity", cls);
}

// ---- views and viewports ----

namespace {

// The fallback stands for a failed read only; a variable that really holds 0 is answered as 0.
int intVar(const wchar_t* name, int fallback)
{
    int value = 0;
    return Oxau::getSysVar(name, value) == Kova::eOk ? value : fallback;
}

double realVar(const wchar_t* name, double fallback)
{
    double value = 0;
    return Oxau::getSysVar(name, value) == Kova::eOk ? value : fallback;
}

// A short variable read straight from the host; whether the read succeeded, and its value.
bool shortVar(const wchar_t* name, int& value)
{
    resbuf rb{};
    // The number is taken only from a result marked as short. In any other case value is left
    // alone, so callers set their default before the call.
    if (koedGetVar(name, &rb) != KoRes::kNorm || rb.restype != KoRt::kShort)
        return false;
    value = rb.resval.rint;
    return true;
}

} // namespace

KoDbObjectId OxaAppEditorServicesKova::getCurrentVportId() const
{
    return koedActiveViewportId();
}

int OxaAppEditorServicesKova::getCurrentVportNumber() const
{
    // An unreadable CVPORT gives -1 here but 0 in currentCVPort, so the two are not
    // interchangeable where a caller tests for failure.
    return intVar(L"CVPORT", -1);
}

int OxaAppEditorServicesKova::currentCVPort() const
{
    return intVar(L"CVPORT", 0);
}

int OxaAppEditorServicesKova::getKovaGripSize()
{
    return intVar(L"GRIPSIZE", 3);
}

double OxaAppEditorServicesKova::getCurrentViewSize()
{
    return realVar(L"VIEWSIZE", 100.0);
}

double OxaAppEditorServicesKova::viewTwist() const
{
    return realVar(L"VIEWTWIST", 0.0);
}

bool OxaAppEditorServicesKova::isWorldUCS() const
{
    // A failed read counts as not being in the world system.
    return intVar(L"WORLDUCS", 0) != 0;
}

KoGePoint3d OxaAppEditorServicesKova::viewCenterWcs() const
{
    KoGePoint3d centre;
    // The variable holds the centre in user coordinates, hence the conversion below. The fallback
    // is the world origin itself and is returned unconverted; with a moved user system the
    // conversion would shift it.
    if (Oxau::getSysVar(L"VIEWCTR", centre) != Kova::eOk)
        return KoGePoint3d::kOrigin;
    return Oxa::ucsToWcs(centre);
}

KoGeVector3d OxaAppEditorServicesKova::viewDirWcs() const
{
    return Oxau::viewDirWcs();
}

KoGeVector3d OxaAppEditorServicesKova::viewDirForCurrentViewport() const
{
    return Oxau::viewDirForCurrentViewport();
}

KoGePoint3d OxaAppEditorServicesKova::wcsToDcs(const KoGePoint3d& p) const
{
    // The helper gives two coordinates and z is filled with 0, so the depth along the view is lost
    // and the result cannot be turned back into the world point.
    const KoGePoint2d d = Oxau::wcsToDcs(p);
    return KoGePoint3d(d.x, d.y, 0.0);
}

bool OxaAppEditorServicesKova::isPaperSpace(KoDbDatabase* db) const
{
    return Oxau::isPaperSpace(db, false);
}

double OxaAppEditorServicesKova::getDwgUnitsPerPixel()
{
    return Oxau::pixelSize();
}

double OxaAppEditorServicesKova::pointMarkerSize(OxaStreamKova* stream, double size) const
{
    return Oxau::pointMarkerSize(stream, size);
}

bool OxaAppEditorServicesKova::isLayerViewportOverrideModeOn() const
{
    int mode = 0;
    return Oxau::getSysVar(L"VPLAYEROVERRIDESMODE", mode) == Kova::eOk && mode != 0;
}

bool OxaAppEditorServicesKova::selectAnnoDisplay()
{
    int value = 0;
    return shortVar(L"SELECTIONANNODISPLAY", value) && value != 0;
}

int OxaAppEditorServicesKova::getPreviewEffect()
{
    int value = 0;
    // The result of the read is not needed: shortVar leaves value at 0 when it fails.
    // getPreviewFaceEffect relies on the same rule.
    shortVar(L"PREVIEWEFFECT", value);
    return value;
}

int OxaAppEditorServicesKova::getPreviewFaceEffect()
{
    int value = 0;
    shortVar(L"PREVIEWFACEEFFECT", value);
    return value;
}

// ---- graphics views ----

Kova::ErrorStatus OxaAppEditorServicesKova::getCurrentModelSpaceVportInfo(bool& flag1, KoGePoint3d& position,
                                                                          KoGePoint3d& target, KoGeVector3d& upVector,
                                                                          double& width, double& height, bool& flag2,
                                                                          KoGeMatrix3d& m1, KoGeMatrix3d& m2,
                                                                          KoGeMatrix3d& m3, KoGeMatrix3d& m4,
                                                                          KoGeMatrix3d& m5) const
{
    // Passes on the number of the current viewport, or -1 when it cannot be read, and leaves the
    // work to the overload that takes a number.
    return getCurrentModelSpaceVportInfo(intVar(L"CVPORT", -1), flag1, position, target, upVector, width, height,
                                         flag2, m1, m2, m3, m4, m5);
}

Kova::ErrorStatus OxaAppEditorServicesKova::getCurrentModelSpaceVportInfo(int vport, bool& flag1,
                                                                          KoGePoint3d& position, KoGePoint3d& target,
                                                                          KoGeVector3d& upVector, double&, double&,
                                                                          bool& flag2, KoGeMatrix3d& m1,
                                                                          KoGeMatrix3d& m2, KoGeMatrix3d& m3,
                                                                          KoGeMatrix3d& m4, KoGeMatrix3d& m5) const
{
    flag2 = false;
    const KoGsView* view = kogsGetGsView(vport, false);
    // A viewport without a graphics view answers eNotApplicable. By then only flag2 has been
    // written, as false; the other outputs keep the caller's values and must not be used.
    if (!view)
        return Kova::eNotApplicable;
    // The perspective switch, the camera, whether the view is up to date, then the viewing,
    // projection, screen, world-to-device and object-to-device transforms.
    flag1 = view->isPerspective();
    position = view->position();
    target = view->target();
    upVector = view->upVector();
    flag2 = view->isValid();
    m1 = view->viewingMatrix();
    m2 = view->projectionMatrix();
    m3 = view->screenMatrix();
    m4 = view->worldToDeviceMatrix();
    m5 = view->objectToDeviceMatrix();
    return Kova::eOk;
}

Kova::ErrorStatus OxaAppEditorServicesKova::getCurrentModelSpaceVportInfo(int vport, bool& flag1, bool& flag2,
                                                                          KoGeMatrix3d& matrix) const
{
    // The short form of the method above, with the same rule for a missing view: flag2 is false
    // and the rest is untouched.
    flag2 = false;
    const KoGsView* view = kogsGetGsView(vport, false);
    if (!view)
        return Kova::eNotApplicable;
    flag1 = view->isPerspective();
    flag2 = view->isValid();
    matrix = view->worldToDeviceMatrix();
    return Kova::eOk;
}

Kova::ErrorStatus OxaAppEditorServicesKova::getNumPixelsInUnitSquareFromGsView(int vport, const KoGePoint3d& point,
                                                                               KoGePoint2d& pixels, bool perspective)
{
    const KoGsView* view = kogsGetGsView(vport, false);
    if (!view)
        return Kova::eNotApplicable;
    view->getNumPixelsInUnitSquare(point, pixels, perspective);
    return Kova::eOk;
}

KoGePoint3d OxaAppEditorServicesKova::viewCameraPosition() const
{
    const int vport = intVar(L"CVPORT", -1);
    if (const KoGsView* view = kogsGetGsView(vport, false))
        return view->position();
    // A view of its own, for the time of the question.
    KoGsClientViewInfo info;
    // The temporary view is tied to the current viewport by number and object id, and
    // kogsGetViewParameters then gives it that viewport's settings, the camera among them.
    info.viewportId = vport;
    info.viewportObjectId = koedActiveViewportId();
    KoGsKernel* kernel = kogsGetGsManager()->gsKernel();
    KoGsView* view = kernel->createView(&info);
    kogsGetViewParameters(vport, view);
    // Copied out before the view is deleted, because the view cannot be asked afterwards.
    const KoGePoint3d position = view->position();
    kernel->deleteView(view);
    return position;
}

// Builds the view rectangle from system variables: the width from the screen's proportions, the
// axes from view direction and twist, and the corners from half of each side. The centre is
// written first and the corners before the last test, so on an error status the outputs may be
// partly filled; x, y and z are set only on success.
Kova::ErrorStatus OxaAppEditorServicesKova::getCurrentViewTransformationAndExtentsInWCS(
    KoGePoint3d& centre, KoGeVector3d& x, KoGeVector3d& y, KoGeVector3d& z, KoGePoint3d& corner1,
    KoGePoint3d& corner2)
{
    KoGePoint3d ctr;
    Oxau::getSysVar(L"VIEWCTR", ctr);
    centre = Oxa::ucsToWcs(ctr);
    KoGePoint2d screen(0, 0);
    Oxau::getSysVar(L"SCREENSIZE", screen);
    const double height = realVar(L"VIEWSIZE", 0.0);
    const double twist = realVar(L"VIEWTWIST", 0.0);
    // Without a screen height the width has no meaning: a degenerate view.
    if (screen.y <= 0.0)
        return Kova::eInvalidInput;
    // VIEWSIZE is the height of the view, so the width follows from the screen's proportions: a
    // screen of 1600 by 800 and a height of 10 give a width of 20.
    const double width = screen.x * height / screen.y;
    KoGePoint3d dirPoint;
    Oxau::getSysVar(L"VIEWDIR", dirPoint);
    // Converted as a vector and not as a point, so that the origin of the user system is not added
    // to the direction.
    KoGeVector3d d = Oxa::ucsToWcs(dirPoint.asVector());
    if (d.isZeroLength())
        return Kova::eInvalidInput;
    d.normalize();
    KoGeVector3d o;
    // This gives some vector at right angles to d. The cross product that follows turns it into
    // the view's upward axis before the twist is applied.
    KoGeContext::gOrthoVector(d, o);
    o.normalize();
    KoGeVector3d u = d.crossProduct(o).normalize();
    // Turned about the view direction by the negative twist. u keeps unit length and stays at
    // right angles to d, so v below needs no normalizing.
    u.rotateBy(-twist, d);
    const KoGeVector3d v = d.crossProduct(u);
    // v points to the left of the view. Looking straight down with u along Y, v is -X; with width
    // 20, height 10 and the centre at the origin, s is (-10, 5), which makes corner1 the upper
    // left at (-10, 5) and corner2 the lower right at (10, -5).
    const KoGeVector3d s = 0.5 * width * v + 0.5 * height * u;
    corner1 = centre + s;
    corner2 = centre - s;
    const double tol = KoGeContext::gTol.equalPoint();
    // Squares are compared on both sides. A VIEWSIZE that could not be read gives height 0 and
    // therefore width 0, both corners fall on the centre, and the view is rejected here.
    if (corner1.distanceTo(corner2) * corner1.distanceTo(corner2) < tol * tol)
        return Kova::eInvalidInput;
    // v points left, so its negative is the axis to the right; x, y and z then form a right-handed
    // system.
    x = -v;
    y = u;
    z = d;
    return Kova::eOk;
}

// ---- regeneration kinds ----

namespace {

// Modes 3 to 7 are their own kind. Mode 0 depends on the draw: regeneration type 4 gives 2 and any
// other gives 1. A mode not listed is treated like mode 1.
int kindOfRenderMode(int mode, int regenType)
{
    switch (mode) {
    case 0:
        return regenType == 4 ? 2 : 1;
    case 1:
        return 1;
    case 2:
        return 2;
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
        return mode;
    default:
        return 1;
    }
}

bool shadedMode(const KoGsView* view)
{
    // Tests a range, so it depends on the order of the host's enumeration: every mode from
    // kGouraudShaded to kRealistic counts as shaded.
    return view && view->mode() >= KoGsView::kGouraudShaded && view->mode() <= KoGsView::kRealistic;
}

} // namespace

// A running render wins over a plot and gives 9 for every regeneration type. During a plot type 3
// gives 8 and type 4 gives 9; other types answer false and leave kind alone, so the view decides.
// The direction is fetched because both questions hand one out, and it is not used.
bool OxaAppEditorServicesKova::renderOrPlot(int regenType, int& kind) const
{
    KoDbDatabase* db = kodbHostApplicationServices()->workingDatabase();
    KoGeVector3d dir;
    if (renderCommandActive(dir, db)) {
        kind = 9;
        return true;
    }
    if (plotCommandActive(dir, db) && (regenType == 3 || regenType == 4)) {
        kind = regenType == 4 ? 9 : 8;
        return true;
    }
    return false;
}

int OxaAppEditorServicesKova::currentViewportRegenType(unsigned int vport, KoGiRegenType regenType) const
{
    int kind = 1;
    if (renderOrPlot(regenType, kind))
        return kind;
    // Number 0 means no viewport; no view is looked up for it, and the kind is 1 unless a render
    // or plot has already settled it.
    const KoGsView* view = vport == 0 ? nullptr : kogsGetGsView(static_cast<int>(vport), false);
    return view ? kindOfRenderMode(view->mode(), regenType) : 1;
}

bool OxaAppEditorServicesKova::isGsShadedViewport(unsigned int vport) const
{
    // The view's own mode is enough for a yes. Without a shaded view, or without a view at all, a
    // render running in the working drawing still makes the viewport count as shaded.
    if (shadedMode(kogsGetGsView(static_cast<int>(vport), false)))
        return true;
    KoGeVector3d dir;
    return renderCommandActive(dir, kodbHostApplicationServices()->workingDatabase());
}

bool OxaAppEditorServicesKova::isGsShadedViewport(KoGiViewportDraw* vd) const
{
    // A null draw is answered with no before the render question, so it is no even while a render
    // runs.
    if (!vd)
        return false;
    if (shadedMode(kogsViewViewport(vd)))
        return true;
    KoGeVector3d dir;
    return renderCommandActive(dir, kodbHostApplicationServices()->workingDatabase());
}

bool OxaAppEditorServicesKova::isGSViewportDraw(const KoGiViewportDraw* vd)
{
    return vd && kogsViewViewport(vd) != nullptr;
}

bool OxaAppEditorServicesKova::isGSWorldDraw(const KoGiWorldDraw* wd)
{
    return wd && kogsViewWorld(wd) != nullptr;
}

// ---- drawing ----

namespace {

// Block references of the path give their ids; a plain database object its own; another drawable
// ends the walk, after the id appended last once more (what the drawing code expects as the leaf).
void appendDrawablePath(const KoArray<kohost::KoGsDrawableLink>& links, KoDbObjectIdArray& ids)
{
    for (int i = 0; i < links.length(); ++i) {
        const kohost::KoGsDrawableLink& link = links[i];
        KoDbObjectId id = link.id;
        if (link.drawable) {
            if (!KoDbBlockReference::cast(link.drawable)) {
                // For a block reference followed by a line, ids receives the reference's id twice.
                // The array may come in with entries of the caller's, so i > 0 makes sure that the
                // id repeated comes from this path and not from those.
                if (!ids.isEmpty() && i > 0)
                    ids.append(ids.last());
                return;
            }
            id = link.drawable->id();
        }
        // A null id ends the path; the ids collected up to there are kept.
        if (id.isNull())
            return;
        ids.append(id);
    }
}

} // namespace

void OxaAppEditorServicesKova::getDrawablePath(KoGiViewportDraw* vd, KoDbObjectIdArray& ids)
{
    KoArray<kohost::KoGsDrawableLink> links;
    // The ids are added behind whatever the array holds, so a caller who wants this path alone
    // passes an empty array. When the host gives no path, the array is unchanged.
    if (vd && kogsGetDrawablePath(vd, links))
        appendDrawablePath(links, ids);
}

void OxaAppEditorServicesKova::getDrawablePath(KoGiWorldDraw* wd, KoDbObjectIdArray& ids)
{
    KoArray<kohost::KoGsDrawableLink> links;
    if (wd && kogsGetDrawablePath(wd, links))
        appendDrawablePath(links, ids);
}

void OxaAppEditorServicesKova::colorIndexToRgb(int index, unsigned char& r, unsigned char& g, unsigned char& b)
{
    const unsigned long rgb = koedGetRGB(index);
    // Red sits in the lowest byte: 0x336699 gives r 0x99, g 0x66 and b 0x33.
    r = static_cast<unsigned char>(rgb & 0xff);
    g = static_cast<unsigned char>((rgb >> 8) & 0xff);
    b = static_cast<unsigned char>((rgb >> 16) & 0xff);
}

bool OxaAppEditorServicesKova::getCurrentBackGroundColor(KoDbDatabase* db, KoCmColor& colour) const
{
    if (!db)
        return false;
    KoEdColorSettings colours;
    koedGetCurrentColors(&colours);
    // The colours are the editor's current ones; the drawing only picks between them. With
    // TILEMODE off the layout's background is taken, even if the user works in model space through
    // a viewport.
    const unsigned long rgb = db->tilemode() ? colours.modelBackground : colours.layoutBackground;
    colour.setRGB(static_cast<std::uint8_t>(rgb & 0xff), static_cast<std::uint8_t>((rgb >> 8) & 0xff),
                  static_cast<std::uint8_t>((rgb >> 16) & 0xff));
    return true;
}

namespace {

// The view and first drawable a path highlight is for; false when either is missing.
bool highlightTarget(int vport, void* path, KoGsView*& view, KoGiDrawable*& drawable)
{
    // view is a reference: a view the caller passed is kept, and a missing one is filled in from
    // the viewport's number, so both callers can update it afterwards.
    if (!view)
        view = kogsGetGsView(vport, false);
    // path must point to an array of drawable links, which the cast cannot check. Only the first
    // link is used, and an empty array gives no drawable.
    const auto* links = static_cast<const KoArray<kohost::KoGsDrawableLink>*>(path);
    drawable = links && !links->isEmpty() ? (*links)[0].drawable : nullptr;
    return view && drawable;
}

} // namespace

bool OxaAppEditorServicesKova::highlightPath(KoGsModel*, void* path, long long, int, KoGsView* view, bool, bool)
{
    const int vport = currentCVPort();
    KoGiDrawable* drawable = nullptr;
    if (!highlightTarget(vport, path, view, drawable))
        return false;
    // The highlight is a transient on top of the drawing, limited to the current viewport. If
    // there is no transient manager, the view is still updated and the answer is still true.
    if (KoGiTransientManager* transients = kogiGetTransientManager())
        transients->addTransient(drawable, kKoGiDirectTopmost, 1, KoArray<int>{vport});
    view->update();
    return true;
}

bool OxaAppEditorServicesKova::unhighlightPath(KoGsModel*, void* path, long long, KoGsView* view)
{
    const int vport = currentCVPort();
    KoGiDrawable* drawable = nullptr;
    if (!highlightTarget(vport, path, view, drawable))
        return false;
    // Erases for the viewport that is current now, so the call pairs with a highlightPath made
    // while the same viewport was current.
    if (KoGiTransientManager* transients = kogiGetTransientManager())
        transients->eraseTransient(drawable, KoArray<int>{vport});
    view->update();
    return true;
}

bool OxaAppEditorServicesKova::isHighlightedForRollover(const KoDbFullSubentPath& path)
{
    const KoDbFullSubentPath& shown = kohost::rolloverHighlight();
    // An empty stored path means that nothing is highlighted; without this test an empty path
    // passed in could compare equal to it and be taken as highlighted.
    return !shown.objectIds().isEmpty() && shown == path;
}

// ---- work sets of long transactions ----

namespace {

// Opens the long transaction for read; its status when it does not open.
Kova::ErrorStatus openTransaction(const KoDbObjectId& lt, KoDbObjectPointer<KoDbLongTransaction>& open)
{
    open.open(lt, KoDb::kForRead);
    return open.openStatus();
}

// Removes from ids, walking from the end, the ids whose membership is `drop`.
bool filterByWorkSet(const KoDbObjectId& lt, KoDbObjectIdArray& ids, bool dropMembers)
{
    KoDbObjectPointer<KoDbLongTransaction> open;
    if (openTransaction(lt, open) != Kova::eOk)
        return false;
    // Walked from the end because removeAt moves the later entries down. With ids a, b, c and a
    // work set of a and c, dropMembers true leaves b, and false leaves a and c.
    for (int i = ids.length() - 1; i >= 0; --i)
        if (open->workSetHas(ids[i], true) == dropMembers)
            ids.removeAt(i);
    return true;
}

} // namespace

Kova::ErrorStatus OxaAppEditorServicesKova::isEntInLongTransactionWorkSet(const KoDbObjectId& lt,
                                                                          const KoDbObjectId& id, bool includeErased)
{
    KoDbObjectPointer<KoDbLongTransaction> open;
    if (Kova::ErrorStatus es = openTransaction(lt, open))
        return es;
    // eKeyNotFound means that the transaction was read and the object is not in its set; any
    // failure to open comes back as its own status above.
    return open->workSetHas(id, includeErased) ? Kova::eOk : Kova::eKeyNotFound;
}

Kova::ErrorStatus OxaAppEditorServicesKova::areObjectsInLTransactionWorkSet(const KoDbObjectId& lt,
                                                                            const KoDbObjectIdArray& ids,
                                                                            bool includeErased)
{
    // No ids at all is an error and not a trivial yes, and the transaction is not opened for it.
    if (ids.isEmpty())
        return Kova::eInvalidInput;
    KoDbObjectPointer<KoDbLongTransaction> open;
    if (Kova::ErrorStatus es = openTransaction(lt, open))
        return es;
    // The first id outside the set settles the answer, so eOk means that every id is a member.
    for (const KoDbObjectId& id : ids)
        if (!open->workSetHas(id, includeErased))
            return Kova::eKeyNotFound;
    return Kova::eOk;
}

bool OxaAppEditorServicesKova::getLTransactionWorkSet(const KoDbObjectId& lt, KoDbObjectIdArray& ids)
{
    KoDbObjectPointer<KoDbLongTransaction> open;
    if (openTransaction(lt, open) != Kova::eOk)
        return false;
    KoDbLongTransWorkSetIterator* raw = nullptr;
    if (open->newWorkSetIterator(raw, true, true) != Kova::eOk || !raw)
        return false;
    // The iterator is the caller's to free, so it is taken over as soon as it is known to exist.
    // The ids are added to those already in the array.
    std::unique_ptr<KoDbLongTransWorkSetIterator> it(raw);
    for (; !it->done(); it->step())
        ids.append(it->objectId());
    return true;
}

bool OxaAppEditorServicesKova::removeObjsNotInLTransactionWorkSet(const KoDbObjectId& lt, KoDbObjectIdArray& ids)
{
    return filterByWorkSet(lt, ids, false);
}

bool OxaAppEditorServicesKova::retainObjsNotInLTransactionWorkSet(const KoDbObjectId& lt, KoDbObjectIdArray& ids)
{
    return filterByWorkSet(lt, ids, true);
}

// Looks for the database that the work set's objects came from. The fallback is answered when the
// transaction does not open, is not of the kXrefDb type, or has no object with an origin; a
// failure to get the iterator gives null instead.
KoDbDatabase* OxaAppEditorServicesKova::getLTransactionRefDb(const KoDbObjectId& lt, KoDbDatabase* fallback)
{
    KoDbObjectPointer<KoDbLongTransaction> open;
    if (openTransaction(lt, open) != Kova::eOk || open->type() != KoDbLongTransaction::kXrefDb)
        return fallback;
    KoDbLongTransWorkSetIterator* raw = nullptr;
    if (open->newWorkSetIterator(raw, false, false) != Kova::eOk || !raw)
        return nullptr;
    std::unique_ptr<KoDbLongTransWorkSetIterator> it(raw);
    for (; !it->done(); it->step()) {
        // The first object with a known origin decides, and the rest of the set is not looked at.
        const KoDbObjectId origin = open->originObject(it->objectId());
        if (!it->objectId().isNull() && !origin.isNull())
            return origin.database();
    }
    return fallback;
}

namespace {

// What a draw's own regeneration type, a running render or plot and its view decide; 0 when
// the visual style is to decide.
int kindBeforeStyle(const OxaAppEditorServicesKova* services, int regenType, const KoGsView* view)
{
    KoDbDatabase* db = kodbHostApplicationServices()->workingDatabase();
    KoGeVector3d dir;
    // The order is the rule: a render comes before a plot, both come before the view, and a
    // missing view gives 1. The values for render and plot match those of renderOrPlot.
    if (services->renderCommandActive(dir, db))
        return 9;
    if (services->plotCommandActive(dir, db) && (regenType == 3 || regenType == 4))
        return regenType == 4 ? 9 : 8;
    if (!view)
        return 1;
    // A full render device settles the kind as 9. The 0 is no kind but the sign for the caller to
    // go on to the visual style.
    return view->getDevice()->rendererType() == KoGsDevice::kFullRender ? 9 : 0;
}

int kindOfStyle(const KoDbObjectId& style)
{
    // Without a visual style the kind is 2; otherwise the style decides.
    return style.isNull() ? 2 : OxaVisualStyleUtils::viewportRegenType(style);
}

} // namespace

int OxaAppEditorServicesKova::viewportRegenType(KoGiViewportDraw* vd) const
{
    if (!vd)
        return 1;
    // Any value but 0 is final, so the style is looked up only when nothing before it has decided.
    if (int kind = kindBeforeStyle(this, vd->regenType(), kogsViewViewport(vd)))
        return kind;
    return kindOfStyle(OxaVisualStyleUtils::visualStyleId(vd));
}

int OxaAppEditorServicesKova::worldRegenType(KoGiWorldDraw* wd) const
{
    if (!wd)
        return 1;
    const KoGsView* view = kogsViewWorld(wd);
    if (int kind = kindBeforeStyle(this, wd->regenType(), view))
        return kind;
    // The view is not null here: without one kindBeforeStyle answers 8, 9 or 1, and the method has
    // already returned.
    return kindOfStyle(OxaVisualStyleUtils::visualStyleOf(view->getClientViewInfo().viewportObjectId));
}
