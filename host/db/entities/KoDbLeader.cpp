#include "db/entities/KoDbLeader.h"

#include "KoDbEntityFiling.h"
#include "KoDbEntityGeom.h"
#include "KoDbEntityList.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbDimStyleTable.h"
#include "db/KoDbExtents.h"
#include "db/KoDbHostApplicationServices.h"
#include "db/KoDbObjectPointer.h"
#include "db/entities/KoDbLine.h"
#include "db/entities/KoDbSolid.h"
#include "gi/KoGiWorldDraw.h"

#include <algorithm>
#include <cmath>

KORX_DEFINE_CREATABLE(KoDbLeader, KoDbCurve, L"LEADER", L"Morvik")

namespace {

// Points of the smooth path per span between two vertices.
constexpr int kSplineSteps = 16;

// A uniform Catmull-Rom span from p1 to p2: the path passes through every vertex.
KoGePoint3d catmullRom(const KoGePoint3d& p0, const KoGePoint3d& p1, const KoGePoint3d& p2,
                       const KoGePoint3d& p3, double t)
{
    const double t2 = t * t, t3 = t2 * t;
    const double a = -0.5 * t3 + t2 - 0.5 * t;
    const double b = 1.5 * t3 - 2.5 * t2 + 1.0;
    const double c = -1.5 * t3 + 2.0 * t2 + 0.5 * t;
    const double d = 0.5 * t3 - 0.5 * t2;
    return KoGePoint3d(a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y,
                       a * p0.z + b * p1.z + c * p2.z + d * p3.z);
}

double pathLength(const std::vector<KoGePoint3d>& path)
{
    double len = 0;
    for (size_t i = 1; i < path.size(); ++i)
        len += path[i - 1].distanceTo(path[i]);
    return len;
}

} // namespace

KoGePoint3d KoDbLeader::onPlane(const KoGePoint3d& p) const
{
    return p - m_normal * (p - m_origin).dotProduct(m_normal);
}

KoGeVector3d KoDbLeader::normal() const
{
    assertReadEnabled();
    return m_normal;
}

Kova::ErrorStatus KoDbLeader::setPlane(const KoGePlane& plane)
{
    if (!plane.isValid())
        return Kova::eInvalidInput;
    assertWriteEnabled();
    m_origin = plane.pointOnPlane();
    m_normal = plane.normal().normal();
    for (KoGePoint3d& v : m_vertices)
        v = onPlane(v);
    return Kova::eOk;
}

int KoDbLeader::numVertices() const
{
    assertReadEnabled();
    return static_cast<int>(m_vertices.size());
}

Kova::ErrorStatus KoDbLeader::appendVertex(const KoGePoint3d& point)
{
    assertWriteEnabled();
    m_vertices.push_back(onPlane(point));
    return Kova::eOk;
}

KoGePoint3d KoDbLeader::vertexAt(int index) const
{
    assertReadEnabled();
    return index >= 0 && index < static_cast<int>(m_vertices.size()) ? m_vertices[static_cast<size_t>(index)]
                                                                    : KoGePoint3d::kOrigin;
}

Kova::ErrorStatus KoDbLeader::setVertexAt(int index, const KoGePoint3d& point)
{
    if (index < 0 || index >= static_cast<int>(m_vertices.size()))
        return Kova::eInvalidInput;
    assertWriteEnabled();
    m_vertices[static_cast<size_t>(index)] = onPlane(point);
    return Kova::eOk;
}

Kova::ErrorStatus KoDbLeader::removeLastVertex()
{
    if (m_vertices.empty())
        return Kova::eInvalidInput;
    assertWriteEnabled();
    m_vertices.pop_back();
    return Kova::eOk;
}

KoGePoint3d KoDbLeader::firstVertex() const
{
    return vertexAt(0);
}

KoGePoint3d KoDbLeader::lastVertex() const
{
    return vertexAt(numVertices() - 1);
}

bool KoDbLeader::isSplined() const
{
    assertReadEnabled();
    return m_splined;
}

Kova::ErrorStatus KoDbLeader::setToSplineLeader()
{
    assertWriteEnabled();
    m_splined = true;
    return Kova::eOk;
}

Kova::ErrorStatus KoDbLeader::setToStraightLeader()
{
    assertWriteEnabled();
    m_splined = false;
    return Kova::eOk;
}

KoDbObjectId KoDbLeader::dimensionStyle() const
{
    assertReadEnabled();
    return m_dimStyle;
}

Kova::ErrorStatus KoDbLeader::setDimensionStyle(const KoDbObjectId& style)
{
    if (!style.isNull()) {
        if (style.objectClass() != KoDbDimStyleTableRecord::desc() || style.isErased())
            return Kova::eInvalidInput;
        if (database() && style.database() != database())
            return Kova::eWrongDatabase;
    }
    assertWriteEnabled();
    m_dimStyle = style;
    return Kova::eOk;
}

KoDbObjectId KoDbLeader::effectiveStyle() const
{
    if (!m_dimStyle.isNull())
        return m_dimStyle;
    KoDbDatabase* db = database() ? database() : kodbHostApplicationServices()->workingDatabase();
    return db ? db->dimstyle() : KoDbObjectId();
}

double KoDbLeader::dimscale() const
{
    assertReadEnabled();
    if (m_hasDimscale)
        return m_dimscale;
    KoDbObjectPointer<KoDbDimStyleTableRecord> style(effectiveStyle(), KoDb::kForRead);
    return style.openStatus() == Kova::eOk ? style->dimscale() : 1.0;
}

bool KoDbLeader::hasDimscaleOverride() const
{
    assertReadEnabled();
    return m_hasDimscale;
}

Kova::ErrorStatus KoDbLeader::setDimscale(double scale)
{
    if (!(scale > 0) || !std::isfinite(scale))
        return Kova::eInvalidInput;
    assertWriteEnabled();
    m_hasDimscale = true;
    m_dimscale = scale;
    return Kova::eOk;
}

double KoDbLeader::arrowSize() const
{
    KoDbObjectPointer<KoDbDimStyleTableRecord> style(effectiveStyle(), KoDb::kForRead);
    return (style.openStatus() == Kova::eOk ? style->dimasz() : 2.5) * dimscale();
}

void KoDbLeader::subSetDatabaseDefaults(KoDbDatabase* db)
{
    if (m_dimStyle.isNull() && db)
        m_dimStyle = db->dimstyle();
}

std::vector<KoGePoint3d> KoDbLeader::pathPoints() const
{
    assertReadEnabled();
    const size_t n = m_vertices.size();
    if (!m_splined || n < 3)
        return m_vertices;
    std::vector<KoGePoint3d> path;
    path.reserve((n - 1) * kSplineSteps + 1);
    for (size_t i = 0; i + 1 < n; ++i) {
        // The ends are mirrored so that the path starts and ends on the outer vertices.
        const KoGePoint3d p1 = m_vertices[i], p2 = m_vertices[i + 1];
        const KoGePoint3d p0 = i > 0 ? m_vertices[i - 1] : p1 + (p1 - p2);
        const KoGePoint3d p3 = i + 2 < n ? m_vertices[i + 2] : p2 + (p2 - p1);
        for (int s = 0; s < kSplineSteps; ++s)
            path.push_back(catmullRom(p0, p1, p2, p3, static_cast<double>(s) / kSplineSteps));
    }
    path.push_back(m_vertices.back());
    return path;
}

void KoDbLeader::arrowHead(const std::vector<KoGePoint3d>& path, KoGePoint3d corners[3]) const
{
    const KoGePoint3d tip = path[0];
    KoGeVector3d back = path[1] - tip;
    const double size = arrowSize();
    back = back.isZeroLength() ? KoGeVector3d::kXAxis : back.normal();
    const KoGeVector3d side = m_normal.crossProduct(back) * (size / 6.0);
    corners[0] = tip;
    corners[1] = tip + back * size + side;
    corners[2] = tip + back * size - side;
}

bool KoDbLeader::worldDraw(KoGiWorldDraw* wd)
{
    const std::vector<KoGePoint3d> path = pathPoints();
    if (path.size() < 2)
        return true;
    wd->geometry().polyline(static_cast<std::uint32_t>(path.size()), path.data());
    KoGePoint3d head[3];
    arrowHead(path, head);
    wd->geometry().polygon(3, head);
    return true;
}

Kova::ErrorStatus KoDbLeader::transformBy(const KoGeMatrix3d& m)
{
    const KoGeVector3d n = m * m_normal;
    if (n.isZeroLength())
        return Kova::eCannotScaleNonUniformly;
    assertWriteEnabled();
    m_origin = m * m_origin;
    m_normal = kohost::ent::planarXform(m, m_normal).normal;
    for (KoGePoint3d& v : m_vertices)
        v = onPlane(m * v);
    return Kova::eOk;
}

Kova::ErrorStatus KoDbLeader::getPlane(KoGePlane& plane, KoDb::Planarity& planarity) const
{
    assertReadEnabled();
    plane = KoGePlane(m_vertices.empty() ? m_origin : m_vertices.front(), m_normal);
    planarity = KoDb::kPlanar;
    return Kova::eOk;
}

Kova::ErrorStatus KoDbLeader::getGeomExtents(KoDbExtents& ext) const
{
    const std::vector<KoGePoint3d> path = pathPoints();
    if (path.empty())
        return Kova::eInvalidExtents;
    for (const KoGePoint3d& p : path)
        ext.addPoint(p);
    if (path.size() >= 2) {
        KoGePoint3d head[3];
        arrowHead(path, head);
        for (const KoGePoint3d& p : head)
            ext.addPoint(p);
    }
    return Kova::eOk;
}

Kova::ErrorStatus KoDbLeader::explode(KoRxObjectArray& entitySet) const
{
    const std::vector<KoGePoint3d> path = pathPoints();
    if (path.size() < 2)
        return Kova::eInvalidInput;
    auto add = [&](KoDbEntity* e) {
        e->setPropertiesFrom(this);
        entitySet.append(e);
    };
    for (size_t i = 1; i < path.size(); ++i)
        add(new KoDbLine(path[i - 1], path[i]));
    KoGePoint3d head[3];
    arrowHead(path, head);
    auto* solid = new KoDbSolid(head[0], head[1], head[2]);
    solid->setNormal(m_normal);
    add(solid);
    return Kova::eOk;
}

void KoDbLeader::list() const
{
    KoDbCurve::list();
    kohost::ent::listf(L"   %ls leader, %d vertices\n", m_splined ? L"Spline" : L"Straight",
                       static_cast<int>(m_vertices.size()));
    for (const KoGePoint3d& v : m_vertices)
        kohost::ent::listPoint(L"   vertex", v);
}

template <class Io> void KoDbLeader::fileFields(Io& io)
{
    io.fields(m_origin, m_normal, m_splined, m_hasDimscale, m_dimscale);
    io(kohost::ent::KoHardPointer{m_dimStyle});
    kohost::ent::fileVector(io, m_vertices, 24, [](Io& f, KoGePoint3d& p) { f(p); });
    if constexpr (Io::reading) {
        io.check(!m_normal.isZeroLength() && (!m_hasDimscale || m_dimscale > 0));
        if (m_normal.isZeroLength())
            m_normal = KoGeVector3d::kZAxis;
    }
}

KOHOST_DWG_FILING(KoDbLeader, KoDbCurve)

Kova::ErrorStatus KoDbLeader::dxfOutFields(KoDbDxfFiler* f) const
{
    if (Kova::ErrorStatus es = KoDbCurve::dxfOutFields(f); es != Kova::eOk)
        return es;
    const KoDbObjectId style = effectiveStyle();
    if (!style.isNull())
        kohost::ent::dxfSymbolName(f, 3, style);
    kohost::ent::dxfInt16(f, 71, 1);                // arrowhead shown
    kohost::ent::dxfInt16(f, 72, m_splined ? 1 : 0); // path type
    kohost::ent::dxfInt16(f, 73, 3);                // no annotation
    kohost::ent::dxfInt16(f, 76, static_cast<int>(m_vertices.size()));
    for (const KoGePoint3d& v : m_vertices)
        kohost::ent::dxfPoint(f, 10, v);
    kohost::ent::dxfVector(f, 210, m_normal);
    return Kova::eOk;
}

void KoDbLeader::curveRange(double& start, double& end) const
{
    start = 0;
    end = pathLength(pathPoints());
}

KoGePoint3d KoDbLeader::curvePoint(double param) const
{
    const std::vector<KoGePoint3d> path = pathPoints();
    if (path.empty())
        return m_origin;
    if (path.size() == 1)
        return path[0];
    double at = 0;
    for (size_t i = 1; i < path.size(); ++i) {
        const double len = path[i - 1].distanceTo(path[i]);
        // Before the start and after the end the path runs on along its outer segments.
        if (param <= at + len || i + 1 == path.size()) {
            if (len == 0)
                return path[i - 1];
            return path[i - 1] + (path[i] - path[i - 1]) * ((param - at) / len);
        }
        at += len;
    }
    return path.back();
}

KoGeVector3d KoDbLeader::curveDeriv(double param) const
{
    const std::vector<KoGePoint3d> path = pathPoints();
    double at = 0;
    for (size_t i = 1; i < path.size(); ++i) {
        const double len = path[i - 1].distanceTo(path[i]);
        if ((param <= at + len || i + 1 == path.size()) && len > 0)
            return (path[i] - path[i - 1]) / len;
        at += len;
    }
    return KoGeVector3d(0, 0, 0);
}

double KoDbLeader::curveClosestParam(const KoGePoint3d& point, bool extend) const
{
    const std::vector<KoGePoint3d> path = pathPoints();
    double best = 0, bestDist = -1, at = 0;
    for (size_t i = 1; i < path.size(); ++i) {
        const KoGeVector3d d = path[i] - path[i - 1];
        const double len = d.length();
        double t = len > 0 ? (point - path[i - 1]).dotProduct(d / len) : 0;
        const bool outer = (i == 1 && t < 0) || (i + 1 == path.size() && t > len);
        if (!(extend && outer))
            t = std::clamp(t, 0.0, len);
        const KoGePoint3d p = len > 0 ? path[i - 1] + d * (t / len) : path[i - 1];
        const double dist = p.distanceTo(point);
        if (bestDist < 0 || dist < bestDist) {
            bestDist = dist;
            best = at + t;
        }
        at += len;
    }
    return best;
}

double KoDbLeader::curveLength(double param) const
{
    return param;
}

double KoDbLeader::curveParamAtLength(double length) const
{
    return length;
}
