// What plane and space curves do alike, written once for both point types.
#pragma once

#include "ge/KoGeInterval.h"

#include <cmath>

namespace kohost::ge {

// The curve's point at the lower (or upper) bound of its interval; false when unbounded there.
template <class Curve, class Point> bool curveEnd(const Curve& curve, bool atStart, Point& pnt)
{
    KoGeInterval range;
    curve.getInterval(range);
    if (atStart ? !range.isBoundedBelow() : !range.isBoundedAbove())
        return false;
    pnt = curve.evalPoint(atStart ? range.lowerBound() : range.upperBound());
    return true;
}

template <class Curve, class Point> bool curveIsClosed(const Curve& curve, const KoGeTol& tol)
{
    Point s, e;
    return curveEnd(curve, true, s) && curveEnd(curve, false, e) && s.isEqualTo(e, tol);
}

// Straight curves are origin + t * vec.
template <class Point, class Vector>
double linearParam(const Point& origin, const Vector& vec, const Point& pnt)
{
    const double l2 = vec.lengthSqrd();
    return l2 == 0.0 ? 0.0 : (pnt - origin).dotProduct(vec) / l2;
}

// Reversing runs the other way over the same points: a bounded one starts at its old end.
template <class Point, class Vector> void reverseLinear(Point& origin, Vector& vec, bool bounded)
{
    if (bounded)
        origin = origin + vec;
    vec = -vec;
}

} // namespace kohost::ge
