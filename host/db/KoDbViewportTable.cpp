#include "db/KoDbViewportTable.h"

#include "KoDbInternal.h"
#include "db/KoDbFiler.h"
#include "db/KoDbObjectPointer.h"

KODB_SYMBOL_TABLE_DEFINE(KoDbViewportTable, KoDbViewportTableRecord, KoDbViewportTableIterator)
KORX_DEFINE_CREATABLE(KoDbViewportTableRecord, KoDbAbstractViewTableRecord, L"VPORT", nullptr)

KoDbViewportTableRecord::KoDbViewportTableRecord() = default;
KoDbViewportTableRecord::~KoDbViewportTableRecord() = default;

KODB_SIMPLE_SETTER(KoDbViewportTableRecord, setLowerLeftCorner, m_lowerLeft, const KoGePoint2d&)
KODB_SIMPLE_SETTER(KoDbViewportTableRecord, setUpperRightCorner, m_upperRight, const KoGePoint2d&)

// The graphics view is not part of the drawing: no undo, no change notification.
Kova::ErrorStatus KoDbViewportTableRecord::setGsView(KoGsView* view)
{
    m_gsView = view;
    return Kova::eOk;
}

Kova::ErrorStatus KoDbViewportTableRecord::dwgOutFields(KoDbDwgFiler* f) const
{
    if (Kova::ErrorStatus es = KoDbAbstractViewTableRecord::dwgOutFields(f))
        return es;
    f->writePoint2d(m_lowerLeft);
    return f->writePoint2d(m_upperRight);
}

Kova::ErrorStatus KoDbViewportTableRecord::dwgInFields(KoDbDwgFiler* f)
{
    if (Kova::ErrorStatus es = KoDbAbstractViewTableRecord::dwgInFields(f))
        return es;
    KoGePoint2d ll, ur;
    f->readPoint2d(&ll);
    f->readPoint2d(&ur);
    if (f->filerStatus() != Kova::eOk)
        return f->filerStatus();
    m_lowerLeft = ll;
    m_upperRight = ur;
    return Kova::eOk;
}
