/*
 * Builds and queries planes kept as an origin, a normal and two in-plane axes. The constructors
 * with arguments and transformBy all go through the set overloads, which derive normal, u and v
 * together so that they stay one right-handed frame. Input without a usable direction gives zero
 * vectors for all three instead. Distances come from signedDistanceTo, while projection onto the
 * plane is left to KoGePoint3d.
 */
#include "ge/KoGePlane.h"

#include "ge/KoGeLinearEnt3d.h"
#include "ge/KoGeMatrix3d.h"

#include <cmath>

// Literal values: other translation units' constants may not be built yet.
const KoGePlane KoGePlane::kXYPlane(KoGePoint3d(0, 0, 0), KoGeVector3d(1, 0, 0), KoGeVector3d(0, 1, 0));
const KoGePlane KoGePlane::kYZPlane(KoGePoint3d(0, 0, 0), KoGeVector3d(0, 1, 0), KoGeVector3d(0, 0, 1));
// The axis order fixes the normal: Z cross X is +Y, while X cross Z would give -Y.
const KoGePlane KoGePlane::kZXPlane(KoGePoint3d(0, 0, 0), KoGeVector3d(0, 0, 1), KoGeVector3d(1, 0, 0));

bool KoGeSurface::isKindOf(KoGe::EntityId entType) const
{
    return entType == KoGe::kSurface || KoGeEntity3d::isKindOf(entType);
}

double KoGeSurface::distanceTo(const KoGePoint3d& pnt, const KoGeTol& tol) const
{
    return closestPointTo(pnt, tol).distanceTo(pnt);
}

KoGePlane::KoGePlane() = default;

KoGePlane::KoGePlane(const KoGePoint3d& origin, const KoGeVector3d& normal)
{
    set(origin, normal);
}

KoGePlane::KoGePlane(const KoGePoint3d& origin, const KoGeVector3d& uAxis, const KoGeVector3d& vAxis)
{
    set(origin, uAxis, vAxis);
}

KoGePlane::KoGePlane(const KoGePoint3d& p1, const KoGePoint3d& p2, const KoGePoint3d& p3)
{
    set(p1, p2, p3);
}

KoGePlane::KoGePlane(double a, double b, double c, double d)
{
    set(a, b, c, d);
}

KoGePlane& KoGePlane::set(const KoGePoint3d& origin, const KoGeVector3d& normal)
{
    m_origin = origin;
    m_normal = normal.normal();
    // The u axis is picked by perpVector, so callers cannot choose the turn of the frame about the
    // normal. A normal of (0, 0, 5) gives n = Z, u = X and v = Y.
    m_u = m_normal.perpVector().normal();
    m_v = m_normal.crossProduct(m_u);
    if (m_normal.isZeroLength())
        m_normal = m_u = m_v = KoGeVector3d();
    return *this;
}

KoGePlane& KoGePlane::set(const KoGePoint3d& origin, const KoGeVector3d& uAxis, const KoGeVector3d& vAxis)
{
    m_origin = origin;
    m_normal = uAxis.crossProduct(vAxis);
    // Zero or parallel axes span no plane, so the whole frame becomes zero, not just the normal.
    if (uAxis.isZeroLength() || vAxis.isZeroLength() || uAxis.isParallelTo(vAxis)) {
        m_normal = m_u = m_v = KoGeVector3d();
        return *this;
    }
    m_normal.normalize();
    m_u = uAxis.normal();
    // vAxis only settles the side: v is rebuilt at right angles to u. Axes (2, 0, 0) and (1, 1, 0)
    // give u = (1, 0, 0) and v = (0, 1, 0).
    m_v = m_normal.crossProduct(m_u);
    return *this;
}

KoGePlane& KoGePlane::set(const KoGePoint3d& p1, const KoGePoint3d& p2, const KoGePoint3d& p3)
{
    return set(p1, p2 - p1, p3 - p1);
}

KoGePlane& KoGePlane::set(double a, double b, double c, double d)
{
    const KoGeVector3d n(a, b, c);
    const double l2 = n.lengthSqrd();
    // Guards the division by l2 below. For 0, 0, 2, -6 (2z - 6 = 0), l2 is 4 and d / l2 is -1.5,
    // which puts the origin at (0, 0, 3).
    if (l2 == 0.0) {
        m_origin = KoGePoint3d::kOrigin;
        m_normal = m_u = m_v = KoGeVector3d();
        return *this;
    }
    // The point of the plane nearest the world origin.
    return set(KoGePoint3d::kOrigin - n * (d / l2), n);
}

bool KoGePlane::isKindOf(KoGe::EntityId entType) const
{
    return entType == KoGe::kPlane || entType == KoGe::kPlanarEnt || KoGeSurface::isKindOf(entType);
}

KoGePlane& KoGePlane::transformBy(const KoGeMatrix3d& xfm)
{
    const KoGePoint3d o = xfm * m_origin;
    // Mapping the in-plane axes and rebuilding the normal keeps it perpendicular under uneven
    // scaling. Mirroring the XY plane in x gives u = (-1, 0, 0), so the normal turns to -Z.
    const KoGeVector3d u = xfm * m_u, v = xfm * m_v;
    return set(o, u, v);
}

bool KoGePlane::isOn(const KoGePoint3d& pnt, const KoGeTol& tol) const
{
    return std::fabs(signedDistanceTo(pnt)) <= tol.equalPoint();
}

KoGePoint3d KoGePlane::closestPointTo(const KoGePoint3d& pnt, const KoGeTol&) const
{
    return pnt.orthoProject(*this);
}

void KoGePlane::getCoordSystem(KoGePoint3d& origin, KoGeVector3d& axis1, KoGeVector3d& axis2) const
{
    origin = m_origin;
    axis1 = m_u;
    axis2 = m_v;
}

void KoGePlane::getCoefficients(double& a, double& b, double& c, double& d) const
{
    a = m_normal.x;
    b = m_normal.y;
    c = m_normal.z;
    // The coefficients come from the stored normal, so the scale given to set is lost: 0, 0, 2, -6
    // reads back as 0, 0, 1, -3.
    d = -m_normal.dotProduct(m_origin.asVector());
}

double KoGePlane::signedDistanceTo(const KoGePoint3d& pnt) const
{
    return (pnt - m_origin).dotProduct(m_normal);
}

bool KoGePlane::intersectWith(const KoGeLinearEnt3d& linEnt, KoGePoint3d& pnt, const KoGeTol& tol) const
{
    return linEnt.intersectWith(*this, pnt, tol);
}

bool KoGePlane::isParallelTo(const KoGePlane& plane, const KoGeTol& tol) const
{
    // Opposite normals count as parallel too; a plane with a zero normal is parallel to none.
    return m_normal.isParallelTo(plane.m_normal, tol);
}

bool KoGePlane::isCoplanarTo(const KoGePlane& plane, const KoGeTol& tol) const
{
    // Once the planes are parallel, testing one point is enough.
    return isParallelTo(plane, tol) && isOn(plane.m_origin, tol);
}
