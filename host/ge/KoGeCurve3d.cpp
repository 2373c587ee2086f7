/*
 * Supplies the queries space curves share, expressed through getInterval, evalPoint and the point
 * form of closestPointTo that each curve provides. Distances and on-curve tests measure to the
 * nearest point, while the distance between two curves comes from a numeric search for their
 * nearest pair. That search samples one curve for a starting pair and then projects back and forth
 * until both points settle.
 */
#include "ge/KoGeCurve3d.h"

#include "KoGeCurveShared.h"

#include <cmath>
#include <limits>

bool KoGeEntity3d::isKindOf(KoGe::EntityId entType) const
{
    return entType == KoGe::kEntity3d || entType == type();
}

bool KoGeCurve3d::isKindOf(KoGe::EntityId entType) const
{
    return entType == KoGe::kCurve3d || KoGeEntity3d::isKindOf(entType);
}

bool KoGeCurve3d::isOn(const KoGePoint3d& pnt, const KoGeTol& tol) const
{
    return distanceTo(pnt, tol) <= tol.equalPoint();
}

namespace {

// Nearest pair between two curves: a coarse search over samples of the bounded
// one, then alternating projections (which converge for the smooth curves here).
void nearestPair(const KoGeCurve3d& a, const KoGeCurve3d& b, KoGePoint3d& onA, KoGePoint3d& onB,
                 const KoGeTol& tol)
{
    KoGeInterval ra, rb;
    a.getInterval(ra);
    b.getInterval(rb);
    // Samples a when it is bounded or when neither curve is; b is sampled just when it alone is
    // bounded.
    const bool sampleA = ra.isBounded() || !rb.isBounded();
    const KoGeCurve3d& s = sampleA ? a : b;
    const KoGeCurve3d& o = sampleA ? b : a;
    KoGeInterval rs;
    s.getInterval(rs);
    // A missing bound is replaced to give a window one unit of parameter long: [0, 1] with no
    // bounds, or [4, 5] with only an upper bound of 5.
    double lo = rs.isBoundedBelow() ? rs.lowerBound() : (rs.isBoundedAbove() ? rs.upperBound() - 1.0 : 0.0);
    double hi = rs.isBoundedAbove() ? rs.upperBound() : lo + 1.0;
    constexpr int samples = 64;
    KoGePoint3d ps, po;
    double best = std::numeric_limits<double>::infinity();
    // Takes 65 points, both window ends included; on equal distances the earlier sample is kept.
    for (int i = 0; i <= samples; ++i) {
        const KoGePoint3d p = s.evalPoint(lo + (hi - lo) * i / samples);
        const KoGePoint3d q = o.closestPointTo(p, tol);
        const double d = p.distanceSqrdTo(q);
        if (d < best) {
            best = d;
            ps = p;
            po = q;
        }
    }
    // The projections run over the whole curve, so the result may leave the sampled window. The
    // cap ends the loop if the points keep moving.
    for (int it = 0; it < 200; ++it) {
        const KoGePoint3d nps = s.closestPointTo(po, tol);
        const KoGePoint3d npo = o.closestPointTo(nps, tol);
        // Compared before ps and po are overwritten; both points must have stopped moving within
        // the tolerance.
        const bool settled = nps.isEqualTo(ps, tol) && npo.isEqualTo(po, tol);
        ps = nps;
        po = npo;
        if (settled)
            break;
    }
    // Undoes the choice of roles, so each point goes back to the curve the caller passed for it.
    onA = sampleA ? ps : po;
    onB = sampleA ? po : ps;
}

} // namespace

KoGePoint3d KoGeCurve3d::closestPointTo(const KoGeCurve3d& curve, KoGePoint3d& pntOnOtherCrv,
                                        const KoGeTol& tol) const
{
    KoGePoint3d onThis;
    nearestPair(*this, curve, onThis, pntOnOtherCrv, tol);
    return onThis;
}

double KoGeCurve3d::distanceTo(const KoGePoint3d& pnt, const KoGeTol& tol) const
{
    return closestPointTo(pnt, tol).distanceTo(pnt);
}

double KoGeCurve3d::distanceTo(const KoGeCurve3d& curve, const KoGeTol& tol) const
{
    KoGePoint3d other;
    return closestPointTo(curve, other, tol).distanceTo(other);
}

bool KoGeCurve3d::isClosed(const KoGeTol& tol) const
{
    return kohost::ge::curveIsClosed<KoGeCurve3d, KoGePoint3d>(*this, tol);
}

bool KoGeCurve3d::hasStartPoint(KoGePoint3d& startPoint) const
{
    return kohost::ge::curveEnd(*this, true, startPoint);
}

bool KoGeCurve3d::hasEndPoint(KoGePoint3d& endPoint) const
{
    return kohost::ge::curveEnd(*this, false, endPoint);
}

void KoGeCurve3d::getSamplePoints(int numSample, KoGePoint3dArray& pointArray) const
{
    // Cleared before the checks, so an unbounded curve or a count below 1 yields an empty array.
    pointArray.removeAll();
    KoGeInterval range;
    getInterval(range);
    if (!range.isBounded() || numSample < 1)
        return;
    // Handled apart because the spacing below divides by numSample - 1.
    if (numSample == 1) {
        pointArray.append(evalPoint(range.lowerBound()));
        return;
    }
    // Steps are equal in parameter and include both ends: 5 samples on [0, 1] fall at 0, 0.25,
    // 0.5, 0.75 and 1.
    for (int i = 0; i < numSample; ++i)
        pointArray.append(evalPoint(range.lowerBound() + range.length() * i / (numSample - 1)));
}
