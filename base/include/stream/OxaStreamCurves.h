// A stream that keeps the lines and arcs of what is streamed, in world coordinates: the
// linework an entity shows in the stream's view, for finding areas and plane geometry.
#pragma once

#include "OxaStreamKova.h"
#include "ge/KoGeLinearEnt3d.h"

#include <vector>

class OXABASE_EXPORT OxaStreamCurves : public OxaStreamKova {
public:
    explicit OxaStreamCurves(KoDbDatabase* db);
    ~OxaStreamCurves() override;

    // Hatches are left out while set (the default): their patterns are no linework.
    void setIgnoreHatch(bool ignore) { m_ignoreHatch = ignore; }
    bool ignoreHatch() const { return m_ignoreHatch; }

    Kova::ErrorStatus stream(KoDbEntity* entity, bool pushProps = true) override;

    void streamWcs(const KoGePoint3d* points, int count, bool closed, EntType type,
                   const KoGeVector3d* normal) override;
    // A filled area gives its outline.
    void streamPolygonWcs(const KoGePoint3d* points, int count) override;
    void streamArcWcs(const KoGeCircArc3d& arc) override;

    const std::vector<KoGeLineSeg3d>& lineSegments() const { return m_segments; }
    const std::vector<KoGeCircArc3d>& arcs() const { return m_arcs; }

private:
    std::vector<KoGeLineSeg3d> m_segments;
    std::vector<KoGeCircArc3d> m_arcs;
    bool m_ignoreHatch = true;
};
