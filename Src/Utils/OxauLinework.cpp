/*
 * Turns the line segments and arcs gathered by a curve stream into new 2d curves, mapping their
 * points through a matrix and dropping z. The heap objects pass to the caller in an array of
 * untyped pointers, which deleteCurves frees later.
 */
#include "Utils/OxauLinework.h"

#include "OxaBaseUtils.h"
#include "OxaStreamCurves.h"
#include "ge/KoGeCircArc3d.h"
#include "ge/KoGeCurve2d.h"

namespace {

KoGePoint2d inPlane(const KoGeMatrix3d& toPlane, const KoGePoint3d& p)
{
    const KoGePoint3d q = toPlane * p;
    return {q.x, q.y};
}

} // namespace

namespace Oxau {

void appendPlaneCurves(const OxaStreamCurves& stream, const KoGeMatrix3d& toPlane, KoGeVoidPointerArray& curves)
{
    for (const KoGeLineSeg3d& seg : stream.lineSegments()) {
        const KoGePoint2d a = inPlane(toPlane, seg.startPoint()), b = inPlane(toPlane, seg.endPoint());
        if (!a.isEqualTo(b))
            curves.append(new KoGeLineSeg2d(a, b));
    }
    std::vector<KoGeCircArc3d> arcs = stream.arcs();
    // Indexed, with the size read anew on each pass, because the second half of a circle is pushed
    // onto the vector while it is being walked.
    for (size_t i = 0; i < arcs.size(); ++i) {
        // A copy, as the push_back below may move the vector's elements.
        KoGeCircArc3d arc = arcs[i];
        if (arc.isClosed()) {
            // A whole circle starts where it ends: its halves give the three points of arcs.
            KoGeInterval range;
            arc.getInterval(range);
            const double mid = (range.lowerBound() + range.upperBound()) / 2;
            KoGeCircArc3d second = arc;
            second.setInterval(KoGeInterval(mid, range.upperBound()));
            arc.setInterval(KoGeInterval(range.lowerBound(), mid));
            arcs.push_back(second);
        }
        const KoGePoint2d s = inPlane(toPlane, arc.startPoint());
        const KoGePoint2d m = inPlane(toPlane, Oxa::midpoint(arc));
        const KoGePoint2d e = inPlane(toPlane, arc.endPoint());
        // An arc seen edge-on projects to points on one line, through which no circle passes.
        if (s.isEqualTo(m) || s.isEqualTo(e) || KoGeLine2d(s, e).isOn(m))
            continue;
        curves.append(new KoGeCircArc2d(s, m, e));
    }
}

void deleteCurves(KoGeVoidPointerArray& curves)
{
    for (void* c : curves)
        delete static_cast<KoGeCurve2d*>(c);
    curves.setLogicalLength(0);
}

} // namespace Oxau
