#include "db/entities/KoDb3dPolylineVertex.h"

#include "KoDbEntityFiling.h"
#include "ge/KoGeMatrix3d.h"

KORX_DEFINE_CREATABLE(KoDb3dPolylineVertex, KoDbVertex, L"VERTEX", L"Morvik")

KoDb3dPolylineVertex::KoDb3dPolylineVertex(const KoGePoint3d& position) : m_position(position) {}

KoGePoint3d KoDb3dPolylineVertex::position() const
{
    assertReadEnabled();
    return m_position;
}

Kova::ErrorStatus KoDb3dPolylineVertex::setPosition(const KoGePoint3d& p)
{
    assertWriteEnabled();
    m_position = p;
    return Kova::eOk;
}

KoDb::Vertex3dType KoDb3dPolylineVertex::vertexType() const
{
    assertReadEnabled();
    return static_cast<KoDb::Vertex3dType>(m_type);
}

Kova::ErrorStatus KoDb3dPolylineVertex::setVertexType(KoDb::Vertex3dType t)
{
    if (t < KoDb::k3dSimpleVertex || t > KoDb::k3dFitVertex)
        return Kova::eInvalidInput;
    assertWriteEnabled();
    m_type = static_cast<std::int16_t>(t);
    return Kova::eOk;
}

Kova::ErrorStatus KoDb3dPolylineVertex::transformBy(const KoGeMatrix3d& m)
{
    assertWriteEnabled();
    m_position = m * m_position;
    return Kova::eOk;
}

template <class Io> void KoDb3dPolylineVertex::fileFields(Io& io)
{
    io(m_position);
    io(m_type);
    io.check(m_type >= KoDb::k3dSimpleVertex && m_type <= KoDb::k3dFitVertex);
}

KOHOST_DWG_FILING(KoDb3dPolylineVertex, KoDbVertex)

Kova::ErrorStatus KoDb3dPolylineVertex::dxfOutFields(KoDbDxfFiler* f) const
{
    if (Kova::ErrorStatus es = KoDbVertex::dxfOutFields(f); es != Kova::eOk)
        return es;
    kohost::ent::dxfPoint(f, 10, m_position);
    // 32: a vertex of a 3d polyline; 16 a control point, 8 a fitted point.
    static const int flags[] = {32, 32 | 16, 32 | 8};
    kohost::ent::dxfInt16(f, 70, flags[m_type]);
    return Kova::eOk;
}
