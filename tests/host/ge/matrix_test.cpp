/*
 * Checks KoGeMatrix3d mostly by moving known points and vectors and comparing them with values
 * worked out by hand. A matrix stands to the left of what it moves, so the rightmost factor of a
 * product acts first, and the expected numbers rest on that. Geometric results are compared within
 * a tolerance through expectPoint and expectVector, while the planar inverse and the sums inside a
 * product are compared to the exact double. The tests share helpers but no changing state, so they
 * do not depend on their order.
 */
#include "koge.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr double pi = std::numbers::pi;

// The tolerance is absolute and applies to each coordinate by itself, so large coordinates need a
// wider one than the default.
void expectPoint(const KoGePoint3d& got, const KoGePoint3d& want, double tol = 1e-9)
{
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.z, want.z, tol);
}

void expectVector(const KoGeVector3d& got, const KoGeVector3d& want, double tol = 1e-9)
{
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.z, want.z, tol);
}

// The axes need not be unit length or at right angles: the cases below pass oblique, sheared and
// even flat ones to get matrices that rotation and scaling cannot give.
KoGeMatrix3d coordSystem(KoGePoint3d o, KoGeVector3d x, KoGeVector3d y, KoGeVector3d z)
{
    return KoGeMatrix3d().setCoordSystem(o, x, y, z);
}

TEST(GeMatrix, InverseUndoesTheTransform)
{
    struct Case {
        std::string name;
        KoGeMatrix3d m;
    };
    const std::vector<Case> cases = {
        {"rotation about a point", KoGeMatrix3d::rotation(0.7, {1, 2, 3}, {4, -5, 6})},
        {"scaling about a point", KoGeMatrix3d::scaling(0.001, {10, 20, 30})},
        {"oblique axes", coordSystem({1, 2, 3}, {2, 0, 0}, {1, 3, 0}, {0.5, 0.5, 4})},
        {"mirror and translate",
         KoGeMatrix3d::mirroring(KoGePlane({1, 1, 1}, {0, 1, 1})) * KoGeMatrix3d::translation({-3, 8, 2})},
        {"permutation", coordSystem({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0})},
    };
    const KoGePoint3d p(3.5, -2.25, 7);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.m.isSingular());
        const KoGeMatrix3d inv = c.m.inverse();
        EXPECT_TRUE((c.m * inv).isEqualTo(KoGeMatrix3d::kIdentity, KoGeTol(1e-9, 1e-9)));
        expectPoint(inv * (c.m * p), p);
        // Holds for very small determinants too: scaling by 0.001 has determinant 1e-9 and its
        // inverse 1e9, and the product is still 1.
        EXPECT_NEAR(c.m.det() * inv.det(), 1.0, 1e-9);
    }
}

// Far from the origin, as site coordinates are: the distance makes no transform singular.
TEST(GeMatrix, TransformsFarFromTheOriginHaveAnInverse)
{
    for (const KoGeMatrix3d& m : {KoGeMatrix3d::translation({4e10, 1e10, 0}) * KoGeMatrix3d::scaling(0.01),
                                  KoGeMatrix3d::rotation(0.3, {0, 0, 1}, {3e11, -2e11, 0}) *
                                      KoGeMatrix3d::scaling(0.001)}) {
        ASSERT_FALSE(m.isSingular());
        const KoGePoint3d p(12.5, -7, 3);
        const KoGePoint3d back = m.inverse() * (m * p);
        // The rounding of far coordinates is magnified on the way back. The second transform puts
        // y near -1e11, where doubles lie 2^-16 (about 1.5e-5) apart, and undoing the scale of
        // 0.001 makes that about 0.015, so 1e-9 would be out of reach.
        EXPECT_NEAR(back.x, p.x, 0.1);
        EXPECT_NEAR(back.y, p.y, 0.1);
        EXPECT_NEAR(back.z, p.z, 0.1);
    }
}

// Placements in the plane (turns about z, mirrors, shears, scales, translations; pivots either
// way round, zero factors, signed zeros, tolerances that make them singular) and some that are
// not: the same answer and the same doubles as the whole elimination that inverted them all before,
// signs of zeros included, and nothing written when singular.
TEST(GeMatrix, APlacementInThePlaneIsInvertedToTheBitAsByTheWholeElimination)
{
    // Sets the upper left 2x2 block row by row, the z factor k and the translation. For example
    // planar(0, 1, 1, 0, 1, t) swaps x and y, which leaves a zero where the first pivot would be.
    const auto planar = [](double a, double b, double c, double d, double k, KoGeVector3d t) {
        KoGeMatrix3d m;
        m.entry[0][0] = a, m.entry[0][1] = b, m.entry[1][0] = c, m.entry[1][1] = d, m.entry[2][2] = k;
        return m.setTranslation(t);
    };
    std::vector<KoGeMatrix3d> cases = {
        KoGeMatrix3d::kIdentity,
        planar(1, 0, 0, 1, 1, {-0.0, 5, -0.0}),
        planar(0, 1, 1, 0, 1, {3, 0, 2}),
        planar(-1, 0, 0, -1, 1, {0, 0, 0}),
        planar(0.5, 2, 3, -0.25, 1, {1e9, -1e-9, 4}),
        planar(2, 1e-14, 0, 2, -3, {1, 2, 3}),
        planar(1, 1, 1, 1, 1, {1, 2, 3}),
        planar(1e-13, 0, 0, 1, 1, {0, 0, 0}),
        planar(1, 0, 0, 1, 1e-13, {0, 0, 1}),
        planar(1, 2, 3, 4, 5, {6, 7, 8}),
        KoGeMatrix3d::rotation(0.3, {1, 0, 0}),
        KoGeMatrix3d::scaling(0.001, {10, 20, 30}),
    };
    for (double angle : {0.0, -0.0, pi / 2, pi, -pi / 2, 3 * pi / 4, 0.1, 2.5, -3.0})
        for (const KoGeVector3d& t : {KoGeVector3d(0, 0, 0), KoGeVector3d(-0.0, 7.5, 0), KoGeVector3d(3e5, -2e5, 1)})
            cases.push_back(KoGeMatrix3d::translation(t) * KoGeMatrix3d::rotation(angle, KoGeVector3d::kZAxis));
    std::uint64_t seed = 99;
    // A repeatable sequence: the seed is fixed, and unsigned overflow wraps by definition. The
    // shift keeps the top 53 bits, as many as a double holds exactly, and dividing by 2^53 gives
    // [0, 1), which is stretched to [-10, 10).
    const auto next = [&seed] {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(seed >> 11) / 9007199254740992.0 * 20 - 10;
    };
    // One case in three also gets a random z factor; the others keep 1, as a plain placement in
    // the plane does.
    for (int i = 0; i < 300; ++i)
        cases.push_back(planar(next(), next(), next(), next(), i % 3 ? 1.0 : next(), {next(), next(), next()}));
    for (const KoGeMatrix3d& m : cases)
        for (double tol : {1e-12, 0.0, 0.2, 2.0}) {
            // Both outputs start as the same recognisable matrix. When m is singular neither may
            // be written, and a stray write by one of them shows up in the comparison of bytes.
            KoGeMatrix3d got = KoGeMatrix3d::mirroring(KoGePoint3d(1, 2, 3)), want = got;
            const bool inverted = m.inverse(got, tol), expected = m.inverseByFullElimination(want, tol);
            EXPECT_EQ(inverted, expected);
            // Comparing bytes tells -0.0 from 0.0, which == takes as equal.
            EXPECT_EQ(std::memcmp(got.entry, want.entry, sizeof got.entry), 0)
                << m.entry[0][0] << " " << m.entry[0][1] << " " << m.entry[1][0] << " " << m.entry[1][1] << " "
                << m.entry[2][2] << " tol " << tol;
        }
    // Into itself.
    KoGeMatrix3d self = planar(0.5, 2, 3, -0.25, 1, {1, 2, 3}), want;
    // The expected result has to be worked out first, because the next call overwrites its own
    // source.
    ASSERT_TRUE(self.inverseByFullElimination(want, 1e-12));
    ASSERT_TRUE(self.inverse(self, 1e-12));
    EXPECT_EQ(std::memcmp(self.entry, want.entry, sizeof self.entry), 0);
}

TEST(GeMatrix, SingularMatrixIsReportedAndLeftAsIs)
{
    // The third axis is the sum of the first two, so the axes span only a plane and the
    // determinant is 0.
    const KoGeMatrix3d flat = coordSystem({1, 1, 1}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0});
    EXPECT_TRUE(flat.isSingular());
    EXPECT_NEAR(flat.det(), 0.0, 1e-15);
    KoGeMatrix3d out;
    EXPECT_FALSE(flat.inverse(out, 1e-12));
    // The form that returns a matrix has no way to report failure: it hands back the matrix
    // itself, so a caller who needs to know must ask isSingular() or use the form returning bool.
    EXPECT_TRUE(flat.inverse().isEqualTo(flat));
    EXPECT_TRUE(KoGeMatrix3d::scaling(0.0).isSingular());
}

TEST(GeMatrix, RotationAboutAPoint)
{
    struct Case {
        double angle;
        KoGeVector3d axis;
        KoGePoint3d center, point, expected;
    };
    // Second row: the point lies (1, 0, 5) from the centre, a quarter turn about z makes that (0,
    // 1, 5), and adding the centre (1, 1, 0) back gives (1, 2, 5). A third of a turn about (1, 1,
    // 1) carries x to y.
    const std::vector<Case> cases = {
        {pi / 2, {0, 0, 1}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
        {pi / 2, {0, 0, 1}, {1, 1, 0}, {2, 1, 5}, {1, 2, 5}},
        {-pi / 2, {0, 0, 1}, {1, 1, 0}, {2, 1, 5}, {1, 0, 5}},
        {pi, {1, 0, 0}, {0, 2, 0}, {3, 3, 1}, {3, 1, -1}},
        // The axis length does not matter, its direction does.
        {pi / 2, {0, 10, 0}, {0, 0, 0}, {0, 0, 1}, {1, 0, 0}},
        {2 * pi / 3, {1, 1, 1}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
        {0.0, {0, 0, 1}, {5, 5, 5}, {1, 2, 3}, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        expectPoint(KoGeMatrix3d::rotation(c.angle, c.axis, c.center) * c.point, c.expected);
        KoGePoint3d p = c.point;
        expectPoint(p.rotateBy(c.angle, c.axis, c.center), c.expected);
        // Vectors only turn: the centre plays no part.
        KoGeVector3d v = c.point - c.center;
        expectVector(v.rotateBy(c.angle, c.axis), c.expected - c.center);
    }
}

TEST(GeMatrix, CoordinateSystems)
{
    const KoGePoint3d o(10, 20, 30);
    const KoGeVector3d x(0, 1, 0), y(-1, 0, 0), z(0, 0, 1);
    const KoGeMatrix3d m = coordSystem(o, x, y, z);
    // The origin plus 1, 2 and 3 times the axes: (10, 20, 30) + (0, 1, 0) + (-2, 0, 0) + (0, 0,
    // 3).
    expectPoint(m * KoGePoint3d(1, 2, 3), {10 - 2, 20 + 1, 33});
    KoGePoint3d go;
    KoGeVector3d gx, gy, gz;
    m.getCoordSystem(go, gx, gy, gz);
    expectPoint(go, o);
    expectVector(gx, x);
    expectVector(gy, y);
    expectVector(gz, z);

    // Aligning maps the "from" frame onto the "to" frame.
    const KoGeMatrix3d align =
        KoGeMatrix3d::alignCoordSys({1, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, o, x, y, z);
    expectPoint(align * KoGePoint3d(1, 0, 0), o);
    expectPoint(align * KoGePoint3d(2, 0, 0), o + x);
    expectPoint(align * KoGePoint3d(1, 1, 0), o + y);

    // Plane <-> world are inverse and follow the arbitrary-axis rule.
    for (const KoGeVector3d& n :
         {KoGeVector3d(0, 0, 1), KoGeVector3d(0, 0, -1), KoGeVector3d(1, 2, 3), KoGeVector3d(0.001, 0, 1)}) {
        const KoGeMatrix3d p2w = KoGeMatrix3d::planeToWorld(n);
        EXPECT_TRUE((p2w * KoGeMatrix3d::worldToPlane(n)).isEqualTo(KoGeMatrix3d::kIdentity));
        EXPECT_TRUE(p2w.isUniScaledOrtho());
        KoGeVector3d ortho;
        KoGeContext::gOrthoVector(n, ortho);
        expectVector(p2w * KoGeVector3d::kXAxis, ortho.normal());
        expectVector(p2w * KoGeVector3d::kZAxis, n.normal());
        EXPECT_NEAR(p2w.det(), 1.0, 1e-12); // right-handed
    }
    const KoGePlane plane(KoGePoint3d(1, 2, 3), KoGeVector3d(0, 1, 0), KoGeVector3d(0, 0, 1));
    // The plane's axes are y and z, so its normal is +x. The point lies (6, 3, 6) from the plane's
    // origin, which read along y, z and x is (3, 6, 6).
    expectPoint(KoGeMatrix3d::worldToPlane(plane) * KoGePoint3d(7, 5, 9), {3, 6, 6});
    expectPoint(KoGeMatrix3d::planeToWorld(plane) * KoGePoint3d(3, 6, 6), {7, 5, 9});
}

TEST(GeMatrix, MirroringAndScaling)
{
    const KoGePlane mirrorPlane({0, 0, 2}, {0, 0, 1});
    expectPoint(KoGeMatrix3d::mirroring(mirrorPlane) * KoGePoint3d(1, 2, 5), {1, 2, -1});
    expectPoint(KoGeMatrix3d::mirroring(KoGePoint3d(1, 1, 1)) * KoGePoint3d(2, 3, 4), {0, -1, -2});
    // About a line: the half-turn, so a normal along z turns upside down.
    const KoGeMatrix3d aboutLine = KoGeMatrix3d::mirroring(KoGeLine3d({0, 5, 0}, KoGeVector3d::kXAxis));
    expectPoint(aboutLine * KoGePoint3d(3, 6, 1), {3, 4, -1});
    expectVector(aboutLine * KoGeVector3d::kZAxis, -KoGeVector3d::kZAxis);
    // A mirror in a plane turns a right-handed frame into a left-handed one, so its determinant is
    // negative; the half-turn about a line keeps the handedness.
    EXPECT_LT(KoGeMatrix3d::mirroring(mirrorPlane).det(), 0.0);
    EXPECT_GT(aboutLine.det(), 0.0);

    // Offsets from the centre are what is scaled: (1, 0, -1) times 3, plus (1, 1, 1), gives (4, 1,
    // -2).
    expectPoint(KoGeMatrix3d::scaling(3, {1, 1, 1}) * KoGePoint3d(2, 1, 0), {4, 1, -2});
    const KoGeScale3d s(2, 3, 4);
    expectPoint(KoGeMatrix3d().setToScaling(s, {1, 1, 1}) * KoGePoint3d(2, 2, 2), {3, 4, 5});
    KoGeScale3d back;
    // The scale stands on the right so that it acts along the original axes before the turn, and
    // the factors 2, 3 and 4 can then be read back.
    back.extractScale(KoGeMatrix3d::rotation(0.3, {1, 1, 0}) * s.matrix());
    EXPECT_TRUE(back.isEqualTo(s, KoGeTol(1e-9, 1e-9)));
    // A mirror must not come back as the scale (1, 1, 1): the flipped x axis is reported as a
    // factor of -1.
    back.extractScale(KoGeMatrix3d::mirroring(KoGePlane::kYZPlane));
    EXPECT_TRUE(back.isEqualTo(KoGeScale3d(-1, 1, 1)));
}

TEST(GeMatrix, OrthogonalityTests)
{
    struct Case {
        const char* name;
        KoGeMatrix3d m;
        // Both ask for axes at right angles; uniScaledOrtho also asks for equal lengths. Neither
        // minds a translation or a mirror.
        bool uniScaledOrtho, scaledOrtho;
    };
    const std::vector<Case> cases = {
        {"identity", KoGeMatrix3d::kIdentity, true, true},
        {"rotation, scale and move",
         KoGeMatrix3d::rotation(1, {1, 2, 3}) * KoGeMatrix3d::scaling(5) *
             KoGeMatrix3d::translation({1, 2, 3}),
         true, true},
        {"mirror", KoGeMatrix3d::mirroring(KoGePlane::kZXPlane), true, true},
        {"uneven scale", KoGeScale3d(1, 2, 1).matrix(), false, true},
        {"shear", coordSystem({0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 1}), false, false},
        {"projective",
         [] {
             KoGeMatrix3d m;
             // An entry in the bottom row makes the divisor depend on x, so the matrix is no
             // longer affine and both tests must refuse it, although its axes are still at right
             // angles.
             m(3, 0) = 1;
             return m;
         }(),
         false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.m.isUniScaledOrtho(), c.uniScaledOrtho);
        EXPECT_EQ(c.m.isScaledOrtho(), c.scaledOrtho);
    }
    EXPECT_NEAR((KoGeMatrix3d::rotation(1, {0, 1, 0}) * KoGeMatrix3d::scaling(2.5)).scale(), 2.5, 1e-12);
}

TEST(GeMatrix, ProductOrder)
{
    // (T * R) p rotates first, then moves.
    const KoGeMatrix3d t = KoGeMatrix3d::translation({10, 0, 0});
    const KoGeMatrix3d r = KoGeMatrix3d::rotation(pi / 2, KoGeVector3d::kZAxis);
    expectPoint((t * r) * KoGePoint3d(1, 0, 0), {10, 1, 0});
    // Here the move comes first: (1, 0, 0) goes to (11, 0, 0), which the quarter turn carries to
    // (0, 11, 0).
    expectPoint((r * t) * KoGePoint3d(1, 0, 0), {0, 11, 0});
    KoGeMatrix3d m = r;
    expectPoint(m.preMultBy(t) * KoGePoint3d(1, 0, 0), {10, 1, 0});
    // preMultBy changed m itself, so it has to start again from r.
    m = r;
    expectPoint(m.postMultBy(t) * KoGePoint3d(1, 0, 0), {0, 11, 0});
}

// Each entry of a product is summed from +0 in the order of its terms: the entries a drawing files
// are then the same bytes however the product is worked out. A sum of negative zeros is +0, and
// terms that cancel only in that order leave the small one.
TEST(GeMatrix, ProductEntriesSumFromZeroInTheirOrder)
{
    KoGeMatrix3d a, b;
    for (unsigned i = 0; i < 4; ++i)
        for (unsigned j = 0; j < 4; ++j) {
            // Negative entries times the zeros in column 1 of b give terms of -0.0. A sum that
            // began with its first term instead of +0 would keep that sign.
            a(i, j) = -1.0 - i - j;
            b(i, j) = j == 1 ? 0.0 : 1.0;
        }
    // Grouping these as (1e16 - 1e16) + (1 + 1) would give 2, so the expected 1 pins down the
    // order.
    const double terms[4][2] = {{1e16, 1}, {1, 1}, {-1e16, 1}, {1, 1}};
    for (unsigned k = 0; k < 4; ++k) {
        a(2, k) = terms[k][0];
        b(k, 2) = terms[k][1];
    }
    const KoGeMatrix3d p = a * b;
    for (unsigned i = 0; i < 4; ++i) {
        EXPECT_EQ(p(i, 1), 0.0) << i;
        // The comparison above passes for -0.0 as well, so the sign needs its own check.
        EXPECT_FALSE(std::signbit(p(i, 1))) << i;
    }
    // ((1e16 + 1) - 1e16) + 1: the first 1 is lost to rounding, the last is not.
    EXPECT_EQ(p(2, 2), 1.0);
    KoGeMatrix3d q = a;
    EXPECT_EQ((q *= b)(2, 2), 1.0);
}

} // namespace
