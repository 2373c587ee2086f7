// The parts of the product's objects that constraints can hold: the edges of what an object
// shows (each straight segment and each arc, numbered from 1 in drawing order) and the two
// ends of each edge (vertex 2k is the start of edge k, 2k + 1 its end). Parts that a rule of
// OxaConstraintUtils refuses are left out.
#pragma once

#include "OxaBaseExport.h"
#include "assoc/KoDbAssocPersSubentIdPE.h"
#include "ge/KoGeCircArc3d.h"

#include <vector>

class OxaDbEntity;
class OxaStreamKova;

class OXABASE_EXPORT OxaDbAssocEntityPersSubentIdPE : public KoDbAssocPersSubentIdPE {
public:
    KORX_DECLARE(OxaDbAssocEntityPersSubentIdPE);

    struct Edge {
        bool isArc = false;
        KoGePoint3d start, end; // in the coordinates of the object's block
        KoGeCircArc3d arc;
    };
    // Every edge, valid or not, in drawing order.
    static std::vector<Edge> edgesOf(const OxaDbEntity* entity);
    // The edge and the end of a part: false for a part the object does not have.
    static bool edgeOf(const OxaDbEntity* entity, const KoDbSubentId& subent, Edge& edge);

    Kova::ErrorStatus getAllSubentities(const KoDbEntity* entity, KoDb::SubentType type,
                                        KoArray<KoDbSubentId>& subents) const override;
    // The valid edge nearest to the point, or the valid vertex nearest to it.
    Kova::ErrorStatus getSubentityAt(const KoDbEntity* entity, KoDb::SubentType type, const KoGePoint3d& point,
                                     KoDbSubentId& subent) const override;

    // Draws the part as a hint: the edge itself, or a small circle around the vertex.
    virtual void drawHelperGraphicsForSubent(const KoDbEntity* entity, const KoDbSubentId& subent,
                                             OxaStreamKova& stream) const;

    // Attached to OxaDbEntity while the base services live.
    static void attach();
    static void detach();
};
