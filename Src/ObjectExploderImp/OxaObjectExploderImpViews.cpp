// The views an export explodes for, with a layer and a block of their own per view, named after
// the view, and the layers of the other model views frozen in each model view.
#include "ObjectExploderImp/OxaObjectExploderImp.h"
#include "ObjectExploderImp/OxaObjectExploderImpOld.h"

#include "ObjectExploderImp/OxaExportWalks.h"
#include "App/OxaCoreApp.h"
#include "KoHost.h"
#include "OxaBaseUtils.h"
#include "OxaDbEntity.h"
#include "OxaDbObject.h"
#include "OxaDbUtils.h"
#include "OxaRegistryInfo.h"
#include "db/KoDbBlockTable.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbLayerTable.h"
#include "db/KoDbLayout.h"
#include "db/KoDbObjectPointer.h"
#include "db/entities/KoDbViewport.h"
#include "ed/jig/KoEdView.h"

#include <exception>
#include <memory>

namespace {

// A naming pattern from the registry is used only when its inserts are the view's own texts:
// "%1!s!" (and "%2!s!" for model views) or "%%". Anything else would read arguments that are
// not there.
bool isSafeNameFormat(const OxaRmCString& format, int arguments)
{
    const std::wstring f = format.GetString();
    // An empty value is refused, so readFormat falls back to its built-in pattern instead of
    // making a view with an empty name.
    if (f.empty())
        return false;
    for (size_t i = 0; i < f.size(); ++i) {
        if (f[i] != L'%')
            continue;
        // A doubled percent sign is a literal one; both characters are skipped so that the second
        // is not taken for the start of an insert.
        if (i + 1 < f.size() && f[i + 1] == L'%') {
            ++i;
            continue;
        }
        // An insert takes five characters, i to i + 4, so the length test comes first and the
        // digit and "!s!" are read only inside the string. With two arguments "%2!s!" passes and
        // "%3!s!" is refused.
        if (i + 4 >= f.size() || f[i + 1] < L'1' || f[i + 1] > static_cast<wchar_t>(L'0' + arguments) ||
            f.compare(i + 2, 3, L"!s!") != 0)
            return false;
        // Moves to the last character of the insert, and the loop's own step goes past it. In
        // "X_%1!s!_P" the sign is at 2, i becomes 6 and the scan goes on at 7.
        i += 4;
    }
    return true;
}

// The number of arguments must match what the caller later hands to FormatMessageText, since the
// check accepts inserts up to that number. The fallback is returned unchecked, also when there is
// no application object or registry area, so it has to follow the same rule itself.
OxaRmCString readFormat(const wchar_t* valueName, const wchar_t* fallback, int arguments)
{
    OxaCoreApp* app = OxaCoreApp::getApp();
    OxaRegistryInfo* area = app ? app->appRegistryInfo() : nullptr;
    if (!area)
        return fallback;
    const OxaRmCString value = area->getRegistryString(L"Preferences", valueName, fallback);
    return isSafeNameFormat(value, arguments) ? value : OxaRmCString(fallback);
}

// The block that holds the viewport, or a null id when the view does not open as a viewport.
// Callers use the null id to tell that no layout can be found for the view.
KoDbObjectId viewportOwner(KoDbObjectId view)
{
    KoDbObjectPointer<KoDbViewport> vport(view, KoDb::kForRead);
    return vport.openStatus() == Kova::eOk ? vport->ownerId() : KoDbObjectId();
}

} // namespace

// A paper pattern has one insert, the layout name; a model pattern has a second, the view's
// handle, because one layout can hold several model views. With layout "Plan" and handle 2F the
// short defaults give "X_Plan_P" and "X_Plan_V_2F".
void OxaObjectExploderImp::setNameFormats(OxaRmCString& paper, OxaRmCString& model)
{
    if (shortNames) {
        paper = readFormat(L"Pspace Short Format", L"X_%1!s!_P", 1);
        model = readFormat(L"Mview Short Format", L"X_%1!s!_V_%2!s!", 2);
    } else {
        paper = readFormat(L"Pspace Format", L"OxaObjExplode_%1!s!_Pspace", 1);
        model = readFormat(L"Mview Format", L"OxaObjExplode_%1!s!_Vport_%2!s!", 2);
    }
}

// Goes from the block record to its layout and reads the name there. The name is assigned only
// when every step has worked, but layoutId is set as soon as the block opens, so after a failure
// it can already hold the id while the name is unchanged.
Kova::ErrorStatus OxaObjectExploderImp::layoutInfoFromBlockId(KoDbObjectId block, OxaRmCString& name,
                                                              KoDbObjectId& layoutId)
{
    KoDbObjectPointer<KoDbBlockTableRecord> rec(block, KoDb::kForRead);
    if (rec.openStatus() != Kova::eOk)
        return rec.openStatus();
    layoutId = rec->getLayoutId();
    KoDbObjectPointer<KoDbLayout> layout(layoutId, KoDb::kForRead);
    if (layout.openStatus() != Kova::eOk)
        return layout.openStatus();
    const wchar_t* layoutName = nullptr;
    if (Kova::ErrorStatus es = layout->getLayoutName(layoutName); es != Kova::eOk)
        return es;
    name = layoutName;
    return Kova::eOk;
}

// Fills two parallel arrays with one entry per layout, not per view: three views on layouts A, A
// and B give two entries. generateUniqueVportName relies on names and ids sharing an index.
void OxaObjectExploderImp::getLayoutNamesAndIds(const KoDbObjectIdArray& views, OxaRmCStringArray& names,
                                                KoDbObjectIdArray& layoutIds)
{
    for (int i = 0; i < views.length(); ++i) {
        const KoDbObjectId owner = viewportOwner(views[i]);
        if (owner.isNull())
            continue;
        OxaRmCString name;
        KoDbObjectId layoutId;
        // A layout whose name can't be read still gets an entry, under "X", so that the two arrays
        // stay in step.
        if (layoutInfoFromBlockId(owner, name, layoutId) != Kova::eOk)
            name = L"X";
        if (layoutIds.contains(layoutId))
            continue;
        layoutIds.append(layoutId);
        names.Add(name);
    }
}

// Builds the name that the view's layer and block share. The layout name and handle start as "X",
// so a view that can't be read still gets a usable name. The arrays must come from
// getLayoutNamesAndIds, as they are searched by layout id.
void OxaObjectExploderImp::generateUniqueVportName(bool isModelView, KoDbObjectId view, OxaRmCString& name,
                                                   const OxaRmCString& format, const OxaRmCStringArray& layoutNames,
                                                   const KoDbObjectIdArray& layoutIds)
{
    OxaRmCString layoutName = L"X", handle = L"X";
    KoDbObjectId layoutId;
    if (const KoDbObjectId owner = viewportOwner(view); !owner.isNull()) {
        OxaRmCString read;
        if (layoutInfoFromBlockId(owner, read, layoutId) == Kova::eOk)
            layoutName = read;
        // The handle is taken even when the layout name could not be read; it is what tells model
        // views of one layout apart.
        handle = OxaRmCString(view.handle().ascii());
    }
    // The name read from the layout is the full one. The shortened one is found through the
    // layout's id, as shortenLayoutNames changed the array's texts and a search by name could
    // miss.
    if (shortNames) {
        int at = -1;
        for (int i = 0; i < layoutIds.length() && at < 0; ++i)
            if (layoutIds[i] == layoutId)
                at = i;
        if (at >= 0 && at < layoutNames.GetSize())
            layoutName = layoutNames[at];
    }
    if (isModelView)
        name.FormatMessageText(format.GetString(), layoutName.GetString(), handle.GetString());
    else
        name.FormatMessageText(format.GetString(), layoutName.GetString());
    // The older exporter can be told not to take over a layer or block of the view's name: the
    // name then carries a counter, through the second format of its kind.
    KoDbDatabase* db = view.database();
    // Layers and blocks are both searched because one name serves for both; a name free in only
    // one table would still collide in the other.
    const auto taken = [db](const OxaRmCString& n) {
        return Oxa::symbolExists(KoDbLayerTableRecord::desc(), n.GetString(), db) ||
               Oxa::symbolExists(KoDbBlockTableRecord::desc(), n.GetString(), db);
    };
    // Without the older exporter's settings, or with reuse allowed, the plain name stands even if
    // it is taken, and defineNewBlock then hands back the block already there.
    if (!m_old || m_old->reuseViewNames || !db || !taken(name))
        return;
    // The counter is the last insert of these formats: the third for a model view, after layout
    // name and handle, and the second for a paper view. The argument counts given to readFormat
    // follow from that.
    const OxaRmCString counted = isModelView ? (shortNames ? readFormat(L"Mview Short Format 2", L"X_%1!s!_V_%2!s!_%3!s!", 3)
                                                           : readFormat(L"Mview Format 2",
                                                                        L"OxaObjExplode_%1!s!_Vport_%2!s!_%3!s!", 3))
                                             : (shortNames ? readFormat(L"Pspace Short Format 2", L"X_%1!s!_P_%2!s!", 2)
                                                           : readFormat(L"Pspace Format 2",
                                                                        L"OxaObjExplode_%1!s!_Pspace_%2!s!", 2));
    // The first free number wins. If "X_Plan_P" and "X_Plan_P_1" are taken, the view gets
    // "X_Plan_P_2".
    for (int k = 1; k < 100000; ++k) {
        const OxaRmCString number = Oxa::intToStr(k);
        if (isModelView)
            name.FormatMessageText(counted.GetString(), layoutName.GetString(), handle.GetString(), number.GetString());
        else
            name.FormatMessageText(counted.GetString(), layoutName.GetString(), number.GetString());
        if (!taken(name))
            return;
    }
}

// Finds the block by name or adds an empty one. A block already there counts as success and keeps
// its contents. On failure blockId is null, whatever it held before the call.
Kova::ErrorStatus OxaObjectExploderImp::defineNewBlock(const OxaRmCString& name, KoDbObjectId& blockId,
                                                       KoDbDatabase* db)
{
    blockId = KoDbObjectId();
    if (!db)
        return Kova::eInvalidInput;
    KoDbObjectPointer<KoDbBlockTable> table(db->blockTableId(), KoDb::kForWrite);
    if (table.openStatus() != Kova::eOk) {
        Oxa::rxErrorMsg(table.openStatus());
        return table.openStatus();
    }
    if (table->getAt(name.GetString(), blockId) == Kova::eOk)
        return Kova::eOk;
    KoDbObjectPointer<KoDbBlockTableRecord> rec(new KoDbBlockTableRecord);
    Kova::ErrorStatus es = rec->setName(name.GetString());
    // The record is named before it is added, since the block table finds its records by name; a
    // refused name therefore never reaches the table.
    if (es == Kova::eOk)
        es = table->add(blockId, rec);
    if (es != Kova::eOk) {
        Oxa::rxErrorMsg(es);
        blockId = KoDbObjectId();
        return es;
    }
    return Kova::eOk;
}

// Appends one layer and one block for each view, in the order of the views, so that with arrays
// empty at the start layers[i] and blocks[i] belong to views[i]. A view whose layer or block fails
// still takes its place, and the result is eOk even then.
Kova::ErrorStatus OxaObjectExploderImp::createLayersForVportVisibility(bool isModelView, const KoDbObjectIdArray& views,
                                                                      KoDbObjectIdArray& layers,
                                                                      KoDbObjectIdArray& blocks,
                                                                      const OxaRmCString& format, KoDbDatabase* db)
{
    OxaRmCStringArray layoutNames;
    KoDbObjectIdArray layoutIds;
    // The layout names are gathered over all the views before the first name is built, so that
    // shortening sees the whole set at once and every view of a layout gets the same short name.
    getLayoutNamesAndIds(views, layoutNames, layoutIds);
    if (shortNames)
        shortenLayoutNames(layoutNames);
    for (int i = 0; i < views.length(); ++i) {
        KoDbObjectId layer, block;
        createLayerForMspaceVisibility(isModelView, views[i], layer, block, format, layoutNames, layoutIds, db);
        layers.append(layer);
        blocks.append(block);
    }
    return Kova::eOk;
}

void OxaObjectExploderImp::createLayerForMspaceVisibility(bool isModelView, KoDbObjectId view, KoDbObjectId& layer,
                                                          KoDbObjectId& block, const OxaRmCString& format,
                                                          const OxaRmCStringArray& layoutNames,
                                                          const KoDbObjectIdArray& layoutIds, KoDbDatabase* db)
{
    OxaRmCString name;
    generateUniqueVportName(isModelView, view, name, format, layoutNames, layoutIds);
    if (Oxa::addNewLayer(name.GetString(), db, layer) != Kova::eOk)
        layer = db->layerZero();
    if (defineNewBlock(name, block, db) != Kova::eOk)
        block = KoDbObjectId();
}

// Freezes in each view the layers made for the other views, so that it shows only its own exploded
// geometry. A view that does not open or refuses the freeze is reported and the others still get
// their turn, so the result is eOk in any case.
Kova::ErrorStatus OxaObjectExploderImp::freezeVportLayers(const KoDbObjectIdArray& views,
                                                         const KoDbObjectIdArray& layers)
{
    for (int i = 0; i < views.length(); ++i) {
        KoDbObjectPointer<KoDbViewport> vport(views[i], KoDb::kForWrite);
        if (vport.openStatus() != Kova::eOk) {
            Oxa::koutPrintf(GetOxaCoreAppName(), 11981, Oxa::rxErrorStr(vport.openStatus()).GetString());
            continue;
        }
        // Layer "0" stands in for views whose own layer could not be made; frozen, it would hide
        // the drawing's ordinary geometry on it in every other viewport.
        const KoDbObjectId own = i < layers.length() ? layers[i] : KoDbObjectId();
        // Views can share a layer, so the layers are compared by id as well as by index. For
        // layers A, B, "0", A the first view freezes only B: "0" is left out and the second A is
        // its own layer.
        KoDbObjectIdArray others;
        for (int j = 0; j < layers.length(); ++j)
            if (j != i && !layers[j].isNull() && layers[j] != own && layers[j] != vport->database()->layerZero() &&
                !others.contains(layers[j]))
                others.append(layers[j]);
        if (Kova::ErrorStatus es = vport->freezeLayersInViewport(others); es != Kova::eOk)
            Oxa::koutPrintf(GetOxaCoreAppName(), 11975, Oxa::rxErrorStr(es).GetString());
    }
    return Kova::eOk;
}

// Takes the layout from the block that owns the given viewport. The viewport is closed before that
// block is walked, so that this function does not hold it open while the walk visits it.
Kova::ErrorStatus OxaObjectExploderImp::findAllViewportsFromCurrentLayout(KoDbObjectId viewport,
                                                                         KoDbObjectIdArray& paper,
                                                                         KoDbObjectIdArray& model)
{
    KoDbObjectPointer<KoDbViewport> vport(viewport, KoDb::kForRead);
    if (vport.openStatus() != Kova::eOk)
        return vport.openStatus();
    const KoDbObjectId owner = vport->ownerId();
    vport.close();
    return findPspaceVportsAndMviews(owner, paper, model);
}

// Chooses the views from two settings, where exportLayouts equal to 1 wins over viewState. The
// all-layouts and current-layout modes give each view a layer and block of its own; viewState 0
// and 2 use null ids in their place. The mode flags are reset here, but the view, layer and block
// arrays are appended to, so their indexes match only if they were empty before.
Kova::ErrorStatus OxaObjectExploderImp::getViewsToExplode(KoDbDatabase* db)
{
    tilemodeView = allLayouts = currentLayout = currentMsViewport = false;
    bool perView = false;
    if (exportLayouts == 1) {
        allLayouts = perView = true;
        // The older exporter's layout walk can take model space in with the layouts.
        if (m_old && m_old->includeModelSpace)
            tilemodeView = true;
        if (Kova::ErrorStatus es = findAllViewportsFromAllLayouts(paperViews, modelViews, db); es != Kova::eOk)
            return es;
    } else if (viewState == 1) {
        currentLayout = perView = true;
        if (Kova::ErrorStatus es = findAllViewportsFromCurrentLayout(db->paperSpaceVportId(), paperViews, modelViews);
            es != Kova::eOk)
            return es;
    } else if (viewState == 0 || viewState == 2) {
        (viewState == 2 ? currentMsViewport : tilemodeView) = true;
        if (Kova::ErrorStatus es = findAllViewportsFromAllLayouts(paperViews, modelViews, db); es != Kova::eOk)
            return es;
        // Null entries keep the layer and block arrays as long as the view array, so that one
        // index can be used for all three.
        for (int i = 0; i < paperViews.length(); ++i) {
            paperViewLayers.append(KoDbObjectId());
            paperViewBlocks.append(KoDbObjectId());
        }
        // The one model view is the editor's; it lives in the user's drawing, so the copy's
        // viewport of the same handle stands for it (none in tile mode, where it is no entity).
        modelViews.removeAll();
        KoDbObjectId current;
        const KoDbObjectId editor = koedGetCurViewportObjectId();
        if (!editor.isNull() && db->getObjectId(current, false, editor.handle()) == Kova::eOk) {
            // A handle that is found may belong to something else in the copy, so the object is
            // opened as a viewport before its id is kept.
            KoDbObjectPointer<KoDbViewport> vport(current, KoDb::kForRead);
            if (vport.openStatus() != Kova::eOk)
                current = KoDbObjectId();
        }
        // Appended even when null, so this mode gives one model view with one layer and one block
        // entry, and a null id means that no viewport entity was found.
        modelViews.append(current);
        modelViewLayers.append(KoDbObjectId());
        modelViewBlocks.append(KoDbObjectId());
        return Kova::eOk;
    } else {
        // With other values of viewState no mode flag is set and no view is collected, which still
        // counts as success.
        return Kova::eOk;
    }
    if (!perView)
        return Kova::eOk;
    // All the model layers have to exist before freezeVportLayers runs, since each view freezes
    // the layers of the others. Paper views get layers and blocks too but take no part in the
    // freezing.
    OxaRmCString paperFormat, modelFormat;
    setNameFormats(paperFormat, modelFormat);
    if (Kova::ErrorStatus es =
            createLayersForVportVisibility(false, paperViews, paperViewLayers, paperViewBlocks, paperFormat, db);
        es != Kova::eOk)
        return es;
    if (Kova::ErrorStatus es =
            createLayersForVportVisibility(true, modelViews, modelViewLayers, modelViewBlocks, modelFormat, db);
        es != Kova::eOk)
        return es;
    return freezeVportLayers(modelViews, modelViewLayers);
}

bool OxaObjectExploderImp::isLayout(KoDbObjectId block)
{
    KoDbObjectPointer<KoDbBlockTableRecord> rec(block, KoDb::kForRead);
    return rec.openStatus() == Kova::eOk && rec->isLayout();
}

// Paper space is recognised as a layout block with a name other than "*Model_Space", compared
// without regard to case. "*Paper_Space0" gives true; "*MODEL_SPACE", an ordinary block and a
// block that does not open give false.
bool OxaObjectExploderImp::isPspaceBlockDef(KoDbObjectId block)
{
    KoDbObjectPointer<KoDbBlockTableRecord> rec(block, KoDb::kForRead);
    if (rec.openStatus() != Kova::eOk || !rec->isLayout())
        return false;
    std::wstring name;
    rec->getName(name);
    return OxaRmCString(name).CompareNoCase(L"*Model_Space") != 0;
}

// Gives the first paper view owned by the layout's block. The index is written only on success and
// also fits paperViewLayers and paperViewBlocks.
bool OxaObjectExploderImp::findPspaceVportIndex(KoDbObjectId layoutBlock, int& index) const
{
    for (int i = 0; i < paperViews.length(); ++i)
        if (viewportOwner(paperViews[i]) == layoutBlock) {
            index = i;
            return true;
        }
    return false;
}

// Unlocks the locked layers and appends just those to the list, which is what relockLockedLayers
// needs to restore them without locking layers that were open before. A layer that does not open
// for writing is passed over.
Kova::ErrorStatus OxaObjectExploderImp::findAndUnlockLockedLayers(KoDbObjectIdArray& layers, KoDbDatabase* db)
{
    KoDbObjectIdArray all;
    // The ids are collected first and the layers changed afterwards, so that no layer is opened
    // for writing while the table is being walked.
    if (Kova::ErrorStatus es = OxaExportWalks::records<KoDbLayerTable, KoDbLayerTableIterator>(db->layerTableId(), all);
        es != Kova::eOk)
        return es;
    for (int i = 0; i < all.length(); ++i) {
        const KoDbObjectId id = all[i];
        KoDbObjectPointer<KoDbLayerTableRecord> layer(id, KoDb::kForWrite);
        if (layer.openStatus() == Kova::eOk && layer->isLocked()) {
            layer->setIsLocked(false);
            layers.append(id);
        }
    }
    return Kova::eOk;
}

void OxaObjectExploderImp::relockLockedLayers(const KoDbObjectIdArray& layers)
{
    // Every layer is locked again whatever a reactor throws as one is; the first throw then passes on.
    std::exception_ptr first;
    // Each layer has its own guarded call, and the layer pointer lives inside it, so a throw
    // releases that layer before the next one is opened.
    for (int i = 0; i < layers.length(); ++i)
        kohost::keepFirstThrow(first, [&] {
            KoDbObjectPointer<KoDbLayerTableRecord> layer(layers[i], KoDb::kForWrite);
            if (layer.openStatus() != Kova::eOk)
                Oxa::koutPrintf(GetOxaCoreAppName(), 11979, Oxa::rxErrorStr(layer.openStatus()).GetString());
            else
                layer->setIsLocked(true);
        });
    if (first)
        std::rethrow_exception(first);
}

// Collects the entities that have an extension dictionary, not all those of the block. Only a
// failure to get the iterator is returned; an entity that does not open is reported and left out.
Kova::ErrorStatus OxaObjectExploderImp::collectBlkEnts(KoDbBlockTableRecord* block, KoDbObjectIdArray& entities)
{
    KoDbBlockTableRecordIterator* raw = nullptr;
    if (Kova::ErrorStatus es = block->newIterator(raw, true, true); es != Kova::eOk) {
        Oxa::rxErrorMsg(es);
        return es;
    }
    // The iterator comes back as a raw pointer that the caller must delete; holding it here frees
    // it on every way out of the loop.
    std::unique_ptr<KoDbBlockTableRecordIterator> it(raw);
    for (; !it->done(); it->step(true, true)) {
        KoDbObjectId id;
        // An entity the host knows to have no extension dictionary is not opened: a converted
        // drawing holds millions of them.
        if (it->getEntityId(id) != Kova::eOk || !id.kohostMayHaveExtras())
            continue;
        KoDbObjectPointer<KoDbEntity> ent(id, KoDb::kForRead);
        if (ent.openStatus() != Kova::eOk) {
            Oxa::rxErrorMsg(ent.openStatus());
            continue;
        }
        // The host's earlier answer only says that there may be a dictionary, so the open entity
        // decides.
        if (!ent->extensionDictionary().isNull())
            entities.append(id);
    }
    return Kova::eOk;
}

// Entities and other database objects are tested against separate base classes. A null pointer
// gives false.
bool OxaObjectExploderImp::isOxaObject(const KoDbObject* obj)
{
    return obj && (obj->isKindOf(OxaDbEntity::desc()) || obj->isKindOf(OxaDbObject::desc()));
}
