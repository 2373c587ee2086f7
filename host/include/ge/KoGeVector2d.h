// A vector in the plane.
#pragma once

#include "ge/KoGe.h"
#include "ge/KoGeTol.h"

// Holds a displacement in the plane as two doubles. The plain operators return new values, and the
// compound ones are built on them and store the result back. Comparisons and direction tests take
// a tolerance that defaults to KoGeContext::gTol, which the equality operators therefore use too.
class KoGeVector2d {
public:
    static const KoGeVector2d kIdentity;
    static const KoGeVector2d kXAxis;
    static const KoGeVector2d kYAxis;

    constexpr KoGeVector2d() = default;
    constexpr KoGeVector2d(double xx, double yy) : x(xx), y(yy) {}

    KoGeVector2d operator+(const KoGeVector2d& v) const { return {x + v.x, y + v.y}; }
    KoGeVector2d operator-(const KoGeVector2d& v) const { return {x - v.x, y - v.y}; }
    KoGeVector2d operator-() const { return {-x, -y}; }
    KoGeVector2d operator*(double s) const { return {x * s, y * s}; }
    // s must not be zero: both components are divided by it without a check.
    KoGeVector2d operator/(double s) const { return {x / s, y / s}; }
    // The sum is complete before x and y are written, so v may be this same vector: (1, 2) added
    // to itself gives (2, 4).
    KoGeVector2d& operator+=(const KoGeVector2d& v) { return *this = *this + v; }
    KoGeVector2d& operator-=(const KoGeVector2d& v) { return *this = *this - v; }
    KoGeVector2d& operator*=(double s) { return *this = *this * s; }
    KoGeVector2d& operator/=(double s) { return *this = *this / s; }
    double operator[](unsigned i) const { return i == 0 ? x : y; }
    double& operator[](unsigned i) { return i == 0 ? x : y; }
    bool operator==(const KoGeVector2d& v) const { return isEqualTo(v); }
    bool operator!=(const KoGeVector2d& v) const { return !isEqualTo(v); }

    KoGeVector2d& set(double xx, double yy);
    KoGeVector2d& negate() { return *this = -*this; }
    double length() const;
    // Takes no square root, so compare it with a squared limit: (3, 4) gives 25.
    double lengthSqrd() const { return x * x + y * y; }
    double dotProduct(const KoGeVector2d& v) const { return x * v.x + y * v.y; }
    // The z component of the 3d cross product.
    double crossProduct(const KoGeVector2d& v) const { return x * v.y - y * v.x; }
    // Angle from the x axis, in [0, 2pi).
    double angle() const;
    // Counter-clockwise angle from this vector to v, in [0, 2pi).
    double angleTo(const KoGeVector2d& v) const;
    KoGeVector2d& rotateBy(double angle);
    // A quarter turn counter-clockwise at the same length: (3, 1) becomes (-1, 3), and their dot
    // product is -3 + 3 = 0.
    KoGeVector2d perpVector() const { return {-y, x}; }
    // A zero-length vector is left unchanged.
    KoGeVector2d normal(const KoGeTol& tol = KoGeContext::gTol) const;
    KoGeVector2d& normalize(const KoGeTol& tol = KoGeContext::gTol);

    bool isUnitLength(const KoGeTol& tol = KoGeContext::gTol) const;
    bool isZeroLength(const KoGeTol& tol = KoGeContext::gTol) const;
    bool isParallelTo(const KoGeVector2d& v, const KoGeTol& tol = KoGeContext::gTol) const;
    bool isCodirectionalTo(const KoGeVector2d& v, const KoGeTol& tol = KoGeContext::gTol) const;
    bool isPerpendicularTo(const KoGeVector2d& v, const KoGeTol& tol = KoGeContext::gTol) const;
    bool isEqualTo(const KoGeVector2d& v, const KoGeTol& tol = KoGeContext::gTol) const;

    double x = 0.0;
    double y = 0.0;
};

// Lets the factor stand on the left; the member operator covers only v * s.
inline KoGeVector2d operator*(double s, const KoGeVector2d& v)
{
    return v * s;
}
