// A point in the plane.
#pragma once

#include "ge/KoGeVector2d.h"

// Holds a position in the plane as two doubles and keeps it apart from a displacement: subtracting
// two points gives a KoGeVector2d, and the class adds only vectors to a point. Distance is the
// length of that difference vector, while the equality operators go through isEqualTo with its
// default tolerance.
class KoGePoint2d {
public:
    static const KoGePoint2d kOrigin;

    constexpr KoGePoint2d() = default;
    constexpr KoGePoint2d(double xx, double yy) : x(xx), y(yy) {}

    KoGePoint2d operator+(const KoGeVector2d& v) const { return {x + v.x, y + v.y}; }
    KoGePoint2d operator-(const KoGeVector2d& v) const { return {x - v.x, y - v.y}; }
    KoGeVector2d operator-(const KoGePoint2d& p) const { return {x - p.x, y - p.y}; }
    KoGePoint2d& operator+=(const KoGeVector2d& v) { return *this = *this + v; }
    KoGePoint2d& operator-=(const KoGeVector2d& v) { return *this = *this - v; }
    KoGePoint2d operator*(double s) const { return {x * s, y * s}; }
    // Index 0 is x and every other index gives y, so an index past 1 is not caught.
    double operator[](unsigned i) const { return i == 0 ? x : y; }
    double& operator[](unsigned i) { return i == 0 ? x : y; }
    bool operator==(const KoGePoint2d& p) const { return isEqualTo(p); }
    bool operator!=(const KoGePoint2d& p) const { return !isEqualTo(p); }

    KoGePoint2d& set(double xx, double yy);
    KoGeVector2d asVector() const { return {x, y}; }
    double distanceTo(const KoGePoint2d& p) const { return (*this - p).length(); }
    KoGePoint2d& rotateBy(double angle, const KoGePoint2d& wrtPoint = kOrigin);
    KoGePoint2d& scaleBy(double factor, const KoGePoint2d& wrtPoint = kOrigin);
    bool isEqualTo(const KoGePoint2d& p, const KoGeTol& tol = KoGeContext::gTol) const;

    double x = 0.0;
    double y = 0.0;
};
