// The length edit dimension: where its host dimension goes, the sign of what it measures, and
// how a typed length becomes the grip's displacement.
#include "GripSession.h"

#include "EditDimensions/OxaEditDimensionLength.h"
#include "db/KoDbDimData.h"
#include "db/entities/KoDbDimension.h"

#include <memory>

namespace {

using EditDimensionLength = GripSession;

// Puts a length edit dimension between a start and an end point and compares its directions, and
// the aligned host dimension it builds, with points worked out by hand. The offset direction runs
// across the line and places the host dimension; the measured direction runs along it and turns a
// typed length into a displacement from the initial end point. The tests build the host dimension
// through dimension() before they read measurement(), and some then move or flip it to see the
// existing one follow.
const KoGeVector3d kZ(0, 0, 1);

// Builds the host dimension on first use. Null means there are no data or the host dimension is
// not an aligned one.
KoDbAlignedDimension* hostDim(OxaEditDimensionLength& d)
{
    KoDbDimData* data = d.dimension();
    return data ? KoDbAlignedDimension::cast(data->dimension()) : nullptr;
}

TEST_F(EditDimensionLength, SideFormPlacesTheDimensionLeftOrRight)
{
    struct Case {
        bool right;
        double spacing;
        KoGeVector3d offsetDir;
        KoGePoint3d x1, x2, dimLine;
    };
    // Left and right are seen along start to end with the normal pointing at the viewer, so left
    // of +x is +y. The offset of 2 moves the extension points to y = 2 or -2, and the spacing
    // moves only the dimension line, to 2 + 1.5 = 3.5.
    const Case cases[] = {
        {false, 0.0, {0, 1, 0}, {0, 2, 0}, {10, 2, 0}, {0, 2, 0}},
        {true, 0.0, {0, -1, 0}, {0, -2, 0}, {10, -2, 0}, {0, -2, 0}},
        {false, 1.5, {0, 1, 0}, {0, 2, 0}, {10, 2, 0}, {0, 3.5, 0}},
    };
    for (const Case& c : cases) {
        OxaEditDimensionLength d(KoGePoint3d(0, 0, 0), KoGePoint3d(10, 0, 0), c.right, kZ, 2.0, nullptr,
                                 KoDbObjectId(), false);
        d.setBaselineSpacing(c.spacing);
        EXPECT_EQ(d.offsetDir(), c.offsetDir);
        KoDbAlignedDimension* dim = hostDim(d);
        ASSERT_NE(dim, nullptr);
        EXPECT_EQ(dim->xLine1Point(), c.x1);
        EXPECT_EQ(dim->xLine2Point(), c.x2);
        EXPECT_EQ(dim->dimLinePoint(), c.dimLine);
        EXPECT_DOUBLE_EQ(d.measurement(), 10.0);
    }
}

TEST_F(EditDimensionLength, EqualPointsFallBackToTheWorldAxes)
{
    for (bool right : {false, true}) {
        // Equal points give no line to take a side of, so the offset falls back to +y and the
        // measured direction to +x. With distinct points along x, the right side would have given
        // -y.
        OxaEditDimensionLength d(KoGePoint3d(3, 3, 0), KoGePoint3d(3, 3, 0), right, kZ, 1.0, nullptr,
                                 KoDbObjectId(), false);
        EXPECT_EQ(d.offsetDir(), KoGeVector3d(0, 1, 0)) << "the side flag has no effect";
        EXPECT_EQ(d.measuredDir(), KoGeVector3d(1, 0, 0));
    }
    OxaEditDimensionLength dflt;
    EXPECT_EQ(dflt.endPoint(), KoGePoint3d(10, 0, 0));
    EXPECT_EQ(dflt.offsetDir(), KoGeVector3d(0, 1, 0));
    EXPECT_EQ(dflt.measuredDir(), KoGeVector3d(1, 0, 0));
}

TEST_F(EditDimensionLength, ATypedLengthKeepsTheSideOfTheEndPoint)
{
    OxaEditDimensionLength d(KoGePoint3d(0, 0, 0), KoGePoint3d(10, 0, 0), KoGeVector3d(0, 1, 0), kZ, 1.0, nullptr,
                             KoDbObjectId(), false);
    EXPECT_DOUBLE_EQ(d.preprocessedInput(KoGeVector3d(), 5.0), 5.0);
    // The typed length is laid off from the start, giving (5,0,0), and the displacement is counted
    // from the end: 5 - 10 = -5.
    EXPECT_EQ(d.calculateOffsetVec(5.0), KoGeVector3d(-5, 0, 0));

    // The end point is now behind the start, against the measured direction, so a typed 5 becomes
    // -5 and the length stays on that side.
    d.updateDynamicPoint(KoGePoint3d(-3, 1, 0));
    EXPECT_DOUBLE_EQ(d.preprocessedInput(KoGeVector3d(), 5.0), -5.0);
    // From the initial end (10,0,0) to 5 units behind the initial start; the sideways part goes too.
    EXPECT_EQ(d.calculateOffsetVec(-5.0), KoGeVector3d(-15, 0, 0));
    // Two directions are perpendicular to (-3,1): along (1,3) and along (-1,-3). The reference
    // (0,1,0) given at construction picks the first, so the dimension line does not jump across.
    EXPECT_GT(d.offsetDir().y, 0.0) << "the side reference keeps the dimension line on its side";
    EXPECT_TRUE(d.offsetDir().isPerpendicularTo(KoGeVector3d(-3, 1, 0)));
}

TEST_F(EditDimensionLength, MeasurementIsSignedByThePositiveDirection)
{
    struct Case {
        KoGeVector3d positive;
        double measured;
    };
    // Only the sign is taken from the positive direction. An opposite one gives -10 and a
    // perpendicular one counts as positive; (1,1,0) still gives the full 10 and not a projection,
    // and the length of (3,0,0) does not scale the result.
    const Case cases[] = {{{-1, 0, 0}, -10.0}, {{0, 1, 0}, 10.0}, {{1, 1, 0}, 10.0}, {{3, 0, 0}, 10.0}};
    for (const Case& c : cases) {
        OxaEditDimensionLength d(KoGePoint3d(0, 0, 0), KoGePoint3d(10, 0, 0), false, kZ, 0.0, nullptr,
                                 KoDbObjectId(), false);
        d.setPositiveMeasurementDir(c.positive);
        ASSERT_NE(d.dimension(), nullptr);
        EXPECT_DOUBLE_EQ(d.measurement(), c.measured) << c.positive.x << "," << c.positive.y;
    }

    OxaEditDimensionLength d(KoGePoint3d(0, 0, 0), KoGePoint3d(10, 0, 0), false, kZ, 0.0, nullptr, KoDbObjectId(),
                             false);
    KoGeVector3d got(9, 9, 9);
    EXPECT_FALSE(d.hasPositiveMeasurementDir(got));
    d.setPositiveMeasurementDir(KoGeVector3d(0, 0, 0));
    EXPECT_FALSE(d.hasPositiveMeasurementDir(got)) << "a zero vector is ignored";
    d.setPositiveMeasurementDir(KoGeVector3d(0, 2, 0));
    // Directions are stored with unit length, so (0,0,4) is read back as (0,0,1).
    d.setPositiveMeasurementDir(KoGeVector3d(0, 0, 4));
    ASSERT_TRUE(d.hasPositiveMeasurementDir(got));
    EXPECT_EQ(got, KoGeVector3d(0, 0, 1)) << "the second call replaces the positive direction";
    EXPECT_EQ(d.measuredDir(), KoGeVector3d(0, 1, 0)) << "but the measured direction stays with the first";
    // Displacements follow the measured direction, not the replaced positive one: 4 along +y from
    // the start is (0,4,0), less the end (10,0,0) gives (-10,4,0).
    EXPECT_EQ(d.calculateOffsetVec(4.0), KoGeVector3d(-10, 4, 0));
}

TEST_F(EditDimensionLength, FlipSideLastsUntilTheNextMove)
{
    OxaEditDimensionLength side(KoGePoint3d(0, 0, 0), KoGePoint3d(10, 0, 0), true, kZ, 1.0, nullptr,
                                KoDbObjectId(), false);
    OxaEditDimensionLength dir(KoGePoint3d(0, 0, 0), KoGePoint3d(10, 0, 0), KoGeVector3d(0, 5, 0), kZ, 1.0, nullptr,
                               KoDbObjectId(), false);
    // The two constructor forms start on opposite sides, the first at -y and the second at +y, so
    // the checks are written relative to the direction found before the flip.
    for (OxaEditDimensionLength* d : {&side, &dir}) {
        const KoGeVector3d before = d->offsetDir();
        // The host dimension has to exist before the flip, so that the next check shows it being
        // moved and not just built in the new place.
        ASSERT_NE(d->dimension(), nullptr);
        d->flipSide();
        EXPECT_EQ(d->offsetDir(), -before);
        EXPECT_EQ(hostDim(*d)->xLine1Point(), KoGePoint3d(0, 0, 0) - before) << "the host dimension moved";
        // A move works the offset direction out again from the points, which drops the flip: the
        // extension point is the new end plus the original direction.
        d->updateDynamicPoint(KoGePoint3d(12, 0, 0));
        EXPECT_EQ(d->offsetDir(), before);
        EXPECT_EQ(hostDim(*d)->xLine2Point(), KoGePoint3d(12, 0, 0) + before);
        EXPECT_DOUBLE_EQ(d->measurement(), 12.0);
    }
}

TEST_F(EditDimensionLength, DimensionDataAreBuiltOnceAndAppendedOnce)
{
    OxaEditDimensionLength d(KoGePoint3d(0, 0, 0), KoGePoint3d(4, 0, 0), false, kZ, 1.0, nullptr, KoDbObjectId(),
                             false);
    // Suppression and flags are set before any data exist and must be applied when the data are
    // built.
    d.setEditDimSuppressExtLines(true, false);
    d.setFlags(OxaEditDimension::kFocal);
    KoArray<KoDbDimData*> dims;
    d.getDimension(dims);
    d.getDimension(dims);
    ASSERT_EQ(dims.length(), 1);
    EXPECT_EQ(dims[0], d.dimension());
    EXPECT_EQ(dims[0]->bitFlags(), static_cast<std::uint32_t>(KoDbDimData::kDimFocal));
    EXPECT_TRUE(hostDim(d)->dimse1());
    EXPECT_FALSE(hostDim(d)->dimse2());
    d.setEditable(true);
    // The array holds a pointer to the object's own data, so a later change shows through it
    // without another getDimension() call.
    EXPECT_TRUE(dims[0]->isEditable()) << "flag changes reach the data";
    d.setEditDimSuppressExtLines(false, true);
    EXPECT_FALSE(hostDim(d)->dimse1());
    EXPECT_TRUE(hostDim(d)->dimse2());

    d.cleanUp();
    // The old array still holds the pointer from before cleanUp(), so a new one is used to count
    // only the rebuilt data.
    KoArray<KoDbDimData*> again;
    d.getDimension(again);
    EXPECT_EQ(again.length(), 1) << "after cleanUp the data are built anew";
}

TEST_F(EditDimensionLength, SetWithAReferenceDirectionTurnsOnlyTheNormal)
{
    OxaEditDimensionLength d;
    // Left of +x under the +z normal is +y, so the offset of 2 gives (0,2,0). Had the side been
    // chosen after the normal was turned to -z, it would have been (0,-2,0).
    d.set(KoGePoint3d(0, 0, 0), KoGePoint3d(10, 0, 0), false, kZ, 2.0, KoGeVector3d(0, 0, -1), nullptr,
          KoDbObjectId(), true);
    EXPECT_EQ(d.normal(), KoGeVector3d(0, 0, -1));
    ASSERT_NE(d.dimension(), nullptr);
    EXPECT_EQ(hostDim(d)->xLine1Point(), KoGePoint3d(0, 2, 0)) << "the side chosen with the unreversed normal";
    EXPECT_EQ(hostDim(d)->normal(), KoGeVector3d(0, 0, -1));

    // A later set keeps the host dimension and moves it.
    d.set(KoGePoint3d(0, 0, 0), KoGePoint3d(0, 6, 0), KoGeVector3d(-1, 0, 0), kZ, 1.0, nullptr, KoDbObjectId(), true);
    // Brings the existing host dimension to the new points: the end (0,6,0) plus the offset of 1
    // along -x is (-1,6,0).
    d.updateDimension();
    EXPECT_EQ(hostDim(d)->xLine2Point(), KoGePoint3d(-1, 6, 0));
    EXPECT_DOUBLE_EQ(d.measurement(), 6.0);
}

TEST_F(EditDimensionLength, UpdateDimLineDirTakesOnlyADirectionAcrossTheLine)
{
    OxaEditDimensionLength d(KoGePoint3d(0, 0, 0), KoGePoint3d(10, 0, 0), false, kZ, 1.0, nullptr, KoDbObjectId(),
                             false);
    // (1,1,0) runs partly along the line, so it is refused and the old direction stays. (0,-3,0)
    // is square to the line and is taken at unit length.
    d.updateDimLineDir(KoGeVector3d(1, 1, 0));
    EXPECT_EQ(d.offsetDir(), KoGeVector3d(0, 1, 0));
    d.updateDimLineDir(KoGeVector3d(0, -3, 0));
    EXPECT_EQ(d.offsetDir(), KoGeVector3d(0, -1, 0));
}

TEST_F(EditDimensionLength, TheHostCreatesItByName)
{
    KoRxClass* cls = OxaEditDimensionLength::desc();
    ASSERT_NE(cls, nullptr);
    EXPECT_STREQ(cls->myParent()->name(), L"OxaEditDimension");
    EXPECT_EQ(cls->proxyFlags(), 70);
    // The new object belongs to the caller, and made must outlive d, which only points into it.
    std::unique_ptr<KoRxObject> made(cls->create());
    auto* d = OxaEditDimensionLength::cast(made.get());
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->baseFlag());
    EXPECT_EQ(d->endPoint(), KoGePoint3d(10, 0, 0));
}

} // namespace
