#include "db/KoDbDimStyleTable.h"

#include "KoDbInternal.h"
#include "db/KoDbFiler.h"
#include "db/KoDbObjectPointer.h"

KODB_SYMBOL_TABLE_DEFINE(KoDbDimStyleTable, KoDbDimStyleTableRecord, KoDbDimStyleTableIterator)
KORX_DEFINE_CREATABLE(KoDbDimStyleTableRecord, KoDbSymbolTableRecord, L"DIMSTYLE", nullptr)

KoDbDimStyleTableRecord::KoDbDimStyleTableRecord() = default;
KoDbDimStyleTableRecord::~KoDbDimStyleTableRecord() = default;

KODB_SIMPLE_SETTER(KoDbDimStyleTableRecord, setDimscale, m_dimscale, double)
KODB_SIMPLE_SETTER(KoDbDimStyleTableRecord, setDimtxt, m_dimtxt, double)
KODB_SIMPLE_SETTER(KoDbDimStyleTableRecord, setDimasz, m_dimasz, double)
KODB_SIMPLE_SETTER(KoDbDimStyleTableRecord, setDimexo, m_dimexo, double)
KODB_SIMPLE_SETTER(KoDbDimStyleTableRecord, setDimexe, m_dimexe, double)
KODB_SIMPLE_SETTER(KoDbDimStyleTableRecord, setDimgap, m_dimgap, double)
KODB_SIMPLE_SETTER(KoDbDimStyleTableRecord, setDimdec, m_dimdec, int)
KODB_SIMPLE_SETTER(KoDbDimStyleTableRecord, setDimadec, m_dimadec, int)
KODB_SIMPLE_SETTER(KoDbDimStyleTableRecord, setDimlunit, m_dimlunit, int)
KODB_SIMPLE_SETTER(KoDbDimStyleTableRecord, setDimaunit, m_dimaunit, int)
KODB_SIMPLE_SETTER(KoDbDimStyleTableRecord, setDimzin, m_dimzin, int)
KODB_SIMPLE_SETTER(KoDbDimStyleTableRecord, setDimtxsty, m_dimtxsty, KoDbObjectId)

Kova::ErrorStatus KoDbDimStyleTableRecord::dwgOutFields(KoDbDwgFiler* f) const
{
    if (Kova::ErrorStatus es = KoDbSymbolTableRecord::dwgOutFields(f))
        return es;
    for (double d : {m_dimscale, m_dimtxt, m_dimasz, m_dimexo, m_dimexe, m_dimgap})
        f->writeDouble(d);
    for (int i : {m_dimdec, m_dimadec, m_dimlunit, m_dimaunit, m_dimzin})
        f->writeInt32(i);
    return f->writeHardPointerId(m_dimtxsty);
}

Kova::ErrorStatus KoDbDimStyleTableRecord::dwgInFields(KoDbDwgFiler* f)
{
    if (Kova::ErrorStatus es = KoDbSymbolTableRecord::dwgInFields(f))
        return es;
    double d[6];
    std::int32_t n[5];
    KoDbObjectId style;
    for (double& x : d)
        f->readDouble(&x);
    for (std::int32_t& x : n)
        f->readInt32(&x);
    f->readHardPointerId(&style);
    if (f->filerStatus() != Kova::eOk)
        return f->filerStatus();
    m_dimscale = d[0], m_dimtxt = d[1], m_dimasz = d[2], m_dimexo = d[3], m_dimexe = d[4], m_dimgap = d[5];
    m_dimdec = n[0], m_dimadec = n[1], m_dimlunit = n[2], m_dimaunit = n[3], m_dimzin = n[4];
    m_dimtxsty = style;
    return Kova::eOk;
}

Kova::ErrorStatus KoDbDimStyleTableRecord::dxfOutFields(KoDbDxfFiler* f) const
{
    KoDbSymbolTableRecord::dxfOutFields(f);
    f->writeDouble(40, m_dimscale);
    f->writeDouble(41, m_dimasz);
    f->writeDouble(42, m_dimexo);
    f->writeDouble(44, m_dimexe);
    f->writeDouble(140, m_dimtxt);
    f->writeDouble(147, m_dimgap);
    f->writeInt16(78, static_cast<std::int16_t>(m_dimzin));
    f->writeInt16(271, static_cast<std::int16_t>(m_dimdec));
    return f->filerStatus();
}
