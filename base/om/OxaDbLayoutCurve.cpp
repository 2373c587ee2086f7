#include "OxaDbLayoutCurve.h"

#include "OxaDbFiling.h"
#include "OxaStreamKova.h"
#include "db/KoDbFiler.h"
#include "ge/KoGeTol.h"

#include <algorithm>
#include <cmath>

KORX_DEFINE_CREATABLE(OxaDbLayoutCurve, OxaDbEntity, L"OXA_DB_LAYOUT_CURVE", L"OxaBase70")

namespace {
constexpr std::int16_t kVersion = 1;

bool validOffset(double v)
{
    return std::isfinite(v) && v >= 0;
}
} // namespace

OxaDbLayoutCurve::OxaDbLayoutCurve(const std::vector<KoGePoint3d>& path) : m_path(path) {}

OxaDbLayoutCurve::~OxaDbLayoutCurve() = default;

double OxaDbLayoutCurve::length() const
{
    double total = 0;
    for (size_t i = 1; i < m_path.size(); ++i)
        total += m_path[i - 1].distanceTo(m_path[i]);
    return total;
}

Kova::ErrorStatus OxaDbLayoutCurve::getStartPoint(KoGePoint3d& point) const
{
    assertReadEnabled();
    if (m_path.empty())
        return Kova::eInvalidInput;
    point = m_path.front();
    return Kova::eOk;
}

Kova::ErrorStatus OxaDbLayoutCurve::getEndParam(double& param) const
{
    assertReadEnabled();
    if (m_path.empty())
        return Kova::eInvalidInput;
    param = length();
    return Kova::eOk;
}

Kova::ErrorStatus OxaDbLayoutCurve::getDistAtParam(double param, double& dist) const
{
    assertReadEnabled();
    if (m_path.empty() || !std::isfinite(param) || param < 0 || param > length())
        return Kova::eOutOfRange;
    dist = param;
    return Kova::eOk;
}

Kova::ErrorStatus OxaDbLayoutCurve::getDistAtPoint(const KoGePoint3d& point, double& dist) const
{
    assertReadEnabled();
    double before = 0;
    const double tol = KoGeContext::gTol.equalPoint();
    for (size_t i = 1; i < m_path.size(); ++i) {
        const KoGePoint3d& a = m_path[i - 1];
        const KoGePoint3d& b = m_path[i];
        const double segment = a.distanceTo(b);
        if (segment > 0) {
            const KoGeVector3d along = (b - a) / segment;
            const double t = (point - a).dotProduct(along);
            if (t >= -tol && t <= segment + tol && (a + along * t).distanceTo(point) <= tol) {
                dist = before + std::clamp(t, 0.0, segment);
                return Kova::eOk;
            }
        } else if (a.distanceTo(point) <= tol) {
            dist = before;
            return Kova::eOk;
        }
        before += segment;
    }
    if (m_path.size() == 1 && m_path[0].distanceTo(point) <= tol) {
        dist = 0;
        return Kova::eOk;
    }
    return Kova::ePointNotOnEntity;
}

Kova::ErrorStatus OxaDbLayoutCurve::getPointAtDist(double dist, KoGePoint3d& point) const
{
    assertReadEnabled();
    if (m_path.empty() || !std::isfinite(dist) || dist < 0 || dist > length())
        return Kova::eOutOfRange;
    point = m_path.front();
    for (size_t i = 1; i < m_path.size(); ++i) {
        const double segment = m_path[i - 1].distanceTo(m_path[i]);
        if (dist <= segment && segment > 0) {
            point = m_path[i - 1] + (m_path[i] - m_path[i - 1]) * (dist / segment);
            return Kova::eOk;
        }
        dist -= segment;
        point = m_path[i];
    }
    return Kova::eOk;
}

double OxaDbLayoutCurve::startOffset() const
{
    assertReadEnabled();
    return m_startOffset;
}

double OxaDbLayoutCurve::endOffset() const
{
    assertReadEnabled();
    return m_endOffset;
}

double OxaDbLayoutCurve::spacing() const
{
    assertReadEnabled();
    return m_spacing;
}

Kova::ErrorStatus OxaDbLayoutCurve::setStartOffset(double offset)
{
    if (!validOffset(offset))
        return Kova::eInvalidInput;
    assertWriteEnabled();
    m_startOffset = offset;
    return Kova::eOk;
}

Kova::ErrorStatus OxaDbLayoutCurve::setEndOffset(double offset)
{
    if (!validOffset(offset))
        return Kova::eInvalidInput;
    assertWriteEnabled();
    m_endOffset = offset;
    return Kova::eOk;
}

Kova::ErrorStatus OxaDbLayoutCurve::setSpacing(double spacing)
{
    if (!std::isfinite(spacing) || !(spacing > 0))
        return Kova::eInvalidInput;
    assertWriteEnabled();
    m_spacing = spacing;
    return Kova::eOk;
}

std::vector<KoGePoint3d> OxaDbLayoutCurve::repeatedNodeLocations() const
{
    assertReadEnabled();
    std::vector<KoGePoint3d> nodes;
    const double last = length() - m_endOffset;
    // A bound on the count keeps a tiny spacing on a long path from exhausting memory.
    for (int i = 0; i < 100000; ++i) {
        const double d = m_startOffset + m_spacing * i;
        KoGePoint3d p;
        if (d > last + KoGeContext::gTol.equalPoint() || getPointAtDist(std::min(d, length()), p) != Kova::eOk)
            break;
        nodes.push_back(p);
    }
    return nodes;
}

int OxaDbLayoutCurve::appendNode(const KoGePoint3d& location)
{
    assertWriteEnabled();
    m_nodes.push_back({m_nextNodeId++, location});
    return m_nodes.back().id;
}

int OxaDbLayoutCurve::numNodes() const
{
    assertReadEnabled();
    return static_cast<int>(m_nodes.size());
}

Kova::ErrorStatus OxaDbLayoutCurve::getLayoutCurveNodeAt(int index, OxaLayoutNode& node) const
{
    assertReadEnabled();
    if (index < 0 || index >= numNodes())
        return Kova::eInvalidIndex;
    node = m_nodes[static_cast<size_t>(index)];
    return Kova::eOk;
}

Kova::ErrorStatus OxaDbLayoutCurve::getLayoutNodeLocation(int nodeId, KoGePoint3d& location) const
{
    assertReadEnabled();
    for (const OxaLayoutNode& n : m_nodes)
        if (n.id == nodeId) {
            location = n.location;
            return Kova::eOk;
        }
    return Kova::eKeyNotFound;
}

Kova::ErrorStatus OxaDbLayoutCurve::setLayoutNodeLocation(int nodeId, const KoGePoint3d& location)
{
    for (OxaLayoutNode& n : m_nodes)
        if (n.id == nodeId) {
            assertWriteEnabled();
            n.location = location;
            return Kova::eOk;
        }
    return Kova::eKeyNotFound;
}

void OxaDbLayoutCurve::drawRepresentation(OxaStreamKova* stream, OxaDispRepKind)
{
    assertReadEnabled();
    if (m_path.size() >= 2)
        stream->polyline(m_path);
    const double r = std::max(m_spacing, 1.0) * 0.05;
    for (const OxaLayoutNode& n : m_nodes)
        stream->circle(n.location, r);
    if (m_nodes.empty())
        for (const KoGePoint3d& p : repeatedNodeLocations())
            stream->circle(p, r);
}

Kova::ErrorStatus OxaDbLayoutCurve::transformBy(const KoGeMatrix3d& m)
{
    // Offsets and the spacing are lengths along the path: only a move, a turn or a mirror keeps
    // them meaningful.
    const KoGeVector3d x = m * KoGeVector3d::kXAxis;
    if (std::fabs(x.length() - 1) > 1e-9 || std::fabs((m * KoGeVector3d::kYAxis).length() - 1) > 1e-9 ||
        std::fabs((m * KoGeVector3d::kZAxis).length() - 1) > 1e-9)
        return Kova::eCannotScaleNonUniformly;
    assertWriteEnabled();
    for (KoGePoint3d& p : m_path)
        p = m * p;
    for (OxaLayoutNode& n : m_nodes)
        n.location = m * n.location;
    return Kova::eOk;
}

template <class Io> void OxaDbLayoutCurve::fileFields(Io& io)
{
    auto count = static_cast<std::int32_t>(m_path.size());
    io(count);
    m_path.resize(static_cast<size_t>(std::clamp<std::int32_t>(count, 0, 100000)));
    for (KoGePoint3d& p : m_path)
        io(p);
    io(m_startOffset);
    io(m_endOffset);
    io(m_spacing);
    auto nodes = static_cast<std::int32_t>(m_nodes.size());
    io(nodes);
    m_nodes.resize(static_cast<size_t>(std::clamp<std::int32_t>(nodes, 0, 100000)));
    for (OxaLayoutNode& n : m_nodes) {
        std::int32_t id = n.id;
        io(id);
        n.id = id;
        io(n.location);
    }
    std::int32_t next = m_nextNodeId;
    io(next);
    m_nextNodeId = next;
}

OXADB_FILING(OxaDbLayoutCurve, OxaDbEntity, kVersion)

Kova::ErrorStatus OxaDbLayoutCurve::dxfOutFields(KoDbDxfFiler* filer) const
{
    if (Kova::ErrorStatus es = OxaDbEntity::dxfOutFields(filer))
        return es;
    for (const KoGePoint3d& p : m_path)
        filer->writePoint3d(10, p);
    filer->writeDouble(40, m_startOffset);
    filer->writeDouble(41, m_endOffset);
    return filer->writeDouble(42, m_spacing);
}
