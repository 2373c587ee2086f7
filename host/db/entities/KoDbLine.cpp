#include "db/entities/KoDbLine.h"

#include "KoDbEntityFiling.h"
#include "KoDbEntityGeom.h"
#include "KoDbEntityList.h"
#include "KoDbPlainCopy.h"
#include "db/KoDbExtents.h"
#include "ge/KoGePlane.h"
#include "gi/KoGiWorldDraw.h"

#include <cmath>

KORX_DEFINE_CREATABLE(KoDbLine, KoDbCurve, L"LINE", L"Morvik")

KoDbLine::KoDbLine(const KoGePoint3d& start, const KoGePoint3d& end) : m_start(start), m_end(end) {}

KoGePoint3d KoDbLine::startPoint() const
{
    assertReadEnabled();
    return m_start;
}

Kova::ErrorStatus KoDbLine::setStartPoint(const KoGePoint3d& p)
{
    assertWriteEnabled();
    m_start = p;
    return Kova::eOk;
}

KoGePoint3d KoDbLine::endPoint() const
{
    assertReadEnabled();
    return m_end;
}

Kova::ErrorStatus KoDbLine::setEndPoint(const KoGePoint3d& p)
{
    assertWriteEnabled();
    m_end = p;
    return Kova::eOk;
}

KoGeVector3d KoDbLine::normal() const
{
    assertReadEnabled();
    return m_normal;
}

Kova::ErrorStatus KoDbLine::setNormal(const KoGeVector3d& n)
{
    if (n.length() < 1e-12)
        return Kova::eInvalidInput;
    assertWriteEnabled();
    m_normal = n / n.length();
    return Kova::eOk;
}

double KoDbLine::thickness() const
{
    assertReadEnabled();
    return m_thickness;
}

Kova::ErrorStatus KoDbLine::setThickness(double t)
{
    assertWriteEnabled();
    m_thickness = t;
    return Kova::eOk;
}

template <class Io> void KoDbLine::fileFields(Io& io)
{
    io.fields(m_start, m_end, m_normal, m_thickness);
}

KOHOST_DWG_FILING_PLAIN(KoDbLine, KoDbCurve)
KOHOST_PLAIN_COPY(KoDbLine)

Kova::ErrorStatus KoDbLine::dxfOutFields(KoDbDxfFiler* f) const
{
    if (Kova::ErrorStatus es = KoDbCurve::dxfOutFields(f); es != Kova::eOk)
        return es;
    kohost::ent::dxfNormalAndThickness(f, m_normal, m_thickness);
    kohost::ent::dxfPoint(f, 10, m_start);
    kohost::ent::dxfPoint(f, 11, m_end);
    return Kova::eOk;
}

bool KoDbLine::worldDraw(KoGiWorldDraw* wd)
{
    KoGePoint3d pts[2] = {m_start, m_end};
    wd->geometry().polyline(2, pts);
    return true;
}

Kova::ErrorStatus KoDbLine::getPlane(KoGePlane& plane, KoDb::Planarity& planarity) const
{
    assertReadEnabled();
    KoGeVector3d d = m_end - m_start;
    KoGeVector3d n = m_normal;
    if (d.length() > 0 && std::fabs(n.dotProduct(d / d.length())) > 1 - 1e-9)
        n = d.perpVector();
    // The normal made perpendicular to the line.
    if (d.length() > 0)
        n = n - d * (n.dotProduct(d) / d.dotProduct(d));
    plane = KoGePlane(m_start, n.normal());
    planarity = KoDb::kLinear;
    return Kova::eOk;
}

Kova::ErrorStatus KoDbLine::transformBy(const KoGeMatrix3d& m)
{
    assertWriteEnabled();
    m_start = m * m_start;
    m_end = m * m_end;
    m_normal = kohost::ent::planarXform(m, m_normal).normal;
    return Kova::eOk;
}

Kova::ErrorStatus KoDbLine::getGeomExtents(KoDbExtents& ext) const
{
    assertReadEnabled();
    ext.addPoint(m_start);
    ext.addPoint(m_end);
    return Kova::eOk;
}

void KoDbLine::list() const
{
    KoDbCurve::list();
    kohost::ent::listPoint(L"from point,", m_start);
    kohost::ent::listPoint(L"  to point,", m_end);
    kohost::ent::listf(L"   Length = %.4f\n", m_start.distanceTo(m_end));
}

void KoDbLine::curveRange(double& start, double& end) const
{
    start = 0;
    end = m_start.distanceTo(m_end);
}

KoGePoint3d KoDbLine::curvePoint(double param) const
{
    double len = m_start.distanceTo(m_end);
    if (len == 0)
        return m_start;
    return m_start + (m_end - m_start) * (param / len);
}

KoGeVector3d KoDbLine::curveDeriv(double) const
{
    double len = m_start.distanceTo(m_end);
    return len == 0 ? KoGeVector3d(0, 0, 0) : (m_end - m_start) / len;
}

double KoDbLine::curveClosestParam(const KoGePoint3d& point, bool extend) const
{
    double len = m_start.distanceTo(m_end);
    if (len == 0)
        return 0;
    double t = (point - m_start).dotProduct((m_end - m_start) / len);
    return extend ? t : std::clamp(t, 0.0, len);
}

double KoDbLine::curveLength(double param) const
{
    return param;
}

double KoDbLine::curveParamAtLength(double length) const
{
    return length;
}
