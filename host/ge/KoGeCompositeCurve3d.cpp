/*
 * Joins a list of bounded curves end to end into one curve with a single parameter that starts at
 * 0. Each piece records its own interval and the offset at which it begins in the whole; place
 * computes these, and curveAt uses them to turn an overall parameter into a piece and a local one.
 * Whatever can change a piece's interval or the order of pieces must call place afterwards. Each
 * piece also has a flag that tells release whether to delete its curve.
 */
#include "ge/KoGeCompositeCurve3d.h"

#include <algorithm>
#include <limits>

KoGeCompositeCurve3d::KoGeCompositeCurve3d(const KoArray<KoGeCurve3d*>& curveList,
                                           const KoGeIntArray& isOwnerOfCurves)
{
    setCurveList(curveList, isOwnerOfCurves);
}

KoGeCompositeCurve3d::KoGeCompositeCurve3d(const KoGeCompositeCurve3d& other) : KoGeCurve3d(other)
{
    *this = other;
}

KoGeCompositeCurve3d& KoGeCompositeCurve3d::operator=(const KoGeCompositeCurve3d& other)
{
    // Without this test, assigning a curve to itself would release the very pieces it is about to
    // copy.
    if (this == &other)
        return *this;
    release();
    // A copy owns copies of every curve, whoever owned the originals.
    for (const Piece& p : other.m_pieces)
        m_pieces.push_back({p.curve->copy(), true, p.lower, p.upper, p.offset});
    return *this;
}

KoGeCompositeCurve3d::~KoGeCompositeCurve3d()
{
    release();
}

void KoGeCompositeCurve3d::release()
{
    // Curves that are not owned are only forgotten; their owner still has to delete them.
    for (const Piece& p : m_pieces)
        if (p.owned)
            delete p.curve;
    m_pieces.clear();
}

KoGeCompositeCurve3d& KoGeCompositeCurve3d::setCurveList(const KoArray<KoGeCurve3d*>& curveList,
                                                         const KoGeIntArray& isOwnerOfCurves)
{
    release();
    for (int i = 0; i < curveList.length(); ++i) {
        KoGeCurve3d* c = curveList[i];
        // A flag array shorter than the curve list is allowed: curves past its end count as not
        // owned.
        const bool owned = i < isOwnerOfCurves.length() && isOwnerOfCurves[i] != 0;
        if (!c)
            continue;
        KoGeInterval range;
        c->getInterval(range);
        // An unbounded curve has no finite length to place, so it is left out. If it was handed
        // over as owned it is deleted here, as no piece will remember it. Skipped curves make
        // piece numbers differ from positions in curveList.
        if (!range.isBounded()) {
            if (owned)
                delete c;
            continue;
        }
        m_pieces.push_back({c, owned, range.lowerBound(), range.upperBound(), 0.0});
    }
    place();
    return *this;
}

void KoGeCompositeCurve3d::place()
{
    // Pieces over [2, 5] and [0, 4] get the offsets 0 and 3, and the whole runs over [0, 7].
    double at = 0.0;
    for (Piece& p : m_pieces) {
        // Transforming or reversing a piece may move its interval.
        KoGeInterval range;
        p.curve->getInterval(range);
        p.lower = range.lowerBound();
        p.upper = range.upperBound();
        p.offset = at;
        at += p.upper - p.lower;
    }
}

// Hands out the pieces' own curves, not copies, and leaves their ownership as it was.
void KoGeCompositeCurve3d::getCurveList(KoArray<KoGeCurve3d*>& curveList) const
{
    curveList.removeAll();
    for (const Piece& p : m_pieces)
        curveList.append(p.curve);
}

int KoGeCompositeCurve3d::curveAt(double param, double& localParam) const
{
    if (m_pieces.empty())
        return -1;
    int i = 0;
    // A parameter right on a joint belongs to the later piece. With the offsets 0 and 3, parameter
    // 3 picks the second piece, and 4 gives its local parameter 0 + (4 - 3) = 1.
    while (i + 1 < static_cast<int>(m_pieces.size()) && param >= m_pieces[i + 1].offset)
        ++i;
    const Piece& p = m_pieces[i];
    // Values outside the whole interval stop at its ends: -1 gives local 2 on the first piece and
    // 9 gives local 4 on the second. With no pieces at all, localParam is left untouched and the
    // result is -1.
    localParam = std::clamp(p.lower + (param - p.offset), p.lower, p.upper);
    return i;
}

KoGeCompositeCurve3d& KoGeCompositeCurve3d::transformBy(const KoGeMatrix3d& xfm)
{
    // The curves are changed in place, including those that this object does not own.
    for (Piece& p : m_pieces)
        p.curve->transformBy(xfm);
    place();
    return *this;
}

void KoGeCompositeCurve3d::getInterval(KoGeInterval& range) const
{
    if (m_pieces.empty()) {
        range.set(0.0, 0.0);
        return;
    }
    const Piece& last = m_pieces.back();
    range.set(0.0, last.offset + last.upper - last.lower);
}

KoGePoint3d KoGeCompositeCurve3d::evalPoint(double param) const
{
    double local = 0.0;
    const int i = curveAt(param, local);
    return i < 0 ? KoGePoint3d() : m_pieces[i].curve->evalPoint(local);
}

KoGePoint3d KoGeCompositeCurve3d::evalPoint(double param, int numDeriv, KoGeVector3dArray& derivArray) const
{
    double local = 0.0;
    const int i = curveAt(param, local);
    if (i < 0) {
        derivArray.removeAll();
        // Even with no pieces the array gets the requested length, so a caller can index it; a
        // negative count is treated as 0.
        derivArray.setLogicalLength(numDeriv > 0 ? numDeriv : 0);
        return KoGePoint3d();
    }
    // The shift is linear with slope 1: derivatives are those of the piece.
    return m_pieces[i].curve->evalPoint(local, numDeriv, derivArray);
}

double KoGeCompositeCurve3d::paramOf(const KoGePoint3d& pnt, const KoGeTol& tol) const
{
    double best = std::numeric_limits<double>::infinity(), param = 0.0;
    for (const Piece& p : m_pieces) {
        const KoGePoint3d q = p.curve->closestPointTo(pnt, tol);
        const double d = q.distanceSqrdTo(pnt);
        // The strict comparison lets the earlier piece win a tie, as at a joint shared by two
        // pieces. With no pieces the result stays 0.
        if (d < best) {
            best = d;
            // Undoes the shift made in curveAt: local 1 on a piece with offset 3 and lower bound 0
            // gives 4.
            param = p.offset + p.curve->paramOf(q, tol) - p.lower;
        }
    }
    return param;
}

KoGePoint3d KoGeCompositeCurve3d::closestPointTo(const KoGePoint3d& pnt, const KoGeTol& tol) const
{
    return evalPoint(paramOf(pnt, tol));
}

double KoGeCompositeCurve3d::length(double fromParam, double toParam, double tol) const
{
    if (fromParam > toParam)
        std::swap(fromParam, toParam);
    double total = 0.0;
    for (const Piece& p : m_pieces) {
        // Clips the range to this piece, and the next line skips pieces it does not reach. For 2
        // to 4 over the offsets 0 and 3, the first piece adds its local 4 to 5 and the second its
        // local 0 to 1.
        const double a = std::max(fromParam, p.offset), b = std::min(toParam, p.offset + p.upper - p.lower);
        if (a < b)
            total += p.curve->length(p.lower + a - p.offset, p.lower + b - p.offset, tol);
    }
    return total;
}

KoGeCompositeCurve3d& KoGeCompositeCurve3d::reverseParam()
{
    // Both steps are needed: the last piece must come first, and each must run backwards, or the
    // ends would no longer meet.
    std::reverse(m_pieces.begin(), m_pieces.end());
    for (Piece& p : m_pieces)
        p.curve->reverseParam();
    // The offsets belong to the old order: pieces of length 3 and 4 had 0 and 3, and now need 0
    // and 4. A reversed arc also moves its interval to start at 0.
    place();
    return *this;
}
