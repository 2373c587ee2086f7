#pragma once

#include "db/entities/KoDbCurve.h"
#include "db/entities/KoDbEntityFilingDecl.h"

class KoDbLine : public KoDbCurve {
public:
    KORX_DECLARE(KoDbLine);
    KODB_DECLARE_FILING()

    KoDbLine() = default;
    KoDbLine(const KoGePoint3d& start, const KoGePoint3d& end);

    KoGePoint3d startPoint() const;
    Kova::ErrorStatus setStartPoint(const KoGePoint3d& p);
    KoGePoint3d endPoint() const;
    Kova::ErrorStatus setEndPoint(const KoGePoint3d& p);
    KoGeVector3d normal() const;
    Kova::ErrorStatus setNormal(const KoGeVector3d& n);
    double thickness() const;
    Kova::ErrorStatus setThickness(double t);

    bool worldDraw(KoGiWorldDraw* wd) override;
    Kova::ErrorStatus transformBy(const KoGeMatrix3d& m) override;
    // kLinear: the plane holds the line and its normal lies across it.
    Kova::ErrorStatus getPlane(KoGePlane& plane, KoDb::Planarity& planarity) const override;
    Kova::ErrorStatus getGeomExtents(KoDbExtents& ext) const override;
    void list() const override;

protected:
    void curveRange(double& start, double& end) const override;
    KoGePoint3d curvePoint(double param) const override;
    KoGeVector3d curveDeriv(double param) const override;
    double curveClosestParam(const KoGePoint3d& point, bool extend) const override;
    double curveLength(double param) const override;
    double curveParamAtLength(double length) const override;

private:
    KoGePoint3d m_start{0, 0, 0};
    KoGePoint3d m_end{0, 0, 0};
    KoGeVector3d m_normal{0, 0, 1};
    double m_thickness = 0;
};
