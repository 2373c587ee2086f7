#pragma once

#include "db/entities/KoDbEntityFilingDecl.h"
#include "db/entities/KoDbVertex.h"
#include "ge/KoGePoint3d.h"

namespace KoDb {
enum Vertex2dType { k2dVertex = 0, k2dSplineCtlVertex = 1, k2dSplineFitVertex = 2, k2dCurveFitVertex = 3 };
}

// A vertex of a 2d polyline. Its position is in the polyline's object
// coordinates (z is the polyline's elevation); the bulge and widths belong
// to the segment it starts.
class KoDb2dVertex : public KoDbVertex {
public:
    KORX_DECLARE(KoDb2dVertex);
    KODB_DECLARE_FILING()

    KoDb2dVertex() = default;
    explicit KoDb2dVertex(const KoGePoint3d& position, double bulge = 0, double startWidth = 0,
                          double endWidth = 0);

    KoGePoint3d position() const;
    Kova::ErrorStatus setPosition(const KoGePoint3d& p);
    double bulge() const;
    Kova::ErrorStatus setBulge(double b);
    double startWidth() const;
    Kova::ErrorStatus setStartWidth(double w);
    double endWidth() const;
    Kova::ErrorStatus setEndWidth(double w);
    KoDb::Vertex2dType vertexType() const;
    Kova::ErrorStatus setVertexType(KoDb::Vertex2dType t);

private:
    KoGePoint3d m_position{0, 0, 0};
    double m_bulge = 0;
    double m_startWidth = 0;
    double m_endWidth = 0;
    std::int16_t m_type = KoDb::k2dVertex;
};
