// The older exporter's explosion: the current exporter's steps with this exporter's view lists
// handed in, and the second pass of the plain road, which explodes by owner block.
#include "ObjectExploderImp/OxaObjectExploderImpOld.h"
#include "ObjectExploderImp/OxaObjectExploderImpOldTurn.h"

#include "App/OxaCoreApp.h"
#include "ObjectExploderImp/OxaObjectExploderImp.h"
#include "OxaBaseUtils.h"
#include "OxaDbEntity.h"
#include "db/KoDbBlockTable.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbObjectPointer.h"
#include "db/KoDbViewportTable.h"
#include "ed/KoEdViewports.h"
#include "ge/KoGeVector3d.h"

#include <utility>

// ---------------------------------------------------------------- views and names

Kova::ErrorStatus OxaObjectExploderImpOld::getViewsToExplode(KoDbObjectIdArray& paperViews,
                                                            KoDbObjectIdArray& paperViewLayers,
                                                            KoDbObjectIdArray& paperViewBlocks,
                                                            KoDbObjectIdArray& modelViews,
                                                            KoDbObjectIdArray& modelViewLayers,
                                                            KoDbObjectIdArray& modelViewBlocks, KoDbDatabase* db)
{
    Views views(*this, paperViews, paperViewLayers, paperViewBlocks, modelViews, modelViewLayers, modelViewBlocks);
    return Turn(*this)->getViewsToExplode(db);
}

Kova::ErrorStatus OxaObjectExploderImpOld::findAllViewportsFromAllLayouts(KoDbObjectIdArray& paper,
                                                                         KoDbObjectIdArray& model, KoDbDatabase* db)
{
    return Turn(*this)->findAllViewportsFromAllLayouts(paper, model, db);
}

Kova::ErrorStatus OxaObjectExploderImpOld::findAllViewportsFromCurrentLayout(KoDbObjectId viewport,
                                                                            KoDbObjectIdArray& paper,
                                                                            KoDbObjectIdArray& model)
{
    return Turn(*this)->findAllViewportsFromCurrentLayout(viewport, paper, model);
}

Kova::ErrorStatus OxaObjectExploderImpOld::findPspaceVportsAndMviews(KoDbObjectId layoutBlock, KoDbObjectIdArray& paper,
                                                                    KoDbObjectIdArray& model)
{
    return Turn(*this)->findPspaceVportsAndMviews(layoutBlock, paper, model);
}

Kova::ErrorStatus OxaObjectExploderImpOld::findAllLayoutBlkSpaces(KoDbObjectIdArray& blocks, KoDbDatabase* db)
{
    return Turn(*this)->findAllLayoutBlkSpaces(blocks, db);
}

bool OxaObjectExploderImpOld::isLayout(KoDbObjectId block) { return OxaObjectExploderImp::isLayout(block); }
bool OxaObjectExploderImpOld::isPspaceBlockDef(KoDbObjectId block) { return OxaObjectExploderImp::isPspaceBlockDef(block); }

Kova::ErrorStatus OxaObjectExploderImpOld::layoutInfoFromBlockId(KoDbObjectId block, OxaRmCString& name,
                                                                KoDbObjectId& layoutId)
{
    return OxaObjectExploderImp::layoutInfoFromBlockId(block, name, layoutId);
}

void OxaObjectExploderImpOld::getLayoutNamesAndIds(const KoDbObjectIdArray& views, OxaRmCStringArray& names,
                                                   KoDbObjectIdArray& layoutIds)
{
    Turn(*this)->getLayoutNamesAndIds(views, names, layoutIds);
}

Kova::ErrorStatus OxaObjectExploderImpOld::shortenLayoutNames(OxaRmCStringArray& names)
{
    return Turn(*this)->shortenLayoutNames(names);
}

Kova::ErrorStatus OxaObjectExploderImpOld::shortenViewportNames(const OxaRmCStringArray& names,
                                                               OxaRmCStringArray& shortNames)
{
    return Turn(*this)->shortenViewportNames(names, shortNames);
}

void OxaObjectExploderImpOld::setNameFormats(OxaRmCString& paper, OxaRmCString& model)
{
    Turn(*this)->setNameFormats(paper, model);
}

Kova::ErrorStatus OxaObjectExploderImpOld::defineNewBlock(const OxaRmCString& name, KoDbObjectId& blockId,
                                                         KoDbDatabase* db)
{
    return OxaObjectExploderImp::defineNewBlock(name, blockId, db);
}

Kova::ErrorStatus OxaObjectExploderImpOld::freezeVportLayers(const KoDbObjectIdArray& views,
                                                            const KoDbObjectIdArray& layers)
{
    return Turn(*this)->freezeVportLayers(views, layers);
}

Kova::ErrorStatus OxaObjectExploderImpOld::createLayersForVportVisibility(bool isModelView,
                                                                         const KoDbObjectIdArray& views,
                                                                         KoDbObjectIdArray& layers,
                                                                         KoDbObjectIdArray& blocks,
                                                                         const OxaRmCString& format, KoDbDatabase* db)
{
    return Turn(*this)->createLayersForVportVisibility(isModelView, views, layers, blocks, format, db);
}

bool OxaObjectExploderImpOld::findPspaceVportIndex(const KoDbObjectIdArray& paperViews, KoDbObjectId layoutBlock,
                                                   int& index) const
{
    KoDbObjectIdArray own = std::move(m_twin->paperViews);
    m_twin->paperViews = paperViews;
    const bool found = m_twin->findPspaceVportIndex(layoutBlock, index);
    m_twin->paperViews = std::move(own);
    return found;
}

void OxaObjectExploderImpOld::generateUniqueVportName(bool isModelView, KoDbObjectId view, OxaRmCString& name,
                                                      const OxaRmCString& format, const OxaRmCStringArray& layoutNames,
                                                      const KoDbObjectIdArray& layoutIds)
{
    Turn(*this)->generateUniqueVportName(isModelView, view, name, format, layoutNames, layoutIds);
}

void OxaObjectExploderImpOld::createLayerForMspaceVisibility(bool isModelView, KoDbObjectId view, KoDbObjectId& layer,
                                                             KoDbObjectId& block, const OxaRmCString& format,
                                                             const OxaRmCStringArray& layoutNames,
                                                             const KoDbObjectIdArray& layoutIds, KoDbDatabase* db)
{
    Turn(*this)->createLayerForMspaceVisibility(isModelView, view, layer, block, format, layoutNames, layoutIds, db);
}

// ---------------------------------------------------------------- one view

KoGeVector3d OxaObjectExploderImpOld::getViewDirection(KoDbDatabase* db)
{
    if (!db || !db->tilemode())
        return OxaObjectExploderImp::getViewDirection(db);
    // In tiled model space the on-screen view is copied into the table first, except on the
    // transmittal road, which has no screen of its own.
    if (!transmittal)
        koedVports2VportTableRecords();
    KoGeVector3d dir = KoGeVector3d::kZAxis;
    KoDbObjectPointer<KoDbViewportTableRecord> record(kodbGetCurVportTableRecordId(db), KoDb::kForRead);
    if (record.openStatus() == Kova::eOk && !record->viewDirection().isZeroLength())
        dir = record->viewDirection().normal();
    return dir;
}

Kova::ErrorStatus OxaObjectExploderImpOld::getVportParams(OxaDispRepMgr* manager, KoDbObjectId viewport,
                                                         KoDbObjectId& configId, KoGeVector3d& viewDirection,
                                                         KoDbDatabase* db)
{
    return Turn(*this)->getVportParamsEx(manager, viewport, KoDbObjectIdArray(), configId, viewDirection, db);
}

Kova::ErrorStatus OxaObjectExploderImpOld::getVportParamsEx(OxaDispRepMgr* manager, KoDbObjectId viewport,
                                                           const KoDbObjectIdArray& refPath, KoDbObjectId& configId,
                                                           KoGeVector3d& viewDirection, KoDbDatabase* db)
{
    return Turn(*this)->getVportParamsEx(manager, viewport, refPath, configId, viewDirection, db);
}

Kova::ErrorStatus OxaObjectExploderImpOld::getConfigOverrideFromBlockRefPath(const KoDbObjectIdArray& refPath,
                                                                            KoDbObjectId& configId)
{
    return Turn(*this)->getConfigOverrideFromBlockRefPath(refPath, configId);
}

Kova::ErrorStatus OxaObjectExploderImpOld::lockScaleContextOrg(KoDbDatabase* db, OxaExportToMorvikMappings* mapping,
                                                              KoDbObjectId viewport,
                                                              OxaRefPtr<KoDbAnnotationScale>& scale,
                                                              KoDbObjectId& lockedViewport)
{
    return OxaObjectExploderImp::lockScaleContext(db, mapping, viewport, scale, lockedViewport);
}

Kova::ErrorStatus OxaObjectExploderImpOld::unlockScaleContextOrg(KoDbDatabase* db)
{
    return OxaObjectExploderImp::unlockScaleContext(db);
}

Kova::ErrorStatus OxaObjectExploderImpOld::explodeGraphicsForViewport(KoDbObjectId viewport, KoDbObjectId layer,
                                                                     KoDbObjectId viewBlock,
                                                                     const KoDbObjectIdArray& entities,
                                                                     KoDbDatabase* db)
{
    return Turn(*this)->explodeGraphicsForViewport(viewport, layer, viewBlock, entities, db);
}

Kova::ErrorStatus OxaObjectExploderImpOld::explodeIntoBlock(
    KoDbObjectId block, KoDbObjectId targetBlock, const KoDbObjectIdArray& references,
    const KoDbObjectIdArray& oxaEntities, const KoDbObjectIdArray& otherEntities, const KoDbObjectIdArray& sourceRefPath,
    const KoDbObjectIdArray& refPath, KoDbObjectId viewport, KoDbDatabase* db, KoDbObjectIdArray& clonedReferences,
    std::map<KoDbObjectId, KoDbObjectId>& cloneToSource, KoDbObjectIdArray& collectedRefs)
{
    return Turn(*this)->explodeIntoBlock(block, targetBlock, references, oxaEntities, otherEntities, sourceRefPath,
                                         refPath, viewport, db, clonedReferences, cloneToSource, collectedRefs);
}

// ---------------------------------------------------------------- the walks

Kova::ErrorStatus OxaObjectExploderImpOld::explodeObjectsExportToMorvik(
    KoDbObjectIdArray& paperViews, KoDbObjectIdArray& paperViewLayers, KoDbObjectIdArray& paperViewBlocks,
    KoDbObjectIdArray& modelViews, KoDbObjectIdArray& modelViewLayers, KoDbObjectIdArray& modelViewBlocks,
    KoDbDatabase* db)
{
    Views views(*this, paperViews, paperViewLayers, paperViewBlocks, modelViews, modelViewLayers, modelViewBlocks);
    return Turn(*this)->explodeObjectsExportToMorvik(db);
}

void OxaObjectExploderImpOld::weedOutErasedAndProcessed(const KoDbObjectIdArray& list,
                                                        const KoDbObjectIdArray& processed, KoDbObjectIdArray& out)
{
    OxaObjectExploderImp::weedOutErasedAndProcessed(list, processed, out);
}

Kova::ErrorStatus OxaObjectExploderImpOld::splitBlockIntoEntBuckets(KoDbObjectId block, KoDbObjectIdArray& references,
                                                                   KoDbObjectIdArray& oxaEntities,
                                                                   KoDbObjectIdArray& others,
                                                                   const KoDbObjectIdArray& keptReferences)
{
    Turn turn(*this);
    // The inner exporter's list of references it placed itself stands for the kept ones.
    KoDbObjectIdArray placed = keptReferences;
    std::swap(turn->createdReferences, placed);
    const Kova::ErrorStatus es = turn->splitBlockIntoEntBuckets(block, references, oxaEntities, others);
    std::swap(turn->createdReferences, placed);
    return es;
}

Kova::ErrorStatus OxaObjectExploderImpOld::bucketOxaEnts(const KoDbObjectIdArray& entities,
                                                        KoDbObjectIdArray& ownerBlocks,
                                                        std::vector<KoDbObjectIdArray>& buckets,
                                                        KoDbObjectIdArray& processed)
{
    KoDbObjectIdArray layoutBlocks;
    std::vector<KoDbObjectIdArray> layoutBuckets;
    const auto file = [](KoDbObjectIdArray& owners, std::vector<KoDbObjectIdArray>& lists, KoDbObjectId owner,
                         KoDbObjectId id) {
        for (int i = 0; i < owners.length(); ++i)
            if (owners[i] == owner) {
                lists[static_cast<size_t>(i)].append(id);
                return;
            }
        owners.append(owner);
        lists.emplace_back();
        lists.back().append(id);
    };
    for (int i = 0; i < entities.length(); ++i) {
        const KoDbObjectId id = entities[i];
        processed.append(id);
        if (id.isErased())
            continue;
        KoDbObjectPointer<OxaDbEntity> ent(id, KoDb::kForRead);
        if (ent.openStatus() != Kova::eOk) {
            if (ent.openStatus() != Kova::eWasErased)
                Oxa::koutPrintf(GetOxaCoreAppName(), 12016, Oxa::rxErrorStr(ent.openStatus()).GetString());
            continue;
        }
        const KoDbObjectId owner = ent->blockId();
        ent.close();
        if (isLayout(owner))
            file(layoutBlocks, layoutBuckets, owner, id);
        else
            file(ownerBlocks, buckets, owner, id);
    }
    for (int i = 0; i < layoutBlocks.length(); ++i) {
        ownerBlocks.append(layoutBlocks[i]);
        buckets.push_back(std::move(layoutBuckets[static_cast<size_t>(i)]));
    }
    return Kova::eOk;
}

Kova::ErrorStatus OxaObjectExploderImpOld::explodeObjects(const KoDbObjectIdArray& entities,
                                                         KoDbObjectIdArray& processed, KoDbObjectIdArray& paperViews,
                                                         KoDbObjectIdArray& paperViewLayers,
                                                         KoDbObjectIdArray& paperViewBlocks,
                                                         KoDbObjectIdArray& modelViews,
                                                         KoDbObjectIdArray& modelViewLayers,
                                                         KoDbObjectIdArray& modelViewBlocks, KoDbDatabase* db)
{
    KoDbObjectIdArray owners;
    std::vector<KoDbObjectIdArray> buckets;
    bucketOxaEnts(entities, owners, buckets, processed);
    Views views(*this, paperViews, paperViewLayers, paperViewBlocks, modelViews, modelViewLayers, modelViewBlocks);
    Turn(*this)->explodeBucketedOxaEnts(owners, buckets, db);
    return Kova::eOk;
}

// ---------------------------------------------------------------- split blocks

void OxaObjectExploderImpOld::purgeSplitBlockRecords(const KoDbObjectIdArray& blocks)
{
    KoDbDatabase* db = blocks.isEmpty() ? nullptr : blocks[0].database();
    if (!db)
        return;
    // Passes, since erasing a block nothing refers to frees the blocks only it referred to.
    KoDbObjectIdArray remaining = blocks;
    while (!remaining.isEmpty()) {
        KoDbObjectIdArray purgeable = remaining;
        if (db->purge(purgeable) != Kova::eOk || purgeable.isEmpty())
            return;
        KoDbObjectIdArray next;
        for (int i = 0; i < remaining.length(); ++i) {
            if (!purgeable.contains(remaining[i])) {
                next.append(remaining[i]);
                continue;
            }
            KoDbObjectPointer<KoDbObject> block(remaining[i], KoDb::kForWrite);
            if (block.openStatus() == Kova::eOk)
                block->erase();
        }
        remaining = next;
    }
}

bool OxaObjectExploderImpOld::blockNeedsToBeSplit(KoDbObjectId block,
                                                  std::vector<std::pair<KoDbObjectId, bool>>& splitAnswers)
{
    return Turn(*this)->blockNeedsToBeSplit(block, splitAnswers);
}

Kova::ErrorStatus OxaObjectExploderImpOld::queryBTRAndTransform(KoDbObjectId reference, KoDbObjectId& block,
                                                               KoGeMatrix3d& xform)
{
    return OxaObjectExploderImp::queryBTRAndTransform(reference, block, xform);
}

Kova::ErrorStatus OxaObjectExploderImpOld::createNewBlock(KoDbObjectId block, KoDbObjectId& newBlock, KoDbDatabase* db)
{
    return Turn(*this)->createNewBlock(block, newBlock, db);
}

void OxaObjectExploderImpOld::convertToUniqueBlockName(KoDbDatabase* db, OxaRmCString& name)
{
    Turn(*this)->convertToUniqueBlockName(db, name);
}

void OxaObjectExploderImpOld::getBlockDefName(KoDbObjectId block, OxaRmCString& name)
{
    OxaObjectExploderImp::getBlockDefName(block, name);
}
