// Tolerances of geometric comparisons and the context constants shared by all
// geometry: the default tolerance and the rule for an arbitrary perpendicular.
#pragma once

class KoGeVector3d;

class KoGeTol {
public:
    KoGeTol() = default;
    KoGeTol(double equalPoint, double equalVector) : m_equalPoint(equalPoint), m_equalVector(equalVector) {}

    // Two points are equal when their distance is at most equalPoint.
    double equalPoint() const { return m_equalPoint; }
    // Two vectors are equal when their difference is at most equalVector long;
    // directions are compared by the length of the cross and dot products of
    // unit vectors against it.
    double equalVector() const { return m_equalVector; }
    void setEqualPoint(double val) { m_equalPoint = val; }
    void setEqualVector(double val) { m_equalVector = val; }

private:
    double m_equalPoint = 1e-10;
    double m_equalVector = 1e-12;
};

struct KoGeContext {
    // The default tolerance (equalPoint 1e-10, equalVector 1e-12). A constant:
    // callers that want other values pass their own KoGeTol.
    static const KoGeTol gTol;

    // The arbitrary-axis rule of drawing files: for a normal N with
    // |Nx| < 1/64 and |Ny| < 1/64, orthoVec = WorldY x N, otherwise
    // orthoVec = WorldZ x N. The result is perpendicular to vec but not unit
    // length. Entity coordinate systems (x axis = unit(orthoVec), y = N x x)
    // and the display axes of views follow this rule. A zero vec gives zero.
    static void gOrthoVector(const KoGeVector3d& vec, KoGeVector3d& orthoVec);
};
