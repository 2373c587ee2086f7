/*
 * Numbers the edges and vertices of a product entity by streaming its graphics and taking each
 * segment or arc, in drawing order, as an edge. Edge k counts from 1, and its start and end are
 * vertices 2k and 2k + 1, so the numbering is derived and not stored. EdgeStream collects the
 * edges, edgesOf runs it, and the listing, picking and drawing methods call it afresh, directly or
 * through edgeOf. A number therefore stands for the same place only while the entity keeps
 * streaming its pieces in the same order.
 */
#include "OxaDbAssocEntityPersSubentIdPE.h"

#include "OxaConstraintUtils.h"
#include "OxaDbEntity.h"
#include "OxaPEAttachment.h"
#include "OxaStreamKova.h"
#include "ge/KoGeLinearEnt3d.h"

#include <limits>
#include <memory>

KORX_DEFINE(OxaDbAssocEntityPersSubentIdPE, KoDbAssocPersSubentIdPE)

namespace {

// Collects what an object shows as edges.
class EdgeStream : public OxaStreamKova {
public:
    explicit EdgeStream(KoDbDatabase* db) : OxaStreamKova(db) {}
    void streamWcs(const KoGePoint3d* points, int count, bool closed, EntType, const KoGeVector3d*) override
    {
        // An open run of n points gives n - 1 edges: 4 points give 3, and a fourth comes from the
        // closing segment below. A run of 0 or 1 points gives none.
        for (int i = 0; i + 1 < count; ++i)
            addSegment(points[i], points[i + 1]);
        // With two points the closing segment would only retrace the first one and take up a
        // number of its own.
        if (closed && count > 2)
            addSegment(points[count - 1], points[0]);
    }
    void streamPolygonWcs(const KoGePoint3d* points, int count) override { streamWcs(points, count, true, kPolygon, nullptr); }
    void streamArcWcs(const KoGeCircArc3d& arc) override
    {
        OxaDbAssocEntityPersSubentIdPE::Edge e;
        e.isArc = true;
        e.arc = arc;
        e.start = arc.startPoint();
        e.end = arc.endPoint();
        edges.push_back(e);
    }
    void streamTextWcs(const KoGePoint3d&, const KoGeVector3d&, const KoGeVector3d&, double,
                       const std::wstring&) override
    {
    }
    void streamBlockRefWcs(KoDbObjectId, const KoGeMatrix3d&) override {}
    void streamEntity(KoDbEntity*) override {}

    std::vector<OxaDbAssocEntityPersSubentIdPE::Edge> edges;

private:
    void addSegment(const KoGePoint3d& a, const KoGePoint3d& b)
    {
        // Zero-length pieces are dropped before they are stored, so they take no number and the
        // next real segment follows on directly.
        if (a.isEqualTo(b))
            return;
        OxaDbAssocEntityPersSubentIdPE::Edge e;
        e.start = a;
        e.end = b;
        edges.push_back(e);
    }
};

double distanceToEdge(const OxaDbAssocEntityPersSubentIdPE::Edge& e, const KoGePoint3d& p)
{
    if (e.isArc)
        return p.distanceTo(e.arc.closestPointTo(p));
    return p.distanceTo(KoGeLineSeg3d(e.start, e.end).closestPointTo(p));
}

} // namespace

// The position in the returned vector is the edge number less one. A null entity gives an empty
// list, which callers see as having no edges.
std::vector<OxaDbAssocEntityPersSubentIdPE::Edge> OxaDbAssocEntityPersSubentIdPE::edgesOf(const OxaDbEntity* entity)
{
    if (!entity)
        return {};
    EdgeStream stream(entity->database());
    stream.stream(const_cast<OxaDbEntity*>(entity));
    return stream.edges;
}

// Turns a number back into its edge. Integer division maps both vertices of an edge to it:
// vertices 6 and 7 give edge 3, while vertex 1 gives 0 and fails the range check. On false, the
// caller's edge is left as it was.
bool OxaDbAssocEntityPersSubentIdPE::edgeOf(const OxaDbEntity* entity, const KoDbSubentId& subent, Edge& edge)
{
    std::int64_t edgeIndex = subent.type() == KoDb::kVertexSubentType ? subent.index() / 2 : subent.index();
    if (subent.type() != KoDb::kEdgeSubentType && subent.type() != KoDb::kVertexSubentType)
        return false;
    std::vector<Edge> edges = edgesOf(entity);
    if (edgeIndex < 1 || edgeIndex > static_cast<std::int64_t>(edges.size()))
        return false;
    edge = edges[static_cast<size_t>(edgeIndex - 1)];
    return true;
}

// Appends to subents without clearing it. A type other than edge or vertex is not an error here:
// the call succeeds and adds nothing, whereas getSubentityAt refuses such a type.
Kova::ErrorStatus OxaDbAssocEntityPersSubentIdPE::getAllSubentities(const KoDbEntity* entity, KoDb::SubentType type,
                                                                    KoArray<KoDbSubentId>& subents) const
{
    const OxaDbEntity* ent = OxaDbEntity::cast(entity);
    if (!ent)
        return Kova::eNotThatKindOfClass;
    if (type != KoDb::kEdgeSubentType && type != KoDb::kVertexSubentType)
        return Kova::eOk;
    const std::int64_t n = static_cast<std::int64_t>(edgesOf(ent).size());
    // Edge 2 offers the number 2 when edges are asked for, and 4 and 5 when vertices are. Numbers
    // that isValidSubent turns down are left out, so the result may have gaps.
    for (std::int64_t k = 1; k <= n; ++k)
        for (std::int64_t index : type == KoDb::kEdgeSubentType ? std::vector<std::int64_t>{k}
                                                                 : std::vector<std::int64_t>{2 * k, 2 * k + 1})
            if (OxaConstraintUtils::isValidSubent(entity, KoDbSubentId(type, index)))
                subents.append(KoDbSubentId(type, index));
    return Kova::eOk;
}

// Finds the nearest edge or vertex by trying all of them, with no distance limit. If no candidate
// passes, the result is eNotApplicable and subent keeps its old value.
Kova::ErrorStatus OxaDbAssocEntityPersSubentIdPE::getSubentityAt(const KoDbEntity* entity, KoDb::SubentType type,
                                                                 const KoGePoint3d& point, KoDbSubentId& subent) const
{
    const OxaDbEntity* ent = OxaDbEntity::cast(entity);
    if (!ent)
        return Kova::eNotThatKindOfClass;
    if (type != KoDb::kEdgeSubentType && type != KoDb::kVertexSubentType)
        return Kova::eInvalidInput;
    std::vector<Edge> edges = edgesOf(ent);
    double best = std::numeric_limits<double>::max();
    bool found = false;
    for (size_t i = 0; i < edges.size(); ++i) {
        const std::int64_t k = static_cast<std::int64_t>(i) + 1;
        if (type == KoDb::kEdgeSubentType) {
            double d = distanceToEdge(edges[i], point);
            // The distance is tested first, so validity is asked only for a candidate that would
            // win. The strict comparison lets the lower number keep a tie, as at a corner where
            // one edge ends and the next begins.
            if (d < best && OxaConstraintUtils::isValidSubent(entity, KoDbSubentId(type, k))) {
                best = d;
                subent = KoDbSubentId(type, k);
                found = true;
            }
            continue;
        }
        const KoGePoint3d ends[2] = {edges[i].start, edges[i].end};
        for (int e = 0; e < 2; ++e) {
            double d = point.distanceTo(ends[e]);
            if (d < best && OxaConstraintUtils::isValidSubent(entity, KoDbSubentId(type, 2 * k + e))) {
                best = d;
                subent = KoDbSubentId(type, 2 * k + e);
                found = true;
            }
        }
    }
    return found ? Kova::eOk : Kova::eNotApplicable;
}

void OxaDbAssocEntityPersSubentIdPE::drawHelperGraphicsForSubent(const KoDbEntity* entity,
                                                                 const KoDbSubentId& subent,
                                                                 OxaStreamKova& stream) const
{
    const OxaDbEntity* ent = OxaDbEntity::cast(entity);
    Edge edge;
    if (!ent || !edgeOf(ent, subent, edge))
        return;
    if (subent.type() == KoDb::kVertexSubentType) {
        // Even vertex numbers are starts and odd ones ends, matching 2k and 2k + 1.
        const KoGePoint3d at = subent.index() % 2 == 0 ? edge.start : edge.end;
        // A tenth of the edge, so that the mark scales with the object.
        const double size = edge.start.distanceTo(edge.end) / 10.0;
        // An edge whose ends coincide, such as a full circle, has no length to scale by, so the
        // mark gets radius 1.
        stream.circle(at, size > 0 ? size : 1.0);
    } else if (edge.isArc) {
        stream.arc(edge.arc);
    } else {
        stream.line(edge.start, edge.end);
    }
}

// Registers under the pair of entity class and protocol class; detach must name the same pair to
// undo it.
void OxaDbAssocEntityPersSubentIdPE::attach()
{
    OxaPEAttachment::attach<OxaDbAssocEntityPersSubentIdPE>(OxaDbEntity::desc(), KoDbAssocPersSubentIdPE::desc());
}

void OxaDbAssocEntityPersSubentIdPE::detach()
{
    OxaPEAttachment::detach<OxaDbAssocEntityPersSubentIdPE>(OxaDbEntity::desc(), KoDbAssocPersSubentIdPE::desc());
}
