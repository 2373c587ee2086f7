#pragma once

#include "db/KoDbEntity.h"
#include "db/entities/KoDbEntityFilingDecl.h"
#include "ge/KoGePoint3d.h"
#include "ge/KoGeVector3d.h"

class KoDbPoint : public KoDbEntity {
public:
    KORX_DECLARE(KoDbPoint);
    KODB_DECLARE_FILING()

    KoDbPoint() = default;
    explicit KoDbPoint(const KoGePoint3d& position);

    KoGePoint3d position() const;
    Kova::ErrorStatus setPosition(const KoGePoint3d& p);
    KoGeVector3d normal() const;
    Kova::ErrorStatus setNormal(const KoGeVector3d& n);
    double thickness() const;
    Kova::ErrorStatus setThickness(double t);
    // Angle of the point symbol's X axis in its plane.
    double ecsRotation() const;
    Kova::ErrorStatus setEcsRotation(double a);

    bool worldDraw(KoGiWorldDraw* wd) override;
    Kova::ErrorStatus transformBy(const KoGeMatrix3d& m) override;
    // The object coordinate system of the entity's plane.
    void getEcs(KoGeMatrix3d& ecs) const override;
    Kova::ErrorStatus getPlane(KoGePlane& plane, KoDb::Planarity& planarity) const override;
    Kova::ErrorStatus getGeomExtents(KoDbExtents& ext) const override;
    void list() const override;

private:
    KoGePoint3d m_position{0, 0, 0};
    KoGeVector3d m_normal{0, 0, 1};
    double m_thickness = 0;
    double m_ecsRotation = 0;
};
