#include "ed/KoEdViewports.h"

#include "db/KoDbDatabase.h"
#include "db/KoDbHostApplicationServices.h"
#include "db/KoDbObjectPointer.h"
#include "db/KoDbViewportTable.h"
#include "ed/jig/KoEdView.h"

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

KoDbObjectId kodbGetCurUserViewportId(KoDbDatabase* db)
{
    if (!db || db->tilemode())
        return KoDbObjectId();
    return db == working() ? koedGetCurViewportObjectId() : db->paperSpaceVportId();
}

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
