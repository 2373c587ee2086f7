#include "db/KoDbTextStyleTable.h"

#include "KoDbInternal.h"
#include "db/KoDbFiler.h"
#include "db/KoDbObjectPointer.h"

KODB_SYMBOL_TABLE_DEFINE(KoDbTextStyleTable, KoDbTextStyleTableRecord, KoDbTextStyleTableIterator)
KORX_DEFINE_CREATABLE(KoDbTextStyleTableRecord, KoDbSymbolTableRecord, L"STYLE", nullptr)

KoDbTextStyleTableRecord::KoDbTextStyleTableRecord() = default;
KoDbTextStyleTableRecord::~KoDbTextStyleTableRecord() = default;

Kova::ErrorStatus KoDbTextStyleTableRecord::setTextSize(double h)
{
    if (h < 0)
        return Kova::eNegativeValueNotAllowed;
    assertWriteEnabled();
    m_textSize = h;
    return Kova::eOk;
}

Kova::ErrorStatus KoDbTextStyleTableRecord::setXScale(double s)
{
    if (s <= 0)
        return Kova::eInvalidInput;
    assertWriteEnabled();
    m_xScale = s;
    return Kova::eOk;
}

KODB_SIMPLE_SETTER(KoDbTextStyleTableRecord, setObliquingAngle, m_oblique, double)
KODB_SIMPLE_SETTER(KoDbTextStyleTableRecord, setPriorSize, m_priorSize, double)

KODB_TEXT_SETTER(KoDbTextStyleTableRecord, setFileName, m_fileName)

KODB_TEXT_SETTER(KoDbTextStyleTableRecord, setBigFontFileName, m_bigFont)

Kova::ErrorStatus KoDbTextStyleTableRecord::dwgOutFields(KoDbDwgFiler* f) const
{
    if (Kova::ErrorStatus es = KoDbSymbolTableRecord::dwgOutFields(f))
        return es;
    f->writeDouble(m_textSize);
    f->writeDouble(m_xScale);
    f->writeDouble(m_oblique);
    f->writeDouble(m_priorSize);
    f->writeString(m_fileName);
    return f->writeString(m_bigFont);
}

Kova::ErrorStatus KoDbTextStyleTableRecord::dwgInFields(KoDbDwgFiler* f)
{
    if (Kova::ErrorStatus es = KoDbSymbolTableRecord::dwgInFields(f))
        return es;
    double size = 0, xs = 1, ob = 0, prior = 0;
    std::wstring file, big;
    f->readDouble(&size);
    f->readDouble(&xs);
    f->readDouble(&ob);
    f->readDouble(&prior);
    f->readString(file);
    f->readString(big);
    if (f->filerStatus() != Kova::eOk)
        return f->filerStatus();
    m_textSize = size;
    m_xScale = xs;
    m_oblique = ob;
    m_priorSize = prior;
    m_fileName = std::move(file);
    m_bigFont = std::move(big);
    return Kova::eOk;
}

Kova::ErrorStatus KoDbTextStyleTableRecord::dxfOutFields(KoDbDxfFiler* f) const
{
    KoDbSymbolTableRecord::dxfOutFields(f);
    f->writeDouble(40, m_textSize);
    f->writeDouble(41, m_xScale);
    f->writeDouble(50, m_oblique);
    f->writeInt16(71, 0);
    f->writeDouble(42, m_priorSize);
    f->writeString(3, m_fileName);
    return f->writeString(4, m_bigFont);
}
