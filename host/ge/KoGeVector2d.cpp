/*
 * Does planar vector arithmetic with tolerance-based comparisons. Angles come from atan2, and the
 * direction tests compare normalized vectors so that length does not affect them.
 */
#include "ge/KoGeVector2d.h"

#include "KoGeAngles.h"

#include <cmath>
#include <numbers>

const KoGeVector2d KoGeVector2d::kIdentity{0, 0};
const KoGeVector2d KoGeVector2d::kXAxis{1, 0};
const KoGeVector2d KoGeVector2d::kYAxis{0, 1};

KoGeVector2d& KoGeVector2d::set(double xx, double yy)
{
    x = xx;
    y = yy;
    return *this;
}

double KoGeVector2d::length() const
{
    return std::hypot(x, y);
}

double KoGeVector2d::angle() const
{
    return kohost::ge::angleIn2Pi(std::atan2(y, x));
}

double KoGeVector2d::angleTo(const KoGeVector2d& v) const
{
    // The cross product carries the sign of the turn from this vector to v, so swapping the two
    // changes the answer. From (1, 0) to (0, -1), atan2 gives -pi/2 before angleIn2Pi.
    return kohost::ge::angleIn2Pi(std::atan2(crossProduct(v), dotProduct(v)));
}

KoGeVector2d& KoGeVector2d::rotateBy(double angle)
{
    const double c = std::cos(angle), s = std::sin(angle);
    // Both arguments are computed before set overwrites x, so y still uses the old x.
    return set(c * x - s * y, s * x + c * y);
}

KoGeVector2d KoGeVector2d::normal(const KoGeTol& tol) const
{
    const double len = length();
    // A vector within tolerance of zero comes back as it is, so the result is not always of unit
    // length.
    return len <= tol.equalVector() ? *this : *this / len;
}

KoGeVector2d& KoGeVector2d::normalize(const KoGeTol& tol)
{
    return *this = normal(tol);
}

bool KoGeVector2d::isUnitLength(const KoGeTol& tol) const
{
    return std::fabs(length() - 1.0) <= tol.equalVector();
}

bool KoGeVector2d::isZeroLength(const KoGeTol& tol) const
{
    return length() <= tol.equalVector();
}

bool KoGeVector2d::isParallelTo(const KoGeVector2d& v, const KoGeTol& tol) const
{
    if (isZeroLength(tol) || v.isZeroLength(tol))
        return false;
    // This is the sine of the angle between them, so opposite directions pass too;
    // isCodirectionalTo rules those out.
    return std::fabs(normal().crossProduct(v.normal())) <= tol.equalVector();
}

bool KoGeVector2d::isCodirectionalTo(const KoGeVector2d& v, const KoGeTol& tol) const
{
    return isParallelTo(v, tol) && dotProduct(v) > 0.0;
}

bool KoGeVector2d::isPerpendicularTo(const KoGeVector2d& v, const KoGeTol& tol) const
{
    if (isZeroLength(tol) || v.isZeroLength(tol))
        return false;
    return std::fabs(normal().dotProduct(v.normal())) <= tol.equalVector();
}

bool KoGeVector2d::isEqualTo(const KoGeVector2d& v, const KoGeTol& tol) const
{
    return (*this - v).length() <= tol.equalVector();
}
