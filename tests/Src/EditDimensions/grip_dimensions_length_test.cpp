// Length grip dimensions: the hover and hot dimensions a grip shows, how they follow a drag, and
// a typed length that moves the grip through its set value.
#include "GripSession.h"

#include "EditDimensions/OxaEditDimensionLength.h"
#include "EditDimensions/OxaGripDimensionsLength.h"
#include "EditDimensions/OxaGripDimensionsLengthScale.h"
#include "db/KoDbDimData.h"
#include "db/entities/KoDbDimension.h"

#include <cmath>
#include <memory>

namespace {

const KoGeVector3d kX(1, 0, 0), kY(0, 1, 0), kZ(0, 0, 1);

// Each test starts with an undragged grip at (10, 0, 0) and a set value on that grip. It builds a
// set, requests dimensions, then plays the host: moveGrip for a drag step, acceptValue for a typed
// length. Here dims is the set itself, not an array of results.
class GripDimensionsLength : public GripSession {
protected:
    void SetUp() override
    {
        GripSession::SetUp();
        if (HasFatalFailure())
            return;
        grip.setBasePoint(KoGePoint3d(10, 0, 0));
        // Base and proposed point start out equal, so the drag offset is zero until a test moves
        // the grip.
        grip.setProposedPoint(KoGePoint3d(10, 0, 0));
        setValue.reset(new OxaGripDimSetValue(&grip));
    }
    // A set measuring from the origin to the grip, its dimension line above (towards y).
    OxaGripDimensionsLength* oneDrag(short editFlags = 3)
    {
        // Deletes the set of an earlier call, so its pointer must not be used again. The distance
        // 1.0 along y lifts the dimension line, hence y = 1 in the expected extension-line points.
        dims.reset(new OxaGripDimensionsLength(&grip, setValue, KoGePoint3d(0, 0, 0), kY, kZ, kZ, 1.0, 0, editFlags));
        return dims.get();
    }
    KoDbAlignedDimension* hostOf(KoDbDimData* data) const
    {
        return data ? KoDbAlignedDimension::cast(data->dimension()) : nullptr;
    }
    // The host's drag step: the grip moves, the hot dimensions follow.
    void moveGrip(const KoGePoint3d& p)
    {
        // The new position has to be on the grip before the update: both arguments of
        // updateDimensions are null, so a one-point set can learn it from the grip alone.
        grip.setProposedPoint(p);
        dims->updateDimensions(nullptr, nullptr);
    }

    OxaRefPtr<OxaGripDimSetValue> setValue;
    // Declared last and so destroyed first, while the set value and the grip it refers to still
    // exist.
    std::unique_ptr<OxaGripDimensionsLength> dims;
};

// Covers the life of the two dimensions: built at the first request, reused by later ones, deleted
// by cleanUp and built again on demand.
TEST_F(GripDimensionsLength, HoverAndHotDimensionsAreKeptUntilCleanUp)
{
    OxaGripDimensionsLength* set = oneDrag();
    // Lengthens the hover dimension along the measured line, 10 + 2 = 12, and must leave the hot
    // one ending at the grip.
    set->setHoverExtension(2.0);
    KoArray<KoDbDimData*> hover;
    ASSERT_EQ(set->getHoverDimensions(KoDbObjectId(), 0.5, hover), Kova::eOk);
    ASSERT_EQ(hover.length(), 1);
    EXPECT_EQ(hostOf(hover[0])->xLine2Point(), KoGePoint3d(12, 1, 0)) << "hover end moved by the extension";
    EXPECT_FALSE(hover[0]->isEditable());
    EXPECT_EQ(hover[0]->appData(), nullptr);
    // Kept to compare object identity later: a repeated request has to return this very dimension,
    // not an equal new one.
    OxaEditDimensionLength* hoverDim = set->hoverDimension();

    KoArray<KoDbDimData*> hot;
    set->getHotDimensions(KoDbObjectId(), 0.5, hot);
    ASSERT_EQ(hot.length(), 1);
    EXPECT_EQ(hostOf(hot[0])->xLine2Point(), KoGePoint3d(10, 1, 0)) << "the hot dimension has no extension";
    EXPECT_EQ(hot[0]->appData(), setValue.get());
    EXPECT_EQ(setValue->hotDimension(), set->hotDimension());
    OxaEditDimensionLength* hotDim = set->hotDimension();

    KoArray<KoDbDimData*> again;
    // The array is new, so a length of 0 shows that neither repeated request appended anything.
    set->getHoverDimensions(KoDbObjectId(), 0.5, again);
    set->getHotDimensions(KoDbObjectId(), 0.5, again);
    EXPECT_EQ(again.length(), 0) << "kept dimensions append their data once";
    EXPECT_EQ(set->hoverDimension(), hoverDim);
    EXPECT_EQ(set->hotDimension(), hotDim);

    // From here on hoverDim and hotDim point at deleted dimensions and are not touched again.
    set->cleanUp();
    EXPECT_EQ(set->hoverDimension(), nullptr);
    EXPECT_EQ(set->hotDimension(), nullptr);
    EXPECT_EQ(setValue->hotDimension(), nullptr) << "the set value no longer reaches a deleted dimension";
    set->getHotDimensions(KoDbObjectId(), 0.5, again);
    EXPECT_EQ(again.length(), 1) << "built anew after cleanUp";
}

// Value 1 in the flags makes the dimension editable and value 2 makes it focal, but focal counts
// only together with editable: 3 gives both, 1 editable alone, and 2 on its own gives neither.
TEST_F(GripDimensionsLength, EditFlagsMakeTheHotDimensionEditableAndFocal)
{
    struct Case {
        short editFlags;
        bool editable, focal;
    };
    for (const Case& c : {Case{3, true, true}, Case{1, true, false}, Case{0, false, false}, Case{2, false, false}}) {
        OxaGripDimensionsLength* set = oneDrag(c.editFlags);
        KoArray<KoDbDimData*> hot;
        set->getHotDimensions(KoDbObjectId(), 1.0, hot);
        ASSERT_EQ(hot.length(), 1);
        EXPECT_EQ(hot[0]->isEditable(), c.editable) << c.editFlags;
        EXPECT_EQ(hot[0]->isFocal(), c.focal) << c.editFlags;
        // Holds for every flag value, so a dimension that is not editable is still not marked
        // read-only.
        EXPECT_FALSE(hot[0]->bitFlags() & KoDbDimData::kDimReadOnly);
        // Both setters act at once on data already handed out, and focus can be switched on this
        // way even where the edit flags gave none.
        set->setDimensionInvisible(true);
        EXPECT_TRUE(hot[0]->isInvisible());
        set->setDimensionFocal(!c.focal);
        EXPECT_EQ(hot[0]->isFocal(), !c.focal);
    }
    // The hover dimension takes the invisible flag at its next request.
    KoArray<KoDbDimData*> hover;
    // dims still holds the set of the last pass, which was made invisible before it had a hover
    // dimension.
    dims->getHoverDimensions(KoDbObjectId(), 1.0, hover);
    EXPECT_TRUE(hover[0]->isInvisible());
}

// A typed length is laid off from the start point along the line to the grip's base point, not
// along the line to the cursor. With the cursor at (12, 3, 0), typing 7 gives (7, 0, 0). The side
// of the start that the cursor is on decides the sign.
TEST_F(GripDimensionsLength, ATypedLengthMovesTheGripAlongTheMeasurement)
{
    OxaGripDimensionsLength* set = oneDrag();
    KoArray<KoDbDimData*> hot;
    set->getHotDimensions(KoDbObjectId(), 1.0, hot);
    ASSERT_EQ(hot.length(), 1);

    moveGrip(KoGePoint3d(12, 3, 0));
    EXPECT_EQ(set->hotDimension()->endPoint(), KoGePoint3d(12, 3, 0)) << "the hot dimension follows the grip";
    EXPECT_DOUBLE_EQ(set->hotDimension()->measurement(), std::hypot(12.0, 3.0));
    // Passed in as the current drag and handed back as the new one, counted from the base point: 7
    // - 10 = -3.
    KoGeVector3d offset = grip.proposedPoint() - grip.basePoint();
    ASSERT_EQ(hot[0]->acceptValue(nullptr, 7.0, offset), Kova::eOk);
    EXPECT_EQ(offset, KoGeVector3d(-3, 0, 0));
    EXPECT_EQ(grip.proposedPoint(), KoGePoint3d(7, 0, 0));

    moveGrip(KoGePoint3d(-4, 0, 0));
    offset = grip.proposedPoint() - grip.basePoint();
    hot[0]->acceptValue(nullptr, 7.0, offset);
    EXPECT_EQ(grip.proposedPoint(), KoGePoint3d(-7, 0, 0)) << "behind the start the length counts backwards";

    set->hotDimension()->setUpperBound(5.0);
    // A recognisable value, so that an offset left untouched by the refusal can be told from one
    // that was reset.
    offset = KoGeVector3d(1, 1, 1);
    hot[0]->acceptValue(nullptr, 7.0, offset);
    EXPECT_EQ(offset, KoGeVector3d(1, 1, 1)) << "a refused value leaves the drag as it was";
    EXPECT_EQ(grip.proposedPoint(), KoGePoint3d(-7, 0, 0));

    // In the units of an alternate factor the typed value is converted first.
    set->hotDimension()->setUpperBound(1e9);
    set->hotDimension()->setAlternateDimFactor(2.0);
    // Brings the grip back from -7 to the positive side of the start, so the converted length 8 /
    // 2 = 4 counts forwards.
    moveGrip(KoGePoint3d(12, 0, 0));
    hot[0]->acceptValue(nullptr, 8.0, offset);
    EXPECT_EQ(grip.proposedPoint(), KoGePoint3d(4, 0, 0));
}

// Shows what a drag does for each type. With 0 the end follows the grip. With 2 the ends stay and
// the dimension line moves by the drag, 1 + 2 = 3. Type 3 does the same along the offset direction
// but ignores a drag against it, and 7 ignores the drag.
TEST_F(GripDimensionsLength, HotUpdatesByDimensionType)
{
    struct Case {
        int type;
        KoGePoint3d drag;
        KoGePoint3d x1, x2; // extension-line points of the hot dimension (offset 1 along y)
    };
    const Case cases[] = {
        {0, {13, 0, 0}, {0, 1, 0}, {13, 1, 0}},
        {2, {10, 2, 0}, {0, 3, 0}, {10, 3, 0}},
        {3, {10, 2, 0}, {0, 3, 0}, {10, 3, 0}},
        {3, {10, -2, 0}, {0, 1, 0}, {10, 1, 0}},
        {7, {13, 0, 0}, {0, 1, 0}, {10, 1, 0}},
    };
    for (const Case& c : cases) {
        // The grip is shared by the passes, so the drag of the previous case has to be undone
        // before the next set is built.
        grip.setProposedPoint(grip.basePoint());
        OxaGripDimensionsLength* set = oneDrag();
        set->setDimensionType(c.type);
        KoArray<KoDbDimData*> hot;
        set->getHotDimensions(KoDbObjectId(), 1.0, hot);
        moveGrip(c.drag);
        EXPECT_EQ(hostOf(hot[0])->xLine1Point(), c.x1) << "type " << c.type << " drag y " << c.drag.y;
        EXPECT_EQ(hostOf(hot[0])->xLine2Point(), c.x2) << "type " << c.type << " drag y " << c.drag.y;
    }
}

// A set built from two points does not depend on the grip. updateValues leaves a pair of points
// for the next update, which shows them and uses them up; the update after that returns to 0 and
// 5, wherever the grip is. The offset distance is 0.0 here, so the expected points have y = 0.
TEST_F(GripDimensionsLength, TwoPointSetsShowPendingPointsOnce)
{
    dims.reset(new OxaGripDimensionsLength(&grip, setValue, KoGePoint3d(0, 0, 0), KoGePoint3d(5, 0, 0), kY, kZ, kZ,
                                           0.0, 0, 3));
    EXPECT_FALSE(dims->isGripDependent());
    KoArray<KoDbDimData*> hot;
    dims->getHotDimensions(KoDbObjectId(), 1.0, hot);
    dims->updateValues(KoGePoint3d(1, 0, 0), KoGePoint3d(8, 0, 0));
    moveGrip(KoGePoint3d(20, 0, 0));
    EXPECT_EQ(hostOf(hot[0])->xLine1Point(), KoGePoint3d(1, 0, 0));
    EXPECT_EQ(hostOf(hot[0])->xLine2Point(), KoGePoint3d(8, 0, 0));
    moveGrip(KoGePoint3d(21, 0, 0));
    EXPECT_EQ(hostOf(hot[0])->xLine2Point(), KoGePoint3d(5, 0, 0)) << "back to the construction points";

    OxaGripDimensionsLength* one = oneDrag();
    one->updateValues(KoGePoint3d(1, 0, 0), KoGePoint3d(8, 0, 0));
    KoArray<KoDbDimData*> oneHot;
    one->getHotDimensions(KoDbObjectId(), 1.0, oneHot);
    moveGrip(KoGePoint3d(12, 0, 0));
    EXPECT_EQ(hostOf(oneHot[0])->xLine2Point(), KoGePoint3d(12, 1, 0)) << "a one-point set ignores updateValues";
}

// The given normal (0, 0, 3) looks away from the view direction (0, 0, -1), so it comes back
// reversed and with unit length.
TEST_F(GripDimensionsLength, ConstructionNormalAndSideFollowTheView)
{
    dims.reset(new OxaGripDimensionsLength(&grip, setValue, KoGePoint3d(0, 0, 0), kY, KoGeVector3d(0, 0, 3),
                                           KoGeVector3d(0, 0, -1), 1.0, 0, 3));
    EXPECT_EQ(dims->getNormal(), KoGeVector3d(0, 0, -1)) << "turned towards the viewer";
    EXPECT_EQ(dims->getStartEndVec(), kX);

    // Type 1 places by side; equal points put it on the left.
    grip.setBasePoint(KoGePoint3d(0, 0, 0));
    dims.reset(new OxaGripDimensionsLength(&grip, setValue, KoGePoint3d(0, 0, 0), kY, kZ, kZ, 1.0, 0, 3));
    EXPECT_TRUE(dims->getStartEndVec().isZeroLength());
    dims->setDimensionType(1);
    // The extension needs a direction to go in; with start and grip in one place there is none,
    // and both ends stay together.
    dims->setHoverExtension(4.0);
    KoArray<KoDbDimData*> hover;
    dims->getHoverDimensions(KoDbObjectId(), 1.0, hover);
    EXPECT_FALSE(dims->hoverDimension()->isPlaceDimOnRightSide());
    EXPECT_EQ(hostOf(hover[0])->xLine2Point(), hostOf(hover[0])->xLine1Point()) << "no extension without a vector";
}

TEST_F(GripDimensionsLength, ScaleSpacingAndPositiveDirection)
{
    OxaGripDimensionsLength* set = oneDrag();
    set->setSpacingScale(3.0);
    KoArray<KoDbDimData*> hover;
    // The dimension runs from 0 to 10 along x, so a positive direction of -x makes its measurement
    // -10. The zero vector after it must not erase that.
    set->setPositiveMeasurementDir(KoGeVector3d(-2, 0, 0));
    set->setPositiveMeasurementDir(KoGeVector3d(0, 0, 0));
    set->getHoverDimensions(KoDbObjectId(), 0.0, hover);
    EXPECT_DOUBLE_EQ(set->spacingScale(), 3.0) << "a zero scale leaves the set's scale";
    EXPECT_DOUBLE_EQ(set->hoverDimension()->spacingScale(), 0.0);
    EXPECT_DOUBLE_EQ(set->hoverDimension()->measurement(), -10.0) << "the earlier positive direction holds";
    // Pushes the set's own scale 3.0 into the hover dimension, which had been built with the
    // requested 0.0.
    set->update();
    EXPECT_DOUBLE_EQ(set->hoverDimension()->spacingScale(), 3.0);
}

// The first call passes y, which does not lie along the measured x axis, and changes nothing. The
// second passes -x, which does, although it points the other way, so the new direction is taken
// and the normal recomputed. It uses the set's own +x: -x cross -z would give -y.
TEST_F(GripDimensionsLength, ReorientTurnsOnlyAlongTheMeasuredLine)
{
    OxaGripDimensionsLength* set = oneDrag();
    set->reorient(kY, KoGeVector3d(0, 0, 1));
    EXPECT_EQ(set->getDirection(), kY);
    EXPECT_EQ(set->getNormal(), kZ);
    set->reorient(KoGeVector3d(-1, 0, 0), KoGeVector3d(0, 0, -1));
    EXPECT_EQ(set->getDirection(), KoGeVector3d(0, 0, -1));
    EXPECT_EQ(set->getNormal(), kY) << "x cross -z, facing the view";
}

TEST_F(GripDimensionsLength, ScaledVariantLabelsItsDimensions)
{
    // Built on the stack, so it is gone before the fixture's grip and set value. The three factors
    // are the offset distance 1.0, the label factor 2.5 and the spacing factor 0.5; a requested
    // scale of 2.0 thus becomes 2.0 * 0.5 = 1.0.
    OxaGripDimensionsLengthScale set(&grip, setValue, KoGePoint3d(0, 0, 0), kY, kZ, kZ, 1.0, 2.5, 0.5, 0, 3);
    KoArray<KoDbDimData*> hover, hot;
    set.getHoverDimensions(KoDbObjectId(), 2.0, hover);
    EXPECT_DOUBLE_EQ(set.spacingScale(), 1.0) << "the pixel scale spaced by the factor";
    EXPECT_DOUBLE_EQ(set.hoverDimension()->spacingScale(), 1.0);
    set.getHotDimensions(KoDbObjectId(), 2.0, hot);
    for (KoDbDimData* data : {hover[0], hot[0]}) {
        KoDbDimension* dim = data->dimension();
        EXPECT_EQ(dim->dimensionText(), L"Scaled <>");
        EXPECT_DOUBLE_EQ(dim->dimlfac(), 2.5);
        EXPECT_EQ(dim->dimtad(), 2);
        EXPECT_EQ(dim->dimtmove(), 2);
    }
    // Written out because moveGrip updates the fixture's dims, which is empty in this test.
    grip.setProposedPoint(KoGePoint3d(11, 0, 0));
    set.updateDimensions(nullptr, nullptr);
    KoGeVector3d offset = grip.proposedPoint() - grip.basePoint();
    // The label factor 2.5 plays no part in typed input: 4.0 puts the grip at 4.
    ASSERT_EQ(hot[0]->acceptValue(nullptr, 4.0, offset), Kova::eOk);
    EXPECT_EQ(grip.proposedPoint(), KoGePoint3d(4, 0, 0)) << "the typed value reaches the grip";
    EXPECT_STREQ(OxaGripDimensionsLengthScale::desc()->myParent()->name(), L"OxaGripDimensionsLength");
    EXPECT_STREQ(OxaGripDimensionsLength::desc()->myParent()->name(), L"OxaGripDimensions");
}

} // namespace
