#pragma once

#include "db/KoDbEntity.h"
#include "db/entities/KoDbEntityFilingDecl.h"
#include "ge/KoGePoint3d.h"
#include "ge/KoGeVector3d.h"

// A filled triangle or quadrilateral in its plane. Its corners go in the
// order of the file format: 0, 1, then 3 opposite 0 and 2 opposite 1, so the
// outline runs 0-1-3-2; a triangle repeats its third corner as the fourth.
class KoDbSolid : public KoDbEntity {
public:
    KORX_DECLARE(KoDbSolid);
    KODB_DECLARE_FILING()

    KoDbSolid() = default;
    KoDbSolid(const KoGePoint3d& p0, const KoGePoint3d& p1, const KoGePoint3d& p2, const KoGePoint3d& p3);
    KoDbSolid(const KoGePoint3d& p0, const KoGePoint3d& p1, const KoGePoint3d& p2);

    Kova::ErrorStatus getPointAt(int index, KoGePoint3d& p) const;
    Kova::ErrorStatus setPointAt(int index, const KoGePoint3d& p);
    KoGeVector3d normal() const;
    Kova::ErrorStatus setNormal(const KoGeVector3d& n);
    double thickness() const;
    Kova::ErrorStatus setThickness(double t);

    bool worldDraw(KoGiWorldDraw* wd) override;
    Kova::ErrorStatus transformBy(const KoGeMatrix3d& m) override;
    // The object coordinate system of the entity's plane.
    void getEcs(KoGeMatrix3d& ecs) const override;
    Kova::ErrorStatus getPlane(KoGePlane& plane, KoDb::Planarity& planarity) const override;
    Kova::ErrorStatus getGeomExtents(KoDbExtents& ext) const override;
    void list() const override;

private:
    KoGePoint3d m_pts[4];
    KoGeVector3d m_normal{0, 0, 1};
    double m_thickness = 0;
};
