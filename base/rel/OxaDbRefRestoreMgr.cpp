/*
 * Keeps a stack of restore contexts and, for xref reloads, tells the relationship graphs of the
 * affected databases that their product entities need updating. The manager owns what is pushed
 * and deletes it on pop or clear. In the reload context scanRefs must run before xlate, since it
 * fills the list of databases that xlate works through and then empties.
 */
#include "OxaDbRefRestoreMgr.h"

#include "OxaBaseServices.h"
#include "OxaDatabaseData.h"
#include "OxaDbEntity.h"
#include "OxaObjRelGraph.h"
#include "db/KoDbBlockTable.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbObjectPointer.h"

OxaDbRefRestoreContext* OxaDbRefRestoreMgr::pushRestoreContext(int type)
{
    return pushRestoreContext(new OxaDbRefRestoreContext(type));
}

// Takes ownership and returns the same pointer for convenience, valid until that context is popped
// or cleared. Null is passed back without being pushed.
OxaDbRefRestoreContext* OxaDbRefRestoreMgr::pushRestoreContext(OxaDbRefRestoreContext* context)
{
    if (context)
        m_stack.push_back(context);
    return context;
}

bool OxaDbRefRestoreMgr::popRestoreContext(bool)
{
    if (m_stack.empty())
        return false;
    delete m_stack.back();
    m_stack.pop_back();
    return true;
}

void OxaDbRefRestoreMgr::clearRestoreContext()
{
    for (OxaDbRefRestoreContext* c : m_stack)
        delete c;
    m_stack.clear();
}

namespace {

// Skips null, which lets callers pass an xref database without testing it first.
void addOnce(KoArray<KoDbDatabase*>& dbs, KoDbDatabase* db)
{
    if (db && !dbs.contains(db))
        dbs.append(db);
}

} // namespace

void OxaDbRefUtil::collectAffectedDatabases(const KoDbObjectIdArray& blocks, KoArray<KoDbDatabase*>& dbs)
{
    for (int i = 0; i < blocks.length(); ++i) {
        KoDbObjectPointer<KoDbBlockTableRecord> btr(blocks[i], KoDb::kForRead);
        if (btr.openStatus() != Kova::eOk)
            continue;
        addOnce(dbs, btr->database());
        addOnce(dbs, btr->xrefDatabase());
    }
}

void OxaDbRefXrefReloadContext::scanRefs(const KoDbObjectIdArray& blocks, KoArray<KoDbDatabase*>& dbs)
{
    // A separate list is used so that a database already present in the caller's dbs is still
    // remembered for xlate.
    KoArray<KoDbDatabase*> found;
    OxaDbRefUtil::collectAffectedDatabases(blocks, found);
    for (int i = 0; i < found.length(); ++i) {
        addOnce(dbs, found[i]);
        m_scanned.push_back(found[i]);
    }
}

int OxaDbRefXrefReloadContext::xlate()
{
    OxaBaseServices* base = OxaBaseServices::service();
    int handed = 0;
    for (KoDbDatabase* db : m_scanned) {
        OxaDatabaseDataOxaBase* data = base ? base->getDatabaseData(db) : nullptr;
        OxaObjRelGraph* graph = data ? data->objRelGraph() : nullptr;
        if (!graph)
            continue;
        KoDbObjectIdArray ids;
        graph->getObjectsOfType(OxaDbEntity::desc(), ids);
        // Counts the ids handed to the graph, not the updates carried out: a graph with suppressed
        // notification only stores them for later.
        for (int i = 0; i < ids.length(); ++i, ++handed)
            graph->notifyUpdate(ids[i]);
    }
    m_scanned.clear();
    return handed;
}
