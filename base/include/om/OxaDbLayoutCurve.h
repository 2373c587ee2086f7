// Layout curves: nodes placed along a path (a polyline), either one by one (manual layout) or
// repeated at a spacing between a start and an end offset measured along the path. The curve
// answers the distance queries of host curves, its parameter being the distance from the start.
#pragma once

#include "OxaDbEntity.h"
#include "db/entities/KoDbEntityFilingDecl.h"
#include "ge/KoGePoint3d.h"

#include <vector>

// One manual node: its identifier within the curve and where it stands.
struct OxaLayoutNode {
    int id = 0;
    KoGePoint3d location;
    int nodeId() const { return id; }
};

class OXABASE_EXPORT OxaDbLayoutCurve : public OxaDbEntity {
    KORX_DECLARE(OxaDbLayoutCurve);

    OxaDbLayoutCurve() = default;
    // Fewer than two distinct vertices make a path of length 0.
    explicit OxaDbLayoutCurve(const std::vector<KoGePoint3d>& path);
    ~OxaDbLayoutCurve() override;

    // ---- the path, as host curves answer ----
    Kova::ErrorStatus getStartPoint(KoGePoint3d& point) const;
    Kova::ErrorStatus getEndParam(double& param) const;
    // 133 for a parameter off the path.
    Kova::ErrorStatus getDistAtParam(double param, double& dist) const;
    // 137 for a point off the path (global tolerance).
    Kova::ErrorStatus getDistAtPoint(const KoGePoint3d& point, double& dist) const;
    // The point at a distance along the path; 133 off the path.
    Kova::ErrorStatus getPointAtDist(double dist, KoGePoint3d& point) const;

    // ---- the layout ----
    double startOffset() const;
    double endOffset() const;
    double spacing() const;
    // Offsets are at least 0, the spacing above 0, all finite; 3 otherwise.
    Kova::ErrorStatus setStartOffset(double offset);
    Kova::ErrorStatus setEndOffset(double offset);
    Kova::ErrorStatus setSpacing(double spacing);
    // The repeated nodes: every spacing from the start offset up to the end offset.
    std::vector<KoGePoint3d> repeatedNodeLocations() const;

    // The manual nodes; appendNode answers the new node's identifier.
    int appendNode(const KoGePoint3d& location);
    int numNodes() const;
    // 24 for an index out of range.
    Kova::ErrorStatus getLayoutCurveNodeAt(int index, OxaLayoutNode& node) const;
    // 22 for an unknown identifier.
    Kova::ErrorStatus getLayoutNodeLocation(int nodeId, KoGePoint3d& location) const;
    Kova::ErrorStatus setLayoutNodeLocation(int nodeId, const KoGePoint3d& location);

    void drawRepresentation(OxaStreamKova* stream, OxaDispRepKind rep) override;
    Kova::ErrorStatus transformBy(const KoGeMatrix3d& m) override;

    KODB_DECLARE_FILING()

private:
    double length() const;

    std::vector<KoGePoint3d> m_path;
    double m_startOffset = 0;
    double m_endOffset = 0;
    double m_spacing = 1;
    std::vector<OxaLayoutNode> m_nodes;
    int m_nextNodeId = 1;
};
