/*
 * Finds the viewport the user is working in, stores view state in it, and switches layouts. The
 * drawing's tilemode decides what a viewport is: with it on, the active record of the viewport
 * table; with it off, a viewport entity. The id lookups feed the functions that read the visual
 * style or save the current view. A layout switch can change tilemode, so it wraps that change in
 * notices to the editor's reactors.
 */
#include "ed/KoEdViewports.h"

#include "KoResbuf.h"
#include "db/KoDbBlockTable.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbEntityChain.h"
#include "db/entities/KoDbViewport.h"
#include "db/KoDbHostApplicationServices.h"
#include "db/KoDbObjectPointer.h"
#include "db/KoDbViewportTable.h"
#include "ed/jig/KoEdView.h"
#include "ed/KoEdSysVars.h"
#include "ed/KoEditor.h"
#include "db/KoDbLayout.h"

namespace {

KoDbDatabase* working()
{
    return kodbHostApplicationServices()->workingDatabase();
}

} // namespace

KoDbObjectId koedActiveViewportId()
{
    KoDbDatabase* db = working();
    if (db && db->tilemode())
        return kodbGetCurVportTableRecordId(db);
    return koedGetCurViewportObjectId();
}

// Null in tilemode, which works with table records instead of entities. The current viewport is
// asked for the working database alone; another drawing answers with its paper space viewport.
KoDbObjectId kodbGetCurUserViewportId(KoDbDatabase* db)
{
    if (!db || db->tilemode())
        return KoDbObjectId();
    return db == working() ? koedGetCurViewportObjectId() : db->paperSpaceVportId();
}

// The output is nulled first, so a failed call leaves no old id in it. The active id can lead to a
// table record or to an entity, so both casts are tried before the type is refused.
Kova::ErrorStatus kodbGetViewportVisualStyle(KoDbObjectId& visualStyleId)
{
    visualStyleId = KoDbObjectId();
    if (!working())
        return Kova::eNoDatabase;
    KoDbObjectPointer<KoDbObject> viewport(koedActiveViewportId(), KoDb::kForRead);
    if (viewport.openStatus() != Kova::eOk)
        return viewport.openStatus();
    if (const auto* record = KoDbAbstractViewTableRecord::cast(viewport.object()))
        visualStyleId = record->visualStyle();
    else if (const auto* entity = KoDbViewport::cast(viewport.object()))
        visualStyleId = entity->visualStyle();
    else
        return Kova::eWrongObjectType;
    return Kova::eOk;
}

// A null id stands alike for no database, a table that does not open and a missing *Active record.
KoDbObjectId kodbGetCurVportTableRecordId(KoDbDatabase* db)
{
    if (!db)
        return KoDbObjectId();
    KoDbObjectPointer<KoDbViewportTable> table(db->viewportTableId(), KoDb::kForRead);
    KoDbObjectId id;
    if (table.openStatus() != Kova::eOk || table->getAt(L"*Active", id) != Kova::eOk)
        return KoDbObjectId();
    return id;
}

Kova::ErrorStatus koedVports2VportTableRecords()
{
    KoDbDatabase* db = working();
    if (!db)
        return Kova::eNoDatabase;
    if (!db->tilemode())
        return Kova::eNotApplicable;
    KoDbObjectPointer<KoDbViewportTableRecord> rec(kodbGetCurVportTableRecordId(db), KoDb::kForWrite);
    if (rec.openStatus() != Kova::eOk)
        return rec.openStatus();
    const kohost::KoGiViewFrame& view = kohost::currentView();
    // The record's centre is in the view's own plane coordinates: the target is its origin.
    rec->setTarget(view.target());
    rec->setViewDirection(view.viewDirection());
    rec->setCenterPoint(KoGePoint2d(0, 0));
    rec->setHeight(view.fieldHeight());
    rec->setWidth(view.fieldWidth());
    rec->setViewTwist(view.twist());
    rec->setLensLength(view.lensLength());
    rec->setPerspectiveEnabled(view.isPerspective());
    return Kova::eOk;
}

// Operation 0 freezes the layers and 1 thaws them; other values are refused before the viewport is
// opened for write.
int koedVPLayer(const KoDbObjectId& viewportId, const KoArray<KoDbObjectId>& layerIds, int operation)
{
    if (operation != 0 && operation != 1)
        return KoRes::kError;
    KoDbObjectPointer<KoDbViewport> vp(viewportId, KoDb::kForWrite);
    if (vp.openStatus() != Kova::eOk)
        return KoRes::kError;
    const Kova::ErrorStatus es =
        operation == 0 ? vp->freezeLayersInViewport(layerIds) : vp->thawLayersInViewport(layerIds);
    return es == Kova::eOk ? KoRes::kNorm : KoRes::kError;
}

void applyCurDwgLayerTableChanges()
{
    KoDbDatabase* db = kodbHostApplicationServices()->workingDatabase();
    if (!db)
        return;
    KoDbObjectPointer<KoDbBlockTableRecord> space(db->currentSpaceId(), KoDb::kForRead);
    if (space.openStatus() != Kova::eOk)
        return;
    const KoDbObjectIdArray& ids = space->entityIds();
    // An empty array has no element 0 to take the address of, so an empty space passes null with
    // length 0.
    kodbQueueForRegen(ids.isEmpty() ? nullptr : &ids[0], ids.length());
}

namespace kohost {

Kova::ErrorStatus switchLayout(KoDbDatabase* db, const std::wstring& name)
{
    if (!db)
        return Kova::eNoDatabase;
    KoDbLayoutManager* lm = kodbLayoutManager();
    KoDbObjectPointer<KoDbLayout> layout(lm->findLayoutNamed(name.c_str(), db), KoDb::kForRead);
    if (layout.openStatus() != Kova::eOk)
        return Kova::eKeyNotFound;
    const std::wstring from = lm->findActiveLayout(true, db);
    const std::wstring to = layout->layoutName();
    const bool toModel = layout->modelType();
    // The name and the model flag are copied out by now, so the layout need not stay open during
    // the switch.
    layout.close();
    if (from == to)
        return Kova::eOk;
    rememberViewportWorkedIn();
    fireEditor([&](KoEditorReactor* r) { r->layoutToBeSwitched(from.c_str(), to.c_str()); });
    // Read before the switch, which may change tilemode itself. Model to paper compares true with
    // false and sends the notices; paper to paper compares false with false and sends none.
    const bool tileChanges = db->tilemode() != toModel;
    if (tileChanges)
        fireSysVarWillChange(L"TILEMODE");
    Kova::ErrorStatus es = lm->setCurrentLayout(to.c_str(), db);
    // Sent on failure too, with success false, so the will-change notice has its partner.
    // layoutSwitched goes out on success only.
    if (tileChanges)
        fireSysVarChanged(L"TILEMODE", es == Kova::eOk);
    if (es != Kova::eOk)
        return es;
    // A layout opens on its paper; the model on its one viewport.
    setSysvarInt(L"CVPORT", db->tilemode() ? 2 : 1);
    fireEditor([&](KoEditorReactor* r) { r->layoutSwitched(to.c_str()); });
    return Kova::eOk;
}

} // namespace kohost
