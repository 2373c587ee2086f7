#pragma once

#include "db/entities/KoDbCurve.h"
#include "db/entities/KoDbEntityFilingDecl.h"

namespace kohost::ent {
struct KoArcGeom;
}

// Counter-clockwise about the normal from the start to the end angle, both
// measured from the X axis of the arc's plane (arbitrary-axis rule). The
// parameter is the angle: from the start angle to the end angle, plus 2pi
// when the end angle is the smaller.
class KoDbArc : public KoDbCurve {
public:
    KORX_DECLARE(KoDbArc);
    KODB_DECLARE_FILING()

    KoDbArc() = default;
    KoDbArc(const KoGePoint3d& center, const KoGeVector3d& normal, double radius, double startAngle,
            double endAngle);

    KoGePoint3d center() const;
    Kova::ErrorStatus setCenter(const KoGePoint3d& c);
    double radius() const;
    Kova::ErrorStatus setRadius(double r);
    double startAngle() const;
    Kova::ErrorStatus setStartAngle(double a);
    double endAngle() const;
    Kova::ErrorStatus setEndAngle(double a);
    double totalAngle() const;
    KoGeVector3d normal() const;
    Kova::ErrorStatus setNormal(const KoGeVector3d& n);
    double thickness() const;
    Kova::ErrorStatus setThickness(double t);

    Kova::ErrorStatus getArea(double& area) const override;

    bool worldDraw(KoGiWorldDraw* wd) override;
    Kova::ErrorStatus transformBy(const KoGeMatrix3d& m) override;
    // The object coordinate system of the entity's plane.
    void getEcs(KoGeMatrix3d& ecs) const override;
    Kova::ErrorStatus getPlane(KoGePlane& plane, KoDb::Planarity& planarity) const override;
    // A matrix that does not scale the plane uniformly gives an ellipse.
    Kova::ErrorStatus getTransformedCopy(const KoGeMatrix3d& m, KoDbEntity*& copy) const override;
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
    kohost::ent::KoArcGeom geom() const;

    KoGePoint3d m_center{0, 0, 0};
    double m_radius = 0;
    double m_startAngle = 0;
    double m_endAngle = 0;
    KoGeVector3d m_normal{0, 0, 1};
    double m_thickness = 0;
};
