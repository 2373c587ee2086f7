#include "db/entities/KoDb2dPolyline.h"

#include "KoDbEntityFiling.h"
#include "KoDbEntityGeom.h"
#include "KoDbEntityList.h"
#include "KoDbSegChainOps.h"
#include "db/KoDbExtents.h"
#include "db/entities/KoDb2dVertex.h"
#include "ge/KoGePlane.h"

#include <cmath>

KORX_DEFINE_CREATABLE(KoDb2dPolyline, KoDbCurve, L"POLYLINE", L"Morvik")

using kohost::ent::KoSegChain;
using kohost::ent::KoSegGeom;

KoDb2dPolyline::KoDb2dPolyline(KoDb::Poly2dType type, const KoGePoint3dArray& vertices, double elevation,
                               bool closed, double defStartWidth, double defEndWidth,
                               const KoGeDoubleArray* bulges)
    : m_type(static_cast<std::int16_t>(type)), m_closed(closed), m_elevation(elevation),
      m_defStartWidth(defStartWidth), m_defEndWidth(defEndWidth)
{
    for (int i = 0; i < vertices.length(); ++i) {
        double b = bulges && i < bulges->length() ? (*bulges)[i] : 0.0;
        KoGePoint3d p(vertices[i].x, vertices[i].y, elevation);
        m_vertices.append(this, new KoDb2dVertex(p, b, defStartWidth, defEndWidth), nullptr);
    }
}

KoDb::Poly2dType KoDb2dPolyline::polyType() const
{
    assertReadEnabled();
    return static_cast<KoDb::Poly2dType>(m_type);
}

Kova::ErrorStatus KoDb2dPolyline::setPolyType(KoDb::Poly2dType t)
{
    if (t < KoDb::k2dSimplePoly || t > KoDb::k2dCubicSplinePoly)
        return Kova::eInvalidInput;
    assertWriteEnabled();
    m_type = static_cast<std::int16_t>(t);
    return Kova::eOk;
}

Kova::ErrorStatus KoDb2dPolyline::makeClosed()
{
    assertWriteEnabled();
    m_closed = true;
    return Kova::eOk;
}

Kova::ErrorStatus KoDb2dPolyline::makeOpen()
{
    assertWriteEnabled();
    m_closed = false;
    return Kova::eOk;
}

bool KoDb2dPolyline::isClosed() const
{
    assertReadEnabled();
    return m_closed;
}

double KoDb2dPolyline::elevation() const
{
    assertReadEnabled();
    return m_elevation;
}

Kova::ErrorStatus KoDb2dPolyline::setElevation(double z)
{
    assertWriteEnabled();
    m_elevation = z;
    return Kova::eOk;
}

KoGeVector3d KoDb2dPolyline::normal() const
{
    assertReadEnabled();
    return m_normal;
}

Kova::ErrorStatus KoDb2dPolyline::setNormal(const KoGeVector3d& n)
{
    if (n.length() < 1e-12)
        return Kova::eInvalidInput;
    assertWriteEnabled();
    m_normal = n / n.length();
    return Kova::eOk;
}

double KoDb2dPolyline::thickness() const
{
    assertReadEnabled();
    return m_thickness;
}

Kova::ErrorStatus KoDb2dPolyline::setThickness(double t)
{
    assertWriteEnabled();
    m_thickness = t;
    return Kova::eOk;
}

double KoDb2dPolyline::defaultStartWidth() const
{
    assertReadEnabled();
    return m_defStartWidth;
}

Kova::ErrorStatus KoDb2dPolyline::setDefaultStartWidth(double w)
{
    if (!(w >= 0))
        return Kova::eNegativeValueNotAllowed;
    assertWriteEnabled();
    m_defStartWidth = w;
    return Kova::eOk;
}

double KoDb2dPolyline::defaultEndWidth() const
{
    assertReadEnabled();
    return m_defEndWidth;
}

Kova::ErrorStatus KoDb2dPolyline::setDefaultEndWidth(double w)
{
    if (!(w >= 0))
        return Kova::eNegativeValueNotAllowed;
    assertWriteEnabled();
    m_defEndWidth = w;
    return Kova::eOk;
}

Kova::ErrorStatus KoDb2dPolyline::appendVertex(KoDb2dVertex* vertex)
{
    KoDbObjectId id;
    return appendVertex(id, vertex);
}

Kova::ErrorStatus KoDb2dPolyline::appendVertex(KoDbObjectId& vertexId, KoDb2dVertex* vertex)
{
    if (!vertex)
        return Kova::eNullObjectPointer;
    assertWriteEnabled();
    return m_vertices.append(this, vertex, &vertexId);
}

KoDbObjectId KoDb2dPolyline::sequenceEndId() const
{
    assertReadEnabled();
    return m_vertices.sequenceEnd();
}

KoDbObjectIterator* KoDb2dPolyline::vertexIterator() const
{
    assertReadEnabled();
    const_cast<kohost::KoDbOwnedEntities&>(m_vertices).flush(const_cast<KoDb2dPolyline*>(this));
    return m_vertices.newIterator();
}

KoGePoint3d KoDb2dPolyline::vertexPosition(const KoDb2dVertex& vertex) const
{
    assertReadEnabled();
    KoGePoint3d p = vertex.position();
    return kohost::ent::toWcs(m_normal, KoGePoint3d(p.x, p.y, m_elevation));
}

KoSegChain KoDb2dPolyline::chain() const
{
    std::vector<KoGePoint2d> pts;
    std::vector<double> bulges;
    m_vertices.forEach([&](const KoDbEntity& e) {
        if (auto* v = KoDb2dVertex::cast(&e)) {
            KoGePoint3d p = v->position();
            pts.emplace_back(p.x, p.y);
            bulges.push_back(v->bulge());
        }
        return Kova::eOk;
    });
    KoSegChain c;
    size_t n = pts.size(), segs = n < 2 ? 0 : (m_closed ? n : n - 1);
    for (size_t i = 0; i < segs; ++i)
        c.segs.push_back(KoSegGeom::fromBulge(m_normal, m_elevation, pts[i], pts[(i + 1) % n], bulges[i]));
    if (segs == 0) {
        KoGePoint2d p = n ? pts[0] : KoGePoint2d(0, 0);
        c.segs.push_back(KoSegGeom::fromBulge(m_normal, m_elevation, p, p, 0));
    }
    return c;
}

template <class Io> void KoDb2dPolyline::fileFields(Io& io)
{
    io(m_type);
    io.check(m_type >= KoDb::k2dSimplePoly && m_type <= KoDb::k2dCubicSplinePoly);
    io(m_closed);
    io(m_elevation);
    io(m_normal);
    io(m_thickness);
    io(m_defStartWidth);
    io(m_defEndWidth);
    m_vertices.file(io);
}

KOHOST_DWG_FILING(KoDb2dPolyline, KoDbCurve)

Kova::ErrorStatus KoDb2dPolyline::dxfOutFields(KoDbDxfFiler* f) const
{
    if (Kova::ErrorStatus es = KoDbCurve::dxfOutFields(f); es != Kova::eOk)
        return es;
    kohost::ent::dxfInt16(f, 66, 1);
    kohost::ent::dxfPoint(f, 10, KoGePoint3d(0, 0, m_elevation));
    kohost::ent::dxfNormalAndThickness(f, m_normal, m_thickness);
    static const int curveFlags[] = {0, 2, 4, 4};
    kohost::ent::dxfInt16(f, 70, (m_closed ? 1 : 0) | curveFlags[m_type]);
    if (m_defStartWidth != 0)
        kohost::ent::dxfReal(f, 40, m_defStartWidth);
    if (m_defEndWidth != 0)
        kohost::ent::dxfReal(f, 41, m_defEndWidth);
    if (m_type >= KoDb::k2dQuadSplinePoly)
        kohost::ent::dxfInt16(f, 75, m_type == KoDb::k2dQuadSplinePoly ? 5 : 6);
    return Kova::eOk;
}

bool KoDb2dPolyline::worldDraw(KoGiWorldDraw* wd)
{
    kohost::ent::drawChain(wd, chain(), &m_normal);
    return true;
}

void KoDb2dPolyline::getEcs(KoGeMatrix3d& ecs) const
{
    assertReadEnabled();
    ecs = kohost::ent::ocsToWcs(m_normal);
}

Kova::ErrorStatus KoDb2dPolyline::getPlane(KoGePlane& plane, KoDb::Planarity& planarity) const
{
    assertReadEnabled();
    plane = KoGePlane(kohost::ent::toWcs(m_normal, KoGePoint3d(0, 0, m_elevation)), m_normal);
    planarity = KoDb::kPlanar;
    return Kova::eOk;
}

Kova::ErrorStatus KoDb2dPolyline::transformBy(const KoGeMatrix3d& m)
{
    kohost::ent::KoPlanarXform px = kohost::ent::planarXform(m, m_normal);
    if (!px.uniform) {
        Kova::ErrorStatus es = m_vertices.forEach([](const KoDbEntity& e) {
            auto* v = KoDb2dVertex::cast(&e);
            return v && v->bulge() != 0 ? Kova::eCannotScaleNonUniformly : Kova::eOk;
        });
        if (es != Kova::eOk)
            return es;
    }
    assertWriteEnabled();
    double z =
        kohost::ent::toOcs(px.normal, m * kohost::ent::toWcs(m_normal, KoGePoint3d(0, 0, m_elevation))).z;
    Kova::ErrorStatus es = m_vertices.forEachForWrite([&](KoDbEntity& e) {
        auto* v = KoDb2dVertex::cast(&e);
        if (!v)
            return Kova::eOk;
        KoGePoint3d p = v->position();
        KoGePoint3d o = kohost::ent::toOcs(
            px.normal, m * kohost::ent::toWcs(m_normal, KoGePoint3d(p.x, p.y, m_elevation)));
        z = o.z;
        v->setPosition(KoGePoint3d(o.x, o.y, o.z));
        if (px.uniform) {
            v->setStartWidth(v->startWidth() * px.scale);
            v->setEndWidth(v->endWidth() * px.scale);
        }
        return Kova::eOk;
    });
    m_elevation = z;
    m_normal = px.normal;
    return es;
}

Kova::ErrorStatus KoDb2dPolyline::getGeomExtents(KoDbExtents& ext) const
{
    assertReadEnabled();
    if (m_vertices.empty())
        return Kova::eInvalidExtents;
    kohost::ent::addChainExtents(ext, chain());
    return Kova::eOk;
}

Kova::ErrorStatus KoDb2dPolyline::explode(KoRxObjectArray& entitySet) const
{
    assertReadEnabled();
    kohost::ent::explodeChain(chain(), this, entitySet);
    return Kova::eOk;
}

void KoDb2dPolyline::list() const
{
    KoDbCurve::list();
    kohost::ent::listf(L"   %ls\n", m_closed ? L"Closed" : L"Open");
    m_vertices.forEach([this](const KoDbEntity& e) {
        if (auto* v = KoDb2dVertex::cast(&e))
            kohost::ent::listPoint(L"at point", vertexPosition(*v));
        return Kova::eOk;
    });
}

void KoDb2dPolyline::curveRange(double& start, double& end) const
{
    size_t n = m_vertices.liveCount();
    start = 0;
    end = n < 2 ? 0 : static_cast<double>(m_closed ? n : n - 1);
}

KOHOST_CHAIN_CURVE(KoDb2dPolyline)
KOHOST_OWNER_HOOKS(KoDb2dPolyline, KoDbCurve, m_vertices)
