// Proxy entities of the working copy: each becomes a reference to an anonymous block holding
// what it explodes into, or a wire box of its extents when it cannot be exploded.
#include "ObjectExploderImp/OxaObjectExploderImp.h"

#include "ObjectExploderImp/OxaExportWalks.h"
#include "OxaDbUtils.h"
#include "db/KoDbBlockTable.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbExtents.h"
#include "db/KoDbObjectPointer.h"
#include "db/KoRxObjectArray.h"
#include "db/entities/KoDb3dPolyline.h"
#include "db/entities/KoDbBlockReference.h"
#include "db/file/KoDbProxyEntity.h"

#include <memory>
#include <vector>

namespace {

// Swaps proxy entities for block references, working from the database down to the block and then
// the single proxy. Blocks and proxies are gathered into lists before anything changes, as each
// conversion adds a block and alters its owner. A proxy's pieces go into a new anonymous block;
// failing that, its extents are drawn there by this function as six polylines: two closed faces
// and four upright edges. For a box from 0,0,0 to 2,3,4 the faces lie at z 0 and 4.
void appendBox(KoDbBlockTableRecord* block, const KoDbExtents& ext)
{
    const KoGePoint3d lo = ext.minPoint(), hi = ext.maxPoint();
    auto face = [&](double z) {
        return KoGePoint3dArray{KoGePoint3d(lo.x, lo.y, z), KoGePoint3d(hi.x, lo.y, z), KoGePoint3d(hi.x, hi.y, z),
                                KoGePoint3d(lo.x, hi.y, z)};
    };
    auto add = [&](const KoGePoint3dArray& pts, bool closed) {
        KoDbObjectPointer<KoDb3dPolyline> poly(new KoDb3dPolyline(KoDb::k3dSimplePoly, pts, closed));
        poly->setDatabaseDefaults(block->database());
        block->appendKoDbEntity(poly);
    };
    add(face(lo.z), true);
    add(face(hi.z), true);
    for (const KoGePoint3d& p : face(hi.z))
        add(KoGePoint3dArray{p, KoGePoint3d(p.x, p.y, lo.z)}, false);
}

} // namespace

Kova::ErrorStatus OxaObjectExploderImp::convertProxy(KoDbBlockTableRecord* owner, KoDbObjectId proxyId,
                                                     KoDbObjectId& newReference)
{
    // Null until a reference has been appended, so a caller can tell a proxy left alone from a
    // converted one, as both can return eOk.
    newReference = KoDbObjectId();
    if (!owner)
        return static_cast<Kova::ErrorStatus>(506);
    KoDbObjectPointer<KoDbProxyEntity> proxy(proxyId, KoDb::kForWrite);
    if (proxy.openStatus() != Kova::eOk)
        return proxy.openStatus();
    // A proxy that may not be erased is left in place, since a reference beside it would show the
    // same thing twice.
    if (!(proxy->proxyFlags() & KoDb::kProxyEraseAllowed))
        return Kova::eOk;
    KoDbBlockTableRecord* block = nullptr;
    KoDbObjectId blockId;
    if (Oxa::defineNewAnonymousBlock(proxy->database(), block, blockId) != Kova::eOk || !block || blockId.isNull()) {
        if (block)
            block->close();
        return Kova::eOk;
    }
    // Closes the block on every way out from here, also on a throw.
    KoDbObjectPointer<KoDbBlockTableRecord> held(block);
    KoRxObjectArray pieces;
    if (proxy->explode(pieces) == Kova::eOk) {
        // Each piece is the block's once appended; the pieces a throw leaves behind are still ours.
        std::vector<std::unique_ptr<KoRxObject>> held;
        for (KoRxObject* piece : pieces)
            held.emplace_back(piece);
        // Inside this branch held is the list of pieces and hides the block pointer of the same
        // name.
        for (std::unique_ptr<KoRxObject>& piece : held) {
            auto* ent = KoDbEntity::cast(piece.get());
            // Ownership is released only after a successful append. A piece that is no entity, or
            // that the block refuses, is deleted with the list.
            if (ent && block->appendKoDbEntity(ent) == Kova::eOk)
                static_cast<KoDbEntity*>(piece.release())->close();
        }
    } else {
        KoDbExtents ext;
        // Without extents the block stays empty, but the reference is still made.
        if (proxy->getGeomExtents(ext) == Kova::eOk)
            appendBox(block, ext);
    }
    held.close();

    // The pieces keep the coordinates they had in the drawing, so a reference at the origin shows
    // them in the same place.
    KoDbObjectPointer<KoDbBlockReference> ref(new KoDbBlockReference(KoGePoint3d::kOrigin, blockId));
    // The defaults go first, so that the proxy's own colour, layer and other properties override
    // them.
    ref->setDatabaseDefaults(proxy->database());
    ref->setColor(proxy->color(), true);
    ref->setLayer(proxy->layerId(), true);
    ref->setLinetype(proxy->linetypeId(), true);
    ref->setLinetypeScale(proxy->linetypeScale(), true);
    ref->setPlotStyleName(proxy->plotStyleName().c_str(), true);
    ref->setLineWeight(proxy->lineWeight(), true);
    KoDbObjectId refId;
    if (owner->appendKoDbEntity(refId, ref) == Kova::eOk) {
        ref.close();
        newReference = refId;
    }
    proxy->erase();
    return Kova::eOk;
}

Kova::ErrorStatus OxaObjectExploderImp::convertProxies(KoDbObjectId blockId, KoDbObjectIdArray& newReferences)
{
    KoDbObjectPointer<KoDbBlockTableRecord> block(blockId, KoDb::kForWrite);
    if (block.openStatus() != Kova::eOk)
        return block.openStatus();
    KoDbBlockTableRecordIterator* raw = nullptr;
    if (block->newIterator(raw, true, true) != Kova::eOk)
        return Kova::eOutOfMemory;
    std::unique_ptr<KoDbBlockTableRecordIterator> it(raw);
    KoDbObjectIdArray proxies;
    for (; !it->done(); it->step(true, true)) {
        KoDbObjectId id;
        // The class is asked of the id, so no entity is opened during the walk; an id without a
        // class is passed over.
        if (it->getEntityId(id) == Kova::eOk && id.objectClass() && id.objectClass()->isDerivedFrom(KoDbProxyEntity::desc()))
            proxies.append(id);
    }
    for (int i = 0; i < proxies.length(); ++i) {
        KoDbObjectId made;
        // A proxy left alone also returns eOk, so newReferences can receive null ids.
        if (convertProxy(block.object(), proxies[i], made) == Kova::eOk)
            newReferences.append(made);
    }
    return Kova::eOk;
}

Kova::ErrorStatus OxaObjectExploderImp::convertProxies(KoDbDatabase* db, KoDbObjectIdArray& newReferences)
{
    if (!db)
        return static_cast<Kova::ErrorStatus>(506);
    {
        // Opened only to check that the table can be read; the scope closes it before any block is
        // converted.
        KoDbObjectPointer<KoDbBlockTable> table(db->blockTableId(), KoDb::kForRead);
        if (table.openStatus() != Kova::eOk)
            return table.openStatus();
    }
    KoDbObjectIdArray blocks;
    // The list is fixed before the loop, so the anonymous blocks made on the way are not visited
    // themselves.
    OxaExportWalks::blocks(db, blocks);
    Kova::ErrorStatus es = Kova::eOk;
    for (int i = 0; i < blocks.length(); ++i)
        es = convertProxies(blocks[i], newReferences);
    return es;
}
