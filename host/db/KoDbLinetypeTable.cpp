#include "db/KoDbLinetypeTable.h"

#include "KoDbInternal.h"
#include "db/KoDbFiler.h"
#include "db/KoDbObjectPointer.h"

#include <cmath>

KODB_SYMBOL_TABLE_DEFINE(KoDbLinetypeTable, KoDbLinetypeTableRecord, KoDbLinetypeTableIterator)
KORX_DEFINE_CREATABLE(KoDbLinetypeTableRecord, KoDbSymbolTableRecord, L"LTYPE", nullptr)

KoDbLinetypeTableRecord::KoDbLinetypeTableRecord() = default;
KoDbLinetypeTableRecord::~KoDbLinetypeTableRecord() = default;

KODB_TEXT_SETTER(KoDbLinetypeTableRecord, setComments, m_comments)

double KoDbLinetypeTableRecord::dashLengthAt(int i) const
{
    return i >= 0 && i < numDashes() ? m_dashes[static_cast<std::size_t>(i)] : 0.0;
}

Kova::ErrorStatus KoDbLinetypeTableRecord::setDashes(const std::vector<double>& dashes)
{
    if (dashes.size() > 12)
        return Kova::eTooManyLineTypeElements;
    assertWriteEnabled();
    m_dashes = dashes;
    return Kova::eOk;
}

double KoDbLinetypeTableRecord::patternLength() const
{
    double len = 0;
    for (double d : m_dashes)
        len += std::fabs(d);
    return len;
}

Kova::ErrorStatus KoDbLinetypeTableRecord::dwgOutFields(KoDbDwgFiler* f) const
{
    if (Kova::ErrorStatus es = KoDbSymbolTableRecord::dwgOutFields(f))
        return es;
    f->writeString(m_comments);
    f->writeUInt32(static_cast<std::uint32_t>(m_dashes.size()));
    for (double d : m_dashes)
        f->writeDouble(d);
    return f->filerStatus();
}

Kova::ErrorStatus KoDbLinetypeTableRecord::dwgInFields(KoDbDwgFiler* f)
{
    if (Kova::ErrorStatus es = KoDbSymbolTableRecord::dwgInFields(f))
        return es;
    std::wstring comments;
    std::uint32_t n = 0;
    f->readString(comments);
    f->readCount(&n, 12);
    std::vector<double> dashes(n);
    for (double& d : dashes)
        f->readDouble(&d);
    if (f->filerStatus() != Kova::eOk)
        return f->filerStatus();
    m_comments = std::move(comments);
    m_dashes = std::move(dashes);
    return Kova::eOk;
}

Kova::ErrorStatus KoDbLinetypeTableRecord::dxfOutFields(KoDbDxfFiler* f) const
{
    KoDbSymbolTableRecord::dxfOutFields(f);
    f->writeString(3, m_comments);
    f->writeInt16(72, 65);
    f->writeInt16(73, static_cast<std::int16_t>(m_dashes.size()));
    f->writeDouble(40, patternLength());
    for (double d : m_dashes)
        f->writeDouble(49, d);
    return f->filerStatus();
}
