// Angle dimension sets of rotating grips: the pending points of a four-point set, the inside or
// outside placement, and the whole-angle and change-of-angle dimensions of a rotation grip.
#include "GripSession.h"

#include "EditDimensions/OxaEditDimensionAngle.h"
#include "EditDimensions/OxaGripDimensionsAngleDelta.h"
#include "db/KoDbDimData.h"

#include <cmath>
#include <numbers>

namespace {

using AngleDimensions = GripSession;

constexpr double kPi = std::numbers::pi;
const KoGeVector3d kZ(0, 0, 1);

// Each call makes a new set value tied to the given grip. Tests that later look at the value keep
// their own reference; the others leave it to the set.
OxaRefPtr<OxaGripDimSetValue> setValueFor(OxaGrip& g)
{
    return OxaRefPtr<OxaGripDimSetValue>(new OxaGripDimSetValue(&g));
}

TEST_F(AngleDimensions, FourPointSetTakesItsPointsFromTheOwner)
{
    // The points are the first arm, the arc point, the second arm and the centre. The normal (0,
    // 0, -2) faces away from the view direction kZ and is not of unit length; it comes out as kZ.
    OxaGripDimensionsAngle set(&grip, setValueFor(grip), KoGePoint3d(10, 0, 0), KoGePoint3d(7, 7, 0),
                               KoGePoint3d(0, 10, 0), KoGePoint3d(0, 0, 0), KoGeVector3d(0, 0, -2), kZ, 1.0,
                               0, 3);
    EXPECT_EQ(set.normal(), kZ) << "turned to the viewer";
    EXPECT_FALSE(set.isGripDependent());

    set.setAngle(0.0);
    EXPECT_EQ(*set.pendingArcPoint(), KoGePoint3d(10, 0, 0)) << "no angle: all on the first arm";
    EXPECT_EQ(*set.pendingSecondArm(), KoGePoint3d(10, 0, 0));
    // The second arm is the first one turned about the centre at its radius of 10. The arc point
    // is put halfway, at 45 degrees, so both coordinates are 10 / sqrt(2), about 7.07, in place of
    // the constructed (7, 7, 0).
    set.setAngle(kPi / 2);
    EXPECT_EQ(*set.pendingSecondArm(), KoGePoint3d(0, 10, 0));
    EXPECT_EQ(*set.pendingArcPoint(), KoGePoint3d(10 / std::sqrt(2.0), 10 / std::sqrt(2.0), 0));

    // An arm on the centre changes nothing; three arms one way all become the first.
    set.updateValues(KoGePoint3d(0, 0, 0), KoGePoint3d(1, 1, 0), KoGePoint3d(0, 5, 0), KoGePoint3d(0, 0, 0));
    EXPECT_EQ(*set.pendingFirstArm(), KoGePoint3d(10, 0, 0));
    set.updateValues(KoGePoint3d(2, 0, 0), KoGePoint3d(3, 0, 0), KoGePoint3d(5, 0, 0), KoGePoint3d(0, 0, 0));
    EXPECT_EQ(*set.pendingArcPoint(), KoGePoint3d(2, 0, 0));
    EXPECT_EQ(*set.pendingSecondArm(), KoGePoint3d(2, 0, 0));
    // Three points: the centre of the arc through them.
    set.updateValues(KoGePoint3d(5, 1, 0), KoGePoint3d(1, 5, 0), KoGePoint3d(-3, 1, 0));
    EXPECT_EQ(*set.pendingCentre(), KoGePoint3d(1, 1, 0));

    KoArray<KoDbDimData*> dims;
    set.getHotDimensions(KoDbObjectId(), 0.0, dims);
    ASSERT_EQ(dims.length(), 1);
    EXPECT_TRUE(dims[0]->isEditable());
    EXPECT_TRUE(dims[0]->isFocal());
    set.getHotDimensions(KoDbObjectId(), 0.0, dims);
    EXPECT_EQ(dims.length(), 2) << "the hot data are appended on every request";
    // The pending points reach the hot dimension only here. The arms (5, 1, 0) and (-3, 1, 0) lie
    // opposite each other about (1, 1, 0), hence half a turn; the sign is left open by the fabs.
    set.updateDimensions(nullptr, &dims);
    EXPECT_EQ(set.hotDimension()->centre(), KoGePoint3d(1, 1, 0));
    EXPECT_NEAR(std::fabs(set.hotDimension()->measurement()), kPi, 1e-9);
}

TEST_F(AngleDimensions, ThreePointSetFollowsTheGripAndIgnoresSetAngle)
{
    // The three-point constructor takes no second arm, because the grip supplies it. The base
    // point has to be in place before the set is built.
    grip.setBasePoint(KoGePoint3d(0, 10, 0));
    OxaRefPtr<OxaGripDimSetValue> value = setValueFor(grip);
    OxaGripDimensionsAngle set(&grip, value, KoGePoint3d(10, 0, 0), KoGePoint3d(7, 7, 0),
                               KoGePoint3d(0, 0, 0), kZ, kZ, 1.0, 0, 1);
    EXPECT_TRUE(set.isGripDependent());
    // The grip decides the angle in this set, so setAngle leaves no pending second arm behind.
    set.setAngle(1.0);
    EXPECT_EQ(set.pendingSecondArm(), nullptr);

    KoArray<KoDbDimData*> dims;
    set.getHotDimensions(KoDbObjectId(), 0.0, dims);
    ASSERT_NE(set.hotDimension(), nullptr);
    EXPECT_EQ(value->hotDimension(), set.hotDimension());
    EXPECT_FALSE(dims[0]->isFocal());
    // A new proposed point does not move the dimension by itself; updateDimensions carries it over
    // as the second arm. From (10, 0, 0) to (-10, 0, 0) is half a turn.
    grip.setProposedPoint(KoGePoint3d(-10, 0, 0));
    set.updateDimensions(nullptr, &dims);
    EXPECT_EQ(set.hotDimension()->secondArmPoint(), KoGePoint3d(-10, 0, 0));
    EXPECT_NEAR(set.hotDimension()->measurement(), kPi, 1e-9);

    // The test still holds its reference to the value, so it can check that cleanUp cut the link
    // to the hot dimension.
    set.cleanUp();
    EXPECT_EQ(value->hotDimension(), nullptr);
}

TEST_F(AngleDimensions, SmallArcsPutTheDimensionOutside)
{
    grip.setBasePoint(KoGePoint3d(0, 10, 0));
    // With radius 10 and offset 4 an inside dimension has 10 - 4 = 6 left to the centre. A spacing
    // of 5.9 still fits and keeps the offset 4; 6.1 does not, so the dimension goes outside and
    // takes the flip offset 2.5 instead.
    struct Case {
        double spacing;
        OxaEditDimensionAngle::DimPlacement placement;
        double offset;
    };
    // The arc point lies 10 from the centre; offset 4.
    for (const Case& c :
         {Case{5.9, OxaEditDimensionAngle::kInside, 4.0}, Case{6.1, OxaEditDimensionAngle::kOutside, 2.5}}) {
        OxaGripDimensionsAngle set(&grip, setValueFor(grip), KoGePoint3d(10, 0, 0), KoGePoint3d(0, 10, 0),
                                   KoGePoint3d(0, 0, 0), kZ, kZ, 4.0, 0, 1);
        // Flip offset and spacing are set before the hover request, since the placement is read
        // from the dimension that request builds.
        set.setFlipOffset(2.5);
        set.setSpacingDistance(c.spacing);
        KoArray<KoDbDimData*> dims;
        set.getHoverDimensions(KoDbObjectId(), 0.0, dims);
        ASSERT_NE(set.hoverDimension(), nullptr);
        EXPECT_EQ(set.hoverDimension()->placement(), c.placement) << c.spacing;
        EXPECT_EQ(set.hoverDimension()->offset(), c.offset) << c.spacing;
        EXPECT_FALSE(dims[0]->isEditable());
    }
}

// Holds a grip at (0, 10, 0), a quarter turn from the first arm (10, 0, 0), with one set value for
// the whole angle and one for its change. The members go before the base part, and set, declared
// last, goes first of all, so the set never outlives its values or the session's grip.
class RotationGrip : public GripSession {
protected:
    void SetUp() override
    {
        GripSession::SetUp();
        // A fatal failure in the base SetUp only returns from that function. Without this test the
        // lines below would run on a session that is not ready.
        if (HasFatalFailure())
            return;
        // The base point comes first because the set takes the start of the rotation from the
        // grip.
        grip.setBasePoint(KoGePoint3d(0, 10, 0));
        whole = setValueFor(grip);
        delta = setValueFor(grip);
        set.reset(new OxaGripDimensionsAngleDelta(&grip, whole, delta, KoGePoint3d(10, 0, 0),
                                                  KoGePoint3d(7, 7, 0), KoGePoint3d(0, 0, 0), kZ, kZ, 1.0,
                                                  true));
    }
    OxaRefPtr<OxaGripDimSetValue> whole, delta;
    std::unique_ptr<OxaGripDimensionsAngleDelta> set;
};

TEST_F(RotationGrip, WholeAndChangeOfAngle)
{
    EXPECT_FALSE(set->isReversed()) << "the arc point lies before the grip";
    // The constructor itself links the value to the set; no dimension has been requested yet.
    EXPECT_EQ(whole->dimensionSet(), set.get());
    KoArray<KoDbDimData*> dims;
    set->getHotDimensions(KoDbObjectId(), 0.0, dims);
    // The order is the reference, the whole angle and the change of angle, and the checks below
    // rely on these indices.
    ASSERT_EQ(dims.length(), 3);
    EXPECT_TRUE(dims[0]->isInvisible()) << "the reference";
    EXPECT_FALSE(dims[1]->isFocal());
    EXPECT_TRUE(dims[2]->isFocal()) << "the change of angle";
    EXPECT_EQ(delta->hotDimension(), set->deltaDimension());

    // On to the west: the whole angle is half a turn, the change a quarter.
    grip.setProposedPoint(KoGePoint3d(-10, 0, 0));
    KoGePoint3d mid;
    double a = 0;
    // This reads the grip's proposed point directly, before updateDimensions has run. The whole
    // angle starts at the first arm, so its middle is at 90 degrees; the change starts at the
    // grip's base point at 90 degrees, so its middle is at 135.
    set->getArcMidPointAndangle(OxaGripDimensions::kWholeAngle, mid, a);
    EXPECT_NEAR(a, kPi, 1e-9);
    EXPECT_EQ(mid, KoGePoint3d(0, 10, 0));
    set->getArcMidPointAndangle(OxaGripDimensions::kDeltaAngle, mid, a);
    EXPECT_NEAR(a, kPi / 2, 1e-9);
    EXPECT_EQ(mid, KoGePoint3d(-10 / std::sqrt(2.0), 10 / std::sqrt(2.0), 0));

    set->updateDimensions(nullptr, &dims);
    EXPECT_NEAR(set->hotDimension()->measurement(), kPi, 1e-9);
    EXPECT_NEAR(set->deltaDimension()->measurement(), kPi / 2, 1e-9);
    // The reference keeps the angle from the first arm to the base point, a quarter turn, however
    // far the grip is dragged.
    EXPECT_NEAR(set->referenceDimension()->measurement(), kPi / 2, 1e-9);
    // Whole angle and change would lie on each other at one scale. The whole angle, with pi
    // against pi / 2, gets twice the set's scale.
    EXPECT_EQ(set->hotDimension()->spacingScale(), 2 * set->spacingScale()) << "the larger stands out";

    // On the centre both stay at no angle.
    grip.setProposedPoint(KoGePoint3d(0, 0, 0));
    // The 5 is a marker: a grip on the centre has no direction, so the angle is not written, while
    // the middle point is still set, to the centre.
    a = 5;
    set->getArcMidPointAndangle(OxaGripDimensions::kWholeAngle, mid, a);
    EXPECT_EQ(a, 5) << "untouched";
    EXPECT_EQ(mid, KoGePoint3d(0, 0, 0));
}

TEST_F(RotationGrip, TypedAnglesArePrepared)
{
    double result = 0;
    // A typed angle beyond a full turn is brought back by one turn and keeps its sign: 7 - 6.283
    // is about 0.717, and -7 gives about -0.717.
    ASSERT_TRUE(set->preprocessedInput(whole.get(), KoGeVector3d(), 7.0, result));
    EXPECT_NEAR(result, 7 - 2 * kPi, 1e-12);
    ASSERT_TRUE(set->preprocessedInput(whole.get(), KoGeVector3d(), -7.0, result));
    EXPECT_NEAR(result, -7 + 2 * kPi, 1e-12);

    // The grip went clockwise from its start: the change counts the other way.
    ASSERT_TRUE(set->preprocessedInput(delta.get(), KoGeVector3d(5, -5, 0), 1.0, result));
    EXPECT_NEAR(result, -1.0, 1e-12);
    ASSERT_TRUE(set->preprocessedInput(delta.get(), KoGeVector3d(-5, -5, 0), 1.0, result));
    EXPECT_NEAR(result, 1.0, 1e-12);

    OxaGrip other;
    // This value belongs to neither angle of the set. The call reports false but still hands the
    // typed 9 through unchanged, replacing the marker 3.
    OxaGripDimSetValue foreign(&other);
    result = 3;
    EXPECT_FALSE(set->preprocessedInput(&foreign, KoGeVector3d(), 9.0, result));
    EXPECT_EQ(result, 9.0);

    // Through the framework: a typed change of a quarter turn counter-clockwise.
    KoArray<KoDbDimData*> dims;
    // The hot request links the change-of-angle dimension to its set value, which the typed input
    // below goes through.
    set->getHotDimensions(KoDbObjectId(), 0.0, dims);
    KoGeVector3d moved;
    // The vector (-1, 0, 0) points to the counter-clockwise side of the base point, so the quarter
    // turn is added: 90 + 90 = 180 degrees at radius 10.
    ASSERT_EQ(delta->setDimValue(kPi / 2, KoGeVector3d(-1, 0, 0), moved), Kova::eOk);
    EXPECT_EQ(grip.proposedPoint(), KoGePoint3d(-10, 0, 0));
}

TEST_F(RotationGrip, RuntimeClasses)
{
    EXPECT_STREQ(OxaGripDimensionsAngle::desc()->myParent()->name(), L"OxaGripDimensions");
    EXPECT_STREQ(OxaGripDimensionsAngleDelta::desc()->myParent()->name(), L"OxaGripDimensionsAngle");
    // The set is created as the derived class, so this cast succeeds only through the registered
    // parent.
    EXPECT_NE(OxaGripDimensionsAngle::cast(set.get()), nullptr);
}

} // namespace
