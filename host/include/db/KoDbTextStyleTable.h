// The text style table: "Standard" always exists.
#pragma once

#include "db/KoDbSymbolTable.h"

KODB_SYMBOL_TABLE_TYPES(KoDbTextStyleTable, KoDbTextStyleTableRecord, KoDbTextStyleTableIterator);

class KoDbTextStyleTableRecord : public KoDbSymbolTableRecord {
public:
    KORX_DECLARE(KoDbTextStyleTableRecord);
    KoDbTextStyleTableRecord();
    ~KoDbTextStyleTableRecord() override;

    // 0 means the height is asked when text is placed.
    double textSize() const { return m_textSize; }
    Kova::ErrorStatus setTextSize(double h);
    double xScale() const { return m_xScale; }
    Kova::ErrorStatus setXScale(double s);
    double obliquingAngle() const { return m_oblique; }
    Kova::ErrorStatus setObliquingAngle(double a);
    double priorSize() const { return m_priorSize; }
    Kova::ErrorStatus setPriorSize(double h);
    std::wstring fileName() const { return m_fileName; }
    Kova::ErrorStatus setFileName(const wchar_t* file);
    std::wstring bigFontFileName() const { return m_bigFont; }
    Kova::ErrorStatus setBigFontFileName(const wchar_t* file);

    Kova::ErrorStatus dwgInFields(KoDbDwgFiler* filer) override;
    Kova::ErrorStatus dwgOutFields(KoDbDwgFiler* filer) const override;
    Kova::ErrorStatus dxfOutFields(KoDbDxfFiler* filer) const override;

private:
    double m_textSize = 0.0, m_xScale = 1.0, m_oblique = 0.0, m_priorSize = 2.5;
    std::wstring m_fileName = L"txt", m_bigFont;
};
