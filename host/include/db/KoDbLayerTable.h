// The layer table and its records. Layer "0" always exists.
#pragma once

#include "db/KoCmColor.h"
#include "db/KoDbSymbolTable.h"

// Declares the layer table's types and the record of one layer: yes/no properties packed into one
// flag word, beside colour, linetype, lineweight, plot style and description. Getters read the
// fields directly, while several setters return a status that callers need to check. Binary filing
// is sequential, so dwgInFields has to read fields in the order dwgOutFields wrote them.
KODB_SYMBOL_TABLE_TYPES(KoDbLayerTable, KoDbLayerTableRecord, KoDbLayerTableIterator);

class KoDbLayerTableRecord : public KoDbSymbolTableRecord {
public:
    KORX_DECLARE(KoDbLayerTableRecord);
    KoDbLayerTableRecord();
    ~KoDbLayerTableRecord() override;

    bool isOff() const { return m_flags & kOff; }
    void setIsOff(bool on);
    bool isFrozen() const { return m_flags & kFrozen; }
    Kova::ErrorStatus setIsFrozen(bool frozen);
    bool isLocked() const { return m_flags & kLocked; }
    void setIsLocked(bool locked);
    // The bit stores the negative, so a zero flag word is a plottable layer. Flags of 10 (2 + 8)
    // mean frozen and not plotted.
    bool isPlottable() const { return !(m_flags & kNoPlot); }
    Kova::ErrorStatus setIsPlottable(bool plot);
    // Frozen in viewports created from now on.
    bool VPDFLT() const { return m_flags & kVpDefault; }
    void setVPDFLT(bool frozen);
    bool isHidden() const { return m_flags & kHidden; }
    Kova::ErrorStatus setIsHidden(bool hidden);
    // In use by the drawing, as the host keeps it for the layer manager.
    bool isInUse() const { return true; }

    // Refers into the record, so it follows later changes and must not outlive it; the string
    // getters below return copies.
    const KoCmColor& color() const { return m_color; }
    void setColor(const KoCmColor& c);
    KoDbObjectId linetypeObjectId() const { return m_linetypeId; }
    void setLinetypeObjectId(KoDbObjectId id);
    KoDb::LineWeight lineWeight() const { return m_lineWeight; }
    Kova::ErrorStatus setLineWeight(KoDb::LineWeight w);
    std::wstring plotStyleName() const { return m_plotStyleName; }
    Kova::ErrorStatus setPlotStyleName(const wchar_t* name);
    std::wstring description() const { return m_description; }
    void setDescription(const wchar_t* text);

    Kova::ErrorStatus dwgInFields(KoDbDwgFiler* filer) override;
    Kova::ErrorStatus dwgOutFields(KoDbDwgFiler* filer) const override;
    Kova::ErrorStatus dxfOutFields(KoDbDxfFiler* filer) const override;

protected:
    void takeDatabaseDefaults(const KoDbDatabase* db) override;
    Kova::ErrorStatus subErase(bool erasing) override;

private:
    // Separate bits, so one property can change without disturbing the others; 64 is the next free
    // value.
    enum : std::uint16_t { kOff = 1, kFrozen = 2, kLocked = 4, kNoPlot = 8, kVpDefault = 16, kHidden = 32 };
    std::uint16_t m_flags = 0;
    KoCmColor m_color;
    KoDbObjectId m_linetypeId;
    KoDb::LineWeight m_lineWeight = KoDb::kLnWtByLwDefault;
    std::wstring m_plotStyleName = L"Normal";
    std::wstring m_description;
};
