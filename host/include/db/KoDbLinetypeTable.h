// The linetype table: "ByLayer", "ByBlock" and "Continuous" always exist.
#pragma once

#include "db/KoDbSymbolTable.h"

#include <vector>

KODB_SYMBOL_TABLE_TYPES(KoDbLinetypeTable, KoDbLinetypeTableRecord, KoDbLinetypeTableIterator);

class KoDbLinetypeTableRecord : public KoDbSymbolTableRecord {
public:
    KORX_DECLARE(KoDbLinetypeTableRecord);
    KoDbLinetypeTableRecord();
    ~KoDbLinetypeTableRecord() override;

    std::wstring comments() const { return m_comments; }
    Kova::ErrorStatus setComments(const wchar_t* text);
    // Dash lengths: positive draws, negative is a gap, zero a dot.
    int numDashes() const { return static_cast<int>(m_dashes.size()); }
    double dashLengthAt(int i) const;
    Kova::ErrorStatus setDashes(const std::vector<double>& dashes);
    double patternLength() const;

    Kova::ErrorStatus dwgInFields(KoDbDwgFiler* filer) override;
    Kova::ErrorStatus dwgOutFields(KoDbDwgFiler* filer) const override;
    Kova::ErrorStatus dxfOutFields(KoDbDxfFiler* filer) const override;

protected:
    Kova::ErrorStatus subErase(bool erasing) override;

private:
    std::wstring m_comments;
    std::vector<double> m_dashes;
};

class KoDbDatabase;
// Adds the linetype of that name (ignoring case) from a linetype file found on the search path:
// a line "*NAME,description" followed by a line "A,dash,gap,...". eOk also when the drawing has
// it already; eFileNotFound without the file, eUndefinedLineType when the file lacks the name or
// its pattern cannot be read, eTooManyLineTypeElements when the pattern has more than 12 dashes.
Kova::ErrorStatus kodbLoadLineTypeFile(KoDbDatabase* db, const wchar_t* ltypeName, const wchar_t* fileName);
