// Measures what is streamed: the world extents of every primitive, after the pushed
// transforms, so that the extents are those of what the objects display in the stream's view.
#pragma once

#include "OxaStreamKova.h"
#include "ge/KoGeExtents3d.h"

class OXABASE_EXPORT OxaStreamExtent : public OxaStreamKova {
public:
    explicit OxaStreamExtent(KoDbDatabase* db = nullptr);
    ~OxaStreamExtent() override;

    void streamWcs(const KoGePoint3d* points, int count, bool closed, EntType type,
                   const KoGeVector3d* normal) override;
    Kova::ErrorStatus streamWcs(const KoGePoint3d& from, const KoGePoint3d& to) override;
    void streamPolygonWcs(const KoGePoint3d* points, int count) override;
    // Exactly: the ends and the points of the sweep farthest along each axis.
    void streamArcWcs(const KoGeCircArc3d& arc) override;
    // The box the host's text takes, not only its insertion point.
    void streamTextWcs(const KoGePoint3d& position, const KoGeVector3d& normal, const KoGeVector3d& direction,
                       double height, const std::wstring& string) override;
    // What the block's entities show where the reference places them (a multi-view block
    // shows its view block this way).
    void streamBlockRefWcs(KoDbObjectId blockId, const KoGeMatrix3d& xform) override;

    const KoGeExtents3d& extents() const { return m_extents; }
    void setExtents(const KoGeExtents3d& extents) { m_extents = extents; }

private:
    KoGeExtents3d m_extents;
};
