// Named views, and the view data that views and viewport records share.
#pragma once

#include "koge.h"
#include "db/KoDbSymbolTable.h"

class KoDbAbstractViewTableRecord : public KoDbSymbolTableRecord {
public:
    KORX_DECLARE(KoDbAbstractViewTableRecord);
    KoDbAbstractViewTableRecord();
    ~KoDbAbstractViewTableRecord() override;

    const KoGePoint2d& centerPoint() const { return m_center; }
    Kova::ErrorStatus setCenterPoint(const KoGePoint2d& p);
    double height() const { return m_height; }
    Kova::ErrorStatus setHeight(double h);
    double width() const { return m_width; }
    Kova::ErrorStatus setWidth(double w);
    const KoGePoint3d& target() const { return m_target; }
    Kova::ErrorStatus setTarget(const KoGePoint3d& p);
    // As stored, not normalised.
    const KoGeVector3d& viewDirection() const { return m_direction; }
    Kova::ErrorStatus setViewDirection(const KoGeVector3d& v);
    double viewTwist() const { return m_twist; }
    Kova::ErrorStatus setViewTwist(double a);
    double lensLength() const { return m_lens; }
    Kova::ErrorStatus setLensLength(double l);
    bool perspectiveEnabled() const { return m_perspective; }
    Kova::ErrorStatus setPerspectiveEnabled(bool on);
    // The visual style the view is shown in; null for the host's default.
    KoDbObjectId visualStyle() const;
    Kova::ErrorStatus setVisualStyle(const KoDbObjectId& id);

    Kova::ErrorStatus dwgInFields(KoDbDwgFiler* filer) override;
    Kova::ErrorStatus dwgOutFields(KoDbDwgFiler* filer) const override;
    Kova::ErrorStatus dxfOutFields(KoDbDxfFiler* filer) const override;

private:
    KoGePoint2d m_center;
    double m_height = 1.0, m_width = 1.0, m_twist = 0.0, m_lens = 50.0;
    KoGePoint3d m_target;
    KoGeVector3d m_direction{0, 0, 1};
    bool m_perspective = false;
    KoDbObjectId m_visualStyle;
};

KODB_SYMBOL_TABLE_TYPES(KoDbViewTable, KoDbViewTableRecord, KoDbViewTableIterator);

class KoDbViewTableRecord : public KoDbAbstractViewTableRecord {
public:
    KORX_DECLARE(KoDbViewTableRecord);
    KoDbViewTableRecord();
    ~KoDbViewTableRecord() override;
    bool isPaperspaceView() const { return m_paperspace; }
    Kova::ErrorStatus setIsPaperspaceView(bool ps);

    Kova::ErrorStatus dwgInFields(KoDbDwgFiler* filer) override;
    Kova::ErrorStatus dwgOutFields(KoDbDwgFiler* filer) const override;

private:
    bool m_paperspace = false;
};
