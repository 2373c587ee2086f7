/*
 * Finds a vector perpendicular to vec by crossing Z with it, or Y when vec lies near the Z axis,
 * where the first product would vanish; the result is not normalized.
 */
#include "ge/KoGeTol.h"

#include "ge/KoGeVector3d.h"

#include <cmath>

const KoGeTol KoGeContext::gTol;

void KoGeContext::gOrthoVector(const KoGeVector3d& vec, KoGeVector3d& orthoVec)
{
    const KoGeVector3d n = vec.normal();
    constexpr double limit = 1.0 / 64.0;
    if (std::fabs(n.x) < limit && std::fabs(n.y) < limit)
        orthoVec = KoGeVector3d::kYAxis.crossProduct(vec);
    else
        orthoVec = KoGeVector3d::kZAxis.crossProduct(vec);
}
