// Surfaces: the plane.
#pragma once

#include "ge/KoGeEntity3d.h"

class KoGeLinearEnt3d;
class KoGePoint2d;

class KoGeSurface : public KoGeEntity3d {
public:
    bool isKindOf(KoGe::EntityId entType) const override;
    virtual KoGePoint3d closestPointTo(const KoGePoint3d& pnt,
                                       const KoGeTol& tol = KoGeContext::gTol) const = 0;
    double distanceTo(const KoGePoint3d& pnt, const KoGeTol& tol = KoGeContext::gTol) const;
};

// An unbounded plane with a coordinate system of its own: an origin and two
// orthonormal axes u and v with normal = u x v.
//   - from origin and normal: u = unit(gOrthoVector(normal)), v = normal x u;
//   - from origin and two axes: u = unit(uAxis), v = the unit part of vAxis
//     perpendicular to u (vAxis must not be parallel to uAxis);
//   - from three points: origin p1, u = unit(p2 - p1), v towards p3.
// Degenerate input (zero normal, parallel axes, collinear points) leaves the
// plane with a zero normal; isValid() reports it.
class KoGePlane : public KoGeSurface {
public:
    static const KoGePlane kXYPlane;
    static const KoGePlane kYZPlane;
    static const KoGePlane kZXPlane;

    KoGePlane(); // the XY plane
    KoGePlane(const KoGePoint3d& origin, const KoGeVector3d& normal);
    KoGePlane(const KoGePoint3d& origin, const KoGeVector3d& uAxis, const KoGeVector3d& vAxis);
    KoGePlane(const KoGePoint3d& p1, const KoGePoint3d& p2, const KoGePoint3d& p3);
    KoGePlane(double a, double b, double c, double d); // a x + b y + c z + d = 0

    KoGePlane& set(const KoGePoint3d& origin, const KoGeVector3d& normal);
    KoGePlane& set(const KoGePoint3d& origin, const KoGeVector3d& uAxis, const KoGeVector3d& vAxis);
    KoGePlane& set(const KoGePoint3d& p1, const KoGePoint3d& p2, const KoGePoint3d& p3);
    KoGePlane& set(double a, double b, double c, double d);

    KoGe::EntityId type() const override { return KoGe::kPlane; }
    bool isKindOf(KoGe::EntityId entType) const override;
    KoGePlane* copy() const override { return new KoGePlane(*this); }
    KoGePlane& transformBy(const KoGeMatrix3d& xfm) override;
    bool isOn(const KoGePoint3d& pnt, const KoGeTol& tol = KoGeContext::gTol) const override;
    KoGePoint3d closestPointTo(const KoGePoint3d& pnt, const KoGeTol& tol = KoGeContext::gTol) const override;

    bool isValid() const { return !m_normal.isZeroLength(); }
    KoGeVector3d normal() const { return m_normal; }
    KoGePoint3d pointOnPlane() const { return m_origin; }
    void getCoordSystem(KoGePoint3d& origin, KoGeVector3d& axis1, KoGeVector3d& axis2) const;
    void getCoefficients(double& a, double& b, double& c, double& d) const;

    // Positive on the side the normal points to.
    double signedDistanceTo(const KoGePoint3d& pnt) const;
    // Intersection with a line, ray or segment (within its bounds); false when
    // parallel or outside the bounds.
    bool intersectWith(const KoGeLinearEnt3d& linEnt, KoGePoint3d& pnt,
                       const KoGeTol& tol = KoGeContext::gTol) const;
    bool isParallelTo(const KoGePlane& plane, const KoGeTol& tol = KoGeContext::gTol) const;
    bool isCoplanarTo(const KoGePlane& plane, const KoGeTol& tol = KoGeContext::gTol) const;

private:
    KoGePoint3d m_origin;
    KoGeVector3d m_u{1, 0, 0};
    KoGeVector3d m_v{0, 1, 0};
    KoGeVector3d m_normal{0, 0, 1};
};
