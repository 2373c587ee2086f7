#include "db/entities/KoDb2dVertex.h"

#include "KoDbEntityFiling.h"

#include <cmath>

KORX_DEFINE_CREATABLE(KoDb2dVertex, KoDbVertex, L"VERTEX", L"Morvik")

KoDb2dVertex::KoDb2dVertex(const KoGePoint3d& position, double bulge, double startWidth, double endWidth)
    : m_position(position), m_bulge(bulge), m_startWidth(startWidth), m_endWidth(endWidth)
{
}

KoGePoint3d KoDb2dVertex::position() const
{
    assertReadEnabled();
    return m_position;
}

Kova::ErrorStatus KoDb2dVertex::setPosition(const KoGePoint3d& p)
{
    assertWriteEnabled();
    m_position = p;
    return Kova::eOk;
}

double KoDb2dVertex::bulge() const
{
    assertReadEnabled();
    return m_bulge;
}

Kova::ErrorStatus KoDb2dVertex::setBulge(double b)
{
    if (!std::isfinite(b))
        return Kova::eInvalidInput;
    assertWriteEnabled();
    m_bulge = b;
    return Kova::eOk;
}

double KoDb2dVertex::startWidth() const
{
    assertReadEnabled();
    return m_startWidth;
}

Kova::ErrorStatus KoDb2dVertex::setStartWidth(double w)
{
    if (!(w >= 0))
        return Kova::eNegativeValueNotAllowed;
    assertWriteEnabled();
    m_startWidth = w;
    return Kova::eOk;
}

double KoDb2dVertex::endWidth() const
{
    assertReadEnabled();
    return m_endWidth;
}

Kova::ErrorStatus KoDb2dVertex::setEndWidth(double w)
{
    if (!(w >= 0))
        return Kova::eNegativeValueNotAllowed;
    assertWriteEnabled();
    m_endWidth = w;
    return Kova::eOk;
}

KoDb::Vertex2dType KoDb2dVertex::vertexType() const
{
    assertReadEnabled();
    return static_cast<KoDb::Vertex2dType>(m_type);
}

Kova::ErrorStatus KoDb2dVertex::setVertexType(KoDb::Vertex2dType t)
{
    if (t < KoDb::k2dVertex || t > KoDb::k2dCurveFitVertex)
        return Kova::eInvalidInput;
    assertWriteEnabled();
    m_type = static_cast<std::int16_t>(t);
    return Kova::eOk;
}

template <class Io> void KoDb2dVertex::fileFields(Io& io)
{
    io(m_position);
    io(m_bulge);
    io(m_startWidth);
    io(m_endWidth);
    io(m_type);
    io.check(m_type >= KoDb::k2dVertex && m_type <= KoDb::k2dCurveFitVertex);
}

KOHOST_DWG_FILING(KoDb2dVertex, KoDbVertex)

Kova::ErrorStatus KoDb2dVertex::dxfOutFields(KoDbDxfFiler* f) const
{
    if (Kova::ErrorStatus es = KoDbVertex::dxfOutFields(f); es != Kova::eOk)
        return es;
    kohost::ent::dxfPoint(f, 10, m_position);
    if (m_startWidth != 0)
        kohost::ent::dxfReal(f, 40, m_startWidth);
    if (m_endWidth != 0)
        kohost::ent::dxfReal(f, 41, m_endWidth);
    if (m_bulge != 0)
        kohost::ent::dxfReal(f, 42, m_bulge);
    static const int flags[] = {0, 16, 8, 1};
    kohost::ent::dxfInt16(f, 70, flags[m_type]);
    return Kova::eOk;
}
