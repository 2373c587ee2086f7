// A point in space.
#pragma once

#include "ge/KoGeVector3d.h"

class KoGePoint2d;

class KoGePoint3d {
public:
    static const KoGePoint3d kOrigin;

    constexpr KoGePoint3d() = default;
    constexpr KoGePoint3d(double xx, double yy, double zz) : x(xx), y(yy), z(zz) {}
    // The point of the plane's coordinates (u, v) in space.
    KoGePoint3d(const KoGePlane& plane, const KoGePoint2d& pnt);

    KoGePoint3d operator+(const KoGeVector3d& v) const { return {x + v.x, y + v.y, z + v.z}; }
    KoGePoint3d operator-(const KoGeVector3d& v) const { return {x - v.x, y - v.y, z - v.z}; }
    KoGeVector3d operator-(const KoGePoint3d& p) const { return {x - p.x, y - p.y, z - p.z}; }
    KoGePoint3d& operator+=(const KoGeVector3d& v) { return *this = *this + v; }
    KoGePoint3d& operator-=(const KoGeVector3d& v) { return *this = *this - v; }
    KoGePoint3d operator*(double s) const { return {x * s, y * s, z * s}; }
    double operator[](unsigned i) const { return i == 0 ? x : i == 1 ? y : z; }
    double& operator[](unsigned i) { return i == 0 ? x : i == 1 ? y : z; }
    bool operator==(const KoGePoint3d& p) const { return isEqualTo(p); }
    bool operator!=(const KoGePoint3d& p) const { return !isEqualTo(p); }

    KoGePoint3d& set(double xx, double yy, double zz);
    KoGeVector3d asVector() const { return {x, y, z}; }
    double distanceTo(const KoGePoint3d& p) const { return (*this - p).length(); }
    double distanceSqrdTo(const KoGePoint3d& p) const { return (*this - p).lengthSqrd(); }

    KoGePoint3d& transformBy(const KoGeMatrix3d& leftSide);
    // Rotation by angle about the axis through wrtPoint.
    KoGePoint3d& rotateBy(double angle, const KoGeVector3d& axis, const KoGePoint3d& wrtPoint = kOrigin);
    KoGePoint3d& scaleBy(double factor, const KoGePoint3d& wrtPoint = kOrigin);
    KoGePoint3d& mirror(const KoGePlane& plane);
    // Projection onto the plane along projectDirection; the point itself when
    // the direction lies in the plane.
    KoGePoint3d project(const KoGePlane& plane, const KoGeVector3d& projectDirection) const;
    KoGePoint3d orthoProject(const KoGePlane& plane) const;
    // Coordinates in the plane's system (origin, u and v axes), after an
    // orthogonal projection.
    KoGePoint2d convert2d(const KoGePlane& plane) const;

    bool isEqualTo(const KoGePoint3d& p, const KoGeTol& tol = KoGeContext::gTol) const;

    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};
