// _MSPACE and _PSPACE move between a layout's paper and its floating viewports;
// REGEN draws the current space again and brings the drawing's extents up to date.
#include "KoCmdView.h"

#include "KoCmdSupport.h"
#include "db/KoDbBlockTable.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbEntity.h"
#include "db/KoDbLayerTable.h"
#include "db/KoDbObjectPointer.h"
#include "db/entities/KoDbViewport.h"
#include "ed/KoEdCommandLine.h"
#include "ed/KoEdIo.h"
#include "ed/KoEdSysVars.h"
#include "ed/jig/KoEdView.h"
#include "gi/KoGiRecorder.h"

namespace kohost {

namespace {

// In a layout (TILEMODE 0); otherwise the command is refused.
KoDbDatabase* layoutDrawing()
{
    KoDbDatabase* db = currentDrawing();
    if (db && db->tilemode()) {
        hostWrite(L"\n** Command not allowed in Model Tab **\n");
        markCommandCancelled();
        return nullptr;
    }
    return db;
}

} // namespace

void cmdMspace()
{
    KoDbDatabase* db = layoutDrawing();
    if (!db)
        return;
    if (currentViewportNumber() > 1) {
        hostWrite(L"\nAlready in model space.\n");
        return;
    }
    int number = -1;
    {
        KoDbObjectPointer<KoDbBlockTableRecord> layout(db->paperSpaceId(), KoDb::kForRead);
        if (layout.openStatus() == Kova::eOk)
            for (KoDbObjectId id : layout->entityIds()) {
                if (id.isErased() || !id.objectClass() || !id.objectClass()->isDerivedFrom(KoDbViewport::desc()))
                    continue;
                KoDbObjectPointer<KoDbViewport> vp(id, KoDb::kForRead);
                if (vp.openStatus() == Kova::eOk && vp->number() > 1) {
                    number = vp->number();
                    break;
                }
            }
    }
    if (number < 0) {
        hostWrite(L"\nThere are no active model space viewports.\n");
        return;
    }
    setSysvarInt(L"CVPORT", number);
}

void cmdPspace()
{
    KoDbDatabase* db = layoutDrawing();
    if (!db)
        return;
    if (currentViewportNumber() == 1) {
        hostWrite(L"\nAlready in paper space.\n");
        return;
    }
    setSysvarInt(L"CVPORT", 1);
}

void cmdRegen()
{
    KoDbDatabase* db = currentDrawing();
    if (!db)
        return;
    hostWrite(L"\nRegenerating model.\n");
    KoGiRecorder recorder(kKoGiStandardDisplay, db);
    recorder.setView(currentView(), static_cast<std::uint16_t>(currentViewportNumber()));
    KoDbObjectPointer<KoDbBlockTableRecord> space(drawingSpaceId(db), KoDb::kForRead);
    if (space.openStatus() != Kova::eOk) {
        reportFailure(L"Cannot regenerate", space.openStatus());
        return;
    }
    for (KoDbObjectId id : space->entityIds()) {
        if (id.isErased())
            continue;
        KoDbObjectPointer<KoDbEntity> ent(id, KoDb::kForRead);
        if (ent.openStatus() != Kova::eOk || !ent->isVisible())
            continue;
        KoDbObjectPointer<KoDbLayerTableRecord> layer(ent->layerId(), KoDb::kForRead);
        if (layer.openStatus() == Kova::eOk && (layer->isOff() || layer->isFrozen()))
            continue;
        recorder.draw(ent.object());
    }
    KoGeExtents3d ext = extentsOf(recorder.recording());
    if (ext.isValid() && drawingSpaceId(db) == db->modelSpaceId()) {
        db->setHeaderVar(L"EXTMIN", ext.minPoint());
        db->setHeaderVar(L"EXTMAX", ext.maxPoint());
    }
}

} // namespace kohost
