// The rotated length edit dimension: a length measured across a fixed offset direction, its
// host dimension, the sign of what it measures and the displacement of a typed length.
#include "GripSession.h"

#include "EditDimensions/OxaEditDimensionLengthRotated.h"
#include "db/KoDbDimData.h"
#include "db/entities/KoDbDimension.h"

#include <cmath>
#include <memory>
#include <numbers>

namespace {

using EditDimensionRotated = GripSession;

// Offset direction kY and normal kZ serve most tests here. Their cross product is (1, 0, 0), so
// these dimensions measure along x and ignore any difference in y.
const KoGeVector3d kZ(0, 0, 1);
const KoGeVector3d kY(0, 1, 0);

// Gives null both when there is no dimension data and when the dimension is not a rotated one. The
// tests therefore assert the result before they read through it.
KoDbRotatedDimension* hostDim(OxaEditDimensionLengthRotated& d)
{
    KoDbDimData* data = d.dimension();
    return data ? KoDbRotatedDimension::cast(data->dimension()) : nullptr;
}

TEST_F(EditDimensionRotated, MeasuresAcrossTheOffsetDirection)
{
    // The offsets 1 and 2 run along kY from their own points: the start gives (0, 0 + 1, 0) and
    // the end (10, 4 + 2, 0). The dimension line passes through whichever lies farther out, here
    // the end at y = 6.
    OxaEditDimensionLengthRotated d(KoGePoint3d(0, 0, 0), KoGePoint3d(10, 4, 0), 1.0, 2.0, kY, kZ, nullptr,
                                    KoDbObjectId(), false);
    EXPECT_EQ(d.measuredDir(), KoGeVector3d(1, 0, 0));
    KoDbRotatedDimension* dim = hostDim(d);
    ASSERT_NE(dim, nullptr);
    EXPECT_EQ(dim->xLine1Point(), KoGePoint3d(0, 1, 0));
    EXPECT_EQ(dim->xLine2Point(), KoGePoint3d(10, 6, 0));
    EXPECT_EQ(dim->dimLinePoint(), KoGePoint3d(10, 6, 0)) << "the end lies out along the offset direction";
    EXPECT_NEAR(dim->rotation(), 0.0, 1e-12);
    EXPECT_DOUBLE_EQ(d.measurement(), 10.0);

    // Towards -y the start lies farther out; baseline spacing pushes the line on.
    d.setBaselineSpacing(0.5);
    // With the offset along -y the extension points are y = 0 - 1 = -1 at the start and 4 - 2 = 2
    // at the end. The start is now the outer one, and the baseline spacing of 0.5 takes the line
    // to y = -1.5. The rotation turns by half a circle, yet the length stays positive.
    d.flipSide();
    EXPECT_EQ(dim->dimLinePoint(), KoGePoint3d(0, -1.5, 0));
    EXPECT_NEAR(dim->rotation(), std::numbers::pi, 1e-12);
    EXPECT_DOUBLE_EQ(d.measurement(), 10.0);

    // The end is now at x = -3, behind the start, and the length still reads as a plain 3.
    d.updateDynamicPoint(KoGePoint3d(-3, 7, 0));
    EXPECT_DOUBLE_EQ(d.measurement(), 3.0);
    EXPECT_EQ(d.measuredDir(), KoGeVector3d(1, 0, 0)) << "moving the end does not turn the measured direction";
}

TEST_F(EditDimensionRotated, OffsetDirectionInAnotherPlane)
{
    // In the plane x = 0 with the offset along z, the length is measured along y.
    OxaEditDimensionLengthRotated d(KoGePoint3d(0, 0, 0), KoGePoint3d(0, 5, 3), 0.0, 0.0, kZ,
                                    KoGeVector3d(1, 0, 0), nullptr, KoDbObjectId(), false);
    // kZ x (1, 0, 0) is (0, 1, 0). The end's 3 along z falls on the offset direction, so only the
    // 5 along y counts.
    EXPECT_EQ(d.measuredDir(), KoGeVector3d(0, 1, 0));
    ASSERT_NE(hostDim(d), nullptr);
    EXPECT_DOUBLE_EQ(d.measurement(), 5.0);
}

TEST_F(EditDimensionRotated, PointsAlongTheOffsetFallBackToTheNormalSide)
{
    // The two points differ only along y, which is the offset direction, so they give no side to
    // measure towards. The direction then comes from offset x normal, and the length is zero.
    OxaEditDimensionLengthRotated d(KoGePoint3d(1, 1, 0), KoGePoint3d(1, 6, 0), 0.0, 0.0, kY, kZ, nullptr,
                                    KoDbObjectId(), false);
    EXPECT_EQ(d.measuredDir(), kY.crossProduct(kZ));
    ASSERT_NE(hostDim(d), nullptr);
    EXPECT_NEAR(d.measurement(), 0.0, 1e-12);
}

TEST_F(EditDimensionRotated, SignAndTypedLengths)
{
    OxaEditDimensionLengthRotated d(KoGePoint3d(0, 0, 0), KoGePoint3d(10, 4, 0), 0.0, 0.0, kY, kZ, nullptr,
                                    KoDbObjectId(), false);
    EXPECT_EQ(d.calculateOffsetVec(10.0), KoGeVector3d(0, 0, 0)) << "the measured length itself moves nothing";
    // The vector is the typed length less the present one, along the measured direction: 12.5 - 10
    // = 2.5 along x.
    EXPECT_EQ(d.calculateOffsetVec(12.5), KoGeVector3d(2.5, 0, 0));
    // The vector argument is zero in both calls, so the sign of the result comes from where the
    // end lies relative to the start.
    EXPECT_DOUBLE_EQ(d.preprocessedInput(KoGeVector3d(), 5.0), 5.0);
    d.updateDynamicPoint(KoGePoint3d(-2, 4, 0));
    EXPECT_DOUBLE_EQ(d.preprocessedInput(KoGeVector3d(), 5.0), -5.0) << "the end went behind the start";

    // Oblique but more than a quarter turn away from the positive direction: negative.
    d.updateDynamicPoint(KoGePoint3d(10, 4, 0));
    // Against the x axis, (-1, -3, 0) has cosine -1 / sqrt(10), an angle of about 108 degrees.
    // That is past the quarter turn, so the 10 is read back as -10.
    d.setPositiveMeasurementDir(KoGeVector3d(-1, -3, 0));
    ASSERT_NE(hostDim(d), nullptr);
    d.updateDimension();
    EXPECT_DOUBLE_EQ(d.measurement(), -10.0);
    // Every call turns the measured direction.
    d.setPositiveMeasurementDir(KoGeVector3d(0, 2, 0));
    // The length 2 of the given vector is dropped: the direction is kept as a unit vector.
    EXPECT_EQ(d.measuredDir(), kY);
    d.setPositiveMeasurementDir(KoGeVector3d(0, 0, 0));
    EXPECT_EQ(d.measuredDir(), kY) << "a zero direction is ignored";
}

TEST_F(EditDimensionRotated, UpdatesReachTheHostOnlyWhenSomethingChanged)
{
    OxaEditDimensionLengthRotated d(KoGePoint3d(0, 0, 0), KoGePoint3d(10, 0, 0), 1.0, 1.0, kY, kZ, nullptr,
                                    KoDbObjectId(), false);
    // The offset changes before the host dimension is first fetched, so the fetched one must
    // already show 3 and not the constructed 1.
    d.updateDimPointOffset1(3.0);
    EXPECT_EQ(d.offset1(), 3.0);
    KoDbRotatedDimension* dim = hostDim(d);
    ASSERT_NE(dim, nullptr);
    EXPECT_EQ(dim->xLine1Point(), KoGePoint3d(0, 3, 0));
    // Move the host dimension behind the object's back: an unchanged offset leaves it alone.
    dim->setXLine1Point(KoGePoint3d(9, 9, 9));
    // (9, 9, 9) is a marker. Any write to the host would put (0, 3, 0) back, so its survival shows
    // that an equal offset returns early.
    d.updateDimPointOffset1(3.0);
    EXPECT_EQ(dim->xLine1Point(), KoGePoint3d(9, 9, 9));
    // A change of one offset rewrites both extension points, which also clears the marker from the
    // first.
    d.updateDimPointOffset2(4.0);
    EXPECT_EQ(dim->xLine1Point(), KoGePoint3d(0, 3, 0));
    EXPECT_EQ(dim->xLine2Point(), KoGePoint3d(10, 4, 0));

    // The flags stand for the first and second extension line in that order, and reach the host
    // without a separate update.
    d.setEditDimSuppressExtLines(false, true);
    EXPECT_FALSE(dim->dimse1());
    EXPECT_TRUE(dim->dimse2());
    KoArray<KoDbDimData*> dims;
    d.getDimension(dims);
    EXPECT_EQ(dims.length(), 0) << "already built: nothing appended";
}

TEST_F(EditDimensionRotated, SetFacingTheReferenceKeepsMeasuringTheSameLength)
{
    OxaEditDimensionLengthRotated d;
    // Fetching the host dimension before set() makes set() work on an object that has already been
    // built from default values.
    ASSERT_NE(hostDim(d), nullptr);
    const KoGeVector3d slanted = KoGeVector3d(1, 1, 0).normal();
    d.set(KoGePoint3d(0, 0, 0), KoGePoint3d(3, 1, 0), 0.0, 0.0, slanted, kZ, KoGeVector3d(0, 0, -1), nullptr,
          KoDbObjectId(), true);
    EXPECT_EQ(d.normal(), KoGeVector3d(0, 0, -1));
    // Turning the normal to -z also turns slanted x normal from (1, -1, 0) to (-1, 1, 0), along
    // which the end lies behind the start. The measurement must still come out positive, about
    // 1.414.
    d.updateDimension();
    // Across (1,1) the points lie (3 - 1) / sqrt(2) apart.
    EXPECT_NEAR(d.measurement(), 2.0 / std::sqrt(2.0), 1e-9);
    EXPECT_EQ(hostDim(d)->normal(), KoGeVector3d(0, 0, -1));
}

TEST_F(EditDimensionRotated, TheHostCreatesItByName)
{
    KoRxClass* cls = OxaEditDimensionLengthRotated::desc();
    ASSERT_NE(cls, nullptr);
    EXPECT_STREQ(cls->myParent()->name(), L"OxaEditDimension");
    EXPECT_EQ(cls->proxyFlags(), 70);
    // The unique_ptr owns the created object. The cast below only borrows it, so d is valid as
    // long as made is.
    std::unique_ptr<KoRxObject> made(cls->create());
    auto* d = OxaEditDimensionLengthRotated::cast(made.get());
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(d->baseFlag());
    EXPECT_EQ(d->endPoint(), KoGePoint3d(10, 0, 0));
    EXPECT_EQ(d->offsetDir(), kY);
}

} // namespace
