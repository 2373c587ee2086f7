// The options that follow from the drawing and the version, the conversion driver, and the
// external references of the working copy.
#include "OxaBasePreferences.h"
#include "ObjectExploderImp/OxaObjectExploderImp.h"

#include "App/OxaCoreApp.h"
#include "OxaAppNol.h"
#include "OxaBaseServices.h"
#include "OxaDbEntity.h"
#include "OxaDbObject.h"
#include "OxaDispRepMgr.h"
#include "OxaNotificationMgr.h"
#include "OxaObjRelGraph.h"
#include "rx/KoRxClass.h"
#include "rx/KoRxDictionary.h"
#include "rx/KoRxSystem.h"
#include "OxaBaseUtils.h"
#include "OxaDbUtils.h"
#include "ObjectExploderImp/OxaExportWalks.h"
#include "Utils/OxaDocLockWrite.h"
#include "ap/KoApDocManager.h"
#include "ap/KoApDocument.h"
#include "db/KoDbBlockTable.h"
#include "db/KoDbDictionary.h"
#include "db/file/KoDbProxyObject.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbObjectPointer.h"
#include "db/KoDbXrefGraph.h"
#include "db/file/KoDbDwgVersion.h"
#include "db/entities/KoDbViewport.h"
#include "ed/KoEdXref.h"
#include "ed/jig/KoEdView.h"

#include <memory>
#include <set>

// Derives the options from the drawing and the target version. It only reads the drawing, and it
// overwrites values set earlier on this object, such as maintainProps and maxNameLength.
void OxaObjectExploderImp::setUpExportToMorvikOptions(KoDbDatabase* db, KoDb::KoDbDwgVersion version)
{
    // A version no format has (nothing stored yet gives -1) is written as the newest, so it is
    // set up as the newest: otherwise it would count as old, with short names and no per-view layers.
    if (!kohost::isKnownDwgVersion(version))
        version = KoDb::kDwgVersionCurrent;
    xrefsPresent = scanForXrefs(db);
    viewState = getCurrentViewState(db);
    exportLayouts = 0;
    // Layouts are exported only for versions above kDwgVersion22, with a layout current, and when
    // some layout has a viewport besides its first. A drawing left in tiled model space keeps 0
    // even if its layouts have such viewports.
    if (version > KoDb::kDwgVersion22 && db && !db->tilemode()) {
        KoDbObjectIdArray paper, model;
        if (findAllViewportsFromAllLayouts(paper, model, db) == Kova::eOk && !model.isEmpty())
            exportLayouts = 1;
    }
    maintainProps = OxaBasePreferences::maintainExplodedObjectBlockProps(false);
    // The two switches are opposites: keeping the properties rules out a block of its own for each
    // object.
    explodeEachObjectToOwnBlock = !maintainProps;
    maxNameLength = 20;
    // With kDwgVersion21 this is true and explodeAllImp shortens the symbol names after the
    // explosion; from kDwgVersion23 on the names stay as they are.
    shortNames = version < KoDb::kDwgVersion23;
    verbose = false;
}

// Runs the conversion in a fixed order: references, proxies, mapping, explosion, names, removal.
// References are bound first so that what they bring into the drawing goes through the later steps
// too. Without an argument the current document's drawing is converted.
Kova::ErrorStatus OxaObjectExploderImp::explodeAllImp(KoDbDatabase* db)
{
    OxaCoreApp* app = OxaCoreApp::getApp();
    // The type is the one set by OxaObjExplodeAction: 2 is export, also assumed when there is no
    // application object, and 3 is transmittal, for which references are not processed.
    const int explodeType = app ? app->explodeType() : 2;
    if (!db)
        if (KoApDocManager* docs = kodocManager(); docs && docs->curDocument())
            db = docs->curDocument()->database();
    if (!db)
        return Kova::eExplodeBeforeTransform; // no drawing
    // Taken only once the drawing is known, so that a missing argument still locks its document.
    OxaDocLockWrite lock(db);
    if (Kova::ErrorStatus es = lock.lockAndSetCurrent(true); es != Kova::eOk)
        return es;
    // A named local, so it lives until the function returns and spans every step below, including
    // the early returns.
    OxaExportWalks::UnlockedLayers<OxaObjectExploderImp> unlocked(*this, db);

    if (xrefsPresent && explodeType != 3) {
        if (Kova::ErrorStatus es = processXrefs(db); es != Kova::eOk) {
            // Status 96 is passed on without the general message; the caller still gets it as a
            // failure.
            if (es != 96)
                Oxa::koutPrintf(GetOxaCoreAppName(), 11968);
            return es;
        }
    }

    // The qualification is needed because the methods named convertProxies hide the option of the
    // same name in the base class. The statuses of the proxy steps are not looked at, so a proxy
    // that fails does not stop the export.
    if (OxaObjectExploderData::convertProxies) {
        OxaObjectExploderImp::convertProxies(db, createdReferences);
        Oxa::eraseProxiesFromDictionaries(db);
    }

    // The final mapping is computed after references and proxies have changed the drawing and
    // before the explosion starts. Without initialized mappings the step is skipped.
    if (mappings.isInitialized(false))
        mappings.computeFinalMapping();

    OxaBaseServices* services = OxaBaseServices::service();
    OxaObjRelGraph* graph = services ? services->objRelGraph(db) : nullptr;
    if (!graph) {
        Oxa::koutPrintf(GetOxaCoreAppName(), 11969);
        return Kova::eNullObjectPointer;
    }
    // Declared after the graph is known to exist and kept to the end of the function, so it covers
    // the explosion, the renaming and the removal alike.
    OxaExportWalks::SuppressedNotifications suppressed(graph, services->notificationMgr());

    Kova::ErrorStatus es = explodeAllOxaObjects(db);
    if (es != Kova::eOk)
        Oxa::koutPrintf(GetOxaCoreAppName(), 11974);
    // Each step runs only while es is still eOk, so the first failure prints its one message and
    // is returned. With shortNames false the assignment is never reached, es stays eOk and the
    // removal below goes ahead.
    if (es == Kova::eOk && shortNames && (es = shortenAllSymbolNames(db)) != Kova::eOk)
        Oxa::koutPrintf(GetOxaCoreAppName(), 11984);
    if (es == Kova::eOk && (es = eraseAllOxaObjects(db)) != Kova::eOk)
        Oxa::koutPrintf(GetOxaCoreAppName(), 11971);
    // Final tidying, reached only after a successful removal. Its results are not checked, so it
    // cannot turn the export into a failure.
    if (es == Kova::eOk) {
        clearAddOnInstanceCounts(db);
        removeZEBXdata(db);
        removeConfigInformationFromViewports(db);
    }

    return es;
}

void OxaObjectExploderImp::clearAddOnInstanceCounts(KoDbDatabase* db)
{
    std::vector<const KoRxClass*> roots{OxaDbEntity::desc(), OxaDbObject::desc()};
    KoRxDictionary* classes = korxClassDictionary();
    if (!classes)
        return;
    // These classes are looked up by name at run time and need no header of their modules. A name
    // that is not registered simply adds no root.
    for (const wchar_t* name : {L"OxaDbNotificationTracker", L"KoOxaBinRecord", L"OxaDbRefEditStatusTracker",
                                L"OxaDbStdStyleChangeTracker", L"OxaDbMvBlockRefAnnoScaleContextData",
                                L"OxabDbLabelCurveAnnoScaleContextData"})
        if (const KoRxClass* cls = KoRxClass::cast(classes->at(name)))
            roots.push_back(cls);
    for (KoRxDictionaryIterator it(classes); !it.done(); it.next()) {
        const KoRxClass* cls = KoRxClass::cast(it.object());
        if (!cls)
            continue;
        for (const KoRxClass* root : roots)
            if (cls->isDerivedFrom(root)) {
                db->clearDbInstanceCount(cls);
                // One matching root is enough, so a class is cleared once even if it descends from
                // several of them.
                break;
            }
    }
}

// Removes the add-on's entities, objects, fields and dictionaries after the explosion has drawn
// them. It needs the relation graph, and unlocks layers for itself so that it does not depend on
// its caller having done so.
Kova::ErrorStatus OxaObjectExploderImp::eraseAllOxaObjects(KoDbDatabase* db)
{
    KoDbObjectIdArray locked;
    findAndUnlockLockedLayers(locked, db);
    OxaBaseServices* services = OxaBaseServices::service();
    OxaObjRelGraph* graph = services ? services->objRelGraph(db) : nullptr;
    if (!graph) {
        Oxa::koutPrintf(GetOxaCoreAppName(), 11969);
        // This way out has to relock too, or the layers unlocked above would stay unlocked in the
        // drawing.
        relockLockedLayers(locked);
        return Kova::eInvalidInput;
    }
    KoDbObjectIdArray entities(1024, 8), objects(1024, 8);
    // One walk of the exploded drawing, by now mostly what the explosion made, for both lists.
    graph->getObjectsOfTypes({{OxaDbEntity::desc(), &entities}, {OxaDbObject::desc(), &objects}}, false, true);
    eraseObjects(entities);
    // Entities are erased in either case; for the other objects the proxy option decides between
    // erasing them and purging them.
    if (OxaObjectExploderData::convertProxies)
        eraseObjects(objects);
    else
        purgeObjects(db, objects);
    convertOxaFieldsToText(db);
    eraseExtensionDictionaries(db);
    // Comes after the erasing steps, since it is these that leave dictionaries empty.
    eraseAllEmptyOxaDicts(db);
    relockLockedLayers(locked);
    return Kova::eOk;
}

void OxaObjectExploderImp::removeConfigInformationFromViewports(KoDbDatabase* db)
{
    OxaBaseServices* services = OxaBaseServices::service();
    OxaDispRepMgr* manager = services ? services->dispRepMgr(db) : nullptr;
    if (!manager)
        return;
    KoDbObjectIdArray layouts, paper, model;
    // Model space is included here, whatever tilemodeView says. The two lists grow with each
    // layout, and a layout that cannot be read is passed over.
    allLayoutBlocks(layouts, db);
    for (int i = 0; i < layouts.length(); ++i)
        findPspaceVportsAndMviews(layouts[i], paper, model);
    for (const KoDbObjectIdArray* list : {&paper, &model})
        for (int i = 0; i < list->length(); ++i)
            manager->setViewConfigId((*list)[i], KoDbObjectId());
}

Kova::ErrorStatus OxaObjectExploderImp::preDatabaseProcessing(KoDbDatabase* db, KoDb::KoDbDwgVersion version)
{
    // Must come before the target is set. It deletes a target still owned from an earlier export
    // and sets m_ownsTarget back to true; run after the two assignments below, it would delete the
    // caller's drawing.
    beginExport();
    setUpExportToMorvikOptions(db, version);
    targetDatabase = db;
    m_ownsTarget = false;
    const wchar_t* file = nullptr;
    // A null drawing becomes eInvalidInput here, and the steps below are then skipped down to the
    // common failure exit.
    Kova::ErrorStatus es = db ? db->getFilename(file) : Kova::eInvalidInput;
    auto* source = new KoDbDatabase(false, true);
    // The source is read from the drawing's file and not copied from memory, so changes not yet
    // saved are absent from it.
    if (es == Kova::eOk)
        es = source->readDwgFile(file ? file : L"", 0x40, false, nullptr);
    if (es == Kova::eOk)
        es = koedXrefResolve(source, true);
    if (es == Kova::eOk)
        es = OxaAppNol::drawingPromoterAndIniter(source, true);
    // Until this point the source belongs to this function alone, so it is deleted here and the
    // members never point to it. The caller gets its own drawing back untouched by deletion.
    if (es != Kova::eOk) {
        delete source;
        targetDatabase = nullptr;
        Oxa::rxErrorMsg(es);
        return es;
    }
    sourceDatabase = source;
    // From here on the source is deleted by convertDatabase, by the next beginExport or by the
    // destructor, whichever comes first.
    m_ownsSource = true;
    // Both databases are given to the mappings before anything is collected from them.
    mappings.srcDatabase(sourceDatabase);
    mappings.dstDatabase(db);
    mappings.collectEpackageSpecificData();
    return Kova::eOk;
}

// The second half of the transmittal path, after a successful preDatabaseProcessing. It works once
// per preparation: the source is gone afterwards, so a second call returns eInvalidInput.
Kova::ErrorStatus OxaObjectExploderImp::convertDatabase(KoDbDatabase* db)
{
    if (!sourceDatabase) {
        targetDatabase = nullptr;
        return Kova::eInvalidInput;
    }
    const Kova::ErrorStatus es = explodeAllImp(db);
    // Done whether or not the conversion succeeded. Clearing the pointer and the flag together
    // keeps the destructor from deleting the source a second time.
    if (m_ownsSource)
        delete sourceDatabase;
    sourceDatabase = nullptr;
    m_ownsSource = false;
    targetDatabase = nullptr;
    return es;
}

bool OxaObjectExploderImp::scanForXrefs(KoDbDatabase* db)
{
    if (!db)
        return false;
    {
        // The inner scope closes the block table again before the blocks are walked.
        KoDbObjectPointer<KoDbBlockTable> table(db->blockTableId(), KoDb::kForRead);
        // When the table cannot be opened the answer is true, so references are still processed
        // rather than silently left out.
        if (table.openStatus() != Kova::eOk)
            return true;
    }
    KoDbObjectIdArray blocks;
    OxaExportWalks::blocks(db, blocks);
    for (int i = 0; i < blocks.length(); ++i) {
        KoDbObjectPointer<KoDbBlockTableRecord> block(blocks[i], KoDb::kForRead);
        // Only resolved references count; one that is unloaded or not found does not make the
        // result true.
        if (block.openStatus() == Kova::eOk && block->xrefStatus() == KoDb::kXrfResolved)
            return true;
    }
    return false;
}

bool OxaObjectExploderImp::hasXrefs(KoDbDatabase* db)
{
    // Resolved first, because the scan counts nothing but resolved references.
    koedXrefResolve(db, true);
    return scanForXrefs(db);
}

// Marks everything that can be reached below a reference, so that collectXrefs can tell nested
// references from top-level ones. If A refers to B and B back to A, a walk from A marks B only.
void OxaObjectExploderImp::markNodesAsVisited(KoDbXrefGraphNode* node, KoDbObjectId rootBlock)
{
    if (!node || node->isMarkedAs(1) || node->btrId() == rootBlock)
        return;
    // Each node once, so that references to each other end the walk; the node the walk starts
    // from is never marked, or a reference that its own references lead back to would be
    // neither bound nor listed.
    std::vector<KoDbXrefGraphNode*> pending{node};
    while (!pending.empty()) {
        KoDbXrefGraphNode* n = pending.back();
        pending.pop_back();
        for (int i = 0; i < n->numOut(); ++i)
            if (KoDbXrefGraphNode* next = n->out(i); next && next != node && !next->isMarkedAs(1)) {
                // Marked when it is queued, not when it is handled, so two references to the same
                // node cannot queue it twice.
                next->markAs(1);
                pending.push_back(next);
            }
    }
}

Kova::ErrorStatus OxaObjectExploderImp::collectXrefs(KoDbDatabase* db, OxaRmCStringArray& names)
{
    KoDbXrefGraph graph;
    // Added before the graph is filled, so that the drawing itself is node 0, from which the
    // references are read below.
    graph.addNode(new KoDbXrefGraphNode(L"", KoDbObjectId(), db, KoDb::kXrfResolved));
    // A graph that cannot be built counts as a drawing without references: the list stays empty
    // and the status is eOk.
    if (koedGetCurDwgXrefGraph(graph, false) != Kova::eOk || graph.numNodes() == 0 || !graph.node(0))
        return Kova::eOk;
    KoDbXrefGraphNode* root = graph.node(0);
    const KoDbObjectId rootBlock = root->btrId();
    std::vector<KoDbXrefGraphNode*> topLevel;
    for (int i = 0; i < root->numOut(); ++i) {
        KoDbXrefGraphNode* n = root->out(i);
        if (n && n->xrefStatus() == KoDb::kXrfResolved && n->database() && !n->isMarkedAs(1)) {
            topLevel.push_back(n);
            markNodesAsVisited(n, rootBlock);
        }
    }
    // The second look at the marks makes the result independent of order. If the drawing refers to
    // B and then to A, and A also refers to B, B is listed first, the walk from A marks it, and
    // here it is dropped.
    for (KoDbXrefGraphNode* n : topLevel) {
        if (n->isMarkedAs(1))
            continue;
        KoDbObjectPointer<KoDbBlockTableRecord> block(n->btrId(), KoDb::kForRead);
        std::wstring name;
        if (block.openStatus() == Kova::eOk && block->getName(name) == Kova::eOk)
            names.Add(OxaRmCString(name));
    }
    return Kova::eOk;
}

Kova::ErrorStatus OxaObjectExploderImp::processXrefs(KoDbDatabase* db)
{
    OxaRmCStringArray names;
    if (Kova::ErrorStatus es = collectXrefs(db, names); es != Kova::eOk)
        return es;
    return bindListedXrefs(names, db);
}

Kova::ErrorStatus OxaObjectExploderImp::bindListedXrefs(const OxaRmCStringArray& names, KoDbDatabase* db)
{
    for (int i = 0; i < names.GetSize(); ++i) {
        // With binding switched off each reference is only reported and stays a reference; the
        // function still succeeds.
        if (!bindXrefs) {
            Oxa::koutPrintf(GetOxaCoreAppName(), 12015, names[i].GetString());
            continue;
        }
        Oxa::koutPrintf(GetOxaCoreAppName(), 12013, names[i].GetString());
        // The first failure ends the loop. References bound before it stay bound, and the rest are
        // left alone.
        if (Kova::ErrorStatus es = koedXrefBind(names[i].GetString(), bindType == 1, false, db); es != Kova::eOk) {
            Oxa::koutPrintf(GetOxaCoreAppName(), 12014, Oxa::rxErrorStr(es).GetString());
            return es;
        }
    }
    return Kova::eOk;
}

int OxaObjectExploderImp::getCurrentViewState(KoDbDatabase* db)
{
    if (!db || db->tilemode())
        return 0;
    // The editor's viewport belongs to the user's drawing; the copy's object of its handle is meant.
    const KoDbObjectId editor = koedGetCurViewportObjectId();
    KoDbObjectId current;
    // The handle is the same in a copy of the drawing, while the object id is not. Without a
    // viewport of that handle the state is 2, a model viewport.
    if (editor.isNull() || db->getObjectId(current, false, editor.handle()) != Kova::eOk)
        return 2;
    return current == db->paperSpaceVportId() ? 1 : 2;
}

// Appends to the list without emptying it first. Model space is itself a layout block and is left
// out unless tilemodeView is set.
Kova::ErrorStatus OxaObjectExploderImp::findAllLayoutBlkSpaces(KoDbObjectIdArray& blocks, KoDbDatabase* db)
{
    KoDbObjectIdArray all;
    if (Kova::ErrorStatus es = OxaExportWalks::blocks(db, all); es != Kova::eOk)
        return es;
    for (int i = 0; i < all.length(); ++i) {
        KoDbObjectPointer<KoDbBlockTableRecord> block(all[i], KoDb::kForRead);
        if (block.openStatus() != Kova::eOk || !block->isLayout())
            continue;
        std::wstring name;
        block->getName(name);
        if (!tilemodeView && OxaRmCString(name).CompareNoCase(L"*Model_Space") == 0)
            continue;
        blocks.append(all[i]);
    }
    return Kova::eOk;
}

Kova::ErrorStatus OxaObjectExploderImp::allLayoutBlocks(KoDbObjectIdArray& blocks, KoDbDatabase* db)
{
    const bool tilemode = tilemodeView;
    // Borrows the member as an argument to findAllLayoutBlkSpaces, which then keeps model space.
    // There is no return before the old value is put back, so a failed walk restores it too.
    tilemodeView = true;
    const Kova::ErrorStatus es = findAllLayoutBlkSpaces(blocks, db);
    tilemodeView = tilemode;
    return es;
}

Kova::ErrorStatus OxaObjectExploderImp::findPspaceVportsAndMviews(KoDbObjectId layoutBlock, KoDbObjectIdArray& paper,
                                                                 KoDbObjectIdArray& model)
{
    KoDbObjectPointer<KoDbBlockTableRecord> block(layoutBlock, KoDb::kForRead);
    if (block.openStatus() != Kova::eOk) {
        Oxa::koutPrintf(GetOxaCoreAppName(), 11983, Oxa::rxErrorStr(block.openStatus()).GetString());
        return block.openStatus();
    }
    KoDbBlockTableRecordIterator* raw = nullptr;
    if (Kova::ErrorStatus es = block->newIterator(raw, true, true); es != Kova::eOk) {
        Oxa::rxErrorMsg(es);
        return es;
    }
    // The iterator handed out by the block belongs to the caller. Being declared after the block
    // pointer, it is destroyed before the block is closed.
    std::unique_ptr<KoDbBlockTableRecordIterator> it(raw);
    // The first viewport of a layout stands for the paper itself, and the others show the model. A
    // layout with viewports A, B and C gives A to paper and B and C to model. The flag starts anew
    // with each call, so several layouts can share the same two lists.
    bool first = true;
    for (; !it->done(); it->step(true, true)) {
        KoDbObjectId id;
        if (it->getEntityId(id) != Kova::eOk)
            continue;
        // A space holds an entity or more per exploded object: only a viewport is opened.
        const KoRxClass* cls = id.objectClass();
        if (!cls || !cls->isDerivedFrom(KoDbViewport::desc()))
            continue;
        KoDbObjectPointer<KoDbViewport> vport(id, KoDb::kForRead);
        if (vport.openStatus() != Kova::eOk)
            continue;
        (first ? paper : model).append(id);
        // Cleared only after a viewport has been opened and listed, so one that cannot be opened
        // does not use up the place of the first.
        first = false;
    }
    return Kova::eOk;
}

// Stops at the first layout that cannot be read, with the viewports of the earlier ones already in
// the lists. setUpExportToMorvikOptions treats that status as having no model viewports.
Kova::ErrorStatus OxaObjectExploderImp::findAllViewportsFromAllLayouts(KoDbObjectIdArray& paper,
                                                                      KoDbObjectIdArray& model, KoDbDatabase* db)
{
    KoDbObjectIdArray layouts;
    if (Kova::ErrorStatus es = findAllLayoutBlkSpaces(layouts, db); es != Kova::eOk)
        return es;
    for (int i = 0; i < layouts.length(); ++i)
        if (Kova::ErrorStatus es = findPspaceVportsAndMviews(layouts[i], paper, model); es != Kova::eOk)
            return es;
    return Kova::eOk;
}
