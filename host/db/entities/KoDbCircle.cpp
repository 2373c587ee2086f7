#include "db/entities/KoDbCircle.h"

#include "KoDbEntityFiling.h"
#include "KoDbEntityGeom.h"
#include "KoDbEntityList.h"
#include "KoDbSegChainOps.h"
#include "db/KoDbExtents.h"
#include "ge/KoGePlane.h"
#include "gi/KoGiWorldDraw.h"

#include <cmath>

KORX_DEFINE_CREATABLE(KoDbCircle, KoDbCurve, L"CIRCLE", L"Morvik")

KoDbCircle::KoDbCircle(const KoGePoint3d& center, const KoGeVector3d& normal, double radius)
    : m_center(center), m_radius(radius),
      m_normal(normal.length() > 1e-12 ? normal / normal.length() : normal)
{
}

KoGePoint3d KoDbCircle::center() const
{
    assertReadEnabled();
    return m_center;
}

Kova::ErrorStatus KoDbCircle::setCenter(const KoGePoint3d& c)
{
    assertWriteEnabled();
    m_center = c;
    return Kova::eOk;
}

double KoDbCircle::radius() const
{
    assertReadEnabled();
    return m_radius;
}

Kova::ErrorStatus KoDbCircle::setRadius(double r)
{
    if (!(r >= 0) || !std::isfinite(r))
        return Kova::eInvalidInput;
    assertWriteEnabled();
    m_radius = r;
    return Kova::eOk;
}

KoGeVector3d KoDbCircle::normal() const
{
    assertReadEnabled();
    return m_normal;
}

Kova::ErrorStatus KoDbCircle::setNormal(const KoGeVector3d& n)
{
    if (n.length() < 1e-12)
        return Kova::eInvalidInput;
    assertWriteEnabled();
    m_normal = n / n.length();
    return Kova::eOk;
}

double KoDbCircle::thickness() const
{
    assertReadEnabled();
    return m_thickness;
}

Kova::ErrorStatus KoDbCircle::setThickness(double t)
{
    assertWriteEnabled();
    m_thickness = t;
    return Kova::eOk;
}

Kova::ErrorStatus KoDbCircle::getArea(double& area) const
{
    assertReadEnabled();
    area = kohost::ent::kPi * m_radius * m_radius;
    return Kova::eOk;
}

template <class Io> void KoDbCircle::fileFields(Io& io)
{
    io(m_center);
    io(m_radius);
    io(m_normal);
    io(m_thickness);
}

KOHOST_DWG_FILING_PLAIN(KoDbCircle, KoDbCurve)

Kova::ErrorStatus KoDbCircle::dxfOutFields(KoDbDxfFiler* f) const
{
    if (Kova::ErrorStatus es = KoDbCurve::dxfOutFields(f); es != Kova::eOk)
        return es;
    kohost::ent::dxfNormalAndThickness(f, m_normal, m_thickness);
    kohost::ent::dxfPoint(f, 10, kohost::ent::toOcs(m_normal, m_center));
    kohost::ent::dxfReal(f, 40, m_radius);
    return Kova::eOk;
}

bool KoDbCircle::worldDraw(KoGiWorldDraw* wd)
{
    wd->geometry().circle(m_center, m_radius, m_normal);
    return true;
}

void KoDbCircle::getEcs(KoGeMatrix3d& ecs) const
{
    assertReadEnabled();
    ecs = kohost::ent::ocsToWcs(m_normal);
}

Kova::ErrorStatus KoDbCircle::getPlane(KoGePlane& plane, KoDb::Planarity& planarity) const
{
    assertReadEnabled();
    plane = KoGePlane(m_center, m_normal);
    planarity = KoDb::kPlanar;
    return Kova::eOk;
}

Kova::ErrorStatus KoDbCircle::transformBy(const KoGeMatrix3d& m)
{
    kohost::ent::KoArcGeom g{m_center, m_radius, m_normal, 0, kohost::ent::kTwoPi};
    if (!g.transformBy(m))
        return Kova::eCannotScaleNonUniformly;
    assertWriteEnabled();
    m_center = g.center;
    m_radius = g.radius;
    m_normal = g.normal;
    return Kova::eOk;
}

Kova::ErrorStatus KoDbCircle::getTransformedCopy(const KoGeMatrix3d& m, KoDbEntity*& copy) const
{
    assertReadEnabled();
    if (kohost::ent::planarXform(m, m_normal).uniform)
        return KoDbCurve::getTransformedCopy(m, copy);
    return kohost::ent::transformedArc(
        this, kohost::ent::KoArcGeom{m_center, m_radius, m_normal, 0, kohost::ent::kTwoPi}, m, copy);
}

Kova::ErrorStatus KoDbCircle::getGeomExtents(KoDbExtents& ext) const
{
    assertReadEnabled();
    kohost::ent::addArcExtents(ext, m_center, m_radius, m_normal, 0, kohost::ent::kTwoPi);
    return Kova::eOk;
}

void KoDbCircle::list() const
{
    KoDbCurve::list();
    kohost::ent::listPoint(L"center point,", m_center);
    kohost::ent::listf(L"   radius %.4f\n   circumference %.4f\n   area %.4f\n", m_radius,
                       kohost::ent::kTwoPi * m_radius, kohost::ent::kPi * m_radius * m_radius);
}

void KoDbCircle::curveRange(double& start, double& end) const
{
    start = 0;
    end = kohost::ent::kTwoPi;
}

KoGePoint3d KoDbCircle::curvePoint(double param) const
{
    return kohost::ent::pointOnCircle(m_center, m_radius, m_normal, param);
}

KoGeVector3d KoDbCircle::curveDeriv(double param) const
{
    return kohost::ent::KoArcGeom{m_center, m_radius, m_normal, 0, kohost::ent::kTwoPi}.deriv(param);
}

double KoDbCircle::curveClosestParam(const KoGePoint3d& point, bool) const
{
    return kohost::ent::angleOnCircle(m_center, m_normal, point);
}

double KoDbCircle::curveLength(double param) const
{
    return m_radius * param;
}

double KoDbCircle::curveParamAtLength(double length) const
{
    return m_radius > 0 ? length / m_radius : 0;
}
