// Plane polygons: whether a point lies inside one, and where a line meets one.
#pragma once

#include "ge/KoGePoint2d.h"
#include "ge/KoGePoint3d.h"
#include "ge/KoGeVector3d.h"

#include <vector>

namespace kohost {

// Even-odd rule; points on the boundary may fall either way.
bool insidePolygon(const std::vector<KoGePoint2d>& polygon, const KoGePoint2d& point);
// Where the line through origin along dir meets the plane of the polygon (its Newell normal)
// inside it: t is the parameter along dir (dir not normalised). False for a polygon without an
// area or a line in its plane.
bool lineHitsPolygon(const std::vector<KoGePoint3d>& polygon, const KoGePoint3d& origin, const KoGeVector3d& dir,
                     double& t);

} // namespace kohost
