// The table of named user coordinate systems.
#pragma once

#include "koge.h"
#include "db/KoDbSymbolTable.h"

KODB_SYMBOL_TABLE_TYPES(KoDbUCSTable, KoDbUCSTableRecord, KoDbUCSTableIterator);

class KoDbUCSTableRecord : public KoDbSymbolTableRecord {
public:
    KORX_DECLARE(KoDbUCSTableRecord);
    KoDbUCSTableRecord();
    ~KoDbUCSTableRecord() override;

    const KoGePoint3d& origin() const { return m_origin; }
    Kova::ErrorStatus setOrigin(const KoGePoint3d& p);
    const KoGeVector3d& xAxis() const { return m_xAxis; }
    Kova::ErrorStatus setXAxis(const KoGeVector3d& v);
    const KoGeVector3d& yAxis() const { return m_yAxis; }
    Kova::ErrorStatus setYAxis(const KoGeVector3d& v);

    Kova::ErrorStatus dwgInFields(KoDbDwgFiler* filer) override;
    Kova::ErrorStatus dwgOutFields(KoDbDwgFiler* filer) const override;
    Kova::ErrorStatus dxfOutFields(KoDbDxfFiler* filer) const override;

private:
    KoGePoint3d m_origin;
    KoGeVector3d m_xAxis{1, 0, 0}, m_yAxis{0, 1, 0};
};
