#include "ge/KoGeMatrix3d.h"

#include "ge/KoGeLinearEnt3d.h"
#include "ge/KoGePlane.h"
#include "ge/KoGeScale3d.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <utility>

const KoGeMatrix3d KoGeMatrix3d::kIdentity;

KoGeMatrix3d KoGeMatrix3d::operator*(const KoGeMatrix3d& m) const
{
    // Each entry sums from 0.0 in the order k = 0..3 (so a product of zeros is +0): a row at a
    // time, so that the four entries of a row are worked out together.
    KoGeMatrix3d r;
    for (int i = 0; i < 4; ++i) {
        const double a0 = entry[i][0], a1 = entry[i][1], a2 = entry[i][2], a3 = entry[i][3];
        for (int j = 0; j < 4; ++j)
            r.entry[i][j] = 0.0 + a0 * m.entry[0][j] + a1 * m.entry[1][j] + a2 * m.entry[2][j] + a3 * m.entry[3][j];
    }
    return r;
}

KoGeMatrix3d& KoGeMatrix3d::operator*=(const KoGeMatrix3d& m)
{
    return *this = *this * m;
}

KoGeMatrix3d& KoGeMatrix3d::setToIdentity()
{
    return *this = kIdentity;
}

KoGeMatrix3d& KoGeMatrix3d::preMultBy(const KoGeMatrix3d& leftSide)
{
    return *this = leftSide * *this;
}

KoGeMatrix3d& KoGeMatrix3d::postMultBy(const KoGeMatrix3d& rightSide)
{
    return *this = *this * rightSide;
}

KoGeMatrix3d& KoGeMatrix3d::setToProduct(const KoGeMatrix3d& m1, const KoGeMatrix3d& m2)
{
    return *this = m1 * m2;
}

namespace {

// Bits of +0.0: the entries of a placement in a plane that the elimination never touches.
bool isPlusZero(double v)
{
    return std::bit_cast<std::uint64_t>(v) == 0;
}

// The whole elimination (inverseByFullElimination) for a placement in the plane (a linear part that keeps z apart,
// finite entries, +0 where the plane needs zeros, a last row 0 0 0 1), with the operations on the
// rows and columns it leaves as they are left out: the very same doubles, zeros' signs included.
// The rows of x and y are the only ones worked at the first two steps (the others hold zeros
// there, so are neither pivots nor changed); their z column stays a zero that the third step
// passes by, and it is not kept.
bool invertInPlane(const double (&m)[4][4], KoGeMatrix3d& inv, double tol)
{
    double largest = 1.0; // the last row's 1; the zeros and NaNs count for nothing
    for (double v : {m[0][0], m[0][1], m[1][0], m[1][1], m[2][2]})
        if (std::fabs(v) > largest)
            largest = std::fabs(v);
    const double limit = tol * largest;
    // The rows of x and y; their column 2 is left at its start.
    double r0[8] = {m[0][0], m[0][1], 0.0, m[0][3], 1.0, 0.0, 0.0, 0.0};
    double r1[8] = {m[1][0], m[1][1], 0.0, m[1][3], 0.0, 1.0, 0.0, 0.0};
    if (std::fabs(r1[0]) > std::fabs(r0[0]))
        std::swap(r0, r1);
    if (std::fabs(r0[0]) <= limit)
        return false;
    for (int j : {1, 3, 4, 5, 6, 7})
        r0[j] /= r0[0];
    if (const double f = r1[0]; f != 0.0)
        for (int j : {1, 3, 4, 5, 6, 7})
            r1[j] -= f * r0[j];
    if (std::fabs(r1[1]) <= limit)
        return false;
    for (int j : {3, 4, 5, 6, 7})
        r1[j] /= r1[1];
    if (const double f = r0[1]; f != 0.0)
        for (int j : {3, 4, 5, 6, 7})
            r0[j] -= f * r1[j];
    const double k = m[2][2];
    if (std::fabs(k) <= limit || 1.0 <= limit)
        return false;
    double r2[8] = {0.0, 0.0, k, m[2][3] / k, 0.0 / k, 0.0 / k, 1.0 / k, 0.0 / k};
    // The last step: the pivot row is 0 0 0 1 in the right half.
    for (double* row : {r0, r1, r2}) {
        const double f = row[3];
        if (f == 0.0)
            continue;
        row[4] -= f * 0.0;
        row[5] -= f * 0.0;
        row[6] -= f * 0.0;
        row[7] -= f * 1.0;
    }
    const double* rows[3] = {r0, r1, r2};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 4; ++j)
            inv.entry[i][j] = rows[i][j + 4];
    inv.entry[3][0] = inv.entry[3][1] = inv.entry[3][2] = 0.0;
    inv.entry[3][3] = 1.0;
    return true;
}

bool isInPlane(const double (&m)[4][4])
{
    for (const auto& row : m)
        for (double v : row)
            if (!std::isfinite(v))
                return false;
    return isPlusZero(m[0][2]) && isPlusZero(m[1][2]) && isPlusZero(m[2][0]) && isPlusZero(m[2][1]) &&
           isPlusZero(m[3][0]) && isPlusZero(m[3][1]) && isPlusZero(m[3][2]) && m[3][3] == 1.0;
}

} // namespace

bool KoGeMatrix3d::inverse(KoGeMatrix3d& inv, double tol) const
{
    // Placements of objects in the plane are inverted by the million in an explosion.
    return isInPlane(entry) ? invertInPlane(entry, inv, tol) : inverseByFullElimination(inv, tol);
}

bool KoGeMatrix3d::inverseByFullElimination(KoGeMatrix3d& inv, double tol) const
{
    // Gauss-Jordan with partial pivoting; a pivot small against the largest
    // entry means singular. The translation never serves as a pivot, so it does
    // not count: a transform far from the origin is no closer to singular.
    double a[4][8];
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            a[i][j] = entry[i][j];
            a[i][j + 4] = 0.0;
        }
        a[i][i + 4] = 1.0;
    }
    // The largest of the linear part and the last row (a NaN counts for nothing).
    double largest = 0.0;
    const auto weigh = [&largest](double v) {
        if (std::fabs(v) > largest)
            largest = std::fabs(v);
    };
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            weigh(entry[i][j]);
    for (int j = 0; j < 4; ++j)
        weigh(entry[3][j]);
    if (largest == 0.0)
        return false;
    // Column c is read last at step c (for the pivot and the factors), and only the right half is
    // the result: the columns up to c are left as they are from step c on.
    for (int c = 0; c < 4; ++c) {
        int p = c;
        for (int r = c + 1; r < 4; ++r)
            if (std::fabs(a[r][c]) > std::fabs(a[p][c]))
                p = r;
        if (std::fabs(a[p][c]) <= tol * largest)
            return false;
        if (p != c)
            for (int j = c; j < 8; ++j)
                std::swap(a[p][j], a[c][j]);
        const double d = a[c][c];
        for (int j = c + 1; j < 8; ++j)
            a[c][j] /= d;
        for (int r = 0; r < 4; ++r)
            if (r != c && a[r][c] != 0.0) {
                const double f = a[r][c];
                for (int j = c + 1; j < 8; ++j)
                    a[r][j] -= f * a[c][j];
            }
    }
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            inv.entry[i][j] = a[i][j + 4];
    return true;
}

KoGeMatrix3d KoGeMatrix3d::inverse(const KoGeTol& tol) const
{
    KoGeMatrix3d inv;
    return inverse(inv, tol.equalVector()) ? inv : *this;
}

KoGeMatrix3d KoGeMatrix3d::inverse() const
{
    return inverse(KoGeContext::gTol);
}

KoGeMatrix3d& KoGeMatrix3d::invert()
{
    return *this = inverse();
}

bool KoGeMatrix3d::isSingular(const KoGeTol& tol) const
{
    KoGeMatrix3d inv;
    return !inverse(inv, tol.equalVector());
}

KoGeMatrix3d KoGeMatrix3d::transpose() const
{
    KoGeMatrix3d t;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            t.entry[i][j] = entry[j][i];
    return t;
}

KoGeMatrix3d& KoGeMatrix3d::transposeIt()
{
    return *this = transpose();
}

double KoGeMatrix3d::det() const
{
    // Cofactor expansion along the first row of 2x2 minors pairs.
    const auto& m = entry;
    const double s0 = m[0][0] * m[1][1] - m[1][0] * m[0][1];
    const double s1 = m[0][0] * m[1][2] - m[1][0] * m[0][2];
    const double s2 = m[0][0] * m[1][3] - m[1][0] * m[0][3];
    const double s3 = m[0][1] * m[1][2] - m[1][1] * m[0][2];
    const double s4 = m[0][1] * m[1][3] - m[1][1] * m[0][3];
    const double s5 = m[0][2] * m[1][3] - m[1][2] * m[0][3];
    const double c5 = m[2][2] * m[3][3] - m[3][2] * m[2][3];
    const double c4 = m[2][1] * m[3][3] - m[3][1] * m[2][3];
    const double c3 = m[2][1] * m[3][2] - m[3][1] * m[2][2];
    const double c2 = m[2][0] * m[3][3] - m[3][0] * m[2][3];
    const double c1 = m[2][0] * m[3][2] - m[3][0] * m[2][2];
    const double c0 = m[2][0] * m[3][1] - m[3][0] * m[2][1];
    return s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
}

KoGeMatrix3d& KoGeMatrix3d::setTranslation(const KoGeVector3d& vec)
{
    entry[0][3] = vec.x;
    entry[1][3] = vec.y;
    entry[2][3] = vec.z;
    return *this;
}

KoGeMatrix3d& KoGeMatrix3d::setCoordSystem(const KoGePoint3d& origin, const KoGeVector3d& xAxis,
                                           const KoGeVector3d& yAxis, const KoGeVector3d& zAxis)
{
    setToIdentity();
    for (unsigned i = 0; i < 3; ++i) {
        entry[i][0] = xAxis[i];
        entry[i][1] = yAxis[i];
        entry[i][2] = zAxis[i];
        entry[i][3] = origin[i];
    }
    return *this;
}

void KoGeMatrix3d::getCoordSystem(KoGePoint3d& origin, KoGeVector3d& xAxis, KoGeVector3d& yAxis,
                                  KoGeVector3d& zAxis) const
{
    for (unsigned i = 0; i < 3; ++i) {
        xAxis[i] = entry[i][0];
        yAxis[i] = entry[i][1];
        zAxis[i] = entry[i][2];
        origin[i] = entry[i][3];
    }
}

KoGeMatrix3d& KoGeMatrix3d::setToTranslation(const KoGeVector3d& vec)
{
    return setToIdentity().setTranslation(vec);
}

KoGeMatrix3d& KoGeMatrix3d::setToRotation(double angle, const KoGeVector3d& axis, const KoGePoint3d& center)
{
    setToIdentity();
    const KoGeVector3d u = axis.normal();
    if (u.isZeroLength())
        return *this;
    const double c = std::cos(angle), s = std::sin(angle), t = 1.0 - c;
    const double r[3][3] = {{t * u.x * u.x + c, t * u.x * u.y - s * u.z, t * u.x * u.z + s * u.y},
                            {t * u.x * u.y + s * u.z, t * u.y * u.y + c, t * u.y * u.z - s * u.x},
                            {t * u.x * u.z - s * u.y, t * u.y * u.z + s * u.x, t * u.z * u.z + c}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            entry[i][j] = r[i][j];
    // p' = R (p - c) + c
    const KoGeVector3d cv = center.asVector();
    const KoGeVector3d rc = *this * cv;
    return setTranslation(cv - rc);
}

KoGeMatrix3d& KoGeMatrix3d::setToScaling(double scale, const KoGePoint3d& center)
{
    return setToScaling(KoGeScale3d(scale), center);
}

KoGeMatrix3d& KoGeMatrix3d::setToScaling(const KoGeScale3d& scale, const KoGePoint3d& center)
{
    setToIdentity();
    for (unsigned i = 0; i < 3; ++i) {
        entry[i][i] = scale[i];
        entry[i][3] = center[i] * (1.0 - scale[i]);
    }
    return *this;
}

KoGeMatrix3d& KoGeMatrix3d::setToMirroring(const KoGePlane& plane)
{
    setToIdentity();
    const KoGeVector3d n = plane.normal();
    const double d = n.dotProduct(plane.pointOnPlane().asVector());
    for (unsigned i = 0; i < 3; ++i) {
        for (unsigned j = 0; j < 3; ++j)
            entry[i][j] -= 2.0 * n[i] * n[j];
        entry[i][3] = 2.0 * d * n[i];
    }
    return *this;
}

KoGeMatrix3d& KoGeMatrix3d::setToMirroring(const KoGePoint3d& point)
{
    setToScaling(-1.0, point);
    return *this;
}

KoGeMatrix3d& KoGeMatrix3d::setToMirroring(const KoGeLine3d& line)
{
    return setToRotation(std::numbers::pi, line.direction(), line.pointOnLine());
}

KoGeMatrix3d& KoGeMatrix3d::setToAlignCoordSys(const KoGePoint3d& fromOrigin, const KoGeVector3d& fromXAxis,
                                               const KoGeVector3d& fromYAxis, const KoGeVector3d& fromZAxis,
                                               const KoGePoint3d& toOrigin, const KoGeVector3d& toXAxis,
                                               const KoGeVector3d& toYAxis, const KoGeVector3d& toZAxis)
{
    KoGeMatrix3d from, to;
    from.setCoordSystem(fromOrigin, fromXAxis, fromYAxis, fromZAxis);
    to.setCoordSystem(toOrigin, toXAxis, toYAxis, toZAxis);
    return *this = to * from.inverse();
}

KoGeMatrix3d& KoGeMatrix3d::setToPlaneToWorld(const KoGeVector3d& normal)
{
    const KoGeVector3d z = normal.normal();
    const KoGeVector3d x = z.perpVector().normal();
    return setCoordSystem(KoGePoint3d::kOrigin, x, z.crossProduct(x), z);
}

KoGeMatrix3d& KoGeMatrix3d::setToPlaneToWorld(const KoGePlane& plane)
{
    KoGePoint3d o;
    KoGeVector3d u, v;
    plane.getCoordSystem(o, u, v);
    return setCoordSystem(o, u, v, plane.normal());
}

KoGeMatrix3d& KoGeMatrix3d::setToWorldToPlane(const KoGeVector3d& normal)
{
    // The plane's axes are orthonormal, so the inverse is the transpose.
    return setToPlaneToWorld(normal).transposeIt();
}

KoGeMatrix3d& KoGeMatrix3d::setToWorldToPlane(const KoGePlane& plane)
{
    return setToPlaneToWorld(plane).invert();
}

KoGeMatrix3d KoGeMatrix3d::translation(const KoGeVector3d& vec)
{
    return KoGeMatrix3d().setToTranslation(vec);
}

KoGeMatrix3d KoGeMatrix3d::rotation(double angle, const KoGeVector3d& axis, const KoGePoint3d& center)
{
    return KoGeMatrix3d().setToRotation(angle, axis, center);
}

KoGeMatrix3d KoGeMatrix3d::scaling(double scale, const KoGePoint3d& center)
{
    return KoGeMatrix3d().setToScaling(scale, center);
}

KoGeMatrix3d KoGeMatrix3d::mirroring(const KoGePlane& plane)
{
    return KoGeMatrix3d().setToMirroring(plane);
}

KoGeMatrix3d KoGeMatrix3d::mirroring(const KoGePoint3d& point)
{
    return KoGeMatrix3d().setToMirroring(point);
}

KoGeMatrix3d KoGeMatrix3d::mirroring(const KoGeLine3d& line)
{
    return KoGeMatrix3d().setToMirroring(line);
}

KoGeMatrix3d KoGeMatrix3d::alignCoordSys(const KoGePoint3d& fromOrigin, const KoGeVector3d& fromXAxis,
                                         const KoGeVector3d& fromYAxis, const KoGeVector3d& fromZAxis,
                                         const KoGePoint3d& toOrigin, const KoGeVector3d& toXAxis,
                                         const KoGeVector3d& toYAxis, const KoGeVector3d& toZAxis)
{
    return KoGeMatrix3d().setToAlignCoordSys(fromOrigin, fromXAxis, fromYAxis, fromZAxis, toOrigin, toXAxis,
                                             toYAxis, toZAxis);
}

KoGeMatrix3d KoGeMatrix3d::worldToPlane(const KoGeVector3d& normal)
{
    return KoGeMatrix3d().setToWorldToPlane(normal);
}

KoGeMatrix3d KoGeMatrix3d::worldToPlane(const KoGePlane& plane)
{
    return KoGeMatrix3d().setToWorldToPlane(plane);
}

KoGeMatrix3d KoGeMatrix3d::planeToWorld(const KoGeVector3d& normal)
{
    return KoGeMatrix3d().setToPlaneToWorld(normal);
}

KoGeMatrix3d KoGeMatrix3d::planeToWorld(const KoGePlane& plane)
{
    return KoGeMatrix3d().setToPlaneToWorld(plane);
}

namespace {

KoGeVector3d column(const KoGeMatrix3d& m, int j)
{
    return {m.entry[0][j], m.entry[1][j], m.entry[2][j]};
}

bool isAffine(const KoGeMatrix3d& m, double tol)
{
    return std::fabs(m.entry[3][0]) <= tol && std::fabs(m.entry[3][1]) <= tol &&
           std::fabs(m.entry[3][2]) <= tol && std::fabs(m.entry[3][3] - 1.0) <= tol;
}

} // namespace

double KoGeMatrix3d::scale() const
{
    double s = 0.0;
    for (int j = 0; j < 3; ++j)
        s = std::fmax(s, column(*this, j).length());
    return s;
}

bool KoGeMatrix3d::isScaledOrtho(const KoGeTol& tol) const
{
    if (!isAffine(*this, tol.equalVector()))
        return false;
    const KoGeVector3d x = column(*this, 0), y = column(*this, 1), z = column(*this, 2);
    return x.isPerpendicularTo(y, tol) && y.isPerpendicularTo(z, tol) && z.isPerpendicularTo(x, tol);
}

bool KoGeMatrix3d::isUniScaledOrtho(const KoGeTol& tol) const
{
    if (!isScaledOrtho(tol))
        return false;
    const double lx = column(*this, 0).length(), ly = column(*this, 1).length(),
                 lz = column(*this, 2).length();
    const double limit = tol.equalVector() * lx;
    return std::fabs(lx - ly) <= limit && std::fabs(lx - lz) <= limit;
}

bool KoGeMatrix3d::isEqualTo(const KoGeMatrix3d& m, const KoGeTol& tol) const
{
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            const double limit = j == 3 && i < 3 ? tol.equalPoint() : tol.equalVector();
            if (std::fabs(entry[i][j] - m.entry[i][j]) > limit)
                return false;
        }
    return true;
}

KoGeVector3d operator*(const KoGeMatrix3d& m, const KoGeVector3d& v)
{
    const auto& e = m.entry;
    return {e[0][0] * v.x + e[0][1] * v.y + e[0][2] * v.z, e[1][0] * v.x + e[1][1] * v.y + e[1][2] * v.z,
            e[2][0] * v.x + e[2][1] * v.y + e[2][2] * v.z};
}
