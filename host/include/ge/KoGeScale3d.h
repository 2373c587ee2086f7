// Three scale factors along the coordinate axes.
#pragma once

#include "ge/KoGeTol.h"

class KoGeMatrix3d;

class KoGeScale3d {
public:
    static const KoGeScale3d kIdentity;

    constexpr KoGeScale3d() = default;
    constexpr explicit KoGeScale3d(double factor) : sx(factor), sy(factor), sz(factor) {}
    constexpr KoGeScale3d(double xFactor, double yFactor, double zFactor)
        : sx(xFactor), sy(yFactor), sz(zFactor)
    {
    }

    KoGeScale3d operator*(const KoGeScale3d& s) const { return {sx * s.sx, sy * s.sy, sz * s.sz}; }
    KoGeScale3d operator*(double f) const { return {sx * f, sy * f, sz * f}; }
    KoGeScale3d& operator*=(const KoGeScale3d& s) { return *this = *this * s; }
    double operator[](unsigned i) const { return i == 0 ? sx : i == 1 ? sy : sz; }
    double& operator[](unsigned i) { return i == 0 ? sx : i == 1 ? sy : sz; }
    bool operator==(const KoGeScale3d& s) const { return isEqualTo(s); }
    bool operator!=(const KoGeScale3d& s) const { return !isEqualTo(s); }

    KoGeScale3d& set(double xFactor, double yFactor, double zFactor);
    KoGeScale3d& setToProduct(const KoGeScale3d& s1, const KoGeScale3d& s2) { return *this = s1 * s2; }
    KoGeScale3d inverse() const { return {1.0 / sx, 1.0 / sy, 1.0 / sz}; }
    // The diagonal scaling matrix.
    void getMatrix(KoGeMatrix3d& mat) const;
    KoGeMatrix3d matrix() const;
    // Takes the scale of each axis of the matrix's linear part (the column
    // lengths), negative for x when the matrix reflects.
    KoGeScale3d& extractScale(const KoGeMatrix3d& mat);
    bool isProportional(const KoGeTol& tol = KoGeContext::gTol) const;
    bool isEqualTo(const KoGeScale3d& s, const KoGeTol& tol = KoGeContext::gTol) const;

    double sx = 1.0;
    double sy = 1.0;
    double sz = 1.0;
};
