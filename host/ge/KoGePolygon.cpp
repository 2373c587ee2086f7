/*
 * Tests whether a point lies in a flat polygon and where a line meets a polygon in space. The line
 * test finds the polygon's plane, intersects it, then turns outline and hit point into plane
 * coordinates for the point test.
 */
#include "ge/KoGePolygon.h"

#include "ge/KoGeMatrix3d.h"

#include <cmath>

namespace kohost {

bool insidePolygon(const std::vector<KoGePoint2d>& poly, const KoGePoint2d& p)
{
    bool in = false;
    if (poly.empty())
        return false;
    // An edge counts only if its ends lie on different sides of p.y, which also keeps the divisor
    // below from being zero.
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++)
        if ((poly[i].y > p.y) != (poly[j].y > p.y) &&
            p.x < (poly[j].x - poly[i].x) * (p.y - poly[i].y) / (poly[j].y - poly[i].y) + poly[i].x)
            in = !in;
    return in;
}

bool lineHitsPolygon(const std::vector<KoGePoint3d>& polygon, const KoGePoint3d& origin, const KoGeVector3d& dir,
                     double& t)
{
    if (polygon.size() < 3)
        return false;
    KoGeVector3d normal(0, 0, 0);
    for (size_t i = 0; i < polygon.size(); ++i) {
        const KoGePoint3d& a = polygon[i];
        const KoGePoint3d& b = polygon[(i + 1) % polygon.size()];
        normal += KoGeVector3d((a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x), (a.x - b.x) * (a.y + b.y));
    }
    // The sum is twice the area as a vector: a unit square in XY gives (0, 0, 2).
    const double area = normal.length();
    if (!(area > 1e-12))
        return false;
    normal /= area;
    const double along = normal.dotProduct(dir);
    if (std::fabs(along) < 1e-12)
        return false;
    // t may be negative, as this is a line and not a ray, and it has a meaning only when true is
    // returned.
    t = normal.dotProduct(polygon[0] - origin) / along;
    if (!std::isfinite(t))
        return false;
    const KoGeMatrix3d toPlane = KoGeMatrix3d::worldToPlane(normal);
    std::vector<KoGePoint2d> flat;
    flat.reserve(polygon.size());
    for (const KoGePoint3d& p : polygon) {
        const KoGePoint3d q = toPlane * p;
        flat.emplace_back(q.x, q.y);
    }
    const KoGePoint3d hit = toPlane * (origin + dir * t);
    return insidePolygon(flat, KoGePoint2d(hit.x, hit.y));
}

} // namespace kohost
