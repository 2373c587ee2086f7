/*
 * Does vector arithmetic in space, with tolerance-based direction tests and conversion to and from
 * a plane's axes. The tests and normalization rest on length() and treat vectors within tolerance
 * as zero. Rotation goes through a matrix and transformBy, and perpendicular vectors come from
 * KoGeContext::gOrthoVector.
 */
#include "ge/KoGeVector3d.h"

#include "KoGeAngles.h"

#include "ge/KoGeMatrix3d.h"
#include "ge/KoGePlane.h"
#include "ge/KoGePoint2d.h"

#include <cmath>
#include <numbers>

const KoGeVector3d KoGeVector3d::kIdentity{0, 0, 0};
const KoGeVector3d KoGeVector3d::kXAxis{1, 0, 0};
const KoGeVector3d KoGeVector3d::kYAxis{0, 1, 0};
const KoGeVector3d KoGeVector3d::kZAxis{0, 0, 1};

// Takes v as amounts along the plane's two axes. The plane's origin is read but not used, because
// a vector has no position.
KoGeVector3d::KoGeVector3d(const KoGePlane& plane, const KoGeVector2d& v)
{
    KoGePoint3d origin;
    KoGeVector3d u, w;
    plane.getCoordSystem(origin, u, w);
    *this = u * v.x + w * v.y;
}

KoGeVector3d& KoGeVector3d::set(double xx, double yy, double zz)
{
    x = xx;
    y = yy;
    z = zz;
    return *this;
}

double KoGeVector3d::length() const
{
    return std::sqrt(lengthSqrd());
}

KoGeVector3d KoGeVector3d::crossProduct(const KoGeVector3d& v) const
{
    return {y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x};
}

KoGeVector3d KoGeVector3d::normal(const KoGeTol& tol) const
{
    const double len = length();
    // Too short a vector is returned unchanged instead of being divided by a length near zero, so
    // callers that need a unit vector must check for that case.
    return len <= tol.equalVector() ? *this : *this / len;
}

KoGeVector3d& KoGeVector3d::normalize(const KoGeTol& tol)
{
    return *this = normal(tol);
}

KoGeVector3d& KoGeVector3d::normalize(const KoGeTol& tol, KoGe::ErrorCondition& flag)
{
    // The flag has to be set first: afterwards the original length is gone.
    flag = isZeroLength(tol) ? KoGe::k0This : KoGe::kOk;
    return normalize(tol);
}

double KoGeVector3d::angleTo(const KoGeVector3d& v) const
{
    if (isZeroLength() || v.isZeroLength())
        return 0.0;
    // atan2 of cross and dot stays accurate near 0 and pi, where acos does not.
    return std::atan2(crossProduct(v).length(), dotProduct(v));
}

double KoGeVector3d::angleTo(const KoGeVector3d& v, const KoGeVector3d& refVector) const
{
    const KoGeVector3d c = crossProduct(v);
    double a = std::atan2(c.length(), dotProduct(v));
    // The plain angle lies between 0 and pi; a cross product pointing against refVector means the
    // turn is the long way round. From X to -Y about Z, the cross product is -Z, so pi/2 becomes 3
    // pi/2.
    if (c.dotProduct(refVector) < 0.0)
        a = 2.0 * std::numbers::pi - a;
    // Subtracting a tiny angle can round to exactly 2 pi; returning 0 keeps the result below a
    // full turn.
    return a >= 2.0 * std::numbers::pi ? 0.0 : a;
}

double KoGeVector3d::angleOnPlane(const KoGePlane& plane) const
{
    KoGePoint3d origin;
    KoGeVector3d u, v;
    plane.getCoordSystem(origin, u, v);
    // Only the products with u and v are used, so any part along the plane's normal drops out.
    return kohost::ge::angleIn2Pi(std::atan2(dotProduct(v), dotProduct(u)));
}

KoGeVector3d KoGeVector3d::perpVector() const
{
    KoGeVector3d p;
    KoGeContext::gOrthoVector(*this, p);
    return p;
}

KoGeVector3d& KoGeVector3d::rotateBy(double angle, const KoGeVector3d& axis)
{
    return transformBy(KoGeMatrix3d::rotation(angle, axis));
}

KoGeVector3d KoGeVector3d::orthoProject(const KoGeVector3d& planeNormal) const
{
    const KoGeVector3d n = planeNormal.normal();
    // Removes the part along the normal, which may have any length above tolerance: (3, 4, 5)
    // against (0, 0, 2) gives (3, 4, 0).
    return *this - n * dotProduct(n);
}

KoGeVector3d& KoGeVector3d::transformBy(const KoGeMatrix3d& leftSide)
{
    return *this = leftSide * *this;
}

KoGeVector2d KoGeVector3d::convert2d(const KoGePlane& plane) const
{
    KoGePoint3d origin;
    KoGeVector3d u, v;
    plane.getCoordSystem(origin, u, v);
    return {dotProduct(u), dotProduct(v)};
}

bool KoGeVector3d::isUnitLength(const KoGeTol& tol) const
{
    return std::fabs(length() - 1.0) <= tol.equalVector();
}

bool KoGeVector3d::isZeroLength(const KoGeTol& tol) const
{
    return length() <= tol.equalVector();
}

bool KoGeVector3d::isParallelTo(const KoGeVector3d& v, const KoGeTol& tol) const
{
    // A zero vector has no direction, so it is neither parallel nor perpendicular to anything.
    if (isZeroLength(tol) || v.isZeroLength(tol))
        return false;
    return normal().crossProduct(v.normal()).length() <= tol.equalVector();
}

bool KoGeVector3d::isCodirectionalTo(const KoGeVector3d& v, const KoGeTol& tol) const
{
    // Parallel also admits opposite vectors; the positive dot product keeps only those pointing
    // the same way.
    return isParallelTo(v, tol) && dotProduct(v) > 0.0;
}

bool KoGeVector3d::isPerpendicularTo(const KoGeVector3d& v, const KoGeTol& tol) const
{
    if (isZeroLength(tol) || v.isZeroLength(tol))
        return false;
    return std::fabs(normal().dotProduct(v.normal())) <= tol.equalVector();
}

bool KoGeVector3d::isEqualTo(const KoGeVector3d& v, const KoGeTol& tol) const
{
    return (*this - v).length() <= tol.equalVector();
}
