#pragma once

#include "db/entities/KoDbCurve.h"
#include "db/entities/KoDbEntityFilingDecl.h"

// Point at parameter u: center + major * cos u + minor * sin u, with
// minor = radiusRatio * (normal x major). The parameter runs from the start
// to the end parameter (plus 2pi when the end is the smaller).
class KoDbEllipse : public KoDbCurve {
public:
    KORX_DECLARE(KoDbEllipse);
    KODB_DECLARE_FILING()

    KoDbEllipse() = default;
    KoDbEllipse(const KoGePoint3d& center, const KoGeVector3d& normal, const KoGeVector3d& majorAxis,
                double radiusRatio, double startParam = 0, double endParam = 6.283185307179586);

    // Refuses a major axis not perpendicular to the normal, or a ratio
    // outside (0, 1].
    Kova::ErrorStatus set(const KoGePoint3d& center, const KoGeVector3d& normal,
                          const KoGeVector3d& majorAxis, double radiusRatio, double startParam = 0,
                          double endParam = 6.283185307179586);
    KoGePoint3d center() const;
    Kova::ErrorStatus setCenter(const KoGePoint3d& c);
    KoGeVector3d normal() const;
    KoGeVector3d majorAxis() const;
    KoGeVector3d minorAxis() const;
    double radiusRatio() const;
    Kova::ErrorStatus setRadiusRatio(double r);
    double startParam() const;
    Kova::ErrorStatus setStartParam(double u);
    double endParam() const;
    Kova::ErrorStatus setEndParam(double u);

    bool isClosed() const override;
    bool isPeriodic() const override { return isClosed(); }

    bool worldDraw(KoGiWorldDraw* wd) override;
    // Any affine matrix: the image of an ellipse is an ellipse.
    Kova::ErrorStatus transformBy(const KoGeMatrix3d& m) override;
    // The object coordinate system of the entity's plane.
    void getEcs(KoGeMatrix3d& ecs) const override;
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
    double sweep() const;

    KoGePoint3d m_center{0, 0, 0};
    KoGeVector3d m_normal{0, 0, 1};
    KoGeVector3d m_major{1, 0, 0};
    double m_ratio = 1;
    double m_start = 0;
    double m_end = 6.283185307179586;
};
