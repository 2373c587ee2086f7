/*
 * Implements commands that print, refresh and repair the relations between drawing objects. The
 * show and dump commands print relation graphs, for picked objects or for whole databases. The
 * update command refreshes either the picked objects or, without a pick, the drawings of the xref
 * tree, where the objects found in dictionaries and blocks are handed to their graphs. The owner
 * repair gathers objects and their expected owners in two parallel arrays, then sets the owner
 * where it is null. The collecting methods append to arrays the caller passes in, so results of
 * several calls add up.
 */
#include "App/OxaUiCmdObjRelGraph.h"

#include "App/OxaCoreApp.h"
#include "OxaBaseServices.h"
#include "OxaBaseUtils.h"
#include "OxaDatabaseData.h"
#include "OxaDbEntity.h"
#include "OxaDbGeo.h"
#include "OxaDbObject.h"
#include "OxaDbUtils.h"
#include "Utils/OxaWalkEntry.h"
#include "OxaObjRelGraph.h"
#include "OxaStrObjIdList.h"
#include "Prompt/OxaUiPrEntitySet.h"
#include "Utils/OxauSelection.h"
#include "db/KoDbBlockTable.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbDictionary.h"
#include "db/KoDbField.h"
#include "db/KoDbHostApplicationServices.h"
#include "db/KoDbObjectPointer.h"
#include "db/KoDbXrefGraph.h"
#include "db/entities/KoDbBlockReference.h"
#include "ed/KoEdInput.h"
#include "ed/KoEdXref.h"
#include "ed/KoutPrintf.h"

#include <map>
#include <memory>
#include <set>
#include <vector>

namespace {

constexpr int kFieldContext = 32;

KoDbDatabase* workingDb() { return kodbHostApplicationServices()->workingDatabase(); }

// Null when there is no service or no database, so each caller tests the result before using it.
OxaObjRelGraph* graphOf(const KoDbDatabase* db)
{
    OxaBaseServices* base = OxaBaseServices::service();
    return base && db ? base->objRelGraph(db) : nullptr;
}

// Marks the object modified with undo recording, as an edit of it would.
void touch(KoDbObject* obj) { obj->assertWriteEnabled(true, true); }

// An object that was already open for write can be changed just as well, so eWasOpenForWrite
// counts as success.
bool writable(Kova::ErrorStatus es) { return es == Kova::eOk || es == Kova::eWasOpenForWrite; }

// The arrays run in parallel: owners[i] is the expected owner of objects[i]. Both are filled only
// through here, which keeps their lengths equal; fixDictionaryOwners relies on that when it
// indexes both with one counter.
void addPair(KoDbObjectIdArray& objects, KoDbObjectIdArray& owners, KoDbObjectId object, KoDbObjectId owner)
{
    objects.append(object);
    owners.append(owner);
}

// Pairs the object's extension dictionary, if any, with the object, and the dictionaries below it.
void addExtensionDictionary(const KoDbObject* obj, KoDbObjectIdArray& objects, KoDbObjectIdArray& owners)
{
    const KoDbObjectId extId = obj->extensionDictionary();
    if (extId.isNull())
        return;
    // The pair is recorded before the dictionary is opened, so a dictionary that does not open for
    // read is still on record with its owner.
    addPair(objects, owners, extId, obj->objectId());
    KoDbObjectPointer<KoDbDictionary> ext(extId, KoDb::kForRead);
    if (ext.openStatus() == Kova::eOk)
        OxaUiCmdObjRelGraph::searchOneDictionaryForDicts(ext.object(), objects, owners);
}

// Each entity of the block that opens for read.
template <class Visit>
Kova::ErrorStatus forEachEntity(const KoDbBlockTableRecord* block, Visit visit)
{
    KoDbBlockTableRecordIterator* raw = nullptr;
    // Only a failure to create the iterator is returned. Entities that yield no id or do not open
    // are reported and skipped, so eOk does not mean that every entity was visited.
    if (Kova::ErrorStatus es = block->newIterator(raw, true, true))
        return es;
    // The iterator arrives as a raw pointer that has to be deleted here; the unique_ptr does so on
    // each way out.
    std::unique_ptr<KoDbBlockTableRecordIterator> it(raw);
    for (; !it->done(); it->step(true, true)) {
        KoDbObjectId id;
        if (Kova::ErrorStatus es = it->getEntityId(id)) {
            Oxa::rxErrorMsg(es);
            continue;
        }
        // The entity is held open only for one pass of the loop, so a visitor must keep its id and
        // not the pointer.
        KoDbObjectPointer<KoDbEntity> ent(id, KoDb::kForRead);
        if (ent.openStatus() != Kova::eOk) {
            Oxa::rxErrorMsg(ent.openStatus());
            continue;
        }
        visit(ent.object());
    }
    return Kova::eOk;
}

} // namespace

OxaUiCmdObjRelGraph::~OxaUiCmdObjRelGraph() = default;

void OxaUiCmdObjRelGraph::registerCommandLineFunctions(KoEdCommandStack*, const wchar_t*)
{
    addCommand(L"OxaObjRelShow", 11526, &OxaUiCmdObjRelGraph::show, 0);
    // The only command here registered with kUsePickSet; the others pass 0.
    addCommand(L"OxaObjRelUpdate", 11528, &OxaUiCmdObjRelGraph::update, Kova::kUsePickSet);
    addCommand(L"OxaObjRelDump", 11524, &OxaUiCmdObjRelGraph::dump, 0);
    addCommand(L"OxaPostDxfinFix", 11529, &OxaUiCmdObjRelGraph::postDxfinFix, 0);
    addCommand(L"OxaObjRelShowEnhancedReferences", 11527, &OxaUiCmdObjRelGraph::showEnhancedReferences, 0);
    addCommand(L"OxaObjRelDumpEnhancedReferences", 11525, &OxaUiCmdObjRelGraph::dumpEnhancedReferences, 0);
}

void OxaUiCmdObjRelGraph::show() { showLoop(false); }
void OxaUiCmdObjRelGraph::showEnhancedReferences() { showLoop(true); }
void OxaUiCmdObjRelGraph::dump() { dumpAll(false); }
void OxaUiCmdObjRelGraph::dumpEnhancedReferences() { dumpAll(true); }
void OxaUiCmdObjRelGraph::postDxfinFix() { fixDictionaryOwners(workingDb()); }

void OxaUiCmdObjRelGraph::showLoop(bool enhanced)
{
    // Asks for one object after another until the prompt returns false. An object that does not
    // open is reported and the prompt comes again.
    for (;;) {
        KoDbObjectId id;
        if (!Oxau::getEntityOrObject(id))
            return;
        KoDbObjectPointer<KoDbObject> obj(id, KoDb::kForRead);
        if (obj.openStatus() != Kova::eOk) {
            Oxa::rxErrorMsg(obj.openStatus());
            continue;
        }
        if (OxaObjRelGraph* graph = graphOf(obj->database()))
            enhanced ? graph->debugDumpEnhancedReference(obj.object()) : graph->debugDump(obj.object());
    }
}

void OxaUiCmdObjRelGraph::dumpAll(bool enhanced)
{
    OxaBaseServices* base = OxaBaseServices::service();
    if (!base)
        return;
    std::vector<OxaDatabaseData*> packets;
    base->getAllDatabaseData(packets);
    // A packet that is not an OxaDatabaseDataOxaBase, or has no graph, prints nothing, but the
    // pause after it still comes.
    for (size_t i = 0; i < packets.size(); ++i) {
        auto* packet = OxaDatabaseDataOxaBase::cast(packets[i]);
        if (OxaObjRelGraph* graph = packet ? packet->objRelGraph() : nullptr)
            enhanced ? graph->debugDumpEnhancedReferences() : graph->debugDump();
        // The pause falls between packets and not after the last: with three packets it comes
        // after indexes 0 and 1. The answer is read only to wait and is then dropped.
        if (i + 1 < packets.size()) {
            wchar_t answer[8] = {};
            koedGetString(0, L"\n\nPAUSE: Press <Enter> to continue >>> ", answer, 8);
        }
    }
}

void OxaUiCmdObjRelGraph::update()
{
    Oxa::koutPrintf(GetOxaCoreAppName(), 11873);
    OxaUiPrEntitySet prompt;
    const OxaUiPr::Status status = prompt.go();
    KoDbDatabase* db = workingDb();
    // With no selection the whole drawing is refreshed: fields are evaluated without an id list,
    // then forceUpdateAll walks the xref tree. Any other status but eOk ends the command with
    // nothing updated.
    if (status == OxaUiPr::eNone) {
        kodbEvaluateFields(nullptr, kFieldContext, nullptr, db);
        forceUpdateAll();
        return;
    }
    if (status != OxaUiPr::eOk)
        return;
    // The relation graph is updated for the whole selection first; the loop below then gathers the
    // geo objects, picked directly or reached through block references.
    const KoDbObjectIdArray& selected = prompt.set();
    if (OxaObjRelGraph* graph = graphOf(db))
        graph->forceUpdate(selected);

    KoDbObjectIdArray geos;
    for (const KoDbObjectId& id : selected) {
        KoDbObjectPointer<KoDbEntity> ent(id, KoDb::kForRead);
        if (ent.openStatus() != Kova::eOk)
            continue;
        if (OxaDbGeo::cast(ent.object())) {
            geos.append(id);
        } else if (auto* ref = KoDbBlockReference::cast(ent.object())) {
            getGeoEntsFromBlock(ref->blockTableRecord(), geos);
            // Geo objects found for earlier picks count too: the reference is refreshed then.
            if (!geos.isEmpty()) {
                // The evaluation writes the reference's fields: it is let go of meanwhile.
                ent.close();
                // ref pointed at the object that was just closed and must not be used from here
                // on; ent is opened again for write and supplies the new pointer.
                KoDbObjectIdArray one{id};
                kodbEvaluateFields(&one, kFieldContext, nullptr, db, 1);
                if (writable(ent.open(id, KoDb::kForWrite)))
                    touch(ent.object());
            }
        }
    }

    // The evaluation takes one database per call, so the ids are grouped by the database they
    // belong to. Ids from databases A, B and A give two calls, one with both ids of A and one with
    // the id of B. An id without a database is left out of the evaluation.
    std::map<KoDbDatabase*, KoDbObjectIdArray> byDatabase;
    for (const KoDbObjectId& id : geos)
        if (KoDbDatabase* owner = id.database())
            byDatabase[owner].append(id);
    for (auto& [owner, ids] : byDatabase)
        kodbEvaluateFields(&ids, kFieldContext, nullptr, owner, 1);
    updateGeoEntities(geos);
}

void OxaUiCmdObjRelGraph::getGeoEntsFromBlock(KoDbObjectId blockId, KoDbObjectIdArray& ids)
{
    // Depth first in reference order, each block once: a block shared by many references is not
    // walked once per path (each geo object comes once), and blocks that hold each other end the
    // walk. A list of blocks to do rather than recursion, so that no nesting is too deep for it.
    std::set<KoDbObjectId> seen;
    std::vector<KoDbObjectId> todo{blockId};
    while (!todo.empty()) {
        const KoDbObjectId at = todo.back();
        todo.pop_back();
        // This test, made when a block is taken off the list, is what ensures one visit. If A
        // holds B and C, and B holds C too, C is put on the list twice: the first time it is
        // walked, the second time insert reports it as seen.
        if (!seen.insert(at).second)
            continue;
        KoDbObjectIdArray nested;
        KoDbObjectPointer<KoDbBlockTableRecord> block(at, KoDb::kForRead);
        if (block.openStatus() != Kova::eOk)
            continue;
        // Geo objects go straight to the result, while nested blocks are only noted, so that they
        // are walked after this block's own entities.
        const Kova::ErrorStatus es = forEachEntity(block.object(), [&](KoDbEntity* ent) {
            if (OxaDbGeo::cast(ent))
                ids.append(ent->objectId());
            else if (auto* ref = KoDbBlockReference::cast(ent))
                nested.append(ref->blockTableRecord());
        });
        if (es != Kova::eOk) {
            Oxa::rxErrorMsg(es);
            continue;
        }
        // The list is taken from its end, so the blocks are pushed in reverse: for B, C the push
        // order is C, B, and B is walked first. The check against seen only keeps the list short.
        for (int i = nested.length() - 1; i >= 0; --i)
            if (!seen.count(nested[i]))
                todo.push_back(nested[i]);
    }
}

void OxaUiCmdObjRelGraph::updateGeoEntities(const KoDbObjectIdArray& ids)
{
    OxaObjRelUpdateNotificationManager* mgr = OxaObjRelUpdateNotificationManager::sObjRelUpdateNoficiationManager();
    // Read once before the loop; without entries in the manager the geo objects are still updated
    // but nobody is told.
    const bool notify = mgr && !mgr->entries().empty();
    for (const KoDbObjectId& id : ids) {
        // An id that does not open for write as an OxaDbGeo is passed over silently. That lets
        // traverseXrefTree hand over its whole list, which also holds objects of other classes.
        KoDbObjectPointer<OxaDbGeo> geo(id, KoDb::kForWrite);
        if (geo.openStatus() != Kova::eOk)
            continue;
        geo->updateGeo(true);
        if (notify)
            mgr->updateEntity(geo.object());
    }
}

void OxaUiCmdObjRelGraph::forceUpdateAll()
{
    KoDbXrefGraph graph;
    if (koedGetCurDwgXrefGraph(graph, false) != Kova::eOk)
        return;
    KoDbObjectIdArray blocks;
    // An empty graph gives a null node, for which the walk returns at once and blocks stays empty.
    traverseXrefTree(graph.isEmpty() ? nullptr : graph.hostDwg(), blocks);
    for (const KoDbObjectId& blockId : blocks) {
        // The inner scope closes the block record as soon as its reference ids are copied, before
        // the references are opened for write. A continue inside it moves on to the next block.
        KoDbObjectIdArray refs;
        {
            KoDbObjectPointer<KoDbBlockTableRecord> block(blockId, KoDb::kForRead);
            if (block.openStatus() != Kova::eOk) {
                Oxa::rxErrorMsg(block.openStatus());
                continue;
            }
            if (Kova::ErrorStatus es = block->getBlockReferenceIds(refs, true, false)) {
                Oxa::rxErrorMsg(es);
                continue;
            }
        }
        for (const KoDbObjectId& refId : refs) {
            KoDbObjectPointer<KoDbEntity> ref(refId, KoDb::kForWrite);
            if (ref.openStatus() != Kova::eOk) {
                Oxa::rxErrorMsg(ref.openStatus());
                continue;
            }
            // Marking the reference modified comes after the whole tree has been walked, when the
            // objects in the xref drawings are already updated.
            touch(ref.object());
        }
    }
}

void OxaUiCmdObjRelGraph::traverseXrefTree(KoDbXrefGraphNode* node, KoDbObjectIdArray& blockIds)
{
    // The mark set below makes each drawing count once, even if several others reference it, and
    // ends the walk where drawings reference each other.
    if (!node || node->isMarkedAs(1))
        return;
    node->markAs(1);
    // Children go first, so nested drawings are updated before the ones that reference them, and
    // their block ids come earlier in blockIds. They are walked even if this node turns out to be
    // unresolved.
    for (int i = 0; i < node->numOut(); ++i)
        traverseXrefTree(node->out(i), blockIds);
    KoDbDatabase* db = node->database();
    if (node->xrefStatus() != KoDb::kXrfResolved || !db)
        return;
    KoDbObjectIdArray local(2048), foreign(2048);
    // local receives the objects that belong to db, foreign those reached from it that belong to
    // another database.
    searchNamedObjectDictionariesForOxaObjects(db, local, foreign);
    searchAllBlocksForOxaObjects(db, local, foreign);
    if (OxaObjRelGraph* graph = graphOf(db))
        graph->forceUpdate(local);
    // Foreign objects may come from different databases, so each goes by itself to the graph of
    // its own database. They are not passed to updateGeoEntities.
    for (const KoDbObjectId& id : foreign)
        if (OxaObjRelGraph* graph = graphOf(id.database()))
            graph->forceUpdate(KoDbObjectIdArray{id});
    updateGeoEntities(local);
    // A node without a block record has no references to refresh and adds nothing to blockIds.
    if (!node->btrId().isNull())
        blockIds.append(node->btrId());
}

bool OxaUiCmdObjRelGraph::isOxaObject(const KoDbObject* obj)
{
    // Either base class is enough, and a null object gives false.
    return obj && (obj->isKindOf(OxaDbObject::desc()) || obj->isKindOf(OxaDbEntity::desc()));
}

void OxaUiCmdObjRelGraph::searchOneDictionaryForOxaObjects(KoDbDatabase* db, KoDbDictionary* dict,
                                                           KoDbObjectIdArray& local, KoDbObjectIdArray& foreign)
{
    if (!db || !dict)
        return;
    // Static, so that the nested calls of the recursion share one record of the walk, and
    // thread_local, so that walks on different threads do not mix. A dictionary that the walk does
    // not let in is skipped.
    static thread_local OxaWalkEntry::Walk walk;
    const OxaWalkEntry inside(walk, dict->objectId());
    if (!inside.entered())
        return;
    std::unique_ptr<KoDbDictionaryIterator> it(dict->newIterator());
    for (; it && !it->done(); it->next()) {
        KoDbObjectPointer<KoDbObject> entry(it->objectId(), KoDb::kForRead);
        if (entry.openStatus() != Kova::eOk)
            continue;
        // The order of the tests matters: a dictionary is searched and not listed itself, a
        // matching object is listed without a look into its extension dictionary, and the
        // extension dictionary is searched only for the remaining entries.
        if (auto* sub = KoDbDictionary::cast(entry.object())) {
            searchOneDictionaryForOxaObjects(db, sub, local, foreign);
        } else if (isOxaObject(entry.object())) {
            (entry->database() == db ? local : foreign).append(entry->objectId());
        } else {
            KoDbDictionary* ext = nullptr;
            if (Oxa::openExtDictForRead(entry.object(), ext) == Kova::eOk && ext) {
                searchOneDictionaryForOxaObjects(db, ext, local, foreign);
                // The dictionary was opened through a raw pointer, which closes nothing by itself,
                // so it is closed by hand after the search.
                ext->close();
            }
        }
    }
}

Kova::ErrorStatus OxaUiCmdObjRelGraph::searchNamedObjectDictionariesForOxaObjects(KoDbDatabase* db,
                                                                                 KoDbObjectIdArray& local,
                                                                                 KoDbObjectIdArray& foreign)
{
    if (!db)
        return Kova::eExplodeBeforeTransform; // no drawing
    KoDbObjectPointer<KoDbDictionary> nod(db->namedObjectsDictionaryId(), KoDb::kForRead);
    if (nod.openStatus() != Kova::eOk)
        return nod.openStatus();
    searchOneDictionaryForOxaObjects(db, nod.object(), local, foreign);
    return Kova::eOk;
}

Kova::ErrorStatus OxaUiCmdObjRelGraph::searchAllBlocksForOxaObjects(KoDbDatabase* db, KoDbObjectIdArray& local,
                                                                    KoDbObjectIdArray& foreign)
{
    OxaStrObjIdList blocks;
    // If the blocks cannot be listed, the arrays are left as they were. Later on, a block that
    // does not open is reported and the loop goes on with the next.
    Kova::ErrorStatus es = Oxa::collectBlockIds(db, blocks, false, true, db != workingDb(), false);
    if (es != Kova::eOk)
        return es;
    for (int i = 0; i < blocks.count(); ++i) {
        KoDbObjectPointer<KoDbBlockTableRecord> block(blocks.idAt(i), KoDb::kForRead);
        if (block.openStatus() != Kova::eOk) {
            Oxa::rxErrorMsg(es = block.openStatus());
            continue;
        }
        es = searchBlockForOxaObjects(db, block.object(), local, foreign);
    }
    return es;
}

Kova::ErrorStatus OxaUiCmdObjRelGraph::searchBlockForOxaObjects(KoDbDatabase* db, KoDbBlockTableRecord* block,
                                                                KoDbObjectIdArray& local, KoDbObjectIdArray& foreign)
{
    if (!block)
        return Kova::eNullObjectPointer;
    // For each entity the contents of its extension dictionary are listed before the entity
    // itself. The dictionary is searched for entities of every class, since a plain one may carry
    // matching objects too.
    const Kova::ErrorStatus es = forEachEntity(block, [&](KoDbEntity* ent) {
        KoDbDictionary* ext = nullptr;
        if (Oxa::openExtDictForRead(ent, ext) == Kova::eOk && ext) {
            searchOneDictionaryForOxaObjects(db, ext, local, foreign);
            ext->close();
        }
        if (ent->isKindOf(OxaDbEntity::desc()))
            (ent->database() == db ? local : foreign).append(ent->objectId());
    });
    if (es != Kova::eOk)
        Oxa::rxErrorMsg(es);
    return es;
}

void OxaUiCmdObjRelGraph::searchOneDictionaryForDicts(KoDbDictionary* dict, KoDbObjectIdArray& objects,
                                                      KoDbObjectIdArray& owners)
{
    if (!dict)
        return;
    // A walk record of its own, separate from the one in searchOneDictionaryForOxaObjects, shared
    // by the recursion through addExtensionDictionary as well.
    static thread_local OxaWalkEntry::Walk walk;
    const OxaWalkEntry inside(walk, dict->objectId());
    if (!inside.entered())
        return;
    std::unique_ptr<KoDbDictionaryIterator> it(dict->newIterator());
    for (; it && !it->done(); it->next()) {
        KoDbObjectPointer<KoDbObject> entry(it->objectId(), KoDb::kForRead);
        if (entry.openStatus() != Kova::eOk)
            continue;
        // Each entry that opens is paired with this dictionary, whether it is a dictionary or not,
        // so the owner repair covers plain records too.
        addPair(objects, owners, entry->objectId(), dict->objectId());
        if (auto* sub = KoDbDictionary::cast(entry.object()))
            searchOneDictionaryForDicts(sub, objects, owners);
        // Done for dictionaries as well as other entries, since either may have an extension
        // dictionary.
        addExtensionDictionary(entry.object(), objects, owners);
    }
}

Kova::ErrorStatus OxaUiCmdObjRelGraph::collectAllDictsFromNOD(KoDbDatabase* db, KoDbObjectIdArray& objects,
                                                              KoDbObjectIdArray& owners)
{
    if (!db)
        return Kova::eExplodeBeforeTransform; // no drawing
    KoDbObjectPointer<KoDbDictionary> nod(db->namedObjectsDictionaryId(), KoDb::kForRead);
    if (nod.openStatus() != Kova::eOk)
        return nod.openStatus();
    // The root dictionary itself gets no pair, as it is entered from the database and not from an
    // owner; the pairs start with its entries.
    searchOneDictionaryForDicts(nod.object(), objects, owners);
    return Kova::eOk;
}

Kova::ErrorStatus OxaUiCmdObjRelGraph::collectAllExtDictsFromBlkEnts(KoDbBlockTableRecord* block,
                                                                     KoDbObjectIdArray& objects,
                                                                     KoDbObjectIdArray& owners)
{
    if (!block)
        return Kova::eNullObjectPointer;
    // Covers only the extension dictionaries and what lies below them; the entities themselves are
    // not paired.
    return forEachEntity(block, [&](KoDbEntity* ent) { addExtensionDictionary(ent, objects, owners); });
}

Kova::ErrorStatus OxaUiCmdObjRelGraph::collectAllExtDictsFromBlkTable(KoDbDatabase* db, KoDbObjectIdArray& objects,
                                                                      KoDbObjectIdArray& owners)
{
    OxaStrObjIdList blocks;
    if (Kova::ErrorStatus es = Oxa::collectBlockIds(db, blocks, false, true, true, false)) {
        Oxa::rxErrorMsg(es);
        return es;
    }
    // A block that does not open, or whose entities cannot be iterated, is passed over, and the
    // result is still eOk.
    for (int i = 0; i < blocks.count(); ++i) {
        KoDbObjectPointer<KoDbBlockTableRecord> block(blocks.idAt(i), KoDb::kForRead);
        if (block.openStatus() == Kova::eOk)
            collectAllExtDictsFromBlkEnts(block.object(), objects, owners);
    }
    return Kova::eOk;
}

void OxaUiCmdObjRelGraph::fixDictionaryOwners(KoDbDatabase* db)
{
    if (!db)
        return;
    KoDbObjectIdArray objects(256, 8), owners(256, 8);
    // The status of both collectors is ignored on purpose of the loop below: it works through
    // whatever pairs were found, even if one source failed.
    collectAllDictsFromNOD(db, objects, owners);
    collectAllExtDictsFromBlkTable(db, objects, owners);
    for (int i = 0; i < objects.length(); ++i) {
        KoDbObjectPointer<KoDbObject> obj(objects[i], KoDb::kForRead);
        // Opened for read first, so objects that already have an owner are never opened for write.
        // If an object was paired twice, the owner set for the first pair makes the second one
        // fall out here.
        if (obj.openStatus() != Kova::eOk || !obj->ownerId().isNull())
            continue;
        const Kova::ErrorStatus up = obj->upgradeOpen();
        if (!writable(up)) {
            Oxa::rxErrorMsg(up);
            continue;
        }
        OxaRmCString name;
        // The name is only for the messages; its status is not needed, because a failed lookup
        // leaves a placeholder in name.
        getDictName(owners[i], objects[i], name);
        if (Kova::ErrorStatus es = obj->setOwnerId(owners[i]))
            koutPrintf(L"\nERROR: Could not fix owner of dictionary: %s (%s)", name.GetString(),
                       Oxa::rxErrorStr(es).GetString());
        else
            koutPrintf(L"\nFixed owner of dictionary: %s", name.GetString());
        // Printed after a failure too, where it names the owner that was tried.
        koutPrintf(L"\nOwner is %s", Oxa::objToClassAndHandleStr(owners[i]).GetString());
    }
}

Kova::ErrorStatus OxaUiCmdObjRelGraph::getDictName(KoDbObjectId ownerId, KoDbObjectId objectId, OxaRmCString& name)
{
    // Set first, so the caller has something to print when the owner does not open or the key is
    // not found.
    name = L"???";
    KoDbObjectPointer<KoDbObject> owner(ownerId, KoDb::kForRead);
    if (owner.openStatus() != Kova::eOk) {
        Oxa::rxErrorMsg(owner.openStatus());
        return owner.openStatus();
    }
    Kova::ErrorStatus es = Kova::eOk;
    // The owner's class tells the two kinds of pairs apart: a dictionary knows its entry by key,
    // while any other owner was paired with its extension dictionary, which has no key and gets a
    // fixed text.
    if (auto* dict = KoDbDictionary::cast(owner.object())) {
        std::wstring key;
        es = dict->nameAt(objectId, key);
        if (es == Kova::eOk)
            name = key.c_str();
        else
            Oxa::rxErrorMsg(es);
    } else {
        name = L"Extension Dictionary";
    }
    return es;
}
