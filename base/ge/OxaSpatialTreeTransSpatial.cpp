/*
 * Keeps a flat list of model space entities with their bounding boxes and answers box queries by
 * walking through it. rebuildTree fills the list and query only reads it, so an answer reflects
 * the drawing as of the last rebuild. The static-style update on a unit change reaches the tree
 * through the database's relation graph and rebuilds it.
 */
#include "OxaSpatialTreeTransSpatial.h"

#include "OxaBaseServices.h"
#include "OxaObjRelGraph.h"

#include "db/KoDbBlockTable.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbEntity.h"
#include "db/KoDbExtents.h"
#include "db/KoDbObjectPointer.h"

void OxaSpatialTreeTransSpatial::rebuildTree()
{
    // Emptied before the checks, so a rebuild that stops early leaves no stale boxes.
    m_items.clear();
    if (!m_db)
        return;
    KoDbObjectPointer<KoDbBlockTableRecord> ms(m_db->modelSpaceId(), KoDb::kForRead);
    if (ms.openStatus() != Kova::eOk)
        return;
    KoDbBlockTableRecordIterator* it = nullptr;
    if (ms->newIterator(it) != Kova::eOk || !it)
        return;
    for (; !it->done(); it->step()) {
        KoDbObjectId id;
        if (it->getEntityId(id) != Kova::eOk)
            continue;
        KoDbObjectPointer<KoDbEntity> ent(id, KoDb::kForRead);
        KoDbExtents ext;
        // Entities without usable extents are left out and can never be found by query.
        if (ent.openStatus() != Kova::eOk || ent->getGeomExtents(ext) != Kova::eOk || ext.isEmpty())
            continue;
        m_items.push_back({id, KoGeExtents3d(ext.minPoint(), ext.maxPoint())});
    }
    delete it;
}

KoDbObjectIdArray OxaSpatialTreeTransSpatial::query(const KoGeExtents3d& box) const
{
    KoDbObjectIdArray ids;
    for (const Item& item : m_items)
        if (item.ext.intersects(box))
            ids.append(item.id);
    return ids;
}

void OxaSpatialTreeTransSpatial::updateSpatialTreeOnUnitChange(KoDbDatabase* db)
{
    OxaBaseServices* base = OxaBaseServices::service();
    OxaObjRelGraph* graph = base && db ? base->objRelGraph(db) : nullptr;
    if (OxaSpatialTreeTransSpatial* tree = graph ? graph->spatialTree(true) : nullptr)
        tree->rebuildTree();
}
