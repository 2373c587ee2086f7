// The explosion of the add-on's objects: each drawn, per view, into plain host entities by the
// base library's explode stream, into the view's block (or where the object lies), through the
// chains of block references that lead to it.
#include "ObjectExploderImp/OxaObjectExploderImp.h"
#include "ObjectExploderImp/OxaObjectExploderImpOld.h"

#include "App/OxaCoreApp.h"
#include "ObjectExploderImp/OxaExportWalks.h"
#include "OxaAppXdata.h"
#include "OxaBaseServices.h"
#include "OxaBaseUtils.h"
#include "OxaDbDispRepConfig.h"
#include "OxaDbEntRef.h"
#include "OxaDbEntity.h"
#include "OxaDbScheduleTable.h"
#include "OxaDbUtils.h"
#include "OxaDbVarsDwgSetup.h"
#include "OxaDispRepMgr.h"
#include "OxaDisplayThemeUtils.h"
#include "OxaObjRelGraph.h"
#include "OxaStreamObjExplode.h"
#include "Utils/OxaDispRepInitializationScope.h"
#include "db/KoDbBlockTable.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbIdMapping.h"
#include "db/KoDbIndexFilterManager.h"
#include "db/KoDbObjectContext.h"
#include "db/KoDbObjectPointer.h"
#include "db/KoDbSortentsTable.h"
#include "db/KoDbSpatialFilter.h"
#include "db/entities/KoDbBlockReference.h"
#include "db/entities/KoDbViewport.h"
#include "db/file/KoDbProxyEntity.h"
#include "db/KoDbViewportTable.h"
#include "ed/jig/KoEdView.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Block references nest this deep at most; a damaged drawing whose blocks refer to each other
// stops here rather than recursing without end.
constexpr int kMaxNesting = 64;
// Turns of the object-reference pass; each turn only explodes what the turn before cloned.
constexpr int kMaxReferenceTurns = 64;

// The blocks the nested walk of the export is inside: a reference to one of them is a block that
// holds itself, which a damaged drawing may have, and is passed by rather than walked again and
// again until the nesting limit, once per path.
class BlockPathEntry {
public:
    explicit BlockPathEntry(KoDbObjectId block)
    {
        m_entered = std::find(s_path.begin(), s_path.end(), block) == s_path.end();
        if (m_entered)
            s_path.push_back(block);
    }
    ~BlockPathEntry()
    {
        if (m_entered)
            s_path.pop_back();
    }
    BlockPathEntry(const BlockPathEntry&) = delete;
    BlockPathEntry& operator=(const BlockPathEntry&) = delete;
    bool entered() const { return m_entered; }

private:
    static thread_local std::vector<KoDbObjectId> s_path;
    bool m_entered;
};
thread_local std::vector<KoDbObjectId> BlockPathEntry::s_path;

// A schedule table drawn from its cached rows for a scope.
class CachedRowsScope {
public:
    explicit CachedRowsScope(const OxaDbScheduleTable* table) : m_table(table)
    {
        if (m_table)
            m_table->forceUseCachedData(true);
    }
    ~CachedRowsScope()
    {
        if (m_table)
            m_table->forceUseCachedData(false);
    }
    CachedRowsScope(const CachedRowsScope&) = delete;
    CachedRowsScope& operator=(const CachedRowsScope&) = delete;

private:
    const OxaDbScheduleTable* m_table;
};

bool isOfClass(KoDbObjectId id, const KoRxClass* cls)
{
    const KoRxClass* c = id.objectClass();
    return c && c->isDerivedFrom(cls);
}

// The live entities of a block as they are drawn: by its draw-order table when it has one, else
// in block order.
std::vector<KoDbObjectId> drawOrder(KoDbObjectId blockId)
{
    KoDbSortentsTable* table = nullptr;
    if (kodbGetSortentsTable(blockId, table, KoDb::kForRead, false) != Kova::eOk || !table)
        return OxaExportWalks::entities(blockId);
    KoDbObjectIdArray order;
    const Kova::ErrorStatus es = table->getFullDrawOrder(order, 0);
    table->close();
    if (es != Kova::eOk)
        return OxaExportWalks::entities(blockId);
    std::vector<KoDbObjectId> out;
    for (KoDbObjectId id : order)
        if (!id.isErased())
            out.push_back(id);
    return out;
}

KoDbObjectContextCollection* annotationScales(KoDbDatabase* db)
{
    KoDbObjectContextManager* manager = db ? db->objectContextManager() : nullptr;
    return manager ? manager->contextCollection(kodbAnnotationScaleCollectionName()) : nullptr;
}

} // namespace

// Not whatever the drawing's current scale is while the export runs.
Kova::ErrorStatus OxaObjectExploderImp::lockScaleContext(KoDbDatabase* db, OxaExportToMorvikMappings* mapping,
                                                        KoDbObjectId viewport, OxaRefPtr<KoDbAnnotationScale>& scale,
                                                        KoDbObjectId& lockedViewport)
{
    KoDbObjectContextCollection* scales = annotationScales(db);
    if (!scales)
        return Kova::eInvalidInput;
    std::unique_ptr<KoDbAnnotationScale> found;
    KoDbObjectId locked;
    if (viewport.isNull()) {
        found.reset(db->cannoscale());
    } else {
        locked = viewport;
        if (mapping && !mapping->findSrcId(viewport, locked))
            return Kova::eInvalidInput;
        KoDbObjectPointer<KoDbViewport> vp(locked, KoDb::kForRead);
        if (vp.openStatus() != Kova::eOk)
            return Kova::eInvalidInput;
        found.reset(vp->annotationScale());
    }
    if (!found)
        return Kova::eInvalidInput;
    const Kova::ErrorStatus es = scales->lockContext(*found);
    lockedViewport = locked;
    scale.reset(found.release());
    return es;
}

Kova::ErrorStatus OxaObjectExploderImp::unlockScaleContext(KoDbDatabase* db)
{
    KoDbObjectContextCollection* scales = annotationScales(db);
    return scales ? scales->unlockContext() : Kova::eInvalidInput;
}

namespace {

// A reference at the origin to the view's block, on the view's layer, appended to the block.
Kova::ErrorStatus addViewReference(KoDbObjectId owner, KoDbObjectId viewBlock, KoDbObjectId layer, KoDbDatabase* db,
                                   KoDbObjectId& made)
{
    KoDbObjectPointer<KoDbBlockTableRecord> block(owner, KoDb::kForWrite);
    if (block.openStatus() != Kova::eOk) {
        Oxa::koutPrintf(GetOxaCoreAppName(), 11977, Oxa::rxErrorStr(block.openStatus()).GetString());
        return block.openStatus();
    }
    KoDbObjectPointer<KoDbBlockReference> ref(new KoDbBlockReference(KoGePoint3d::kOrigin, viewBlock));
    ref->setDatabaseDefaults(db);
    if (!layer.isNull())
        ref->setLayer(layer, true, false);
    return block->appendKoDbEntity(made, ref);
}

// The first entity of the layout, in its draw order, whose graphics go to the views' blocks: an
// add-on entity (object references are shown where they stand) or a reference that is followed
// into its block.
KoDbObjectId firstShownInView(KoDbObjectId layoutBlock, const KoDbObjectIdArray& references)
{
    for (KoDbObjectId id : drawOrder(layoutBlock))
        if (references.contains(id) || (isOfClass(id, OxaDbEntity::desc()) && !isOfClass(id, OxaDbEntRef::desc())))
            return id;
    return KoDbObjectId();
}

// Puts the entity just above (or below) another of its block in the block's draw order: what
// replaces an object where it stands covers, and is covered by, what the object did.
// Placed through the batch, which its owner applies once the objects of a block are replaced.
void placeInDrawOrder(Oxa::DrawOrderPlacements& batch, KoDbObjectId block, KoDbObjectId moved, KoDbObjectId at,
                      bool above)
{
    if (moved.isNull() || at.isNull() || at.isErased() || moved == at)
        return;
    {
        KoDbObjectPointer<KoDbEntity> target(at, KoDb::kForRead);
        if (target.openStatus() != Kova::eOk || target->blockId() != block)
            return;
    }
    batch.place(block, moved, at, above);
}

void placeInDrawOrder(KoDbObjectId block, KoDbObjectId moved, KoDbObjectId at, bool above)
{
    Oxa::DrawOrderPlacements now;
    placeInDrawOrder(now, block, moved, at, above);
}

} // namespace

// ---------------------------------------------------------------- one view

KoGeVector3d OxaObjectExploderImp::getViewDirection(KoDbDatabase* db)
{
    KoGeVector3d dir = KoGeVector3d::kZAxis;
    if (!db)
        return dir;
    if (db->tilemode()) {
        KoDbObjectPointer<KoDbViewportTableRecord> active(db->activeViewportId(), KoDb::kForRead);
        if (active.openStatus() == Kova::eOk && !active->viewDirection().isZeroLength())
            dir = active->viewDirection().normal();
        return dir;
    }
    KoDbObjectId current;
    const KoDbObjectId editor = koedGetCurViewportObjectId();
    if (editor.isNull() || db->getObjectId(current, false, editor.handle()) != Kova::eOk)
        return dir;
    KoDbObjectPointer<KoDbViewport> vport(current, KoDb::kForRead);
    if (vport.openStatus() == Kova::eOk && !vport->viewDirection().isZeroLength())
        dir = vport->viewDirection().normal();
    return dir;
}

KoGeVector3d OxaObjectExploderImp::currentViewDirection(KoDbDatabase* db)
{
    return m_old ? m_old->getViewDirection(db) : getViewDirection(db);
}

Kova::ErrorStatus OxaObjectExploderImp::getConfigOverrideFromBlockRefPath(const KoDbObjectIdArray& refPath,
                                                                         KoDbObjectId& configId)
{
    if (refPath.isEmpty() || !refPath[0].database())
        return static_cast<Kova::ErrorStatus>(2);
    OxaAppXdata xdata(kOxaGuiBaseXdataApp, refPath[0].database(), false);
    Kova::ErrorStatus status = Kova::eOk;
    const bool mapped = mappings.isInitialized(false);
    for (int i = 0; i < refPath.length(); ++i) {
        KoDbObjectPointer<KoDbBlockReference> ref(refPath[i], KoDb::kForRead);
        if (ref.openStatus() != Kova::eOk)
            continue;
        std::wstring name;
        if (xdata.getXdata(ref.object()) == Kova::eOk)
            xdata.getString(100, name);
        KoDbObjectId blockId = ref->blockTableRecord();
        if (mapped) {
            KoDbObjectId src;
            if (mappings.findSrcId(blockId, src))
                blockId = src;
        }
        KoDbObjectPointer<KoDbBlockTableRecord> block(blockId, KoDb::kForRead);
        if (block.openStatus() != Kova::eOk)
            continue;
        KoDbDatabase* configDb = block->isFromExternalReference() && block->xrefDatabase(false)
                                     ? block->xrefDatabase(false)
                                     : block->database();
        if (OxaRmCString(name).CompareNoCase(L"/") == 0)
            break;
        if (!name.empty()) {
            OxaDictDispRepConfig dict(configDb, true);
            if (dict.kodbDictionaryExists() && dict.isValid(true)) {
                KoDbObjectId found;
                status = dict.getAt(name.c_str(), found);
                if (status == Kova::eOk && !found.isNull()) {
                    configId = found;
                    break;
                }
            }
        }
        if (block->isFromOverlayReference() && OxaDbVarsDwgSetup::xrefOverlaysUseOwnDisplayConfig(configDb)) {
            OxaBaseServices* base = OxaBaseServices::service();
            OxaDispRepMgr* manager = base ? base->dispRepMgr(configDb) : nullptr;
            const KoDbObjectId own = manager ? manager->defaultViewConfigId() : KoDbObjectId();
            if (!own.isNull()) {
                configId = own;
                break;
            }
        }
    }
    return status;
}

Kova::ErrorStatus OxaObjectExploderImp::getVportParamsEx(OxaDispRepMgr* manager, KoDbObjectId viewport,
                                                        const KoDbObjectIdArray& refPath, KoDbObjectId& configId,
                                                        KoGeVector3d& viewDirection, KoDbDatabase* db)
{
    configId = KoDbObjectId();
    getConfigOverrideFromBlockRefPath(refPath, configId);
    if (viewport.isNull()) {
        viewDirection = currentViewDirection(db);
    } else {
        KoDbObjectPointer<KoDbViewport> vport(viewport, KoDb::kForRead);
        if (vport.openStatus() != Kova::eOk) {
            Oxa::koutPrintf(GetOxaCoreAppName(), 11980, Oxa::rxErrorStr(vport.openStatus()).GetString());
            return vport.openStatus();
        }
        viewDirection = vport->viewDirection();
        if (configId.isNull())
            manager->getViewConfigId(viewport, configId);
    }
    if (configId.isNull())
        configId = manager->defaultViewConfigId();
    return Kova::eOk;
}

Kova::ErrorStatus OxaObjectExploderImp::addNewBlockReference(KoArray<KoDbEntity*>& entities, KoDbObjectId block,
                                                            const KoGeMatrix3d& xform, KoDbObjectId* made, bool atOrigin)
{
    if (entities.isEmpty())
        return Kova::eOk;
    auto* ref = entities.length() == 1 ? KoDbBlockReference::cast(entities[0]) : nullptr;
    if (!ref) {
        for (int i = 0; i < entities.length(); ++i)
            delete entities[i];
        entities.removeAll();
        return Kova::eInvalidInput;
    }
    entities.removeAll();
    // Ours until the block takes it, also when a reactor's throw refuses the append.
    KoDbObjectPointer<KoDbBlockReference> held(ref);
    // Transforming a reference first works out the transform it has: the identity, for one made at
    // the origin. A reference left where the placement could not put it would show its block
    // elsewhere.
    if (Kova::ErrorStatus es = atOrigin ? ref->setBlockTransform(xform) : ref->transformBy(xform);
        es != Kova::eOk)
        return es;
    KoDbObjectPointer<KoDbBlockTableRecord> owner(block, KoDb::kForWrite);
    if (owner.openStatus() != Kova::eOk) {
        Oxa::koutPrintf(GetOxaCoreAppName(), 11977, Oxa::rxErrorStr(owner.openStatus()).GetString());
        return Kova::eInvalidInput;
    }
    KoDbObjectId id;
    if (Kova::ErrorStatus es = owner->appendKoDbEntity(id, ref); es != Kova::eOk)
        return es;
    if (made)
        *made = id;
    owner.close();
    held.close();
    return Kova::eOk;
}

Kova::ErrorStatus OxaObjectExploderImp::explodeOxaEntities(const KoDbObjectIdArray& entities, KoDbObjectId targetBlock,
                                                          KoDbObjectId viewport, const KoDbObjectIdArray& sourceRefPath,
                                                          const KoDbObjectIdArray& refPath, KoDbObjectId& firstOwner,
                                                          KoDbObjectIdArray& collectedRefs, KoDbDatabase* db,
                                                          bool standalone)
{
    // Objects come from the source drawing only on the per-layout road; the standalone passes
    // (object references, additional block graphics) and blocks bound in the working copy hand
    // over objects of the converted drawing.
    // The older exporter draws its standalone passes from the source too, on the transmittal road.
    const bool fromSource = standalone ? m_old && m_old->transmittal && mappings.isInitialized(false) && sourceDatabase
                                       : mappings.isInitialized(false) && sourceDatabase &&
                                             (entities.isEmpty() || entities[0].database() == sourceDatabase);
    KoDbDatabase* drawDb = fromSource ? sourceDatabase : db;
    OxaBaseServices* services = OxaBaseServices::service();
    OxaDispRepMgr* manager = services ? services->dispRepMgr(drawDb) : nullptr;
    if (!manager) {
        Oxa::koutPrintf(GetOxaCoreAppName(), 11976);
        return Kova::eInvalidInput;
    }
    const OxaDispRepInitializationScope initializing(standalone ? manager : nullptr);
    KoDbObjectId configId;
    KoGeVector3d viewDirection;
    if (Kova::ErrorStatus es = getVportParamsEx(manager, viewport, refPath, configId, viewDirection, db);
        es != Kova::eOk)
        return es;
    if (standalone && verbose && !viewport.isNull())
        Oxa::koutPrintf(GetOxaCoreAppName(), 11985, Oxa::objToClassAndHandleStr(viewport).GetString());
    // A drawing without display configurations draws its objects in their default
    // representation; only a configuration that is there but cannot be opened stops the view.
    OxaDbDispRepConfig* config = nullptr;
    if (Kova::ErrorStatus es = configId.isNull() ? Kova::eOk : OxaDbDispRepConfig::open(config, configId, KoDb::kForRead);
        es != Kova::eOk) {
        if (standalone) {
            Oxa::koutPrintf(GetOxaCoreAppName(), 11978, Oxa::rxErrorStr(es).GetString());
        }
        return standalone && m_old ? es : static_cast<Kova::ErrorStatus>(2);
    }

    // Without a configuration pushed, objects are drawn in the default one: the one found above.
    const KoDbObjectId defaultConfigId = config ? KoDbObjectId() : configId;
    // Closed, and the scale context unlocked, on every way out, a throwing object included.
    const std::unique_ptr<OxaDbDispRepConfig, void (*)(OxaDbDispRepConfig*)> openConfig(
        config, [](OxaDbDispRepConfig* c) { c->close(); });
    KoArray<KoDbEntity*> recorded(0, 8);
    // The table that takes every object's block, opened at the first and closed on every way out;
    // the stream lets go of it first.
    KoDbObjectPointer<KoDbBlockTable> blockTable;
    KoDbDatabase* streamDb = fromSource ? sourceDatabase : db;
    // What replaces the objects takes their places in the draw order in one pass at the end.
    Oxa::DrawOrderPlacements placements;
    OxaStreamObjExplode stream(streamDb, &recorded, fromSource ? &mappings : nullptr);
    stream.setDrawOrderPlacements(&placements);
    OxaRefPtr<KoDbAnnotationScale> scale;
    KoDbObjectId lockedViewport;
    const bool scaleLocked = lockScaleContext(streamDb, fromSource ? &mappings : nullptr, viewport, scale,
                                              lockedViewport) == Kova::eOk;
    const std::unique_ptr<KoDbDatabase, Kova::ErrorStatus (*)(KoDbDatabase*)> scaleLock(
        scaleLocked ? streamDb : nullptr, &OxaObjectExploderImp::unlockScaleContext);
    stream.setIsMaintainProperties(maintainProps);
    KoGeMatrix3d insertXform = KoGeMatrix3d::kIdentity;
    KoDbObjectIdArray themes;
    if (!standalone) {
        Oxa::modelToWorldTransform(refPath, insertXform);
        OxaDisplayThemeUtils::collectDisplayThemesFromBlockRefPath(refPath, themes);
    }

    KoDbObjectId ownerInSource, ownerHere;
    for (int i = 0; i < entities.length(); ++i) {
        KoDbObjectPointer<OxaDbEntity> ent(entities[i], KoDb::kForRead);
        if (ent.openStatus() != Kova::eOk)
            continue;
        if (standalone) {
            if (verbose)
                Oxa::koutPrintf(GetOxaCoreAppName(), 11986, Oxa::objToClassAndHandleStr(entities[i]).GetString());
            if (i == 0)
                firstOwner = ent->blockId();
        }
        if (ent->visibility() == KoDb::kInvisible)
            continue;
        stream.resetEntArrays();
        stream.pushViewDir(viewDirection);
        stream.pushViewParams(config);
        stream.pushEnt(ent.object());
        stream.pushProperties(ent.object());
        stream.setViewportId(lockedViewport);
        stream.setAnnotationScale(scale);
        // Inside a copied block the table's live rows would be gathered from the copy.
        const CachedRowsScope cachedRows(standalone ? nullptr : OxaDbScheduleTable::cast(ent.object()));
        if (!standalone) {
            stream.pushInsertXform(insertXform);
            stream.sourceRefPath() = sourceRefPath;
        }
        // A theme of the references the object is seen through, or of the viewport, draws it in
        // the theme's look; without one (or when the theme does not draw it) the plain display.
        KoDbObjectId themeId;
        const bool themed =
            standalone ? OxaDisplayThemeUtils::hasDisplayThemeForEntity(nullptr, viewport, configId, ent.object(),
                                                                        ent->database(), themeId)
                       : OxaDisplayThemeUtils::hasDisplayThemeForEntity(nullptr, viewport, configId, ent.object(),
                                                                        ent->database(), refPath, themes, themeId);
        const auto draw = [&] {
            if (!themed || !OxaDisplayThemeUtils::drawWithDisplayTheme(ent.object(), &stream, themeId, manager))
                manager->drawViews(&stream, defaultConfigId);
        };
        // A copy an object reference left lies in the converted drawing already.
        const bool inSource = fromSource && ent->database() == sourceDatabase;
        KoDbObjectId owner = ent->blockId();
        if (inSource) {
            // Mostly the block of the object before.
            if (owner != ownerInSource) {
                ownerInSource = owner;
                ownerHere = mappings.findDstId(owner);
            }
            owner = ownerHere;
        }
        bool ownBlock = explodeEachObjectToOwnBlock, invertible = true;
        KoGeMatrix3d placement, inverse;
        if (ownBlock) {
            KoGeMatrix3d ecs, ics;
            ent->getEcs(ecs);
            ent->getInsertCoordSystem(ics);
            placement = ecs * ics;
            // A placement that cannot be inverted would make the block's graphics meaningless.
            invertible = placement.inverse(inverse, 1e-12);
            // One that no reference can take (its axes askew, as those of an object turned out of
            // the plane it lies in may be) would leave the block at the origin: the object's
            // graphics are drawn where it stands instead.
            ownBlock = invertible && KoDbBlockReference::canTakeBlockTransform(placement);
        }
        if (ownBlock) {
            stream.setLocalTransform(inverse);
            draw();
            KoDbObjectId objectBlock;
            KoDbDatabase* into = db;
            if (!blockTable && db && blockTable.open(db->blockTableId(), KoDb::kForWrite) == Kova::eOk)
                stream.setBlockTable(blockTable.object());
            stream.addExplodedEntsToSpaceAndCollectBlockRefs(objectBlock, collectedRefs, into);
            const KoDbObjectId receiving = !targetBlock.isNull() ? targetBlock : owner;
            KoDbObjectId made;
            // With the object's block made, what is recorded is the stream's reference to it.
            if (addNewBlockReference(recorded, receiving, placement, &made, !objectBlock.isNull()) == Kova::eOk &&
                receiving == owner)
                placeInDrawOrder(placements, receiving, made,
                                 inSource ? mappings.findDstId(ent->objectId()) : ent->objectId(), true);
            stream.setLocalTransform(KoGeMatrix3d::kIdentity);
        } else if (invertible) {
            draw();
            KoDbObjectId receiving = !targetBlock.isNull() ? targetBlock : owner;
            KoDbDatabase* into = db;
            if (!receiving.isNull())
                stream.addExplodedEntsToSpaceAndCollectBlockRefs(receiving, collectedRefs, into);
        }
        stream.resetEntArrays();
        if (!standalone) {
            stream.sourceRefPath().removeAll();
            stream.popInsertXform();
        }
        stream.setViewportId(KoDbObjectId());
        stream.setAnnotationScale(nullptr);
        stream.popProperties();
        stream.popEnt();
        stream.popViewParams();
        stream.popViewDir();
    }
    placements.apply();
    return Kova::eOk;
}

Kova::ErrorStatus OxaObjectExploderImp::explodeGraphicsForViewport(KoDbObjectId viewport, KoDbObjectId layer,
                                                                  KoDbObjectId viewBlock,
                                                                  const KoDbObjectIdArray& entities, KoDbDatabase* db)
{
    KoDbObjectId firstOwner;
    if (m_old) {
        // The older exporter forgets what these passes make: only its layout walk's view
        // references are kept from splitting.
        KoDbObjectIdArray forgotten;
        if (Kova::ErrorStatus es = explodeOxaEntities(entities, viewBlock, viewport, KoDbObjectIdArray(),
                                                      KoDbObjectIdArray(), firstOwner, forgotten, db, true);
            es != Kova::eOk)
            return es;
        KoDbObjectId made;
        if (!viewBlock.isNull() && !firstOwner.isNull())
            addViewReference(firstOwner, viewBlock, layer, db, made);
        return Kova::eOk;
    }
    explodeOxaEntities(entities, viewBlock, viewport, KoDbObjectIdArray(), KoDbObjectIdArray(), firstOwner,
                       createdReferences, db, true);
    if (!viewBlock.isNull() && !firstOwner.isNull()) {
        KoDbObjectId made;
        if (addViewReference(firstOwner, viewBlock, layer, db, made) == Kova::eOk)
            createdReferences.append(made);
    }
    return Kova::eOk;
}

Kova::ErrorStatus OxaObjectExploderImp::explodeIntoBlock(KoDbObjectId block, KoDbObjectId targetBlock,
                                                        const KoDbObjectIdArray& references,
                                                        const KoDbObjectIdArray& oxaEntities,
                                                        const KoDbObjectIdArray& otherEntities,
                                                        const KoDbObjectIdArray& sourceRefPath,
                                                        const KoDbObjectIdArray& refPath, KoDbObjectId viewport,
                                                        KoDbDatabase* db, KoDbObjectIdArray& clonedReferences,
                                                        CloneMap& cloneToSource, KoDbObjectIdArray& collectedRefs)
{
    if (block.isNull() || targetBlock.isNull() || !db)
        return Kova::eInvalidInput;
    KoDbObjectId discarded;
    if (!m_old) {
        explodeOxaEntities(oxaEntities, targetBlock, viewport, sourceRefPath, refPath, discarded, collectedRefs, db,
                           false);
    } else if (!oxaEntities.isEmpty()) {
        // The older exporter gives up the block when its objects cannot be drawn for the view,
        // without a message of its own and without copying the rest.
        const bool fromSource = mappings.isInitialized(false) && sourceDatabase &&
                                oxaEntities[0].database() == sourceDatabase;
        OxaBaseServices* services = OxaBaseServices::service();
        if (!services || !services->dispRepMgr(fromSource ? sourceDatabase : db))
            return Kova::eInvalidInput;
        if (explodeOxaEntities(oxaEntities, targetBlock, viewport, sourceRefPath, refPath, discarded, collectedRefs,
                               db, false) != Kova::eOk)
            return static_cast<Kova::ErrorStatus>(2);
    }
    clonedReferences.removeAll();
    KoDbObjectIdArray copies = otherEntities;
    for (int i = 0; i < references.length(); ++i)
        copies.append(references[i]);
    if (copies.isEmpty())
        return Kova::eOk;
    KoDbIdMapping idMap;
    if (db->deepCloneObjects(copies, targetBlock, idMap, false) != Kova::eOk)
        return Kova::eOk;
    for (int i = 0; i < references.length(); ++i) {
        KoDbIdPair pair(references[i], KoDbObjectId(), false);
        if (idMap.compute(pair) && pair.isCloned()) {
            cloneToSource[pair.value()] = references[i];
            clonedReferences.append(pair.value());
        }
    }
    return Kova::eOk;
}

// ---------------------------------------------------------------- the driver

void OxaObjectExploderImp::weedOutErasedAndProcessed(const KoDbObjectIdArray& list, const KoDbObjectIdArray& processed,
                                                     KoDbObjectIdArray& out)
{
    for (int i = 0; i < list.length(); ++i)
        if (!list[i].isErased() && !processed.contains(list[i]) && !out.contains(list[i]))
            out.append(list[i]);
}

void OxaObjectExploderImp::holdScheduleTables(OxaObjRelGraph* graph, HeldTables& held)
{
    if (!graph)
        return;
    KoDbObjectIdArray listed;
    graph->getObjectsOfType(OxaDbScheduleTable::desc(), listed, false, true);
    for (int i = 0; i < listed.length(); ++i) {
        KoDbObjectPointer<OxaDbScheduleTable> table(listed[i], KoDb::kForWrite);
        if (table.openStatus() != Kova::eOk)
            continue;
        held.push_back({listed[i], table->automaticUpdate(), table->addNewEntriesAutomatically()});
        table->setAutomaticUpdate(false);
        table->setAddNewEntriesAutomatically(false);
    }
}

void OxaObjectExploderImp::releaseScheduleTables(const HeldTables& held)
{
    for (const HeldTable& h : held) {
        KoDbObjectPointer<OxaDbScheduleTable> table(h.table, KoDb::kForWrite);
        if (table.openStatus() != Kova::eOk)
            continue;
        table->setAutomaticUpdate(h.automaticUpdate);
        table->setAddNewEntriesAutomatically(h.addNewEntries);
    }
}

OxaObjectExploderImp::ScheduleTablesHeld::ScheduleTablesHeld(OxaObjRelGraph* graph, bool giveBack)
    : m_giveBack(giveBack)
{
    holdScheduleTables(graph, m_held);
}

OxaObjectExploderImp::ScheduleTablesHeld::~ScheduleTablesHeld()
{
    // Left on the way of an exception, which is the one passed on.
    try {
        giveBack();
    } catch (...) {
    }
}

void OxaObjectExploderImp::ScheduleTablesHeld::giveBack()
{
    if (!m_giveBack)
        return;
    m_giveBack = false;
    releaseScheduleTables(m_held);
}

Kova::ErrorStatus OxaObjectExploderImp::explodeAllOxaObjects(KoDbDatabase* db)
{
    getViewsToExplode(db);
    OxaBaseServices* services = OxaBaseServices::service();
    OxaObjRelGraph* graph = services ? services->objRelGraph(db) : nullptr;
    if (!graph) {
        Oxa::koutPrintf(GetOxaCoreAppName(), 11969);
        return Kova::eInvalidInput;
    }

    // Tables that update themselves would follow every object the explosion adds and erases.
    const bool mapped = mappings.isInitialized(false);
    OxaObjRelGraph* tableGraph = mapped ? services->objRelGraph(sourceDatabase) : graph;
    // The source drawing's tables survive the export; the working copy's are erased with it.
    ScheduleTablesHeld held(tableGraph, mapped);

    const bool ownBlock = explodeEachObjectToOwnBlock, keepProps = maintainProps;
    explodeEachObjectToOwnBlock = maintainProps = false;
    KoDbObjectIdArray gathered;
    shownByReferences.removeAll();
    // The copies are gathered into this frame's list: the gathering stops on every way out of it,
    // an object that throws included.
    struct Gathering {
        OxaExportToMorvikMappings& mappings;
        ~Gathering() { mappings.gatherClonedOxaEnts(nullptr); }
    } const gathering{mappings};
    if (mapped)
        mappings.gatherClonedOxaEnts(&gathered);
    KoDbObjectIdArray processed(1024, 8);
    for (int turn = 0; turn < kMaxReferenceTurns; ++turn) {
        KoDbObjectIdArray references, work(1024, 8);
        graph->getObjectsOfType(OxaDbEntRef::desc(), references, false, true);
        // What an object reference shows looks different in every view: a copy it leaves is
        // exploded with the objects of its block, per view; only references are exploded here.
        for (int i = 0; i < gathered.length(); ++i)
            (isOfClass(gathered[i], OxaDbEntRef::desc()) ? references : shownByReferences).append(gathered[i]);
        gathered.removeAll();
        weedOutErasedAndProcessed(references, processed, work);
        if (work.isEmpty())
            break;
        explodeGraphicsForViewport(KoDbObjectId(), KoDbObjectId(), KoDbObjectId(), work, db);
        for (int i = 0; i < work.length(); ++i)
            processed.append(work[i]);
    }
    explodeEachObjectToOwnBlock = ownBlock;
    maintainProps = keepProps;
    mappings.gatherClonedOxaEnts(nullptr);

    explodeObjectsExportToMorvik(db);

    held.giveBack();
    return Kova::eOk;
}

Kova::ErrorStatus OxaObjectExploderImp::explodeObjectsExportToMorvik(KoDbDatabase* db)
{
    if (!db)
        return Kova::eInvalidInput;
    KoDbObjectIdArray layouts;
    allLayoutBlocks(layouts, db);
    OxaBaseServices* services = OxaBaseServices::service();
    OxaDispRepMgr* manager = services ? services->dispRepMgr(db) : nullptr;
    if (!manager) {
        Oxa::koutPrintf(GetOxaCoreAppName(), 11976);
        return Kova::eInvalidInput;
    }
    const OxaDispRepInitializationScope initializing(manager);
    // The older exporter keeps a list of its own per walk: the view references it places.
    if (m_old)
        createdReferences.removeAll();
    NewReferences newReferences;
    explodeLayouts(layouts, newReferences, db);
    replaceBlockRefs(newReferences);
    return Kova::eOk;
}

Kova::ErrorStatus OxaObjectExploderImp::explodeLayouts(const KoDbObjectIdArray& layoutBlocks,
                                                      NewReferences& newReferences, KoDbDatabase* db)
{
    SplitAnswers splitAnswers;
    KoDbObjectIdArray collected;
    for (int i = 0; i < layoutBlocks.length(); ++i) {
        if (isPspaceBlockDef(layoutBlocks[i])) {
            int p = -1;
            if (findPspaceVportIndex(layoutBlocks[i], p))
                explodeTopLevelBTR(layoutBlocks[i], db, paperViews[p], paperViewLayers[p], paperViewBlocks[p],
                                   newReferences, splitAnswers, collected);
            continue;
        }
        for (int j = 0; j < modelViews.length(); ++j)
            explodeTopLevelBTR(layoutBlocks[i], db, modelViews[j], modelViewLayers[j], modelViewBlocks[j],
                               newReferences, splitAnswers, collected);
    }
    handleExplodingCustomObjectAdditionalBlockGraphics(collected, db);
    return Kova::eOk;
}

void OxaObjectExploderImp::explodeTopLevelBTR(KoDbObjectId layoutBlock, KoDbDatabase* db, KoDbObjectId view,
                                              KoDbObjectId layer, KoDbObjectId viewBlock, NewReferences& newReferences,
                                              SplitAnswers& splitAnswers, KoDbObjectIdArray& collectedReferences)
{
    if (layoutBlock.isNull() || !db)
        return;
    KoDbObjectIdArray references, oxaEntities, others;
    splitBlockIntoEntBuckets(layoutBlock, references, oxaEntities, others);
    const KoDbObjectId target = viewBlock.isNull() ? layoutBlock : viewBlock;
    Kova::ErrorStatus es = Kova::eOk;
    if (!oxaEntities.isEmpty()) {
        KoDbObjectIdArray cloned;
        CloneMap cloneToSource;
        es = explodeIntoBlock(layoutBlock, target, KoDbObjectIdArray(), oxaEntities, KoDbObjectIdArray(),
                              KoDbObjectIdArray(), KoDbObjectIdArray(), view, db, cloned, cloneToSource,
                              collectedReferences);
    }
    if (es == Kova::eOk && !viewBlock.isNull()) {
        KoDbObjectId made;
        if (addViewReference(layoutBlock, viewBlock, layer, db, made) == Kova::eOk) {
            createdReferences.append(made);
            // The view's graphics are drawn where the first object they stand for was.
            placeInDrawOrder(layoutBlock, made, firstShownInView(layoutBlock, references), false);
        }
    }
    if (!references.isEmpty()) {
        KoDbObjectIdArray sourcePath, path;
        recurseBlockRefs(target, references, newReferences, sourcePath, path, view, db, splitAnswers,
                         collectedReferences, CloneMap());
    }
}

// ---------------------------------------------------------------- nested blocks

void OxaObjectExploderImp::routeNonOxaEntIntoBucket(KoDbObjectId entity, KoDbObjectIdArray& references,
                                                    KoDbObjectIdArray& others)
{
    if (isOfClass(entity, OxaDbEntity::desc()) || isOfClass(entity, KoDbProxyEntity::desc()) ||
        isOfClass(entity, KoDbViewport::desc()))
        return;
    if (!isOfClass(entity, KoDbBlockReference::desc())) {
        others.append(entity);
        return;
    }
    if (createdReferences.contains(entity)) {
        others.append(entity);
        return;
    }
    KoDbObjectPointer<KoDbBlockReference> ref(entity, KoDb::kForRead);
    if (ref.openStatus() != Kova::eOk)
        return;
    KoDbObjectPointer<KoDbBlockTableRecord> block(ref->blockTableRecord(), KoDb::kForRead);
    if (block.openStatus() == Kova::eOk && !block->isFromExternalReference())
        references.append(entity);
}

Kova::ErrorStatus OxaObjectExploderImp::splitBlockIntoEntBuckets(KoDbObjectId block, KoDbObjectIdArray& references,
                                                                KoDbObjectIdArray& oxaEntities,
                                                                KoDbObjectIdArray& others)
{
    references.removeAll();
    oxaEntities.removeAll();
    others.removeAll();
    KoDbObjectId source = block;
    if (mappings.isInitialized(false) && !mappings.findSrcId(block, source)) {
        if (m_old)
            return Kova::eOk;
        source = block;
    }
    {
        KoDbObjectPointer<KoDbBlockTableRecord> a(block, KoDb::kForRead), b(source, KoDb::kForRead);
        if (a.openStatus() != Kova::eOk || b.openStatus() != Kova::eOk)
            return Kova::eOutOfMemory;
        // A reference bound in the working copy has its objects only there: the user's block of it
        // is the empty reference block, and a block bound from inside the reference has none at all.
        if (source != block && b->isFromExternalReference())
            source = block;
    }
    for (KoDbObjectId id : OxaExportWalks::entities(source))
        if (isOfClass(id, OxaDbEntity::desc()) && !isOfClass(id, OxaDbEntRef::desc()))
            oxaEntities.append(id);
    // The older exporter splits a block in its own order.
    const std::vector<KoDbObjectId> order = m_old ? OxaExportWalks::entities(block) : drawOrder(block);
    for (KoDbObjectId id : order)
        routeNonOxaEntIntoBucket(id, references, others);
    addShownByReferences(block, order, oxaEntities);
    return Kova::eOk;
}

// The copies that object references left in the block join its add-on entities, each where the
// reference stood in the block's draw order, so that the views show them as the references did.
void OxaObjectExploderImp::addShownByReferences(KoDbObjectId block, const std::vector<KoDbObjectId>& order,
                                                KoDbObjectIdArray& oxaEntities)
{
    std::vector<std::pair<std::size_t, KoDbObjectId>> placed;
    bool any = false;
    for (std::size_t i = 0; i < order.size(); ++i)
        if (shownByReferences.contains(order[i])) {
            placed.emplace_back(i, order[i]);
            any = true;
        }
    if (!any)
        return;
    const bool mapped = mappings.isInitialized(false);
    // An entity of the user's drawing is ranked by its counterpart; one without any keeps the
    // rank of the one before it.
    std::size_t rank = 0;
    for (KoDbObjectId id : oxaEntities) {
        const KoDbObjectId here = mapped && id.database() != block.database() ? mappings.findDstId(id) : id;
        const auto at = std::find(order.begin(), order.end(), here);
        if (at != order.end())
            rank = static_cast<std::size_t>(at - order.begin());
        placed.emplace_back(rank, id);
    }
    std::stable_sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    oxaEntities.removeAll();
    for (const auto& [r, id] : placed)
        oxaEntities.append(id);
}

bool OxaObjectExploderImp::blockNeedsToBeSplit(KoDbObjectId block, SplitAnswers& splitAnswers)
{
    if (block.isNull())
        return false;
    for (const auto& [id, answer] : splitAnswers)
        if (id == block)
            return answer;
    // Answered "no" while it is asked, so that blocks that refer to each other end the walk.
    const size_t slot = splitAnswers.size();
    splitAnswers.emplace_back(block, false);
    bool answer = false;
    std::vector<KoDbObjectId> nested;
    for (KoDbObjectId id : OxaExportWalks::entities(block)) {
        if (isOfClass(id, OxaDbEntity::desc())) {
            answer = true;
            break;
        }
        if (isOfClass(id, KoDbBlockReference::desc())) {
            KoDbObjectPointer<KoDbBlockReference> ref(id, KoDb::kForRead);
            if (ref.openStatus() == Kova::eOk)
                nested.push_back(ref->blockTableRecord());
        }
    }
    for (size_t i = 0; !answer && i < nested.size(); ++i)
        answer = blockNeedsToBeSplit(nested[i], splitAnswers);
    splitAnswers[slot].second = answer;
    return answer;
}

Kova::ErrorStatus OxaObjectExploderImp::queryBTRAndTransform(KoDbObjectId reference, KoDbObjectId& block,
                                                            KoGeMatrix3d& xform)
{
    block = KoDbObjectId();
    xform = KoGeMatrix3d::kIdentity;
    KoDbObjectPointer<KoDbBlockReference> ref(reference, KoDb::kForRead);
    if (ref.openStatus() != Kova::eOk)
        return ref.openStatus();
    block = ref->blockTableRecord();
    xform = ref->blockTransform();
    return Kova::eOk;
}

void OxaObjectExploderImp::convertToUniqueBlockName(KoDbDatabase* db, OxaRmCString& name)
{
    if (!db || name.IsEmpty() || name.Find(L'*') >= 0) {
        name = L"*U";
        return;
    }
    KoDbObjectPointer<KoDbBlockTable> table(db->blockTableId(), KoDb::kForRead);
    if (table.openStatus() != Kova::eOk) {
        name = L"*U";
        return;
    }
    const std::wstring key = name.GetString();
    auto [it, fresh] = nameCounters.emplace(key, 1);
    bool found = false;
    for (int k = it->second; k <= 32767 && !found; ++k) {
        OxaRmCString candidate;
        candidate.Format(L"%s_%d", key.c_str(), k);
        if (!table->has(candidate.GetString())) {
            name = candidate;
            found = true;
        }
    }
    ++it->second;
    if (!found)
        name = L"*U";
}

Kova::ErrorStatus OxaObjectExploderImp::createNewBlock(KoDbObjectId block, KoDbObjectId& newBlock, KoDbDatabase* db)
{
    if (block.isNull() || !db)
        return Kova::eInvalidInput;
    OxaRmCString name = L"*U";
    KoGePoint3d origin;
    {
        KoDbObjectPointer<KoDbBlockTableRecord> rec(block, KoDb::kForRead);
        if (rec.openStatus() != Kova::eOk)
            return rec.openStatus();
        std::wstring own;
        rec->getName(own);
        origin = rec->origin();
        if (!own.empty()) {
            name = own;
            convertToUniqueBlockName(db, name);
        }
    }
    KoDbObjectPointer<KoDbBlockTable> table(db->blockTableId(), KoDb::kForWrite);
    if (table.openStatus() != Kova::eOk)
        return table.openStatus();
    KoDbObjectPointer<KoDbBlockTableRecord> rec(new KoDbBlockTableRecord);
    if (rec->setName(name.GetString()) != Kova::eOk || rec->setOrigin(origin) != Kova::eOk ||
        table->add(newBlock, rec) != Kova::eOk)
        return Kova::eInvalidInput;
    return Kova::eOk;
}

Kova::ErrorStatus OxaObjectExploderImp::recurseBlockRefs(KoDbObjectId parent, const KoDbObjectIdArray& references,
                                                        NewReferences& newReferences, KoDbObjectIdArray& sourcePath,
                                                        KoDbObjectIdArray& path, KoDbObjectId view, KoDbDatabase* db,
                                                        SplitAnswers& splitAnswers,
                                                        KoDbObjectIdArray& collectedReferences, const CloneMap& cloneMap)
{
    if (parent.isNull() || !db)
        return Kova::eInvalidInput;
    if (path.length() >= kMaxNesting)
        return Kova::eOk;
    for (int r = 0; r < references.length(); ++r) {
        const KoDbObjectId ref = references[r];
        KoDbObjectId block;
        KoGeMatrix3d xform;
        if (queryBTRAndTransform(ref, block, xform) != Kova::eOk)
            continue;
        const BlockPathEntry inside(block);
        if (!inside.entered())
            continue;
        KoDbObjectIdArray refs, oxaEntities, others;
        splitBlockIntoEntBuckets(block, refs, oxaEntities, others);
        KoDbObjectId copy;
        const bool split = !oxaEntities.isEmpty() || blockNeedsToBeSplit(block, splitAnswers);
        if (split) {
            if (createNewBlock(block, copy, db) != Kova::eOk)
                continue;
            newReferences.push_back({ref, copy, parent});
        }
        const auto known = cloneMap.find(ref);
        const KoDbObjectId entry = known != cloneMap.end() ? known->second : ref;
        KoDbObjectId source;
        if (!mappings.isInitialized(false) || !mappings.findSrcId(entry, source))
            source = KoDbObjectId();
        sourcePath.append(source);
        path.append(entry);

        CloneMap fresh;
        KoDbObjectIdArray next;
        if (split)
            explodeIntoBlock(block, copy, refs, oxaEntities, others, sourcePath, path, view, db, next, fresh,
                             collectedReferences);
        else
            next = refs;
        if (!next.isEmpty())
            recurseBlockRefs(split ? copy : block, next, newReferences, sourcePath, path, view, db, splitAnswers,
                             collectedReferences, fresh);
        sourcePath.removeLast();
        path.removeLast();
    }
    return Kova::eOk;
}

void OxaObjectExploderImp::replaceBlockRefs(const NewReferences& newReferences)
{
    KoDbObjectIdArray notReplaced;
    createNewBlockRefs(newReferences, notReplaced);
    NewReferences replaced;
    for (const NewReference& n : newReferences)
        if (!notReplaced.contains(n.oldReference))
            replaced.push_back(n);
    eraseOldBlockRefs(replaced);
}

Kova::ErrorStatus OxaObjectExploderImp::createNewBlockRefs(const NewReferences& newReferences,
                                                           KoDbObjectIdArray& notReplaced)
{
    Oxa::DrawOrderPlacements placements;
    std::vector<std::pair<KoDbObjectId, KoDbObjectId>> made; // old reference, its replacement
    for (const NewReference& n : newReferences) {
        KoDbObjectPointer<KoDbBlockReference> old(n.oldReference, KoDb::kForRead);
        if (old.openStatus() != Kova::eOk) {
            notReplaced.append(n.oldReference);
            continue;
        }
        KoRxObject* cloned = old->clone();
        KoDbObjectPointer<KoDbBlockReference> copy(KoDbBlockReference::cast(cloned));
        if (!copy)
            delete cloned;
        if (!copy || copy->setBlockTableRecord(n.newBlock) != Kova::eOk) {
            notReplaced.append(n.oldReference);
            continue;
        }
        KoDbObjectPointer<KoDbBlockTableRecord> parent(n.parent, KoDb::kForWrite);
        KoDbObjectId copyId;
        if (parent.openStatus() != Kova::eOk || parent->appendKoDbEntity(copyId, copy) != Kova::eOk) {
            notReplaced.append(n.oldReference);
            continue;
        }
        parent.close();
        applyXClipFromOldBlockToNewBlock(old.object(), copy);
        copy.close();
        // Replacing a reference in its own block, it takes that one's place in the draw order.
        placeInDrawOrder(placements, n.parent, copyId, n.oldReference, true);
        made.emplace_back(n.oldReference, copyId);
    }
    // A reference kept for a view it lacks a replacement for shows its block in all of them: the
    // replacements made for the others would show it a second time there.
    for (const auto& [oldRef, copyId] : made) {
        if (!notReplaced.contains(oldRef))
            continue;
        KoDbObject* copy = nullptr;
        if (kodbOpenObjectOnLockedLayerForWrite(copy, copyId) != Kova::eOk)
            continue;
        copy->erase();
        copy->close();
    }
    return Kova::eOk;
}

Kova::ErrorStatus OxaObjectExploderImp::applyXClipFromOldBlockToNewBlock(const KoDbBlockReference* oldRef,
                                                                        KoDbBlockReference* newRef)
{
    if (!oldRef || !newRef)
        return Kova::eNullObjectPointer;
    KoDbFilter* filter = nullptr;
    if (KoDbIndexFilterManager::getFilter(oldRef, KoDbSpatialFilter::desc(), KoDb::kForRead, filter) != Kova::eOk ||
        !filter)
        return Kova::eOk;
    auto* copy = KoDbSpatialFilter::cast(filter->clone());
    filter->close();
    if (!copy)
        return Kova::eInvalidInput;
    Kova::ErrorStatus es = KoDbIndexFilterManager::addFilter(newRef, copy);
    if (es == Kova::eOk)
        copy->close();
    else
        delete copy;
    return es;
}

Kova::ErrorStatus OxaObjectExploderImp::eraseOldBlockRefs(const NewReferences& newReferences)
{
    KoDbObjectIdArray blocks;
    for (const NewReference& n : newReferences) {
        KoDbObject* obj = nullptr;
        if (kodbOpenObjectOnLockedLayerForWrite(obj, n.oldReference) != Kova::eOk)
            continue;
        if (auto* ref = KoDbBlockReference::cast(obj); ref && !blocks.contains(ref->blockTableRecord()))
            blocks.append(ref->blockTableRecord());
        obj->erase();
        obj->close();
    }
    if (m_old)
        m_old->purgeSplitBlockRecords(blocks);
    else if (!blocks.isEmpty())
        purgeObjects(blocks[0].database(), blocks);
    return Kova::eOk;
}

// ---------------------------------------------------------------- additional block graphics

void OxaObjectExploderImp::getBlockDefName(KoDbObjectId block, OxaRmCString& name)
{
    name.Empty();
    KoDbObjectPointer<KoDbBlockTableRecord> rec(block, KoDb::kForRead);
    if (rec.openStatus() != Kova::eOk) {
        Oxa::rxErrorMsg(rec.openStatus());
        return;
    }
    std::wstring text;
    rec->getName(text);
    name = text;
}

Kova::ErrorStatus OxaObjectExploderImp::handleExplodingCustomObjectAdditionalBlockGraphics(
    const KoDbObjectIdArray& collectedReferences, KoDbDatabase* db)
{
    if (collectedReferences.isEmpty())
        return Kova::eOk;
    KoDbObjectIdArray blocks;
    std::vector<KoDbObjectIdArray> lists;
    for (int i = 0; i < collectedReferences.length(); ++i) {
        KoDbObjectPointer<KoDbBlockReference> ref(collectedReferences[i], KoDb::kForRead);
        if (ref.openStatus() != Kova::eOk)
            continue;
        const KoDbObjectId block = ref->blockTableRecord();
        if (blocks.contains(block))
            continue;
        KoDbObjectIdArray list;
        for (KoDbObjectId id : OxaExportWalks::entities(block))
            if (isOfClass(id, OxaDbEntity::desc()))
                list.append(id);
        if (list.isEmpty())
            continue;
        blocks.append(block);
        lists.push_back(list);
    }
    return explodeBucketedOxaEnts(blocks, lists, db);
}

Kova::ErrorStatus OxaObjectExploderImp::explodeBucketedOxaEnts(const KoDbObjectIdArray& blocks,
                                                              std::vector<KoDbObjectIdArray>& entityLists,
                                                              KoDbDatabase* db)
{
    for (int b = 0; b < blocks.length(); ++b) {
        KoDbObjectIdArray& list = entityLists[static_cast<size_t>(b)];
        if (list.isEmpty())
            continue;
        if (verbose) {
            OxaRmCString name;
            getBlockDefName(blocks[b], name);
            Oxa::koutPrintf(GetOxaCoreAppName(), 12017, name.GetString());
        }
        if (isPspaceBlockDef(blocks[b])) {
            int k = -1;
            if (findPspaceVportIndex(blocks[b], k))
                explodeGraphicsForViewport(paperViews[k], paperViewLayers[k], paperViewBlocks[k], list, db);
        } else if (isLayout(blocks[b])) {
            for (int j = 0; j < modelViews.length(); ++j)
                explodeGraphicsForViewport(modelViews[j], modelViewLayers[j], modelViewBlocks[j], list, db);
        } else {
            OxaRmCString base;
            getBlockDefName(blocks[b], base);
            for (int j = 0; j < modelViews.length(); ++j) {
                if (modelViewBlocks[j].isNull()) {
                    explodeGraphicsForViewport(modelViews[j], modelViewLayers[j], KoDbObjectId(), list, db);
                    continue;
                }
                OxaRmCString viewName;
                getBlockDefName(modelViewBlocks[j], viewName);
                const OxaRmCString name = viewName + L"_" + base;
                KoDbObjectId viewBlock;
                Kova::ErrorStatus es = Kova::eOk;
                if (name.Find(L'*') >= 0) {
                    KoDbBlockTableRecord* rec = nullptr;
                    es = Oxa::defineNewAnonymousBlock(db, rec, viewBlock);
                    if (rec)
                        rec->close();
                } else {
                    viewBlock = Oxa::nameToSymbolId(KoDbBlockTableRecord::desc(), name.GetString(), db);
                    if (viewBlock.isNull())
                        es = defineNewBlock(name, viewBlock, db);
                }
                if (es != Kova::eOk || viewBlock.isNull()) {
                    Oxa::koutPrintf(GetOxaCoreAppName(), 12018, name.GetString(), Oxa::rxErrorStr(es).GetString());
                    continue;
                }
                explodeGraphicsForViewport(modelViews[j], modelViewLayers[j], viewBlock, list, db);
            }
        }
        list.removeAll();
    }
    return Kova::eOk;
}
