// A 4x4 affine transform of points and vectors (column vectors: p' = M p).
#pragma once

#include "ge/KoGePoint3d.h"

class KoGeLine3d;
class KoGeScale3d;

class KoGeMatrix3d {
public:
    static const KoGeMatrix3d kIdentity;

    constexpr KoGeMatrix3d() : entry{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}} {}

    double operator()(unsigned row, unsigned col) const { return entry[row][col]; }
    double& operator()(unsigned row, unsigned col) { return entry[row][col]; }
    KoGeMatrix3d operator*(const KoGeMatrix3d& m) const;
    KoGeMatrix3d& operator*=(const KoGeMatrix3d& m);
    bool operator==(const KoGeMatrix3d& m) const { return isEqualTo(m); }
    bool operator!=(const KoGeMatrix3d& m) const { return !isEqualTo(m); }

    KoGeMatrix3d& setToIdentity();
    KoGeMatrix3d& preMultBy(const KoGeMatrix3d& leftSide);
    KoGeMatrix3d& postMultBy(const KoGeMatrix3d& rightSide);
    KoGeMatrix3d& setToProduct(const KoGeMatrix3d& m1, const KoGeMatrix3d& m2);

    // A singular matrix inverts to itself unchanged: use isSingular() first
    // where that can happen.
    KoGeMatrix3d inverse() const;
    KoGeMatrix3d inverse(const KoGeTol& tol) const;
    bool inverse(KoGeMatrix3d& inv, double tol) const;
    // The same by the whole elimination, which inverse takes for all but placements in the plane
    // (those go a shorter way to the very same doubles).
    bool inverseByFullElimination(KoGeMatrix3d& inv, double tol) const;
    KoGeMatrix3d& invert();
    bool isSingular(const KoGeTol& tol = KoGeContext::gTol) const;
    KoGeMatrix3d transpose() const;
    KoGeMatrix3d& transposeIt();
    double det() const;

    KoGeMatrix3d& setTranslation(const KoGeVector3d& vec);
    KoGeVector3d translation() const { return {entry[0][3], entry[1][3], entry[2][3]}; }

    // Coordinate systems: the matrix maps (0,0,0) to origin and the unit axes
    // to xAxis, yAxis and zAxis (as given, not normalised).
    KoGeMatrix3d& setCoordSystem(const KoGePoint3d& origin, const KoGeVector3d& xAxis,
                                 const KoGeVector3d& yAxis, const KoGeVector3d& zAxis);
    void getCoordSystem(KoGePoint3d& origin, KoGeVector3d& xAxis, KoGeVector3d& yAxis,
                        KoGeVector3d& zAxis) const;

    KoGeMatrix3d& setToTranslation(const KoGeVector3d& vec);
    KoGeMatrix3d& setToRotation(double angle, const KoGeVector3d& axis,
                                const KoGePoint3d& center = KoGePoint3d::kOrigin);
    KoGeMatrix3d& setToScaling(double scale, const KoGePoint3d& center = KoGePoint3d::kOrigin);
    KoGeMatrix3d& setToScaling(const KoGeScale3d& scale, const KoGePoint3d& center = KoGePoint3d::kOrigin);
    KoGeMatrix3d& setToMirroring(const KoGePlane& plane);
    KoGeMatrix3d& setToMirroring(const KoGePoint3d& point);
    // Mirroring about a line: the half-turn about it.
    KoGeMatrix3d& setToMirroring(const KoGeLine3d& line);
    // Maps the "from" coordinate system onto the "to" one.
    KoGeMatrix3d& setToAlignCoordSys(const KoGePoint3d& fromOrigin, const KoGeVector3d& fromXAxis,
                                     const KoGeVector3d& fromYAxis, const KoGeVector3d& fromZAxis,
                                     const KoGePoint3d& toOrigin, const KoGeVector3d& toXAxis,
                                     const KoGeVector3d& toYAxis, const KoGeVector3d& toZAxis);
    // Plane coordinates <-> world. For a bare normal the plane passes through
    // the origin with the axes of the arbitrary-axis rule (KoGeContext::gOrthoVector).
    KoGeMatrix3d& setToWorldToPlane(const KoGeVector3d& normal);
    KoGeMatrix3d& setToWorldToPlane(const KoGePlane& plane);
    KoGeMatrix3d& setToPlaneToWorld(const KoGeVector3d& normal);
    KoGeMatrix3d& setToPlaneToWorld(const KoGePlane& plane);

    static KoGeMatrix3d translation(const KoGeVector3d& vec);
    static KoGeMatrix3d rotation(double angle, const KoGeVector3d& axis,
                                 const KoGePoint3d& center = KoGePoint3d::kOrigin);
    static KoGeMatrix3d scaling(double scale, const KoGePoint3d& center = KoGePoint3d::kOrigin);
    static KoGeMatrix3d mirroring(const KoGePlane& plane);
    static KoGeMatrix3d mirroring(const KoGePoint3d& point);
    static KoGeMatrix3d mirroring(const KoGeLine3d& line);
    static KoGeMatrix3d alignCoordSys(const KoGePoint3d& fromOrigin, const KoGeVector3d& fromXAxis,
                                      const KoGeVector3d& fromYAxis, const KoGeVector3d& fromZAxis,
                                      const KoGePoint3d& toOrigin, const KoGeVector3d& toXAxis,
                                      const KoGeVector3d& toYAxis, const KoGeVector3d& toZAxis);
    static KoGeMatrix3d worldToPlane(const KoGeVector3d& normal);
    static KoGeMatrix3d worldToPlane(const KoGePlane& plane);
    static KoGeMatrix3d planeToWorld(const KoGeVector3d& normal);
    static KoGeMatrix3d planeToWorld(const KoGePlane& plane);

    // Largest scale factor of the linear part.
    double scale() const;
    // True when the linear part is a rotation (or reflection) times one scale.
    bool isUniScaledOrtho(const KoGeTol& tol = KoGeContext::gTol) const;
    // True when the three axes are mutually perpendicular (scales may differ).
    bool isScaledOrtho(const KoGeTol& tol = KoGeContext::gTol) const;
    bool isEqualTo(const KoGeMatrix3d& m, const KoGeTol& tol = KoGeContext::gTol) const;

    double entry[4][4];
};

// In line: the graphics of every exploded object are placed a point at a time.
inline KoGePoint3d operator*(const KoGeMatrix3d& m, const KoGePoint3d& p)
{
    const auto& e = m.entry;
    KoGePoint3d r(e[0][0] * p.x + e[0][1] * p.y + e[0][2] * p.z + e[0][3],
                  e[1][0] * p.x + e[1][1] * p.y + e[1][2] * p.z + e[1][3],
                  e[2][0] * p.x + e[2][1] * p.y + e[2][2] * p.z + e[2][3]);
    const double w = e[3][0] * p.x + e[3][1] * p.y + e[3][2] * p.z + e[3][3];
    if (w != 1.0 && w != 0.0)
        r.set(r.x / w, r.y / w, r.z / w);
    return r;
}
KoGeVector3d operator*(const KoGeMatrix3d& m, const KoGeVector3d& v);
