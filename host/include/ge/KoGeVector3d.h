// A vector in space.
#pragma once

#include "ge/KoGe.h"
#include "ge/KoGeTol.h"

class KoGeMatrix3d;
class KoGePlane;
class KoGeVector2d;

class KoGeVector3d {
public:
    static const KoGeVector3d kIdentity; // zero
    static const KoGeVector3d kXAxis;
    static const KoGeVector3d kYAxis;
    static const KoGeVector3d kZAxis;

    constexpr KoGeVector3d() = default;
    constexpr KoGeVector3d(double xx, double yy, double zz) : x(xx), y(yy), z(zz) {}
    // The vector of the plane's coordinates (u, v) in space.
    KoGeVector3d(const KoGePlane& plane, const KoGeVector2d& v);

    KoGeVector3d operator+(const KoGeVector3d& v) const { return {x + v.x, y + v.y, z + v.z}; }
    KoGeVector3d operator-(const KoGeVector3d& v) const { return {x - v.x, y - v.y, z - v.z}; }
    KoGeVector3d operator-() const { return {-x, -y, -z}; }
    KoGeVector3d operator*(double s) const { return {x * s, y * s, z * s}; }
    KoGeVector3d operator/(double s) const { return {x / s, y / s, z / s}; }
    KoGeVector3d& operator+=(const KoGeVector3d& v) { return *this = *this + v; }
    KoGeVector3d& operator-=(const KoGeVector3d& v) { return *this = *this - v; }
    KoGeVector3d& operator*=(double s) { return *this = *this * s; }
    KoGeVector3d& operator/=(double s) { return *this = *this / s; }
    double operator[](unsigned i) const { return i == 0 ? x : i == 1 ? y : z; }
    double& operator[](unsigned i) { return i == 0 ? x : i == 1 ? y : z; }
    bool operator==(const KoGeVector3d& v) const { return isEqualTo(v); }
    bool operator!=(const KoGeVector3d& v) const { return !isEqualTo(v); }

    KoGeVector3d& set(double xx, double yy, double zz);
    KoGeVector3d& negate() { return *this = -*this; }
    double length() const;
    double lengthSqrd() const { return x * x + y * y + z * z; }
    double dotProduct(const KoGeVector3d& v) const { return x * v.x + y * v.y + z * v.z; }
    KoGeVector3d crossProduct(const KoGeVector3d& v) const;

    // Unit vector; a vector no longer than tol.equalVector() is returned unchanged
    // (flag k0This).
    KoGeVector3d normal(const KoGeTol& tol = KoGeContext::gTol) const;
    KoGeVector3d& normalize(const KoGeTol& tol = KoGeContext::gTol);
    KoGeVector3d& normalize(const KoGeTol& tol, KoGe::ErrorCondition& flag);

    // Angle between the two vectors, in [0, pi]; 0 when either is zero.
    double angleTo(const KoGeVector3d& v) const;
    // Counter-clockwise angle from this vector to v seen from the tip of
    // refVector, in [0, 2pi).
    double angleTo(const KoGeVector3d& v, const KoGeVector3d& refVector) const;
    // Angle of this vector projected on the plane, counter-clockwise about its
    // normal from its u axis, in [0, 2pi).
    double angleOnPlane(const KoGePlane& plane) const;

    // A perpendicular vector, not unit length, by the rule of KoGeContext::gOrthoVector.
    KoGeVector3d perpVector() const;
    // Rotation by angle (radians, right hand) about axis.
    KoGeVector3d& rotateBy(double angle, const KoGeVector3d& axis);
    // The part of this vector perpendicular to planeNormal.
    KoGeVector3d orthoProject(const KoGeVector3d& planeNormal) const;
    KoGeVector3d& transformBy(const KoGeMatrix3d& leftSide);
    // Coordinates on the plane's axes; the plane's normal component is dropped.
    KoGeVector2d convert2d(const KoGePlane& plane) const;

    bool isUnitLength(const KoGeTol& tol = KoGeContext::gTol) const;
    bool isZeroLength(const KoGeTol& tol = KoGeContext::gTol) const;
    // Direction tests; false when either vector has zero length.
    bool isParallelTo(const KoGeVector3d& v, const KoGeTol& tol = KoGeContext::gTol) const;
    bool isCodirectionalTo(const KoGeVector3d& v, const KoGeTol& tol = KoGeContext::gTol) const;
    bool isPerpendicularTo(const KoGeVector3d& v, const KoGeTol& tol = KoGeContext::gTol) const;
    bool isEqualTo(const KoGeVector3d& v, const KoGeTol& tol = KoGeContext::gTol) const;

    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

inline KoGeVector3d operator*(double s, const KoGeVector3d& v)
{
    return v * s;
}
