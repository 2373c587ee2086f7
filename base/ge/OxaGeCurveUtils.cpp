/*
 * Flattens line segments and circular arcs from space to XY, offsets them within a plane, and fits
 * a plane to a point outline. The two curve functions branch on the curve type and allocate a new
 * curve, which the caller must delete; the input curve stays as it is. No state is shared, so call
 * order does not matter.
 */
#include "OxaGeCurveUtils.h"

#include "ge/KoGeCircArc3d.h"
#include "ge/KoGeLinearEnt3d.h"

namespace Oxa {

// Z is dropped while the radius and angles are copied unchanged, so an arc keeps its shape only if
// its plane is parallel to XY. Null and other curve types give null.
KoGeCurve2d* get2dCurveFrom3d(const KoGeCurve3d* curve)
{
    if (!curve)
        return nullptr;
    if (curve->type() == KoGe::kLineSeg3d) {
        const auto* seg = static_cast<const KoGeLineSeg3d*>(curve);
        return new KoGeLineSeg2d(KoGePoint2d(seg->startPoint().x, seg->startPoint().y),
                                 KoGePoint2d(seg->endPoint().x, seg->endPoint().y));
    }
    if (curve->type() == KoGe::kCircArc3d) {
        const auto* arc = static_cast<const KoGeCircArc3d*>(curve);
        const bool clockwise = arc->normal().z < 0;
        const KoGeVector2d ref(arc->refVec().x, arc->refVec().y);
        return new KoGeCircArc2d(KoGePoint2d(arc->center().x, arc->center().y), arc->radius(), arc->startAng(),
                                 arc->endAng(), ref, clockwise);
    }
    return nullptr;
}

// A positive distance moves to the left of travel about the normal: with normal (0,0,1), a segment
// along +X moved by 2 shifts by +2 in Y. On failure `out` is null.
Kova::ErrorStatus getOffsetCurve(const KoGeCurve3d* curve, KoGeCurve3d*& out, double distance,
                                 const KoGeVector3d& normal)
{
    out = nullptr;
    if (!curve || normal.isZeroLength())
        return Kova::eInvalidInput;
    const KoGeVector3d n = normal.normal();
    if (curve->type() == KoGe::kLineSeg3d) {
        const auto* seg = static_cast<const KoGeLineSeg3d*>(curve);
        const KoGeVector3d along = seg->endPoint() - seg->startPoint();
        const KoGeVector3d left = n.crossProduct(along);
        if (left.isZeroLength())
            return Kova::eInvalidInput;
        const KoGeVector3d shift = left.normal() * distance;
        out = new KoGeLineSeg3d(seg->startPoint() + shift, seg->endPoint() + shift);
        return Kova::eOk;
    }
    if (curve->type() == KoGe::kCircArc3d) {
        const auto* arc = static_cast<const KoGeCircArc3d*>(curve);
        // Running counter-clockwise about the normal, the centre lies to the left.
        const double sense = arc->normal().dotProduct(n) >= 0 ? -1.0 : 1.0;
        // A counter-clockwise arc of radius 5 moved by 2 gets radius 3, one running the other way
        // 7.
        const double radius = arc->radius() + sense * distance;
        if (!(radius > 1e-10))
            return Kova::eInvalidInput;
        out = new KoGeCircArc3d(arc->center(), arc->normal(), arc->refVec(), radius, arc->startAng(), arc->endAng());
        return Kova::eOk;
    }
    return Kova::eInvalidInput;
}

bool pointLeftOfLine(const KoGePoint2d& point, const KoGePoint2d& first, const KoGePoint2d& second)
{
    const KoGeVector2d along = second - first, to = point - first;
    const double cross = along.x * to.y - along.y * to.x;
    // The cross product is the line's length times the point's distance from it, so the limit
    // works on that distance. Points on the line, and a line without length, give false.
    return cross > 1e-12 * along.length() * (to.length() + 1.0);
}

} // namespace Oxa

KoGePoint2d Oxa::point3dTo2d(const KoGePoint3d& point)
{
    return {point.x, point.y};
}

KoGeVector2d Oxa::vector3dTo2d(const KoGeVector3d& vector)
{
    return {vector.x, vector.y};
}

bool Oxa::getPlaneFromPoints(const KoGePoint3dArray& points, KoGePlane& plane, bool /*closed*/)
{
    const int n = points.length();
    if (n < 3)
        return false;
    // Newell's normal: exact for a plane outline, the best fit for one slightly off a plane.
    // An open chain is closed from its last point back to its first.
    KoGeVector3d normal(0, 0, 0);
    for (int i = 0; i < n; ++i) {
        const KoGePoint3d& a = points[i];
        const KoGePoint3d& b = points[(i + 1) % n];
        normal.x += (a.y - b.y) * (a.z + b.z);
        normal.y += (a.z - b.z) * (a.x + b.x);
        normal.z += (a.x - b.x) * (a.y + b.y);
    }
    // Collinear points cancel to zero. A unit square running counter-clockwise in XY sums to
    // (0,0,2), so the plane faces +Z.
    if (normal.isZeroLength())
        return false;
    plane.set(points[0], normal.normal());
    return plane.isValid();
}
