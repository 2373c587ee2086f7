/*
 * Holds three axis factors and converts them to and from matrices.
 */
#include "ge/KoGeScale3d.h"

#include "ge/KoGeMatrix3d.h"

#include <cmath>

const KoGeScale3d KoGeScale3d::kIdentity;

KoGeScale3d& KoGeScale3d::set(double xFactor, double yFactor, double zFactor)
{
    sx = xFactor;
    sy = yFactor;
    sz = zFactor;
    return *this;
}

void KoGeScale3d::getMatrix(KoGeMatrix3d& mat) const
{
    mat.setToScaling(*this);
}

KoGeMatrix3d KoGeScale3d::matrix() const
{
    return KoGeMatrix3d().setToScaling(*this);
}

KoGeScale3d& KoGeScale3d::extractScale(const KoGeMatrix3d& mat)
{
    KoGePoint3d o;
    KoGeVector3d x, y, z;
    mat.getCoordSystem(o, x, y, z);
    set(x.length(), y.length(), z.length());
    // Lengths carry no sign, so a mirroring matrix is marked by a negative sx, whichever axis was
    // flipped. Axes (2, 0, 0), (0, -3, 0), (0, 0, 1) have a triple product of -6 and give (-2, 3,
    // 1).
    if (x.crossProduct(y).dotProduct(z) < 0.0)
        sx = -sx;
    return *this;
}

bool KoGeScale3d::isProportional(const KoGeTol& tol) const
{
    // Signs count here: (-2, 2, 2) is not proportional.
    return std::fabs(sx - sy) <= tol.equalVector() && std::fabs(sx - sz) <= tol.equalVector();
}

bool KoGeScale3d::isEqualTo(const KoGeScale3d& s, const KoGeTol& tol) const
{
    return std::fabs(sx - s.sx) <= tol.equalVector() && std::fabs(sy - s.sy) <= tol.equalVector() &&
           std::fabs(sz - s.sz) <= tol.equalVector();
}
