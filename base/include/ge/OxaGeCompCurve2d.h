// A chain of plane segments (straight or circular) of the product's geometry, and the curve in
// space that a plane curve gives.
#pragma once

#include "OxaBaseExport.h"
#include "ge/KoGeCurve2d.h"

#include <memory>
#include <vector>

class KoGeCurve3d;

class OXABASE_EXPORT OxaGeSegment2d {
public:
    virtual ~OxaGeSegment2d() = default;
    // The segment's own curve.
    virtual const KoGeCurve2d* curve2d() const = 0;
};

class OXABASE_EXPORT OxaGeLineSegment2d : public OxaGeSegment2d {
public:
    OxaGeLineSegment2d(const KoGePoint2d& from, const KoGePoint2d& to) : m_seg(from, to) {}
    const KoGeCurve2d* curve2d() const override { return &m_seg; }

private:
    KoGeLineSeg2d m_seg;
};

class OXABASE_EXPORT OxaGeArcSegment2d : public OxaGeSegment2d {
public:
    explicit OxaGeArcSegment2d(const KoGeCircArc2d& arc) : m_arc(arc) {}
    const KoGeCurve2d* curve2d() const override { return &m_arc; }

private:
    KoGeCircArc2d m_arc;
};

class OXABASE_EXPORT OxaGeCompCurve2d {
public:
    OxaGeCompCurve2d() = default;
    OxaGeCompCurve2d(OxaGeCompCurve2d&&) = default;
    OxaGeCompCurve2d& operator=(OxaGeCompCurve2d&&) = default;

    void appendLine(const KoGePoint2d& from, const KoGePoint2d& to);
    void appendArc(const KoGeCircArc2d& arc);
    // Takes the segment over (a null one is ignored).
    void appendSegment(OxaGeSegment2d* segment);
    int numSegments() const { return static_cast<int>(m_segments.size()); }
    // Null outside the chain.
    const OxaGeSegment2d* segmentAt(int i) const;

private:
    std::vector<std::unique_ptr<OxaGeSegment2d>> m_segments;
};

namespace Oxa {

// The plane curve in the xy plane of space, new (the caller owns it); null for a curve without
// both ends (a line) or one this geometry does not know.
OXABASE_EXPORT KoGeCurve3d* get3dCurveFrom2d(const KoGeCurve2d* curve);

} // namespace Oxa
