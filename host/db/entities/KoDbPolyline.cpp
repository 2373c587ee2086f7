#include "db/entities/KoDbPolyline.h"

#include "KoDbEntityFiling.h"
#include "KoDbEntityGeom.h"
#include "KoDbEntityList.h"
#include "KoDbSegChainOps.h"
#include "db/KoDbExtents.h"
#include "ge/KoGePlane.h"

#include <cmath>
#include <type_traits>

KORX_DEFINE_CREATABLE(KoDbPolyline, KoDbCurve, L"LWPOLYLINE", L"Morvik")

using kohost::ent::KoSegChain;
using kohost::ent::KoSegGeom;

KoDbPolyline::KoDbPolyline(unsigned int numVerts)
{
    m_verts.reserve(numVerts);
}

unsigned int KoDbPolyline::numVerts() const
{
    assertReadEnabled();
    return static_cast<unsigned int>(m_verts.size());
}

Kova::ErrorStatus KoDbPolyline::addVertexAt(unsigned int index, const KoGePoint2d& pt, double bulge,
                                            double startWidth, double endWidth)
{
    if (index > m_verts.size() || !std::isfinite(bulge))
        return Kova::eInvalidIndex;
    assertWriteEnabled();
    double w = 0;
    if (startWidth < 0 || endWidth < 0) {
        if (m_widths == Widths::kUnknown)
            m_widths = constantWidth(m_constantWidth) ? Widths::kConstant : Widths::kMixed;
        if (m_widths == Widths::kConstant && !m_verts.empty())
            w = m_constantWidth;
    }
    Vertex v{pt, bulge, startWidth < 0 ? w : startWidth, endWidth < 0 ? w : endWidth};
    m_verts.insert(m_verts.begin() + index, v);
    noteAdded(v);
    return Kova::eOk;
}

void KoDbPolyline::noteAdded(const Vertex& v)
{
    if (m_verts.size() == 1) {
        m_widths = v.startWidth == v.endWidth ? Widths::kConstant : Widths::kMixed;
        m_constantWidth = v.startWidth;
    } else if (m_widths == Widths::kConstant && (v.startWidth != m_constantWidth || v.endWidth != m_constantWidth)) {
        m_widths = Widths::kMixed;
    }
}

bool KoDbPolyline::constantWidth(double& width) const
{
    if (m_verts.empty())
        return false;
    if (m_widths != Widths::kUnknown) {
        width = m_constantWidth;
        return m_widths == Widths::kConstant;
    }
    const double w = m_verts.front().startWidth;
    for (const Vertex& v : m_verts)
        if (v.startWidth != w || v.endWidth != w)
            return false;
    width = w;
    return true;
}

Kova::ErrorStatus KoDbPolyline::removeVertexAt(unsigned int index)
{
    if (index >= m_verts.size())
        return Kova::eInvalidIndex;
    assertWriteEnabled();
    m_verts.erase(m_verts.begin() + index);
    // Widths that differed may be the same without that vertex.
    if (m_widths == Widths::kMixed)
        m_widths = Widths::kUnknown;
    return Kova::eOk;
}

Kova::ErrorStatus KoDbPolyline::getPointAt(unsigned int index, KoGePoint2d& pt) const
{
    assertReadEnabled();
    if (index >= m_verts.size())
        return Kova::eInvalidIndex;
    pt = m_verts[index].pt;
    return Kova::eOk;
}

Kova::ErrorStatus KoDbPolyline::getPointAt(unsigned int index, KoGePoint3d& pt) const
{
    assertReadEnabled();
    if (index >= m_verts.size())
        return Kova::eInvalidIndex;
    const KoGePoint2d& p = m_verts[index].pt;
    pt = kohost::ent::toWcs(m_normal, KoGePoint3d(p.x, p.y, m_elevation));
    return Kova::eOk;
}

Kova::ErrorStatus KoDbPolyline::setPointAt(unsigned int index, const KoGePoint2d& pt)
{
    if (index >= m_verts.size())
        return Kova::eInvalidIndex;
    assertWriteEnabled();
    m_verts[index].pt = pt;
    return Kova::eOk;
}

Kova::ErrorStatus KoDbPolyline::getBulgeAt(unsigned int index, double& bulge) const
{
    assertReadEnabled();
    if (index >= m_verts.size())
        return Kova::eInvalidIndex;
    bulge = m_verts[index].bulge;
    return Kova::eOk;
}

Kova::ErrorStatus KoDbPolyline::setBulgeAt(unsigned int index, double bulge)
{
    if (index >= m_verts.size())
        return Kova::eInvalidIndex;
    if (!std::isfinite(bulge))
        return Kova::eInvalidInput;
    assertWriteEnabled();
    m_verts[index].bulge = bulge;
    return Kova::eOk;
}

Kova::ErrorStatus KoDbPolyline::getWidthsAt(unsigned int index, double& startWidth, double& endWidth) const
{
    assertReadEnabled();
    if (index >= m_verts.size())
        return Kova::eInvalidIndex;
    startWidth = m_verts[index].startWidth;
    endWidth = m_verts[index].endWidth;
    return Kova::eOk;
}

Kova::ErrorStatus KoDbPolyline::setWidthsAt(unsigned int index, double startWidth, double endWidth)
{
    if (index >= m_verts.size())
        return Kova::eInvalidIndex;
    if (!(startWidth >= 0) || !(endWidth >= 0))
        return Kova::eNegativeValueNotAllowed;
    assertWriteEnabled();
    m_verts[index].startWidth = startWidth;
    m_verts[index].endWidth = endWidth;
    m_widths = Widths::kUnknown;
    return Kova::eOk;
}

Kova::ErrorStatus KoDbPolyline::getConstantWidth(double& width) const
{
    assertReadEnabled();
    return constantWidth(width) ? Kova::eOk : Kova::eInvalidInput;
}

Kova::ErrorStatus KoDbPolyline::setConstantWidth(double width)
{
    if (!(width >= 0))
        return Kova::eNegativeValueNotAllowed;
    assertWriteEnabled();
    for (Vertex& v : m_verts)
        v.startWidth = v.endWidth = width;
    m_widths = Widths::kConstant;
    m_constantWidth = width;
    return Kova::eOk;
}

KoDbPolyline::SegType KoDbPolyline::segType(unsigned int index) const
{
    assertReadEnabled();
    if (m_verts.empty())
        return kEmpty;
    if (m_verts.size() == 1)
        return kPoint;
    if (index >= numSegs())
        return kEmpty;
    const Vertex& a = m_verts[index];
    const Vertex& b = m_verts[(index + 1) % m_verts.size()];
    if (a.pt.x == b.pt.x && a.pt.y == b.pt.y)
        return kCoincident;
    return a.bulge != 0 ? kArc : kLine;
}

Kova::ErrorStatus KoDbPolyline::setClosed(bool closed)
{
    assertWriteEnabled();
    m_closed = closed;
    return Kova::eOk;
}

bool KoDbPolyline::isClosed() const
{
    assertReadEnabled();
    return m_closed;
}

double KoDbPolyline::elevation() const
{
    assertReadEnabled();
    return m_elevation;
}

Kova::ErrorStatus KoDbPolyline::setElevation(double z)
{
    assertWriteEnabled();
    m_elevation = z;
    return Kova::eOk;
}

KoGeVector3d KoDbPolyline::normal() const
{
    assertReadEnabled();
    return m_normal;
}

Kova::ErrorStatus KoDbPolyline::setNormal(const KoGeVector3d& n)
{
    if (n.length() < 1e-12)
        return Kova::eInvalidInput;
    assertWriteEnabled();
    m_normal = n / n.length();
    return Kova::eOk;
}

double KoDbPolyline::thickness() const
{
    assertReadEnabled();
    return m_thickness;
}

Kova::ErrorStatus KoDbPolyline::setThickness(double t)
{
    assertWriteEnabled();
    m_thickness = t;
    return Kova::eOk;
}

unsigned int KoDbPolyline::numSegs() const
{
    unsigned int n = static_cast<unsigned int>(m_verts.size());
    if (n < 2)
        return 0;
    return m_closed ? n : n - 1;
}

KoSegChain KoDbPolyline::chain() const
{
    KoSegChain c;
    unsigned int n = static_cast<unsigned int>(m_verts.size()), segs = numSegs();
    c.segs.reserve(std::max(1u, segs));
    for (unsigned int i = 0; i < segs; ++i)
        c.segs.push_back(KoSegGeom::fromBulge(m_normal, m_elevation, m_verts[i].pt, m_verts[(i + 1) % n].pt,
                                              m_verts[i].bulge));
    if (segs == 0) {
        // A lone vertex (or none) is a curve of one point.
        KoGePoint2d p = n ? m_verts[0].pt : KoGePoint2d(0, 0);
        c.segs.push_back(KoSegGeom::fromBulge(m_normal, m_elevation, p, p, 0));
    }
    return c;
}

Kova::ErrorStatus KoDbPolyline::getArea(double& area) const
{
    assertReadEnabled();
    // Polygon of the vertices plus the circular segment of each bulge.
    double a = 0;
    unsigned int n = static_cast<unsigned int>(m_verts.size()), segs = numSegs();
    for (unsigned int i = 0; i < n && n > 1; ++i) {
        const KoGePoint2d& p = m_verts[i].pt;
        const KoGePoint2d& q = m_verts[(i + 1) % n].pt;
        a += p.x * q.y - q.x * p.y;
    }
    a /= 2;
    for (unsigned int i = 0; i < segs; ++i) {
        double b = m_verts[i].bulge;
        if (b == 0)
            continue;
        const KoGePoint2d& p = m_verts[i].pt;
        const KoGePoint2d& q = m_verts[(i + 1) % n].pt;
        double chord = std::hypot(q.x - p.x, q.y - p.y);
        double theta = 4 * std::atan(std::fabs(b));
        double r = chord / (2 * std::sin(theta / 2));
        double seg = r * r * (theta - std::sin(theta)) / 2;
        a += b > 0 ? seg : -seg;
    }
    area = std::fabs(a);
    return Kova::eOk;
}

template <class Io> void KoDbPolyline::fileFields(Io& io)
{
    io.fields(m_closed, m_elevation, m_normal, m_thickness);
    kohost::ent::fileVector(io, m_verts, 40,
                            [](Io& f, Vertex& v) { f.fields(v.pt, v.bulge, v.startWidth, v.endWidth); });
    // Only what is read in changes the widths; filing out may run beside other readers.
    if constexpr (std::is_same_v<Io, kohost::ent::KoDwgReader>)
        m_widths = Widths::kUnknown;
}

KOHOST_DWG_FILING(KoDbPolyline, KoDbCurve)

Kova::ErrorStatus KoDbPolyline::dxfOutFields(KoDbDxfFiler* f) const
{
    if (Kova::ErrorStatus es = KoDbCurve::dxfOutFields(f); es != Kova::eOk)
        return es;
    kohost::ent::dxfInt32(f, 90, static_cast<int>(m_verts.size()));
    kohost::ent::dxfInt16(f, 70, m_closed ? 1 : 0);
    double cw;
    bool constant = getConstantWidth(cw) == Kova::eOk;
    if (constant)
        kohost::ent::dxfReal(f, 43, cw);
    if (m_elevation != 0)
        kohost::ent::dxfReal(f, 38, m_elevation);
    kohost::ent::dxfNormalAndThickness(f, m_normal, m_thickness);
    for (const Vertex& v : m_verts) {
        kohost::ent::dxfPoint2d(f, 10, v.pt);
        if (!constant) {
            kohost::ent::dxfReal(f, 40, v.startWidth);
            kohost::ent::dxfReal(f, 41, v.endWidth);
        }
        if (v.bulge != 0)
            kohost::ent::dxfReal(f, 42, v.bulge);
    }
    return Kova::eOk;
}

bool KoDbPolyline::worldDraw(KoGiWorldDraw* wd)
{
    kohost::ent::drawChain(wd, chain(), &m_normal);
    return true;
}

void KoDbPolyline::getEcs(KoGeMatrix3d& ecs) const
{
    assertReadEnabled();
    ecs = kohost::ent::ocsToWcs(m_normal);
}

Kova::ErrorStatus KoDbPolyline::getPlane(KoGePlane& plane, KoDb::Planarity& planarity) const
{
    assertReadEnabled();
    plane = KoGePlane(kohost::ent::toWcs(m_normal, KoGePoint3d(0, 0, m_elevation)), m_normal);
    planarity = KoDb::kPlanar;
    return Kova::eOk;
}

Kova::ErrorStatus KoDbPolyline::transformBy(const KoGeMatrix3d& m)
{
    kohost::ent::KoPlanarXform px = kohost::ent::planarXform(m, m_normal);
    if (!px.uniform)
        for (const Vertex& v : m_verts)
            if (v.bulge != 0)
                return Kova::eCannotScaleNonUniformly;
    assertWriteEnabled();
    double z = m_elevation;
    for (Vertex& v : m_verts) {
        KoGePoint3d w = m * kohost::ent::toWcs(m_normal, KoGePoint3d(v.pt.x, v.pt.y, m_elevation));
        KoGePoint3d o = kohost::ent::toOcs(px.normal, w);
        v.pt = KoGePoint2d(o.x, o.y);
        z = o.z;
        if (px.uniform) {
            v.startWidth *= px.scale;
            v.endWidth *= px.scale;
        }
    }
    if (px.uniform)
        m_constantWidth *= px.scale;
    if (m_verts.empty())
        z = kohost::ent::toOcs(px.normal, m * kohost::ent::toWcs(m_normal, KoGePoint3d(0, 0, m_elevation))).z;
    m_elevation = z;
    m_normal = px.normal;
    return Kova::eOk;
}

Kova::ErrorStatus KoDbPolyline::getGeomExtents(KoDbExtents& ext) const
{
    assertReadEnabled();
    if (m_verts.empty())
        return Kova::eInvalidExtents;
    kohost::ent::addChainExtents(ext, chain());
    return Kova::eOk;
}

Kova::ErrorStatus KoDbPolyline::explode(KoRxObjectArray& entitySet) const
{
    assertReadEnabled();
    kohost::ent::explodeChain(chain(), this, entitySet);
    return Kova::eOk;
}

void KoDbPolyline::list() const
{
    KoDbCurve::list();
    kohost::ent::listf(L"   %ls\n", m_closed ? L"Closed" : L"Open");
    for (unsigned int i = 0; i < m_verts.size(); ++i) {
        KoGePoint3d p;
        getPointAt(i, p);
        kohost::ent::listPoint(L"at point", p);
        if (m_verts[i].bulge != 0)
            kohost::ent::listf(L"   bulge %.4f\n", m_verts[i].bulge);
    }
}

void KoDbPolyline::curveRange(double& start, double& end) const
{
    start = 0;
    end = numSegs();
}

KOHOST_CHAIN_CURVE(KoDbPolyline)
