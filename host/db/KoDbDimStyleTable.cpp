#include "db/KoDbDimStyleTable.h"

#include "db/KoDbDatabase.h"
#include "db/entities/KoDbDimension.h"

#include "KoDbInternal.h"
#include "db/KoDbFiler.h"
#include "db/KoDbObjectPointer.h"
#include "db/KoDbTextStyleTable.h"

KODB_SYMBOL_TABLE_DEFINE(KoDbDimStyleTable, KoDbDimStyleTableRecord, KoDbDimStyleTableIterator)
KORX_DEFINE_CREATABLE(KoDbDimStyleTableRecord, KoDbSymbolTableRecord, L"DIMSTYLE", nullptr)

KoDbDimStyleTableRecord::KoDbDimStyleTableRecord() = default;
KoDbDimStyleTableRecord::~KoDbDimStyleTableRecord() = default;

void KoDbDimStyleTableRecord::takeDatabaseDefaults(const KoDbDatabase* db)
{
    if (!m_dimtxsty.isNull())
        return;
    if (const auto* styles = kohost::peek<KoDbTextStyleTable>(db->textStyleTableId()))
        styles->getAt(L"Standard", m_dimtxsty);
}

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

Kova::ErrorStatus KoDbDimStyleTableRecord::copyValuesFrom(const KoDbDimStyleTableRecord& o)
{
    assertWriteEnabled();
    m_dimscale = o.m_dimscale, m_dimtxt = o.m_dimtxt, m_dimasz = o.m_dimasz;
    m_dimexo = o.m_dimexo, m_dimexe = o.m_dimexe, m_dimgap = o.m_dimgap;
    m_dimdec = o.m_dimdec, m_dimadec = o.m_dimadec, m_dimlunit = o.m_dimlunit;
    m_dimaunit = o.m_dimaunit, m_dimzin = o.m_dimzin, m_dimtxsty = o.m_dimtxsty;
    return Kova::eOk;
}

Kova::ErrorStatus KoDbDatabase::getDimstyleData(KoDbDimStyleTableRecord*& record) const
{
    if (!record)
        return Kova::eNullObjectPointer;
    const KoDbDimStyleTableRecord* current = kohost::peek<KoDbDimStyleTableRecord>(dimstyle());
    if (!current)
        return Kova::eKeyNotFound;
    return record->copyValuesFrom(*current);
}

namespace {

// The suffix of the child style that serves the dimension class, or null.
const wchar_t* childSuffix(const KoRxClass* cls)
{
    if (!cls)
        return nullptr;
    if (cls->isDerivedFrom(KoDbRotatedDimension::desc()) || cls->isDerivedFrom(KoDbAlignedDimension::desc()))
        return L"$0";
    if (cls->isDerivedFrom(KoDb3PointAngularDimension::desc()) || cls->isDerivedFrom(KoDb2LineAngularDimension::desc()))
        return L"$2";
    if (cls->isDerivedFrom(KoDbDiametricDimension::desc()))
        return L"$3";
    if (cls->isDerivedFrom(KoDbRadialDimension::desc()))
        return L"$4";
    if (cls->isDerivedFrom(KoDbOrdinateDimension::desc()))
        return L"$6";
    return nullptr;
}

} // namespace

Kova::ErrorStatus KoDbDatabase::getDimstyleChildData(const KoRxClass* dimClass, KoDbDimStyleTableRecord*& record,
                                                     KoDbObjectId& style) const
{
    if (Kova::ErrorStatus es = getDimstyleData(record))
        return es;
    style = dimstyle();
    const wchar_t* suffix = childSuffix(dimClass);
    const KoDbDimStyleTableRecord* parent = kohost::peek<KoDbDimStyleTableRecord>(style);
    std::wstring name;
    if (!suffix || parent->getName(name) != Kova::eOk)
        return Kova::eOk;
    KoDbObjectPointer<KoDbDimStyleTable> table(dimStyleTableId(), KoDb::kForRead);
    KoDbObjectId childId;
    if (table.openStatus() != Kova::eOk || table->getAt((name + suffix).c_str(), childId) != Kova::eOk)
        return Kova::eOk;
    if (const auto* child = kohost::peek<KoDbDimStyleTableRecord>(childId)) {
        style = childId;
        return record->copyValuesFrom(*child);
    }
    return Kova::eOk;
}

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
