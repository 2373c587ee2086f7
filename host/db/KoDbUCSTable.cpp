#include "db/KoDbUCSTable.h"

#include "KoDbInternal.h"
#include "db/KoDbFiler.h"
#include "db/KoDbObjectPointer.h"

KODB_SYMBOL_TABLE_DEFINE(KoDbUCSTable, KoDbUCSTableRecord, KoDbUCSTableIterator)
KORX_DEFINE_CREATABLE(KoDbUCSTableRecord, KoDbSymbolTableRecord, L"UCS", nullptr)

KoDbUCSTableRecord::KoDbUCSTableRecord() = default;
KoDbUCSTableRecord::~KoDbUCSTableRecord() = default;

KODB_SIMPLE_SETTER(KoDbUCSTableRecord, setOrigin, m_origin, const KoGePoint3d&)
KODB_SIMPLE_SETTER(KoDbUCSTableRecord, setXAxis, m_xAxis, const KoGeVector3d&)
KODB_SIMPLE_SETTER(KoDbUCSTableRecord, setYAxis, m_yAxis, const KoGeVector3d&)

Kova::ErrorStatus KoDbUCSTableRecord::dwgOutFields(KoDbDwgFiler* f) const
{
    if (Kova::ErrorStatus es = KoDbSymbolTableRecord::dwgOutFields(f))
        return es;
    f->writePoint3d(m_origin);
    f->writeVector3d(m_xAxis);
    return f->writeVector3d(m_yAxis);
}

Kova::ErrorStatus KoDbUCSTableRecord::dwgInFields(KoDbDwgFiler* f)
{
    if (Kova::ErrorStatus es = KoDbSymbolTableRecord::dwgInFields(f))
        return es;
    KoGePoint3d o;
    KoGeVector3d x, y;
    f->readPoint3d(&o);
    f->readVector3d(&x);
    f->readVector3d(&y);
    if (f->filerStatus() != Kova::eOk)
        return f->filerStatus();
    m_origin = o;
    m_xAxis = x;
    m_yAxis = y;
    return Kova::eOk;
}

Kova::ErrorStatus KoDbUCSTableRecord::dxfOutFields(KoDbDxfFiler* f) const
{
    KoDbSymbolTableRecord::dxfOutFields(f);
    f->writePoint3d(10, m_origin);
    f->writeVector3d(11, m_xAxis);
    return f->writeVector3d(12, m_yAxis);
}
