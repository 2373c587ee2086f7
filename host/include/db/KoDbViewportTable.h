// Model-space viewport records; several may share a name ("*Active").
#pragma once

#include "db/KoDbViewTable.h"

class KoGsView;

KODB_SYMBOL_TABLE_TYPES(KoDbViewportTable, KoDbViewportTableRecord, KoDbViewportTableIterator);

class KoDbViewportTableRecord : public KoDbAbstractViewTableRecord {
public:
    KORX_DECLARE(KoDbViewportTableRecord);
    KoDbViewportTableRecord();
    ~KoDbViewportTableRecord() override;

    const KoGePoint2d& lowerLeftCorner() const { return m_lowerLeft; }
    Kova::ErrorStatus setLowerLeftCorner(const KoGePoint2d& p);
    const KoGePoint2d& upperRightCorner() const { return m_upperRight; }
    Kova::ErrorStatus setUpperRightCorner(const KoGePoint2d& p);
    // The graphics view showing this viewport (transient, not owned).
    KoGsView* gsView() const { return m_gsView; }
    Kova::ErrorStatus setGsView(KoGsView* view);

    Kova::ErrorStatus dwgInFields(KoDbDwgFiler* filer) override;
    Kova::ErrorStatus dwgOutFields(KoDbDwgFiler* filer) const override;

protected:
    bool namesMayRepeat() const override { return true; }

private:
    KoGePoint2d m_lowerLeft, m_upperRight{1, 1};
    KoGsView* m_gsView = nullptr;
};
