#pragma once

#include "db/entities/KoDbEntityFilingDecl.h"
#include "db/entities/KoDbVertex.h"
#include "ge/KoGePoint3d.h"

namespace KoDb {
enum Vertex3dType { k3dSimpleVertex = 0, k3dControlVertex = 1, k3dFitVertex = 2 };
}

// A vertex of a 3d polyline, in world coordinates.
class KoDb3dPolylineVertex : public KoDbVertex {
public:
    KORX_DECLARE(KoDb3dPolylineVertex);
    KODB_DECLARE_FILING()

    KoDb3dPolylineVertex() = default;
    explicit KoDb3dPolylineVertex(const KoGePoint3d& position);

    KoGePoint3d position() const;
    Kova::ErrorStatus setPosition(const KoGePoint3d& p);
    KoDb::Vertex3dType vertexType() const;
    Kova::ErrorStatus setVertexType(KoDb::Vertex3dType t);

    Kova::ErrorStatus transformBy(const KoGeMatrix3d& m) override;

private:
    KoGePoint3d m_position{0, 0, 0};
    std::int16_t m_type = KoDb::k3dSimpleVertex;
};
