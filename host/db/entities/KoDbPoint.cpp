#include "db/entities/KoDbPoint.h"

#include "KoDbEntityFiling.h"
#include "KoDbEntityGeom.h"
#include "KoDbEntityList.h"
#include "db/KoDbExtents.h"
#include "ge/KoGePlane.h"
#include "gi/KoGiWorldDraw.h"

KORX_DEFINE_CREATABLE(KoDbPoint, KoDbEntity, L"POINT", L"Morvik")

KoDbPoint::KoDbPoint(const KoGePoint3d& position) : m_position(position) {}

KoGePoint3d KoDbPoint::position() const
{
    assertReadEnabled();
    return m_position;
}

Kova::ErrorStatus KoDbPoint::setPosition(const KoGePoint3d& p)
{
    assertWriteEnabled();
    m_position = p;
    return Kova::eOk;
}

KoGeVector3d KoDbPoint::normal() const
{
    assertReadEnabled();
    return m_normal;
}

Kova::ErrorStatus KoDbPoint::setNormal(const KoGeVector3d& n)
{
    if (n.length() < 1e-12)
        return Kova::eInvalidInput;
    assertWriteEnabled();
    m_normal = n / n.length();
    return Kova::eOk;
}

double KoDbPoint::thickness() const
{
    assertReadEnabled();
    return m_thickness;
}

Kova::ErrorStatus KoDbPoint::setThickness(double t)
{
    assertWriteEnabled();
    m_thickness = t;
    return Kova::eOk;
}

double KoDbPoint::ecsRotation() const
{
    assertReadEnabled();
    return m_ecsRotation;
}

Kova::ErrorStatus KoDbPoint::setEcsRotation(double a)
{
    assertWriteEnabled();
    m_ecsRotation = kohost::ent::angleIn2Pi(a);
    return Kova::eOk;
}

template <class Io> void KoDbPoint::fileFields(Io& io)
{
    io(m_position);
    io(m_normal);
    io(m_thickness);
    io(m_ecsRotation);
}

KOHOST_DWG_FILING_PLAIN(KoDbPoint, KoDbEntity)

Kova::ErrorStatus KoDbPoint::dxfOutFields(KoDbDxfFiler* f) const
{
    if (Kova::ErrorStatus es = KoDbEntity::dxfOutFields(f); es != Kova::eOk)
        return es;
    kohost::ent::dxfPoint(f, 10, m_position);
    kohost::ent::dxfNormalAndThickness(f, m_normal, m_thickness);
    if (m_ecsRotation != 0)
        kohost::ent::dxfReal(f, 50, m_ecsRotation * 180.0 / kohost::ent::kPi);
    return Kova::eOk;
}

bool KoDbPoint::worldDraw(KoGiWorldDraw* wd)
{
    KoGePoint3d pts[2] = {m_position, m_position};
    wd->geometry().polyline(2, pts);
    return true;
}

void KoDbPoint::getEcs(KoGeMatrix3d& ecs) const
{
    assertReadEnabled();
    ecs = kohost::ent::ocsToWcs(m_normal);
}

Kova::ErrorStatus KoDbPoint::getPlane(KoGePlane& plane, KoDb::Planarity& planarity) const
{
    assertReadEnabled();
    plane = KoGePlane(m_position, m_normal);
    planarity = KoDb::kPlanar;
    return Kova::eOk;
}

Kova::ErrorStatus KoDbPoint::transformBy(const KoGeMatrix3d& m)
{
    assertWriteEnabled();
    kohost::ent::KoPlanarXform px = kohost::ent::planarXform(m, m_normal);
    m_ecsRotation = kohost::ent::transformAngle(m, m_normal, px.normal, m_ecsRotation);
    m_position = m * m_position;
    m_normal = px.normal;
    return Kova::eOk;
}

Kova::ErrorStatus KoDbPoint::getGeomExtents(KoDbExtents& ext) const
{
    assertReadEnabled();
    ext.addPoint(m_position);
    return Kova::eOk;
}

void KoDbPoint::list() const
{
    KoDbEntity::list();
    kohost::ent::listPoint(L"at point,", m_position);
}
