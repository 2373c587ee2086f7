// The older exporter's record, its transmittal entry with the two set-ups, the conversion driver
// and the steps it runs through the current exporter's.
#include "ObjectExploderImp/OxaObjectExploderImpOld.h"
#include "ObjectExploderImp/OxaObjectExploderImpOldTurn.h"

#include "App/OxaCoreApp.h"
#include "ObjectExploderImp/OxaExportWalks.h"
#include "ObjectExploderImp/OxaObjExplodeAction.h"
#include "ObjectExploderImp/OxaObjectExploderImp.h"
#include "OxaBasePreferences.h"
#include "OxaBaseServices.h"
#include "OxaBaseUtils.h"
#include "OxaDbEntRef.h"
#include "OxaDbEntity.h"
#include "OxaDbScheduleTable.h"
#include "OxaDbUtils.h"
#include "OxaNotificationMgr.h"
#include "OxaObjRelGraph.h"
#include "Utils/OxaDocLockWrite.h"
#include "Utils/OxauDialogs.h"
#include "ap/KoApApp.h"
#include "ap/KoApDocManager.h"
#include "ap/KoApDocument.h"
#include "db/KoDbBlockTable.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbLayerTable.h"
#include "db/KoDbObjectPointer.h"
#include "db/entities/KoDbBlockReference.h"
#include "db/entities/KoDbViewport.h"
#include "osx/OxaUiTaskDialog.h"

#include <memory>
#include <utility>

namespace {

// Turns of the object-reference pass; each turn only explodes what the turn before cloned.
constexpr int kMaxReferenceTurns = 64;

// The length is tested first, so a text shorter than the prefix is simply no match. "x_walls"
// starts with "X_".
bool startsWithNoCase(const std::wstring& text, const wchar_t* prefix)
{
    const std::wstring p = prefix;
    return text.size() >= p.size() && OxaRmCString(text.substr(0, p.size())).CompareNoCase(prefix) == 0;
}

// Loads the text from the core application's resources, the same source the printed messages use.
OxaRmCString moduleText(int number)
{
    OxaRmCString text;
    text.LoadString(GetOxaCoreAppName(), number);
    return text;
}

} // namespace

const wchar_t* OxaObjectExploderDataOld::s_pszPrefix = L"KOVA-";

OxaObjectExploderDataOld::OxaObjectExploderDataOld() : viewStateText(L"(-)"), filePrefix(s_pszPrefix) {}

OxaObjectExploderDataOld::~OxaObjectExploderDataOld() = default;

// The inner exporter must exist before the three members set from it. Members are initialised in
// the order the class declares them, not in the order written here, so m_twin has to be declared
// ahead of them.
OxaObjectExploderImpOld::OxaObjectExploderImpOld()
    : m_twin(std::make_unique<OxaObjectExploderImp>()), mappings(m_twin->mappings),
      sourceDatabase(m_twin->sourceDatabase), nameCounters(m_twin->nameCounters)
{
    // Marks the inner exporter as working for the older one. Its getFilenameFromUser then only
    // asks that the folder exists, and prints the message about a file it cannot open instead of
    // showing a dialog.
    m_twin->m_old = this;
}

OxaObjectExploderImpOld::~OxaObjectExploderImpOld()
{
    // The target database belongs to this object. This body runs before the members are destroyed,
    // so the inner exporter still exists when its source pointer is cleared below.
    delete targetDatabase;
    targetDatabase = nullptr;
    // The source is the caller's; the inner exporter must not take it for its own.
    m_twin->sourceDatabase = nullptr;
}

// ---------------------------------------------------------------- entry and set-ups

Kova::ErrorStatus OxaObjectExploderImpOld::exportToMorvikePackage(KoDb::KoDbDwgVersion version, KoDbDatabase* db,
                                                                 bool unused)
{
    OxaObjExplodeAction action(OxaObjExplodeAction::kTransmittal);
    // Refused before any option is changed, so a rejected call leaves the settings of the last run
    // as they were.
    if (!db || isLongTransactionHappening())
        return Kova::eInvalidInput;
    fromCommandLine = false;
    // Names made unique in an earlier conversion count nothing in this drawing.
    nameCounters.clear();
    // The options are read from the drawing before it is locked; the lock then lasts until this
    // method returns, over the whole conversion.
    setUpExportToKovaOptionsEPackage(db, version, unused);
    OxaDocLockWrite lock(db);
    if (Kova::ErrorStatus es = lock.lockAndSetCurrent(true); es != Kova::eOk)
        return es;
    return explodeAllImp(db);
}

// The part both set-ups share: what the drawing holds now, plus two fixed switches. The values are
// a snapshot, so a set-up must run again for each drawing. xrefsPresent later decides whether
// explodeAllImp looks at external references at all, and reading the view state also renews
// viewStateText.
void OxaObjectExploderImpOld::setUpFromDrawing(KoDbDatabase* db)
{
    exportRanBefore = ranBefore(db);
    xrefsPresent = scanForXrefs(db);
    viewState = getCurrentViewState(db);
    layoutsHaveContent = hasLayouts(db);
    includeModelSpace = false;
    explodeEnabled = true;
}

// Gives 1 only when tilemode is off and the layouts yield at least one model viewport; a null
// drawing or a failed search gives 0. The tests depend on their order, since model is filled by
// the search just before it is looked at.
int OxaObjectExploderImpOld::viewsOfLayouts(KoDbDatabase* db)
{
    KoDbObjectIdArray paper, model;
    return db && !db->tilemode() && findAllViewportsFromAllLayouts(paper, model, db) == Kova::eOk && !model.isEmpty()
               ? 1
               : 0;
}

// Sets every option the conversion reads, so nothing from an earlier run carries over into a
// package. Versions up to kDwgVersion22 get short symbol names and no layout views. The last
// argument is ignored.
void OxaObjectExploderImpOld::setUpExportToKovaOptionsEPackage(KoDbDatabase* db, KoDb::KoDbDwgVersion version, bool)
{
    setUpFromDrawing(db);
    const bool older = version <= KoDb::kDwgVersion22;
    exportLayouts = older ? 0 : viewsOfLayouts(db);
    shortNames = older;
    reuseViewNames = true;
    bindXrefs = false;
    bindType = 1;
    maintainProps = OxaBasePreferences::maintainExplodedObjectBlockProps(false);
    // The two options exclude each other, so this one is always worked out from maintainProps and
    // must be set after it.
    explodeEachObjectToOwnBlock = !maintainProps;
    maxNameLength = 20;
    eraseEnabled = true;
    verbose = false;
    transmittal = true;
}

// Unlike the package set-up, this one leaves bindXrefs, bindType and maintainProps alone. The
// caller must have set them before, maintainProps above all, because explodeEachObjectToOwnBlock
// is derived from it here.
void OxaObjectExploderImpOld::setUpExportToKovaOptions(KoDbDatabase* db, bool olderFormat)
{
    setUpFromDrawing(db);
    exportLayouts = olderFormat ? 0 : viewsOfLayouts(db);
    shortNames = olderFormat;
    reuseViewNames = true;
    explodeEachObjectToOwnBlock = !maintainProps;
    maxNameLength = 20;
    eraseEnabled = true;
    verbose = false;
    transmittal = true;
}

// Recognises an earlier export by the layers it leaves: one whose name starts with "X_" or
// "OxaObjExplode_", in any case, is enough. False can also mean that the layers could not be read,
// as the first unreadable one ends the search.
bool OxaObjectExploderImpOld::ranBefore(KoDbDatabase* db)
{
    if (!db)
        return false;
    KoDbObjectIdArray layers;
    if (OxaExportWalks::records<KoDbLayerTable, KoDbLayerTableIterator>(db->layerTableId(), layers) != Kova::eOk)
        return false;
    for (int i = 0; i < layers.length(); ++i) {
        KoDbObjectPointer<KoDbLayerTableRecord> layer(layers[i], KoDb::kForRead);
        std::wstring name;
        if (layer.openStatus() != Kova::eOk || layer->getName(name) != Kova::eOk)
            return false;
        if (startsWithNoCase(name, L"X_") || startsWithNoCase(name, L"OxaObjExplode_"))
            return true;
    }
    return false;
}

// Tells whether a layout other than model space holds something of its own. A sheet with just its
// first viewport and references to the block QYLADD_ZZ counts as empty; a second viewport or any
// other entity makes the answer true. A block or reference that cannot be opened gives false.
bool OxaObjectExploderImpOld::hasLayouts(KoDbDatabase* db)
{
    if (!db)
        return false;
    KoDbObjectId title;
    {
        KoDbObjectPointer<KoDbBlockTable> table(db->blockTableId(), KoDb::kForRead);
        if (table.openStatus() != Kova::eOk)
            return false;
        // If the drawing has no such block the id stays null, and the test further down then lets
        // every block reference count as content. The inner braces end the table's pointer before
        // the blocks are walked.
        table->getAt(L"QYLADD_ZZ", title);
    }
    KoDbObjectIdArray blocks;
    if (OxaExportWalks::blocks(db, blocks) != Kova::eOk)
        return false;
    for (int b = 0; b < blocks.length(); ++b) {
        KoDbObjectPointer<KoDbBlockTableRecord> block(blocks[b], KoDb::kForRead);
        if (block.openStatus() != Kova::eOk)
            return false;
        std::wstring name;
        block->getName(name);
        if (!block->isLayout() || OxaRmCString(name).CompareNoCase(L"*Model_Space") == 0)
            continue;
        // Set anew for each layout, since the first viewport of a layout stands for the sheet
        // itself and is no content.
        bool sheetViewport = true;
        for (KoDbObjectId id : OxaExportWalks::entities(blocks[b])) {
            if (sheetViewport && id.objectClass() && id.objectClass()->isDerivedFrom(KoDbViewport::desc())) {
                sheetViewport = false;
                continue;
            }
            if (id.objectClass() && id.objectClass()->isDerivedFrom(KoDbBlockReference::desc())) {
                KoDbObjectPointer<KoDbBlockReference> ref(id, KoDb::kForRead);
                if (ref.openStatus() != Kova::eOk)
                    return false;
                // Only references to that one block are passed over; one to any other block falls
                // through to the return below.
                if (!title.isNull() && ref->blockTableRecord() == title)
                    continue;
            }
            return true;
        }
    }
    return false;
}

// Keeps the number and the text in step: 0 loads text 11992, 1 loads 11991 and any other state
// 11993. Calling it therefore also changes viewStateText.
int OxaObjectExploderImpOld::getCurrentViewState(KoDbDatabase* db)
{
    const int state = Turn(*this)->getCurrentViewState(db);
    viewStateText = moduleText(state == 0 ? 11992 : state == 1 ? 11991 : 11993);
    return state;
}

// ---------------------------------------------------------------- the driver

Kova::ErrorStatus OxaObjectExploderImpOld::explodeAllImp(KoDbDatabase* db)
{
    // Without a drawing from the caller the current document's is taken; if there is none either,
    // the run ends before anything is changed.
    if (!db)
        if (KoApDocManager* docs = kodocManager(); docs && docs->curDocument())
            db = docs->curDocument()->database();
    if (!db)
        return Kova::eExplodeBeforeTransform; // no drawing
    // Declared ahead of all the steps, so it stays in force through each of them and ends on every
    // way out, the early returns included.
    OxaExportWalks::UnlockedLayers<OxaObjectExploderImpOld> unlocked(*this, db);
    if (xrefsPresent) {
        if (Kova::ErrorStatus es = processXrefs(db); es != Kova::eOk) {
            // eXRefDependent means the user chose to stop, which needs no error message; every
            // other failure is reported.
            if (es != Kova::eXRefDependent)
                Oxa::koutPrintf(GetOxaCoreAppName(), 11968);
            return es;
        }
    }
    // Comes after the references are bound and before anything is exploded, since the explosion
    // below works with these mappings.
    if (transmittal && mappings.isInitialized(false))
        mappings.computeFinalMapping();

    OxaBaseServices* services = OxaBaseServices::service();
    OxaObjRelGraph* graph = services ? services->objRelGraph(db) : nullptr;
    if (!graph) {
        Oxa::koutPrintf(GetOxaCoreAppName(), 11969);
        return Kova::eNullObjectPointer;
    }
    // Lasts until the return, so the explosion, the renaming and the erasing all run under it.
    OxaExportWalks::SuppressedNotifications suppressed(graph, services->notificationMgr());

    // From here es carries the chain: each step runs only while all before it succeeded. If the
    // explosion fails, no name is shortened and nothing is erased, so the objects that were not
    // converted are still in the drawing.
    Kova::ErrorStatus es = Kova::eOk;
    if (explodeEnabled && (es = explodeAllOxaObjects(db)) != Kova::eOk)
        Oxa::koutPrintf(GetOxaCoreAppName(), 11974);
    if (es == Kova::eOk && shortNames && (es = shortenAllSymbolNames(db)) != Kova::eOk)
        Oxa::koutPrintf(GetOxaCoreAppName(), 11984);
    // Erasing has to follow the explosion, which reads the very objects that are removed here. The
    // instance counts are cleared only once the erasing has succeeded.
    if (es == Kova::eOk && eraseEnabled) {
        if ((es = eraseAllOxaObjects(db)) != Kova::eOk)
            Oxa::koutPrintf(GetOxaCoreAppName(), 11971);
        else
            OxaObjectExploderImp::clearAddOnInstanceCounts(db);
    }
    if (es == Kova::eOk)
        removeConfigInformationFromViewports(db);

    return es;
}

// Asks the user only outside a transmittal, when there are references and binding was not already
// chosen. Otherwise, and after consent, the listed references are bound without a question.
Kova::ErrorStatus OxaObjectExploderImpOld::processXrefs(KoDbDatabase* db)
{
    OxaRmCStringArray names;
    if (Kova::ErrorStatus es = collectXrefs(db, names); es != Kova::eOk)
        return es;
    if (!transmittal && names.GetSize() > 0 && !bindXrefs) {
        if (fromCommandLine) {
            bool yes = true;
            // Two ways to stop: a broken-off prompt gives eInvalidInput, which explodeAllImp
            // reports, while a plain no gives eXRefDependent, which it passes on in silence.
            if (Oxau::yesNoPromptDef(moduleText(11996).GetString(), yes, true) != 3)
                return Kova::eInvalidInput;
            if (!yes)
                return Kova::eXRefDependent;
        } else {
            OxaUiTaskDialog dialog(moduleText(12076), KovaGetCurrentDwgView());
            dialog.setFlags(16, true);
            dialog.setMainInstruction(moduleText(12077).GetString());
            dialog.addButton(1001, 12078, 12079);
            dialog.addButton(1000, 12080, 12081);
            // The default button is the one that stops the export, with the same status as a no at
            // the prompt.
            dialog.setDefaultButton(1001);
            if (dialog.showDialog() == 1001)
                return Kova::eXRefDependent;
        }
    }
    return Turn(*this)->bindListedXrefs(names, db);
}

// Works in two passes: first the object references, turn by turn, because exploding one can bring
// up others; then the remaining entities. Everything handled goes into processed, which keeps an
// object from being exploded twice and shows at the end what was missed.
Kova::ErrorStatus OxaObjectExploderImpOld::explodeAllOxaObjects(KoDbDatabase* db)
{
    // The six lists of views are filled once here and used by both passes.
    KoDbObjectIdArray pv(0, 8), pl(0, 8), pb(0, 8), mv(0, 8), ml(0, 8), mb(0, 8);
    getViewsToExplode(pv, pl, pb, mv, ml, mb, db);
    OxaBaseServices* services = OxaBaseServices::service();
    OxaObjRelGraph* graph = services ? services->objRelGraph(db) : nullptr;
    if (!graph) {
        Oxa::koutPrintf(GetOxaCoreAppName(), 11969);
        return Kova::eInvalidInput;
    }

    // Tables that update themselves would follow every object the explosion adds and erases.
    const bool mapped = transmittal && mappings.isInitialized(false);
    // With mappings in use, the tables to hold still are those of the source drawing, and there
    // are none to hold if no source is set. Otherwise they are the tables of the drawing being
    // converted.
    OxaObjRelGraph* tableGraph = mapped ? (sourceDatabase ? services->objRelGraph(sourceDatabase) : nullptr) : graph;
    // Tables that survive the conversion get their switches back.
    OxaObjectExploderImp::ScheduleTablesHeld held(tableGraph, mapped || !eraseEnabled);

    KoDbObjectIdArray processed(1024, 8), work(1024, 8);
    const bool ownBlock = explodeEachObjectToOwnBlock, keepProps = maintainProps;
    // Both options are off while references are exploded; the old values are kept in the two
    // constants above and put back before the second pass.
    explodeEachObjectToOwnBlock = maintainProps = false;
    KoDbObjectIdArray gathered;
    // Gathered into this frame's list: the gathering stops on every way out of it.
    struct Gathering {
        OxaExportToMorvikMappings& mappings;
        ~Gathering() { mappings.gatherClonedOxaEnts(nullptr); }
    } const gathering{mappings};
    // Without mappings nothing is gathered, and the list stays empty for the whole loop.
    if (mapped)
        mappings.gatherClonedOxaEnts(&gathered);
    for (int turn = 0; turn < kMaxReferenceTurns; ++turn) {
        KoDbObjectIdArray references;
        graph->getObjectsOfType(OxaDbEntRef::desc(), references, false, true);
        // Clones gathered in the last turn join the references found through the graph. The list
        // is emptied afterwards, so the next turn sees only clones made in between.
        if (transmittal && !gathered.isEmpty()) {
            for (int i = 0; i < gathered.length(); ++i)
                references.append(gathered[i]);
            gathered.removeAll();
        }
        weedOutErasedAndProcessed(references, processed, work);
        // Normally ends the loop well before the limit. If reference A brings up B, the first turn
        // explodes A, the second only B because A is in processed, and the third finds nothing
        // left.
        if (work.isEmpty())
            break;
        {
            // The views are set just for this one call; the braces end them before the lists are
            // updated.
            Views views(*this, pv, pl, pb, mv, ml, mb);
            Turn(*this)->explodeGraphicsForViewport(KoDbObjectId(), KoDbObjectId(), KoDbObjectId(), work, db);
        }
        // Must be done before the next turn, which would otherwise pick up the same references
        // again.
        for (int i = 0; i < work.length(); ++i)
            processed.append(work[i]);
        work.removeAll();
    }
    explodeEachObjectToOwnBlock = ownBlock;
    maintainProps = keepProps;
    // Stops the gathering before the second pass, so its clones are not added to a list nobody
    // reads any more.
    mappings.gatherClonedOxaEnts(nullptr);

    KoDbObjectIdArray entities(1024, 8), rest(1024, 8);
    // Asked of the graph again because the first pass has changed what the drawing contains;
    // weeding then leaves only living entities that were not yet handled.
    graph->getObjectsOfType(OxaDbEntity::desc(), entities, false, true);
    weedOutErasedAndProcessed(entities, processed, rest);
    // A transmittal goes through the drawing by its layouts and does not use rest for exploding;
    // the other way explodes exactly the entities in rest.
    if (transmittal) {
        explodeObjectsExportToMorvik(pv, pl, pb, mv, ml, mb, db);
        // The layout walk has taken every object it found there; only objects it made itself
        // would be left unexploded.
        for (int i = 0; i < rest.length(); ++i)
            processed.append(rest[i]);
    } else {
        explodeObjects(rest, processed, pv, pl, pb, mv, ml, mb, db);
    }

    // A last count. Whatever is neither erased nor in processed was left unexploded, and the user
    // is told so. This is a warning only: the method still returns eOk, and the steps after it go
    // on.
    KoDbObjectIdArray all(1024, 8), left;
    graph->getObjectsOfType(OxaDbEntity::desc(), all, false, true);
    weedOutErasedAndProcessed(all, processed, left);
    if (!left.isEmpty())
        Oxa::alertBox(moduleText(11994).GetString());

    // Given back only now, after the last look at the graph, so no table updates itself while
    // objects are still being exploded or counted.
    held.giveBack();
    return Kova::eOk;
}

Kova::ErrorStatus OxaObjectExploderImpOld::eraseAllOxaObjects(KoDbDatabase* db)
{
    return Turn(*this)->eraseAllOxaObjects(db);
}

void OxaObjectExploderImpOld::eraseOxaDictionaries(KoDbDictionary* dict)
{
    Turn(*this)->eraseOxaDictionaries(dict);
}

// ---------------------------------------------------------------- steps of the current exporter

bool OxaObjectExploderImpOld::scanForXrefs(KoDbDatabase* db) { return Turn(*this)->scanForXrefs(db); }
bool OxaObjectExploderImpOld::hasXrefs(KoDbDatabase* db) { return Turn(*this)->hasXrefs(db); }
Kova::ErrorStatus OxaObjectExploderImpOld::collectXrefs(KoDbDatabase* db, OxaRmCStringArray& names)
{
    return Turn(*this)->collectXrefs(db, names);
}
void OxaObjectExploderImpOld::markNodesAsVisited(KoDbXrefGraphNode* node, KoDbObjectId rootBlock)
{
    // Called on the class and not through Turn, so no setting of this object has any influence on
    // it.
    OxaObjectExploderImp::markNodesAsVisited(node, rootBlock);
}
bool OxaObjectExploderImpOld::isLongTransactionHappening() { return OxaObjectExploderImp::isLongTransactionHappening(); }
void OxaObjectExploderImpOld::removeConfigInformationFromViewports(KoDbDatabase* db)
{
    Turn(*this)->removeConfigInformationFromViewports(db);
}
// Fills layers with what it unlocked; the same list has to be handed to relockLockedLayers
// afterwards.
Kova::ErrorStatus OxaObjectExploderImpOld::findAndUnlockLockedLayers(KoDbObjectIdArray& layers, KoDbDatabase* db)
{
    return Turn(*this)->findAndUnlockLockedLayers(layers, db);
}
void OxaObjectExploderImpOld::relockLockedLayers(const KoDbObjectIdArray& layers) { Turn(*this)->relockLockedLayers(layers); }
Kova::ErrorStatus OxaObjectExploderImpOld::collectBlkEnts(KoDbBlockTableRecord* block, KoDbObjectIdArray& entities)
{
    return OxaObjectExploderImp::collectBlkEnts(block, entities);
}
bool OxaObjectExploderImpOld::isOxaObject(const KoDbObject* obj) { return OxaObjectExploderImp::isOxaObject(obj); }
void OxaObjectExploderImpOld::searchOneDictionary(KoDbDictionary* dict, KoDbObjectIdArray& found)
{
    Turn(*this)->searchOneDictionary(dict, found);
}
// explodeAllImp runs this after the explosion, so that names the explosion itself added are
// shortened too.
Kova::ErrorStatus OxaObjectExploderImpOld::shortenAllSymbolNames(KoDbDatabase* db)
{
    return Turn(*this)->shortenAllSymbolNames(db);
}
// A null table is not an error here but comes back as eNullObjectPointer from the reading of the
// names.
Kova::ErrorStatus OxaObjectExploderImpOld::shortenSymbolNames(KoDbSymbolTable* table)
{
    return Turn(*this)->shortenSymbolNames(table);
}
// Adds to both lists without emptying them, so pass empty ones.
Kova::ErrorStatus OxaObjectExploderImpOld::getSymbolNamesAndIds(KoDbSymbolTable* table, OxaRmCStringArray& names,
                                                               KoDbObjectIdArray& ids)
{
    return Turn(*this)->getSymbolNamesAndIds(table, names, ids);
}
// Pass two different lists: newNames is cleared before names is read.
Kova::ErrorStatus OxaObjectExploderImpOld::shortenNames(const OxaRmCStringArray& names, OxaRmCStringArray& newNames)
{
    return Turn(*this)->shortenNames(names, newNames);
}
void OxaObjectExploderImpOld::eraseObjects(const KoDbObjectIdArray& ids) { Turn(*this)->eraseObjects(ids); }
Kova::ErrorStatus OxaObjectExploderImpOld::convertOxaFieldsToText(KoDbDatabase* db)
{
    return Turn(*this)->convertOxaFieldsToText(db);
}
Kova::ErrorStatus OxaObjectExploderImpOld::eraseExtensionDictionaries(KoDbDatabase* db)
{
    return Turn(*this)->eraseExtensionDictionaries(db);
}
void OxaObjectExploderImpOld::eraseEmptyExtensionDictionaries(const KoDbObjectIdArray& entities)
{
    Turn(*this)->eraseEmptyExtensionDictionaries(entities);
}
// Prints nothing when it fails; the status goes back as it came, and telling the user is left to
// the caller.
Kova::ErrorStatus OxaObjectExploderImpOld::eraseAllEmptyOxaDicts(KoDbDatabase* db)
{
    return Turn(*this)->eraseAllEmptyOxaDicts(db);
}
