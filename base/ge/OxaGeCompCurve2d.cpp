#include "OxaGeCompCurve2d.h"

#include "ge/KoGeCircArc3d.h"
#include "ge/KoGeLinearEnt3d.h"

void OxaGeCompCurve2d::appendLine(const KoGePoint2d& from, const KoGePoint2d& to)
{
    m_segments.emplace_back(new OxaGeLineSegment2d(from, to));
}

void OxaGeCompCurve2d::appendArc(const KoGeCircArc2d& arc)
{
    m_segments.emplace_back(new OxaGeArcSegment2d(arc));
}

void OxaGeCompCurve2d::appendSegment(OxaGeSegment2d* segment)
{
    if (segment)
        m_segments.emplace_back(segment);
}

const OxaGeSegment2d* OxaGeCompCurve2d::segmentAt(int i) const
{
    return i >= 0 && i < numSegments() ? m_segments[i].get() : nullptr;
}

namespace Oxa {

KoGeCurve3d* get3dCurveFrom2d(const KoGeCurve2d* curve)
{
    if (!curve)
        return nullptr;
    const auto in3d = [](const KoGePoint2d& p) { return KoGePoint3d(p.x, p.y, 0.0); };
    if (curve->type() == KoGe::kLineSeg2d) {
        KoGePoint2d from, to;
        curve->hasStartPoint(from);
        curve->hasEndPoint(to);
        return new KoGeLineSeg3d(in3d(from), in3d(to));
    }
    if (curve->type() == KoGe::kCircArc2d) {
        const auto* arc = static_cast<const KoGeCircArc2d*>(curve);
        // A clockwise arc runs counter-clockwise about -z.
        const KoGeVector2d ref = arc->refVec();
        return new KoGeCircArc3d(
            in3d(arc->center()), arc->isClockWise() ? -KoGeVector3d::kZAxis : KoGeVector3d::kZAxis,
            KoGeVector3d(ref.x, ref.y, 0.0), arc->radius(), arc->startAng(), arc->endAng());
    }
    return nullptr;
}

} // namespace Oxa
