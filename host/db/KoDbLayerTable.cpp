/*
 * Implements the layer record: state flags packed as bits in m_flags, plus colour, linetype, line
 * weight, plot style name and description. The setter bodies assert write access before they
 * change a field. Two rules depend on the owning database: layer zero can't be erased and the
 * current layer can't be frozen. dwgOutFields and dwgInFields mirror each other, while
 * dxfOutFields writes a reduced form that gives the linetype by name.
 */
#include "db/KoDbLayerTable.h"

#include "KoDbInternal.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbFiler.h"
#include "db/KoDbObjectPointer.h"

KODB_SYMBOL_TABLE_DEFINE(KoDbLayerTable, KoDbLayerTableRecord, KoDbLayerTableIterator)
KORX_DEFINE_CREATABLE(KoDbLayerTableRecord, KoDbSymbolTableRecord, L"LAYER", nullptr)

KoDbLayerTableRecord::KoDbLayerTableRecord() { m_color.setColorIndex(7); }
KoDbLayerTableRecord::~KoDbLayerTableRecord() = default;

// Fills in the linetype only when none is set, so one chosen earlier survives. In that case db is
// dereferenced and must not be null.
void KoDbLayerTableRecord::takeDatabaseDefaults(const KoDbDatabase* db)
{
    if (m_linetypeId.isNull())
        m_linetypeId = db->continuousLinetype();
}

// Layer 0 is where every drawing's objects fall back to.
Kova::ErrorStatus KoDbLayerTableRecord::subErase(bool erasing)
{
    // Un-erasing passes straight through, and so does a record without a database, which has no
    // layer zero to compare with.
    if (erasing && database() && objectId() == database()->layerZero())
        return Kova::eCannotBeErasedByCaller;
    return KoDbSymbolTableRecord::subErase(erasing);
}

void KoDbLayerTableRecord::setIsOff(bool off)
{
    assertWriteEnabled();
    m_flags = off ? (m_flags | kOff) : (m_flags & ~kOff);
}

Kova::ErrorStatus KoDbLayerTableRecord::setIsFrozen(bool frozen)
{
    // The current layer cannot be frozen.
    if (frozen && database() && database()->clayer() == objectId())
        return Kova::eInvalidLayer;
    assertWriteEnabled();
    m_flags = frozen ? (m_flags | kFrozen) : (m_flags & ~kFrozen);
    return Kova::eOk;
}

void KoDbLayerTableRecord::setIsLocked(bool locked)
{
    assertWriteEnabled();
    m_flags = locked ? (m_flags | kLocked) : (m_flags & ~kLocked);
}

// The stored bit is the negative, kNoPlot, so a record with no flags set is plottable.
Kova::ErrorStatus KoDbLayerTableRecord::setIsPlottable(bool plot)
{
    assertWriteEnabled();
    m_flags = plot ? (m_flags & ~kNoPlot) : (m_flags | kNoPlot);
    return Kova::eOk;
}

void KoDbLayerTableRecord::setVPDFLT(bool frozen)
{
    assertWriteEnabled();
    m_flags = frozen ? (m_flags | kVpDefault) : (m_flags & ~kVpDefault);
}

Kova::ErrorStatus KoDbLayerTableRecord::setIsHidden(bool hidden)
{
    assertWriteEnabled();
    m_flags = hidden ? (m_flags | kHidden) : (m_flags & ~kHidden);
    return Kova::eOk;
}

void KoDbLayerTableRecord::setColor(const KoCmColor& c)
{
    assertWriteEnabled();
    m_color = c;
}

void KoDbLayerTableRecord::setLinetypeObjectId(KoDbObjectId id)
{
    assertWriteEnabled();
    m_linetypeId = id;
}

Kova::ErrorStatus KoDbLayerTableRecord::setLineWeight(KoDb::LineWeight w)
{
    if (w < KoDb::kLnWtByLwDefault || w > KoDb::kLnWt211)
        return Kova::eBadLineWeightValue;
    assertWriteEnabled();
    m_lineWeight = w;
    return Kova::eOk;
}

KODB_TEXT_SETTER(KoDbLayerTableRecord, setPlotStyleName, m_plotStyleName)

void KoDbLayerTableRecord::setDescription(const wchar_t* text)
{
    assertWriteEnabled();
    m_description = text ? text : L"";
}

// The field order is the format: dwgInFields reads the same types in the same order, so a change
// here needs the matching change there.
Kova::ErrorStatus KoDbLayerTableRecord::dwgOutFields(KoDbDwgFiler* f) const
{
    if (Kova::ErrorStatus es = KoDbSymbolTableRecord::dwgOutFields(f))
        return es;
    f->writeUInt16(m_flags);
    f->writeUInt32(m_color.color());
    f->writeString(m_color.colorName());
    f->writeString(m_color.bookName());
    f->writeHardPointerId(m_linetypeId);
    f->writeInt16(m_lineWeight);
    f->writeString(m_plotStyleName);
    return f->writeString(m_description);
}

Kova::ErrorStatus KoDbLayerTableRecord::dwgInFields(KoDbDwgFiler* f)
{
    if (Kova::ErrorStatus es = KoDbSymbolTableRecord::dwgInFields(f))
        return es;
    std::uint16_t flags = 0;
    std::uint32_t color = 0;
    std::wstring cname, book, pstyle, descr;
    KoDbObjectId lt;
    std::int16_t lw = 0;
    f->readUInt16(&flags);
    f->readUInt32(&color);
    f->readString(cname);
    f->readString(book);
    f->readHardPointerId(&lt);
    f->readInt16(&lw);
    f->readString(pstyle);
    f->readString(descr);
    // The members are assigned only after the filer reports eOk, so a failed read leaves this
    // class's fields as they were, though the base class may already have loaded its own.
    if (f->filerStatus() != Kova::eOk)
        return f->filerStatus();
    m_flags = flags;
    m_color.setColor(color);
    m_color.setNames(cname, book);
    m_linetypeId = lt;
    m_lineWeight = static_cast<KoDb::LineWeight>(lw);
    m_plotStyleName = std::move(pstyle);
    m_description = std::move(descr);
    return Kova::eOk;
}

Kova::ErrorStatus KoDbLayerTableRecord::dxfOutFields(KoDbDxfFiler* f) const
{
    KoDbObject::dxfOutFields(f);
    f->writeString(2, name());
    // Frozen adds 1 and locked adds 4, so a layer that is both writes 5. The off state travels in
    // the sign of group 62 instead.
    f->writeInt16(70, static_cast<std::int16_t>((isFrozen() ? 1 : 0) | (isLocked() ? 4 : 0)));
    // A colour that isn't an index colour goes out as 7. An off layer with index 3 writes -3.
    std::int16_t aci = m_color.isByACI() ? m_color.colorIndex() : 7;
    f->writeInt16(62, isOff() ? static_cast<std::int16_t>(-aci) : aci);
    const auto* lt = kohost::peek<KoDbSymbolTableRecord>(m_linetypeId);
    f->writeString(6, lt ? lt->name() : std::wstring(L"Continuous"));
    return f->filerStatus();
}
