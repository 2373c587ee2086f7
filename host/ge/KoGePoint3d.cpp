/*
 * Moves points in space and converts them to and from a plane's own coordinates. Rotation and
 * mirroring build a matrix and pass it to transformBy, while the projections use the plane's
 * signed distance. The constructor taking a plane and convert2d undo each other for points on the
 * plane.
 */
#include "ge/KoGePoint3d.h"

#include "ge/KoGeMatrix3d.h"
#include "ge/KoGePlane.h"
#include "ge/KoGePoint2d.h"

#include <cmath>

const KoGePoint3d KoGePoint3d::kOrigin{0, 0, 0};

KoGePoint3d::KoGePoint3d(const KoGePlane& plane, const KoGePoint2d& pnt)
{
    *this = plane.pointOnPlane() + KoGeVector3d(plane, pnt.asVector());
}

KoGePoint3d& KoGePoint3d::set(double xx, double yy, double zz)
{
    x = xx;
    y = yy;
    z = zz;
    return *this;
}

KoGePoint3d& KoGePoint3d::transformBy(const KoGeMatrix3d& leftSide)
{
    return *this = leftSide * *this;
}

KoGePoint3d& KoGePoint3d::rotateBy(double angle, const KoGeVector3d& axis, const KoGePoint3d& wrtPoint)
{
    return transformBy(KoGeMatrix3d::rotation(angle, axis, wrtPoint));
}

KoGePoint3d& KoGePoint3d::scaleBy(double factor, const KoGePoint3d& wrtPoint)
{
    return *this = wrtPoint + (*this - wrtPoint) * factor;
}

KoGePoint3d& KoGePoint3d::mirror(const KoGePlane& plane)
{
    return transformBy(KoGeMatrix3d::mirroring(plane));
}

KoGePoint3d KoGePoint3d::project(const KoGePlane& plane, const KoGeVector3d& projectDirection) const
{
    const KoGeVector3d n = plane.normal();
    const double along = n.dotProduct(projectDirection);
    // Scaling the tolerance by the direction's length makes this a test of the angle alone. A
    // direction along the plane, or a zero one, returns the point unchanged.
    if (std::fabs(along) <= KoGeContext::gTol.equalVector() * projectDirection.length())
        return *this;
    // From (0, 0, 4) along (1, 0, -2) onto z = 0: the distance 4 over -2 is -2, which gives (2, 0,
    // 0).
    return *this - projectDirection * (plane.signedDistanceTo(*this) / along);
}

KoGePoint3d KoGePoint3d::orthoProject(const KoGePlane& plane) const
{
    return *this - plane.normal() * plane.signedDistanceTo(*this);
}

KoGePoint2d KoGePoint3d::convert2d(const KoGePlane& plane) const
{
    KoGePoint3d origin;
    KoGeVector3d u, v;
    plane.getCoordSystem(origin, u, v);
    const KoGeVector3d d = *this - origin;
    return {d.dotProduct(u), d.dotProduct(v)};
}

bool KoGePoint3d::isEqualTo(const KoGePoint3d& p, const KoGeTol& tol) const
{
    return distanceTo(p) <= tol.equalPoint();
}
