#pragma once

#include "db/entities/KoDbCurve.h"
#include "db/entities/KoDbEntityFilingDecl.h"
#include "db/entities/KoDbOwnedEntities.h"
#include "ge/KoGeArrays.h"

class KoDb3dPolylineVertex;

namespace KoDb {
enum Poly3dType { k3dSimplePoly = 0, k3dQuadSplinePoly = 1, k3dCubicSplinePoly = 2 };
}

// A polyline of straight segments through world points, its vertices
// entities it owns, ended by a sequence end.
class KoDb3dPolyline : public KoDbCurve {
public:
    KORX_DECLARE(KoDb3dPolyline);
    KODB_DECLARE_FILING()

    KoDb3dPolyline() = default;
    KoDb3dPolyline(KoDb::Poly3dType type, const KoGePoint3dArray& vertices, bool closed = false);

    KoDb::Poly3dType polyType() const;
    Kova::ErrorStatus setPolyType(KoDb::Poly3dType t);
    Kova::ErrorStatus makeClosed();
    Kova::ErrorStatus makeOpen();

    Kova::ErrorStatus appendVertex(KoDb3dPolylineVertex* vertex);
    Kova::ErrorStatus appendVertex(KoDbObjectId& vertexId, KoDb3dPolylineVertex* vertex);
    KoDbObjectIterator* vertexIterator() const;
    KoDbObjectId sequenceEndId() const;

    bool isClosed() const override;
    bool worldDraw(KoGiWorldDraw* wd) override;
    Kova::ErrorStatus transformBy(const KoGeMatrix3d& m) override;
    Kova::ErrorStatus getGeomExtents(KoDbExtents& ext) const override;
    // Into lines.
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
    std::int16_t m_type = KoDb::k3dSimplePoly;
    bool m_closed = false;
};
