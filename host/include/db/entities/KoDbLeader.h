// Leaders: a path of vertices from an arrowhead at the first vertex, drawn straight from
// vertex to vertex or as a smooth curve through them, in the size its dimension style gives.
// The curve queries run along the drawn path, by length from the first vertex.
#pragma once

#include "db/entities/KoDbCurve.h"
#include "db/entities/KoDbEntityFilingDecl.h"
#include "ge/KoGePlane.h"

#include <vector>

class KoDbLeader : public KoDbCurve {
public:
    KORX_DECLARE(KoDbLeader);
    KODB_DECLARE_FILING()

    KoDbLeader() = default;

    // The plane the leader lies in; vertices given later are put onto it.
    KoGeVector3d normal() const;
    Kova::ErrorStatus setPlane(const KoGePlane& plane);

    int numVertices() const;
    // The point projected onto the leader's plane is appended.
    Kova::ErrorStatus appendVertex(const KoGePoint3d& point);
    // 3 for an index out of range.
    KoGePoint3d vertexAt(int index) const;
    Kova::ErrorStatus setVertexAt(int index, const KoGePoint3d& point);
    Kova::ErrorStatus removeLastVertex();
    KoGePoint3d firstVertex() const;
    KoGePoint3d lastVertex() const;

    bool isSplined() const;
    Kova::ErrorStatus setToSplineLeader();
    Kova::ErrorStatus setToStraightLeader();

    // The dimension style the leader takes its sizes from; null uses the drawing's current one.
    KoDbObjectId dimensionStyle() const;
    // 3 for an id that is not a dimension style of the leader's drawing.
    Kova::ErrorStatus setDimensionStyle(const KoDbObjectId& style);
    // The leader's own overall scale in place of its style's; without one, the style's.
    double dimscale() const;
    bool hasDimscaleOverride() const;
    // 3 for a scale that is not above 0.
    Kova::ErrorStatus setDimscale(double scale);
    // The arrowhead length as drawn: the style's arrow size times the overall scale.
    double arrowSize() const;

    // The drawn path: the vertices, or for a spline leader the points of the smooth curve.
    std::vector<KoGePoint3d> pathPoints() const;

    bool worldDraw(KoGiWorldDraw* wd) override;
    Kova::ErrorStatus transformBy(const KoGeMatrix3d& m) override;
    Kova::ErrorStatus getPlane(KoGePlane& plane, KoDb::Planarity& planarity) const override;
    Kova::ErrorStatus getGeomExtents(KoDbExtents& ext) const override;
    // Lines along the drawn path and a solid for the arrowhead, with the leader's properties.
    Kova::ErrorStatus explode(KoRxObjectArray& entitySet) const override;
    void list() const override;

protected:
    // Takes the drawing's current dimension style when the leader has none.
    void subSetDatabaseDefaults(KoDbDatabase* db) override;
    void curveRange(double& start, double& end) const override;
    KoGePoint3d curvePoint(double param) const override;
    KoGeVector3d curveDeriv(double param) const override;
    double curveClosestParam(const KoGePoint3d& point, bool extend) const override;
    double curveLength(double param) const override;
    double curveParamAtLength(double length) const override;

private:
    KoGePoint3d onPlane(const KoGePoint3d& p) const;
    // The style the sizes come from: the leader's, else its drawing's current one.
    KoDbObjectId effectiveStyle() const;
    void arrowHead(const std::vector<KoGePoint3d>& path, KoGePoint3d corners[3]) const;

    std::vector<KoGePoint3d> m_vertices;
    KoGePoint3d m_origin{0, 0, 0};
    KoGeVector3d m_normal{0, 0, 1};
    bool m_splined = false;
    KoDbObjectId m_dimStyle;
    bool m_hasDimscale = false;
    double m_dimscale = 1.0;
};
