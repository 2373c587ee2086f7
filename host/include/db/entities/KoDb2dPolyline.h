#pragma once

#include "db/entities/KoDbCurve.h"
#include "db/entities/KoDbEntityFilingDecl.h"
#include "db/entities/KoDbOwnedEntities.h"
#include "ge/KoGeArrays.h"

class KoDb2dVertex;

namespace KoDb {
enum Poly2dType { k2dSimplePoly = 0, k2dFitCurvePoly = 1, k2dQuadSplinePoly = 2, k2dCubicSplinePoly = 3 };
}

// An old-style planar polyline whose vertices are entities it owns, ended
// by a sequence end. The host evaluates it by its vertices and bulges; fit
// and spline types are kept but drawn through their vertices.
class KoDb2dPolyline : public KoDbCurve {
public:
    KORX_DECLARE(KoDb2dPolyline);
    KODB_DECLARE_FILING()

    KoDb2dPolyline() = default;
    // Vertices in object coordinates; bulges one per vertex when given.
    KoDb2dPolyline(KoDb::Poly2dType type, const KoGePoint3dArray& vertices, double elevation = 0,
                   bool closed = false, double defStartWidth = 0, double defEndWidth = 0,
                   const KoGeDoubleArray* bulges = nullptr);

    KoDb::Poly2dType polyType() const;
    Kova::ErrorStatus setPolyType(KoDb::Poly2dType t);
    Kova::ErrorStatus makeClosed();
    Kova::ErrorStatus makeOpen();
    double elevation() const;
    Kova::ErrorStatus setElevation(double z);
    KoGeVector3d normal() const;
    Kova::ErrorStatus setNormal(const KoGeVector3d& n);
    double thickness() const;
    Kova::ErrorStatus setThickness(double t);
    double defaultStartWidth() const;
    Kova::ErrorStatus setDefaultStartWidth(double w);
    double defaultEndWidth() const;
    Kova::ErrorStatus setDefaultEndWidth(double w);

    Kova::ErrorStatus appendVertex(KoDb2dVertex* vertex);
    Kova::ErrorStatus appendVertex(KoDbObjectId& vertexId, KoDb2dVertex* vertex);
    KoDbObjectIterator* vertexIterator() const;
    KoDbObjectId sequenceEndId() const;
    // World position of one of its vertices.
    KoGePoint3d vertexPosition(const KoDb2dVertex& vertex) const;

    bool isClosed() const override;
    bool worldDraw(KoGiWorldDraw* wd) override;
    Kova::ErrorStatus transformBy(const KoGeMatrix3d& m) override;
    // The object coordinate system of the entity's plane.
    void getEcs(KoGeMatrix3d& ecs) const override;
    Kova::ErrorStatus getPlane(KoGePlane& plane, KoDb::Planarity& planarity) const override;
    Kova::ErrorStatus getGeomExtents(KoDbExtents& ext) const override;
    Kova::ErrorStatus explode(KoRxObjectArray& entitySet) const override;
    void list() const override;

protected:
    // The owned entities go with the owner: into the database when it is
    // closed there, erased and unerased with it.
    Kova::ErrorStatus subClose() override;
    Kova::ErrorStatus subErase(bool erasing) override;
    void curveRange(double& start, double& end) const override;
    KoGePoint3d curvePoint(double param) const override;
    KoGeVector3d curveDeriv(double param) const override;
    double curveClosestParam(const KoGePoint3d& point, bool extend) const override;
    double curveLength(double param) const override;
    double curveParamAtLength(double length) const override;

private:
    kohost::ent::KoSegChain chain() const;

    friend kohost::KoDbOwnedEntities* kohost::ownedEntities(const KoDbEntity*);
    kohost::KoDbOwnedEntities m_vertices;
    std::int16_t m_type = KoDb::k2dSimplePoly;
    bool m_closed = false;
    double m_elevation = 0;
    KoGeVector3d m_normal{0, 0, 1};
    double m_thickness = 0;
    double m_defStartWidth = 0;
    double m_defEndWidth = 0;
};
