/*
 * Does planar point arithmetic; rotation and scaling change the offset from wrtPoint and add it
 * back, so wrtPoint itself stays fixed. Equality is a distance test that includes the tolerance
 * itself.
 */
#include "ge/KoGePoint2d.h"

const KoGePoint2d KoGePoint2d::kOrigin{0, 0};

KoGePoint2d& KoGePoint2d::set(double xx, double yy)
{
    x = xx;
    y = yy;
    return *this;
}

KoGePoint2d& KoGePoint2d::rotateBy(double angle, const KoGePoint2d& wrtPoint)
{
    return *this = wrtPoint + (*this - wrtPoint).rotateBy(angle);
}

KoGePoint2d& KoGePoint2d::scaleBy(double factor, const KoGePoint2d& wrtPoint)
{
    return *this = wrtPoint + (*this - wrtPoint) * factor;
}

bool KoGePoint2d::isEqualTo(const KoGePoint2d& p, const KoGeTol& tol) const
{
    return distanceTo(p) <= tol.equalPoint();
}
