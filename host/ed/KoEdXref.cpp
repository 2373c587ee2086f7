/*
 * Attaches, resolves, binds and graphs external references on top of the database functions, using
 * the working database when the caller gives none. Attaching has two stages: the block for the
 * file, then a reference to it in model space. A file that fails to load does not stop the second
 * stage as long as a block was made.
 */
#include "ed/KoEdXref.h"

#include "db/KoDbBlockTable.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbHostApplicationServices.h"
#include "db/KoDbObjectPointer.h"
#include "db/KoDbXref.h"
#include "db/entities/KoDbBlockReference.h"
#include "ed/KoutPrintf.h"

namespace {

KoDbDatabase* currentDb(KoDbDatabase* db)
{
    return db ? db : kodbHostApplicationServices()->workingDatabase();
}

} // namespace

// Both outputs are nulled up front and filled as each stage succeeds, so a failure in model space
// can still leave a valid blockId. When all else works, the result is the status of the attach
// itself, which may be an error beside two valid ids.
Kova::ErrorStatus koedXrefAttach(const wchar_t* path, const wchar_t* name, KoDbObjectId* blockId,
                                 KoDbObjectId* referenceId, const KoGePoint3d& at, KoDbDatabase* db)
{
    if (blockId)
        blockId->setNull();
    if (referenceId)
        referenceId->setNull();
    db = currentDb(db);
    if (!db)
        return Kova::eNoDatabase;
    KoDbObjectId block;
    const Kova::ErrorStatus resolved = kodbAttachXref(db, path, name, block);
    if (block.isNull())
        return resolved;
    if (blockId)
        *blockId = block;
    KoDbObjectPointer<KoDbBlockTableRecord> ms(db->modelSpaceId(), KoDb::kForWrite);
    if (ms.openStatus() != Kova::eOk)
        return ms.openStatus();
    auto* ref = new KoDbBlockReference(at, block);
    ref->setDatabaseDefaults(db);
    KoDbObjectId id;
    if (Kova::ErrorStatus es = ms->appendKoDbEntity(id, ref)) {
        // A failed append leaves the reference with this function, so it is deleted here; after a
        // successful one it belongs to the database and is just closed.
        delete ref;
        return es;
    }
    ref->close();
    if (referenceId)
        *referenceId = id;
    return resolved;
}

Kova::ErrorStatus koedXrefResolve(KoDbDatabase* db, bool quiet)
{
    db = currentDb(db);
    if (!db)
        return Kova::eNoDatabase;
    // A file that cannot be had is a state of its reference (not found, unresolved), as the
    // reference manager shows it; the resolve itself has done its work.
    const Kova::ErrorStatus es = kodbResolveXrefs(db);
    if (es != Kova::eOk && !quiet) {
        KoDbXrefGraph graph;
        kodbGetHostDwgXrefGraph(db, graph, true);
        // Starts at 1, so node 0 is not reported.
        for (int i = 1; i < graph.numNodes(); ++i)
            if (graph.node(i)->xrefStatus() != KoDb::kXrfResolved)
                koutPrintf(L"Reference \"%ls\" could not be resolved.\n", graph.node(i)->name());
    }
    return Kova::eOk;
}

// The unnamed flag has no effect.
Kova::ErrorStatus koedXrefBind(const wchar_t* name, bool insert, bool, KoDbDatabase* db)
{
    return kodbBindXref(currentDb(db), name, insert);
}

Kova::ErrorStatus koedGetCurDwgXrefGraph(KoDbXrefGraph& graph, bool includeGhosts)
{
    KoDbXrefGraphNode* root = graph.rootNode();
    // The database is picked before the graph is filled: a graph that already has a root with a
    // database is refreshed for that one, others for the working database.
    KoDbDatabase* db = root && root->database() ? root->database() : currentDb(nullptr);
    return kodbGetHostDwgXrefGraph(db, graph, includeGhosts);
}
