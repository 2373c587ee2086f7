// The dimension style table: "Standard" always exists.
#pragma once

#include "db/KoDbSymbolTable.h"

// Holds the dimension settings as plain values in a symbol table record: the getters return the
// stored members directly, while each change goes through a setter that answers a status. The same
// values pass through the binary filing, so a new setting needs a place there and in
// copyValuesFrom as well as a member here.
KODB_SYMBOL_TABLE_TYPES(KoDbDimStyleTable, KoDbDimStyleTableRecord, KoDbDimStyleTableIterator);

class KoDbDimStyleTableRecord : public KoDbSymbolTableRecord {
public:
    KORX_DECLARE(KoDbDimStyleTableRecord);
    KoDbDimStyleTableRecord();
    ~KoDbDimStyleTableRecord() override;

    double dimscale() const { return m_dimscale; }
    Kova::ErrorStatus setDimscale(double v);
    double dimtxt() const { return m_dimtxt; }
    Kova::ErrorStatus setDimtxt(double v);
    double dimasz() const { return m_dimasz; }
    Kova::ErrorStatus setDimasz(double v);
    double dimexo() const { return m_dimexo; }
    Kova::ErrorStatus setDimexo(double v);
    double dimexe() const { return m_dimexe; }
    Kova::ErrorStatus setDimexe(double v);
    double dimgap() const { return m_dimgap; }
    Kova::ErrorStatus setDimgap(double v);
    int dimdec() const { return m_dimdec; }
    Kova::ErrorStatus setDimdec(int v);
    int dimadec() const { return m_dimadec; }
    Kova::ErrorStatus setDimadec(int v);
    int dimlunit() const { return m_dimlunit; }
    Kova::ErrorStatus setDimlunit(int v);
    int dimaunit() const { return m_dimaunit; }
    Kova::ErrorStatus setDimaunit(int v);
    int dimzin() const { return m_dimzin; }
    Kova::ErrorStatus setDimzin(int v);
    KoDbObjectId dimtxsty() const { return m_dimtxsty; }
    // The text style is referred to by id, so the record holds no pointer to it.
    Kova::ErrorStatus setDimtxsty(KoDbObjectId style);

    // Takes every dimension value of the other record, not its name.
    Kova::ErrorStatus copyValuesFrom(const KoDbDimStyleTableRecord& other);

    // The binary filer carries no field tags, so the reads must follow the order and widths that
    // dwgOutFields writes.
    Kova::ErrorStatus dwgInFields(KoDbDwgFiler* filer) override;
    Kova::ErrorStatus dwgOutFields(KoDbDwgFiler* filer) const override;
    Kova::ErrorStatus dxfOutFields(KoDbDxfFiler* filer) const override;

protected:
    void takeDatabaseDefaults(const KoDbDatabase* db) override;

private:
    // Starting sizes are proportioned to the 2.5 text height: 0.625 is a quarter of it, 1.25 half.
    double m_dimscale = 1.0, m_dimtxt = 2.5, m_dimasz = 2.5, m_dimexo = 0.625, m_dimexe = 1.25, m_dimgap = 0.625;
    int m_dimdec = 2, m_dimadec = 0, m_dimlunit = 2, m_dimaunit = 0, m_dimzin = 8;
    KoDbObjectId m_dimtxsty;
};
