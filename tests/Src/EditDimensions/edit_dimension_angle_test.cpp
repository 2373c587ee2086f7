// The angle edit dimension: its definition points, what it measures and with which sign, and
// how a typed angle (or arc length) is prepared and becomes the grip's displacement.
#include "GripSession.h"

#include "EditDimensions/OxaEditDimensionAngle.h"
#include "OxaRmCString.h"
#include "db/KoDbDimData.h"
#include "db/entities/KoDbDimension.h"

#include <cmath>
#include <memory>
#include <numbers>

namespace {

using EditDimensionAngle = GripSession;

// Gives an angle edit dimension two arm points, a point on the arc and a centre, then checks its
// own getters and the three-point angular host dimension it builds. Measuring runs from the points
// through the host dimension to measurement(), so the tests ask for the host dimension first.
// Typing runs the other way: the value gets its sign, is reduced or divided by the radius, and
// becomes a displacement that OxaGripDimSetValue applies to the grip. Angles are radians, and the
// default object spans the upper half circle of radius 10 about the origin, from west to east.
constexpr double kPi = std::numbers::pi;
const KoGeVector3d kZ(0, 0, 1);

// Asking for the data makes the object build its host dimension on first use, so this call also
// prepares measurement(). The result is null when there are no data or the host dimension is of
// another type.
KoDb3PointAngularDimension* hostDim(OxaEditDimensionAngle& d)
{
    KoDbDimData* data = d.dimension();
    return data ? KoDb3PointAngularDimension::cast(data->dimension()) : nullptr;
}

TEST_F(EditDimensionAngle, PlacementsOfTheDefinitionPoints)
{
    struct Case {
        OxaEditDimensionAngle::DimPlacement placement;
        KoGePoint3d x1, x2, arc;
    };
    // The arms have radius 10 and the offset is 1, so the extension points lie at 10 + 1 = 11
    // outside and 10 - 1 = 9 inside. The spacing of 0.5 moves only the arc, further in the same
    // direction: 11.5 outside, 8.5 inside and 1.525 at the centre.
    const Case cases[] = {
        {OxaEditDimensionAngle::kOutside, {-11, 0, 0}, {11, 0, 0}, {0, 11.5, 0}},
        {OxaEditDimensionAngle::kInside, {-9, 0, 0}, {9, 0, 0}, {0, 8.5, 0}},
        {OxaEditDimensionAngle::kAtCentre, {-1.025, 0, 0}, {1.025, 0, 0}, {0, 1.525, 0}},
    };
    for (const Case& c : cases) {
        OxaEditDimensionAngle d;
        d.set(KoGePoint3d(-10, 0, 0), KoGePoint3d(0, 10, 0), KoGePoint3d(10, 0, 0), KoGePoint3d(0, 0, 0),
              c.placement, kZ, 1.0, nullptr, KoDbObjectId(), true);
        // Set before hostDim() first builds the host dimension, so the arc point already includes
        // the spacing.
        d.setBaselineSpacing(0.5);
        KoDb3PointAngularDimension* dim = hostDim(d);
        ASSERT_NE(dim, nullptr);
        EXPECT_EQ(dim->centerPoint(), KoGePoint3d(0, 0, 0));
        EXPECT_EQ(dim->xLine1Point(), c.x1) << c.placement;
        EXPECT_EQ(dim->xLine2Point(), c.x2) << c.placement;
        EXPECT_EQ(dim->arcPoint(), c.arc) << c.placement;
        EXPECT_NEAR(d.measurement(), kPi, 1e-12);
    }
}

TEST_F(EditDimensionAngle, MeasurementSignFollowsTheRotationSense)
{
    // A quarter turn counter-clockwise from (10,0) to (0,10).
    OxaEditDimensionAngle d(KoGePoint3d(10, 0, 0), KoGePoint3d(7, 7, 0), KoGePoint3d(0, 10, 0),
                            KoGePoint3d(0, 0, 0), OxaEditDimensionAngle::kOutside, kZ, 0.0, nullptr, KoDbObjectId(),
                            false);
    ASSERT_NE(hostDim(d), nullptr);
    EXPECT_NEAR(d.measurement(), kPi / 2, 1e-12) << "unsigned without a rotation sense";
    // The sign comes from comparing the arc's direction with this sense: a counter-clockwise
    // quarter turn is negative once clockwise counts as positive. The tests call updateDimension()
    // after the change and before reading the measurement.
    d.setCCWRotationPositive(false);
    d.updateDimension();
    EXPECT_NEAR(d.measurement(), -kPi / 2, 1e-12);
    d.setCCWRotationPositive(true);
    d.updateDimension();
    EXPECT_NEAR(d.measurement(), kPi / 2, 1e-12);

    // A quarter turn clockwise against a counter-clockwise sense.
    KoGePoint3d centre(0, 0, 0);
    // The end points are the same in this call and the next; only the middle point tells which way
    // round the arc runs. Through (7,-7) it is the short way, clockwise, hence negative; through
    // (-7,7) it passes north and west, hence 3π/2.
    d.updateDimPoints(KoGePoint3d(10, 0, 0), KoGePoint3d(7, -7, 0), KoGePoint3d(0, -10, 0), centre);
    EXPECT_NEAR(d.measurement(), -kPi / 2, 1e-12);
    // The arc through the far side: three quarters counter-clockwise.
    d.updateDimPoints(KoGePoint3d(10, 0, 0), KoGePoint3d(-7, 7, 0), KoGePoint3d(0, -10, 0), centre);
    EXPECT_NEAR(d.measurement(), 3 * kPi / 2, 1e-12);

    // A point on the centre is ignored.
    d.updateDimPoints(KoGePoint3d(0, 0, 0), KoGePoint3d(-7, 7, 0), KoGePoint3d(0, 10, 0), centre);
    // An arm on the centre has no direction, so the first arm keeps the point from the earlier
    // call.
    EXPECT_EQ(d.firstArmPoint(), KoGePoint3d(10, 0, 0));
}

TEST_F(EditDimensionAngle, DynamicPointMovesTheCentreToTheArcThroughThePoints)
{
    OxaEditDimensionAngle d;
    // Builds the host dimension before the points move, so the checks below show that the existing
    // one follows.
    ASSERT_NE(hostDim(d), nullptr);
    d.updateDynamicPoint(KoGePoint3d(-10, 0, 0));
    EXPECT_EQ(d.secondArmPoint(), KoGePoint3d(10, 0, 0)) << "onto the first arm point: ignored";
    // (-10,0), (0,10) and (0,-10) lie on the circle about the origin.
    d.updateDynamicPoint(KoGePoint3d(0, -10, 0));
    EXPECT_EQ(d.centre(), KoGePoint3d(0, 0, 0));
    EXPECT_EQ(hostDim(d)->xLine2Point(), KoGePoint3d(0, -10, 0));
    // West to north, north to east and east to south are π/2 each. The result is positive although
    // the run is clockwise, because no rotation sense was set.
    EXPECT_NEAR(d.measurement(), 3 * kPi / 2, 1e-12) << "clockwise over the top from west to south";

    // Without a centre argument the centre comes from the circle through the three points. Two
    // equal points fix no circle, so the whole set is refused; in the next call (2,0), (4,2) and
    // (6,0) are each 2 away from (4,0).
    d.updateDimPoints(KoGePoint3d(0, 0, 0), KoGePoint3d(0, 0, 0), KoGePoint3d(4, 0, 0));
    EXPECT_EQ(d.firstArmPoint(), KoGePoint3d(-10, 0, 0)) << "coinciding points are ignored";
    d.updateDimPoints(KoGePoint3d(2, 0, 0), KoGePoint3d(4, 2, 0), KoGePoint3d(6, 0, 0));
    EXPECT_EQ(d.centre(), KoGePoint3d(4, 0, 0));
}

TEST_F(EditDimensionAngle, TypedAnglesAreSignedAndReducedBelowATurn)
{
    struct Case {
        bool sense;      // setCCWRotationPositive was called
        bool ccw;        // with this value
        bool cursor;     // cursor position sensitive
        KoGeVector3d offset;
        double value, result;
    };
    const double rest = 7 - 2 * kPi;
    // A typed 7 loses one turn and leaves about 0.717, -7 keeps its sign, and exactly one turn
    // becomes 0. The value 1e12 holds about 1.6e11 turns, too many to take off one by one. In the
    // last row the clockwise sense and the cursor each change the sign, so the two cancel.
    const Case cases[] = {
        {false, false, false, {}, 7.0, rest},
        {false, false, false, {}, -7.0, -rest},
        {false, false, false, {}, 2 * kPi, 0.0},
        {false, false, false, {}, 1e12, std::fmod(1e12, 2 * kPi)},
        {true, false, false, {}, 1.0, -1.0},
        {true, true, false, {}, 1.0, 1.0},
        // The default arms run west to east; the cursor north of east is past half a turn.
        {false, false, true, {0, 5, 0}, 1.0, -1.0},
        {false, false, true, {0, -5, 0}, 1.0, 1.0},
        {true, false, true, {0, 5, 0}, 1.0, 1.0},
    };
    for (const Case& c : cases) {
        OxaEditDimensionAngle d;
        // Never calling the setter differs from calling it with false: unset leaves a typed value
        // positive, false negates it. Each row therefore needs a new object.
        if (c.sense)
            d.setCCWRotationPositive(c.ccw);
        d.setCursorPositionSensitive(c.cursor);
        EXPECT_NEAR(d.preprocessedInput(c.offset, c.value), c.result, 1e-9) << c.value << " " << c.offset.y;
    }
}

TEST_F(EditDimensionAngle, TypedAngleTurnsTheFirstArmAboutTheInitialCentre)
{
    OxaEditDimensionAngle d;
    // The first arm (-10,0) turned counter-clockwise by π/2 lands on (0,-10). The displacement is
    // counted from the second arm point, so it is (0,-10) - (10,0) = (-10,-10). With the clockwise
    // sense the arm lands on (0,10), which gives (-10,10).
    EXPECT_EQ(d.calculateOffsetVec(kPi / 2), KoGeVector3d(-10, -10, 0));
    d.setCCWRotationPositive(false);
    EXPECT_EQ(d.calculateOffsetVec(kPi / 2), KoGeVector3d(-10, 10, 0));

    // Through the framework: the grip lands where the typed angle puts it.
    OxaGrip g;
    // The base point equals the second arm point, so base plus displacement is the turned arm:
    // (10,0) + (-10,-10) = (0,-10).
    g.setBasePoint(KoGePoint3d(10, 0, 0));
    OxaGripDimSetValue setValue(&g);
    OxaEditDimensionAngle hot(KoGePoint3d(-10, 0, 0), KoGePoint3d(0, 10, 0), KoGePoint3d(10, 0, 0),
                              KoGePoint3d(0, 0, 0), OxaEditDimensionAngle::kOutside, kZ, 0.0, &setValue,
                              KoDbObjectId(), true);
    // Typed values are handled by the hot dimension, so it is registered before setDimValue() is
    // called.
    setValue.setHotDimension(&hot);
    KoGeVector3d result;
    ASSERT_EQ(setValue.setDimValue(kPi / 2, KoGeVector3d(), result), Kova::eOk) << "no bounds: accepted";
    EXPECT_EQ(g.proposedPoint(), KoGePoint3d(0, -10, 0));
    EXPECT_EQ(setValue.setDimValue(std::nan(""), KoGeVector3d(), result), Kova::eInvalidInput);
    EXPECT_EQ(setValue.setDimValue(INFINITY, KoGeVector3d(), result), Kova::eInvalidInput);
    // A rejected value must not move the grip; it stays where the last accepted one put it.
    EXPECT_EQ(g.proposedPoint(), KoGePoint3d(0, -10, 0));
    // π/2 is about 1.571 and was accepted above; with an upper bound of 1.0 the same input is out
    // of range.
    hot.setUpperBound(1.0);
    EXPECT_EQ(setValue.setDimValue(kPi / 2, KoGeVector3d(), result), Kova::eOutOfRange);
}

TEST_F(EditDimensionAngle, BoundsAreRadiansWhateverTheUnitGiven)
{
    OxaEditDimensionAngle d;
    EXPECT_EQ(d.checkRangeValidity(100.0), OxaEditDimension::kNoBounds);
    // The number is kept and only the unit is replaced: 0.5 given as millimetres is stored as 0.5
    // radians. With a lower bound alone the range stays open upwards.
    d.setLowerBound(0.5, OxaUnit::kMillimeters);
    ASSERT_NE(d.lowerBound(), nullptr);
    EXPECT_EQ(d.lowerBound()->unitType().unit(), OxaUnit::kRadians);
    EXPECT_EQ(d.lowerBound()->GetValue(), 0.5);
    EXPECT_EQ(d.checkRangeValidity(1.0), OxaEditDimension::kInRange);
    EXPECT_EQ(d.checkRangeValidity(0.1), OxaEditDimension::kBelowLower);
    // Again no conversion: 2.0 stays 2.0, which is why 3.0 lies above it.
    d.setUpperBound(2.0, OxaUnit::kFeet);
    EXPECT_EQ(d.upperBound()->unitType().unit(), OxaUnit::kRadians);
    EXPECT_EQ(d.checkRangeValidity(3.0), OxaEditDimension::kAboveUpper);
}

TEST_F(EditDimensionAngle, ArcLengthMode)
{
    OxaEditDimensionAngle d;
    d.setArcLengthMode(true);
    EXPECT_DOUBLE_EQ(d.processedValue(5.0), 0.5) << "a length on radius 10";
    d.setAlternateDimFactor(1e-9);
    EXPECT_DOUBLE_EQ(d.processedValue(5.0), 0.5) << "a vanishing factor is ignored";
    // The factor scales the typed length down before the radius does: 5 / 2 / 10 = 0.25.
    d.setAlternateDimFactor(2.0);
    EXPECT_DOUBLE_EQ(d.processedValue(5.0), 0.25);

    ASSERT_NE(hostDim(d), nullptr);
    // Half a turn on radius 10 is 10π, about 31.42. The factor of 2 is still set but does not
    // enter the measurement.
    EXPECT_NEAR(d.measurement(), 10 * kPi, 1e-9);
    EXPECT_EQ(hostDim(d)->dimensionText(), L"31.42");
    OxaRmCString text;
    d.setDimTextToDimFormat(text);
    EXPECT_STREQ(text.GetString(), L"31.42");

    // On the centre there is no radius to divide by.
    OxaEditDimensionAngle flat(KoGePoint3d(0, 0, 0), KoGePoint3d(0, 1, 0), KoGePoint3d(1, 0, 0),
                               KoGePoint3d(0, 0, 0), OxaEditDimensionAngle::kOutside, kZ, 0.0, nullptr,
                               KoDbObjectId(), true);
    // The first arm lies on the centre, so the radius is zero and the typed length comes back
    // unchanged.
    flat.setArcLengthMode(true);
    EXPECT_DOUBLE_EQ(flat.processedValue(5.0), 5.0);
}

TEST_F(EditDimensionAngle, BuiltOnceAndCreatedByName)
{
    OxaEditDimensionAngle d;
    // This call comes before the host dimension exists and has to be applied when it is built; the
    // later one has to reach the host dimension already there.
    d.setEditDimSuppressExtLines(true, false);
    KoArray<KoDbDimData*> dims;
    d.getDimension(dims);
    // Asking again with the same array must not append the data a second time.
    d.getDimension(dims);
    ASSERT_EQ(dims.length(), 1);
    EXPECT_TRUE(hostDim(d)->dimse1());
    d.setEditDimSuppressExtLines(false, true);
    EXPECT_FALSE(hostDim(d)->dimse1());
    EXPECT_TRUE(hostDim(d)->dimse2());

    KoRxClass* cls = OxaEditDimensionAngle::desc();
    ASSERT_NE(cls, nullptr);
    EXPECT_STREQ(cls->myParent()->name(), L"OxaEditDimension");
    EXPECT_EQ(cls->proxyFlags(), 70);
    // create() hands over a new object that the caller must delete, hence the unique_ptr.
    std::unique_ptr<KoRxObject> made(cls->create());
    auto* a = OxaEditDimensionAngle::cast(made.get());
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->baseFlag());
    EXPECT_EQ(a->firstArmPoint(), KoGePoint3d(-10, 0, 0));
}

} // namespace
