#include "db/entities/KoDbArc.h"

#include "KoDbEntityFiling.h"
#include "KoDbEntityGeom.h"
#include "KoDbEntityList.h"
#include "KoDbSegChainOps.h"
#include "db/KoDbExtents.h"
#include "ge/KoGePlane.h"
#include "gi/KoGiWorldDraw.h"

#include <cmath>

KORX_DEFINE_CREATABLE(KoDbArc, KoDbCurve, L"ARC", L"Morvik")

KoDbArc::KoDbArc(const KoGePoint3d& center, const KoGeVector3d& normal, double radius, double startAngle,
                 double endAngle)
    : m_center(center), m_radius(radius), m_startAngle(kohost::ent::angleIn2Pi(startAngle)),
      m_endAngle(kohost::ent::angleIn2Pi(endAngle)),
      m_normal(normal.length() > 1e-12 ? normal / normal.length() : KoGeVector3d(0, 0, 1))
{
}

double KoDbArc::sweep() const
{
    double s = kohost::ent::angleIn2Pi(m_endAngle - m_startAngle);
    return s == 0 ? kohost::ent::kTwoPi : s;
}

kohost::ent::KoArcGeom KoDbArc::geom() const
{
    return {m_center, m_radius, m_normal, m_startAngle, sweep()};
}

KoGePoint3d KoDbArc::center() const
{
    assertReadEnabled();
    return m_center;
}

Kova::ErrorStatus KoDbArc::setCenter(const KoGePoint3d& c)
{
    assertWriteEnabled();
    m_center = c;
    return Kova::eOk;
}

double KoDbArc::radius() const
{
    assertReadEnabled();
    return m_radius;
}

Kova::ErrorStatus KoDbArc::setRadius(double r)
{
    if (!(r >= 0) || !std::isfinite(r))
        return Kova::eInvalidInput;
    assertWriteEnabled();
    m_radius = r;
    return Kova::eOk;
}

double KoDbArc::startAngle() const
{
    assertReadEnabled();
    return m_startAngle;
}

Kova::ErrorStatus KoDbArc::setStartAngle(double a)
{
    assertWriteEnabled();
    m_startAngle = kohost::ent::angleIn2Pi(a);
    return Kova::eOk;
}

double KoDbArc::endAngle() const
{
    assertReadEnabled();
    return m_endAngle;
}

Kova::ErrorStatus KoDbArc::setEndAngle(double a)
{
    assertWriteEnabled();
    m_endAngle = kohost::ent::angleIn2Pi(a);
    return Kova::eOk;
}

double KoDbArc::totalAngle() const
{
    assertReadEnabled();
    return sweep();
}

KoGeVector3d KoDbArc::normal() const
{
    assertReadEnabled();
    return m_normal;
}

Kova::ErrorStatus KoDbArc::setNormal(const KoGeVector3d& n)
{
    if (n.length() < 1e-12)
        return Kova::eInvalidInput;
    assertWriteEnabled();
    m_normal = n / n.length();
    return Kova::eOk;
}

double KoDbArc::thickness() const
{
    assertReadEnabled();
    return m_thickness;
}

Kova::ErrorStatus KoDbArc::setThickness(double t)
{
    assertWriteEnabled();
    m_thickness = t;
    return Kova::eOk;
}

Kova::ErrorStatus KoDbArc::getArea(double& area) const
{
    assertReadEnabled();
    double a = sweep();
    area = m_radius * m_radius * (a - std::sin(a)) / 2.0;
    return Kova::eOk;
}

template <class Io> void KoDbArc::fileFields(Io& io)
{
    io(m_center);
    io(m_radius);
    io(m_startAngle);
    io(m_endAngle);
    io(m_normal);
    io(m_thickness);
    // Angles are kept within a turn: one outside it (NaN included) is damage.
    io.check(m_startAngle >= 0 && m_startAngle < kohost::ent::kTwoPi && m_endAngle >= 0 &&
             m_endAngle < kohost::ent::kTwoPi);
}

KOHOST_DWG_FILING_PLAIN(KoDbArc, KoDbCurve)

Kova::ErrorStatus KoDbArc::dxfOutFields(KoDbDxfFiler* f) const
{
    if (Kova::ErrorStatus es = KoDbCurve::dxfOutFields(f); es != Kova::eOk)
        return es;
    kohost::ent::dxfNormalAndThickness(f, m_normal, m_thickness);
    kohost::ent::dxfPoint(f, 10, kohost::ent::toOcs(m_normal, m_center));
    kohost::ent::dxfReal(f, 40, m_radius);
    kohost::ent::dxfReal(f, 50, m_startAngle * 180.0 / kohost::ent::kPi);
    kohost::ent::dxfReal(f, 51, m_endAngle * 180.0 / kohost::ent::kPi);
    return Kova::eOk;
}

bool KoDbArc::worldDraw(KoGiWorldDraw* wd)
{
    KoGeVector3d x, y;
    kohost::ent::ocsAxes(m_normal, x, y);
    KoGeVector3d startVector = x * std::cos(m_startAngle) + y * std::sin(m_startAngle);
    wd->geometry().circularArc(m_center, m_radius, m_normal, startVector, sweep());
    return true;
}

void KoDbArc::getEcs(KoGeMatrix3d& ecs) const
{
    assertReadEnabled();
    ecs = kohost::ent::ocsToWcs(m_normal);
}

Kova::ErrorStatus KoDbArc::getPlane(KoGePlane& plane, KoDb::Planarity& planarity) const
{
    assertReadEnabled();
    plane = KoGePlane(m_center, m_normal);
    planarity = KoDb::kPlanar;
    return Kova::eOk;
}

Kova::ErrorStatus KoDbArc::transformBy(const KoGeMatrix3d& m)
{
    kohost::ent::KoArcGeom g = geom();
    double s = sweep();
    if (!g.transformBy(m))
        return Kova::eCannotScaleNonUniformly;
    assertWriteEnabled();
    m_center = g.center;
    m_radius = g.radius;
    m_normal = g.normal;
    m_startAngle = g.start;
    m_endAngle = kohost::ent::angleIn2Pi(g.start + s);
    return Kova::eOk;
}

Kova::ErrorStatus KoDbArc::getTransformedCopy(const KoGeMatrix3d& m, KoDbEntity*& copy) const
{
    assertReadEnabled();
    if (kohost::ent::planarXform(m, m_normal).uniform)
        return KoDbCurve::getTransformedCopy(m, copy);
    return kohost::ent::transformedArc(this, geom(), m, copy);
}

Kova::ErrorStatus KoDbArc::getGeomExtents(KoDbExtents& ext) const
{
    assertReadEnabled();
    kohost::ent::addArcExtents(ext, m_center, m_radius, m_normal, m_startAngle, m_startAngle + sweep());
    return Kova::eOk;
}

void KoDbArc::list() const
{
    KoDbCurve::list();
    kohost::ent::listPoint(L"center point,", m_center);
    kohost::ent::listf(L"   radius %.4f\n   start angle %.4f\n   end angle %.4f\n   length %.4f\n", m_radius,
                       m_startAngle * 180.0 / kohost::ent::kPi, m_endAngle * 180.0 / kohost::ent::kPi,
                       m_radius * sweep());
}

void KoDbArc::curveRange(double& start, double& end) const
{
    start = m_startAngle;
    end = m_startAngle + sweep();
}

KoGePoint3d KoDbArc::curvePoint(double param) const
{
    return geom().point(param);
}

KoGeVector3d KoDbArc::curveDeriv(double param) const
{
    return geom().deriv(param);
}

double KoDbArc::curveClosestParam(const KoGePoint3d& point, bool extend) const
{
    return geom().closestParam(point, extend);
}

double KoDbArc::curveLength(double param) const
{
    return m_radius * (param - m_startAngle);
}

double KoDbArc::curveParamAtLength(double length) const
{
    return m_startAngle + (m_radius > 0 ? length / m_radius : 0);
}
