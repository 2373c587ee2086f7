#include "db/entities/KoDb3dPolyline.h"

#include "KoDbEntityFiling.h"
#include "KoDbEntityGeom.h"
#include "KoDbEntityList.h"
#include "KoDbSegChainOps.h"
#include "db/KoDbExtents.h"
#include "db/entities/KoDb3dPolylineVertex.h"

KORX_DEFINE_CREATABLE(KoDb3dPolyline, KoDbCurve, L"POLYLINE", L"Morvik")

using kohost::ent::KoSegChain;
using kohost::ent::KoSegGeom;

KoDb3dPolyline::KoDb3dPolyline(KoDb::Poly3dType type, const KoGePoint3dArray& vertices, bool closed)
    : m_type(static_cast<std::int16_t>(type)), m_closed(closed)
{
    for (const KoGePoint3d& p : vertices)
        m_vertices.append(this, new KoDb3dPolylineVertex(p), nullptr);
}

KoDb::Poly3dType KoDb3dPolyline::polyType() const
{
    assertReadEnabled();
    return static_cast<KoDb::Poly3dType>(m_type);
}

Kova::ErrorStatus KoDb3dPolyline::setPolyType(KoDb::Poly3dType t)
{
    if (t < KoDb::k3dSimplePoly || t > KoDb::k3dCubicSplinePoly)
        return Kova::eInvalidInput;
    assertWriteEnabled();
    m_type = static_cast<std::int16_t>(t);
    return Kova::eOk;
}

Kova::ErrorStatus KoDb3dPolyline::makeClosed()
{
    assertWriteEnabled();
    m_closed = true;
    return Kova::eOk;
}

Kova::ErrorStatus KoDb3dPolyline::makeOpen()
{
    assertWriteEnabled();
    m_closed = false;
    return Kova::eOk;
}

bool KoDb3dPolyline::isClosed() const
{
    assertReadEnabled();
    return m_closed;
}

Kova::ErrorStatus KoDb3dPolyline::appendVertex(KoDb3dPolylineVertex* vertex)
{
    KoDbObjectId id;
    return appendVertex(id, vertex);
}

Kova::ErrorStatus KoDb3dPolyline::appendVertex(KoDbObjectId& vertexId, KoDb3dPolylineVertex* vertex)
{
    if (!vertex)
        return Kova::eNullObjectPointer;
    assertWriteEnabled();
    return m_vertices.append(this, vertex, &vertexId);
}

KoDbObjectId KoDb3dPolyline::sequenceEndId() const
{
    assertReadEnabled();
    return m_vertices.sequenceEnd();
}

KoDbObjectIterator* KoDb3dPolyline::vertexIterator() const
{
    assertReadEnabled();
    const_cast<kohost::KoDbOwnedEntities&>(m_vertices).flush(const_cast<KoDb3dPolyline*>(this));
    return m_vertices.newIterator();
}

KoSegChain KoDb3dPolyline::chain() const
{
    std::vector<KoGePoint3d> pts;
    m_vertices.forEach([&](const KoDbEntity& e) {
        if (auto* v = KoDb3dPolylineVertex::cast(&e))
            pts.push_back(v->position());
        return Kova::eOk;
    });
    KoSegChain c;
    size_t n = pts.size(), segs = n < 2 ? 0 : (m_closed ? n : n - 1);
    for (size_t i = 0; i < segs; ++i)
        c.segs.push_back(KoSegGeom::line(pts[i], pts[(i + 1) % n]));
    if (segs == 0) {
        KoGePoint3d p = n ? pts[0] : KoGePoint3d(0, 0, 0);
        c.segs.push_back(KoSegGeom::line(p, p));
    }
    return c;
}

template <class Io> void KoDb3dPolyline::fileFields(Io& io)
{
    io(m_type);
    io.check(m_type >= KoDb::k3dSimplePoly && m_type <= KoDb::k3dCubicSplinePoly);
    io(m_closed);
    m_vertices.file(io);
}

KOHOST_DWG_FILING(KoDb3dPolyline, KoDbCurve)

Kova::ErrorStatus KoDb3dPolyline::dxfOutFields(KoDbDxfFiler* f) const
{
    if (Kova::ErrorStatus es = KoDbCurve::dxfOutFields(f); es != Kova::eOk)
        return es;
    kohost::ent::dxfInt16(f, 66, 1);
    kohost::ent::dxfPoint(f, 10, KoGePoint3d(0, 0, 0));
    static const int curveFlags[] = {0, 4, 4};
    kohost::ent::dxfInt16(f, 70, 8 | (m_closed ? 1 : 0) | curveFlags[m_type]);
    if (m_type)
        kohost::ent::dxfInt16(f, 75, m_type == KoDb::k3dQuadSplinePoly ? 5 : 6);
    return Kova::eOk;
}

bool KoDb3dPolyline::worldDraw(KoGiWorldDraw* wd)
{
    kohost::ent::drawChain(wd, chain(), nullptr);
    return true;
}

Kova::ErrorStatus KoDb3dPolyline::transformBy(const KoGeMatrix3d& m)
{
    assertWriteEnabled();
    return m_vertices.forEachForWrite([&](KoDbEntity& e) { return e.transformBy(m); });
}

Kova::ErrorStatus KoDb3dPolyline::getGeomExtents(KoDbExtents& ext) const
{
    assertReadEnabled();
    if (m_vertices.empty())
        return Kova::eInvalidExtents;
    kohost::ent::addChainExtents(ext, chain());
    return Kova::eOk;
}

Kova::ErrorStatus KoDb3dPolyline::explode(KoRxObjectArray& entitySet) const
{
    assertReadEnabled();
    kohost::ent::explodeChain(chain(), this, entitySet);
    return Kova::eOk;
}

void KoDb3dPolyline::list() const
{
    KoDbCurve::list();
    kohost::ent::listf(L"   %ls\n", m_closed ? L"Closed" : L"Open");
    m_vertices.forEach([](const KoDbEntity& e) {
        if (auto* v = KoDb3dPolylineVertex::cast(&e))
            kohost::ent::listPoint(L"at point", v->position());
        return Kova::eOk;
    });
}

void KoDb3dPolyline::curveRange(double& start, double& end) const
{
    size_t n = m_vertices.liveCount();
    start = 0;
    end = n < 2 ? 0 : static_cast<double>(m_closed ? n : n - 1);
}

KOHOST_CHAIN_CURVE(KoDb3dPolyline)
KOHOST_OWNER_HOOKS(KoDb3dPolyline, KoDbCurve, m_vertices)
