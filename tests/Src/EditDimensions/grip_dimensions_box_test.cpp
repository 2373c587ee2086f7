// The length-width and length-width-height dimension sets of a box-shaped object's grip.
#include "GripSession.h"

#include "EditDimensions/OxaEditDimensionLengthRotated.h"
#include "EditDimensions/OxaGripDimensionsLengthWidthHeight.h"
#include "db/KoDbDimData.h"
#include "db/entities/KoDbDimension.h"

#include <cmath>
#include <memory>

namespace {

using BoxDimensions = GripSession;

const KoGeVector3d kX(1, 0, 0), kY(0, 1, 0), kZ(0, 0, 1);

// Every call makes a separate value, so the length, width and height of one set never share one.
OxaRefPtr<OxaGripDimSetValue> setValueFor(OxaGrip& g)
{
    return OxaRefPtr<OxaGripDimSetValue>(new OxaGripDimSetValue(&g));
}

TEST_F(BoxDimensions, DirectionsPointTowardsTheGrip)
{
    grip.setBasePoint(KoGePoint3d(4, 3, 0));
    // The grip lies at +4 along x from the origin point, so the length direction (-2, 0, 0) is
    // turned round and brought to unit length. The width direction already points to the grip's +3
    // in y and stays.
    OxaGripDimensionsLengthWidth set(&grip, setValueFor(grip), setValueFor(grip), KoGePoint3d(0, 0, 0),
                                     KoGeVector3d(-2, 0, 0), kY, KoGeVector3d(0, 0, -1), 1.0, false);
    EXPECT_EQ(set.lengthDir(), kX);
    EXPECT_EQ(set.widthDir(), kY);
    EXPECT_EQ(set.normal(), KoGeVector3d(0, 0, -1)) << "turned to the viewer";
}

TEST_F(BoxDimensions, HoverShowsLengthAndWidthUntilTheNextRequest)
{
    grip.setBasePoint(KoGePoint3d(4, 3, 0));
    OxaGripDimensionsLengthWidth set(&grip, setValueFor(grip), setValueFor(grip), KoGePoint3d(0, 0, 0), kX,
                                     kY, kZ, 1.0, false);
    KoArray<KoDbDimData*> dims;
    ASSERT_EQ(set.getHoverDimensions(KoDbObjectId(), 0.0, dims), Kova::eOk);
    ASSERT_EQ(dims.length(), 2);
    ASSERT_EQ(set.hoverDimensionCount(), 2);
    // Index 0 is the length, from (0, 3, 0) to the grip at x = 4; index 1 is the width, measured
    // from y = 0 to 3.
    EXPECT_DOUBLE_EQ(set.hoverDimension(0)->measurement(), 4.0);
    EXPECT_DOUBLE_EQ(set.hoverDimension(1)->measurement(), 3.0);
    EXPECT_EQ(set.hoverDimension(0)->startPoint(), KoGePoint3d(0, 3, 0)) << "from the width side";
    EXPECT_FALSE(dims[0]->isEditable());
    // The data appended stay valid while the caller holds them.
    double m = 0;
    ASSERT_EQ(dims[1]->dimension()->measurement(m), Kova::eOk);
    EXPECT_DOUBLE_EQ(m, 3.0);

    // Invisible dimensions are still built and appended, only marked. Switching the hover
    // dimensions off, further down, is what leaves the list empty.
    set.setDimensionInvisible(true);
    KoArray<KoDbDimData*> again;
    set.getHoverDimensions(KoDbObjectId(), 0.0, again);
    ASSERT_EQ(again.length(), 2);
    EXPECT_TRUE(again[0]->isInvisible());
    set.cleanUp();
    EXPECT_EQ(set.hoverDimensionCount(), 0);
    set.setHoverDimension(false);
    KoArray<KoDbDimData*> none;
    set.getHoverDimensions(KoDbObjectId(), 0.0, none);
    EXPECT_EQ(none.length(), 0);
}

TEST_F(BoxDimensions, HotDimensionsFollowTheDragAndTakeTypedValues)
{
    grip.setBasePoint(KoGePoint3d(4, 3, 0));
    OxaRefPtr<OxaGripDimSetValue> length = setValueFor(grip), width = setValueFor(grip);
    OxaGripDimensionsLengthWidth set(&grip, length, width, KoGePoint3d(0, 0, 0), kX, kY, kZ, 1.0, true);
    set.setSpacingScale(2.0);
    KoArray<KoDbDimData*> dims;
    set.getHotDimensions(KoDbObjectId(), 0.0, dims);
    EXPECT_EQ(set.spacingScale(), 2.0) << "scale 0 keeps the scale";
    ASSERT_EQ(dims.length(), 2);
    EXPECT_TRUE(dims[0]->isEditable());
    EXPECT_FALSE(dims[0]->isFocal());
    EXPECT_TRUE(dims[1]->isFocal()) << "the width is focal";
    // Each value leads to its own dimension, so a length typed later goes through the length
    // dimension and not the width.
    EXPECT_EQ(length->hotDimension(), set.lengthDimension());
    EXPECT_EQ(width->hotDimension(), set.widthDimension());

    // One drag position with the end points expected after it. The length is measured along x and
    // the width along y, so the unequal y or x of a dimension's two points does not change its
    // value.
    struct Case {
        KoGePoint3d proposed;
        KoGePoint3d lengthStart, lengthEnd, widthStart, widthEnd;
    };
    // The base point is (4, 3, 0). A start point follows the grip outwards, as y = 5 and x = 6 in
    // the first row, but in the other rows it stays at the base point's 3 and 4 although the grip
    // has come inwards.
    const Case cases[] = {
        // The box grows: each dimension starts on the moved side.
        {{6, 5, 0}, {0, 5, 0}, {6, 5, 0}, {6, 0, 0}, {6, 5, 0}},
        // Below the origin's side the length dimension's end is held on it.
        {{2, -1, 0}, {0, 3, 0}, {2, 0, 0}, {4, 0, 0}, {2, -1, 0}},
        // Behind it, the width dimension's.
        {{-1, 2, 0}, {0, 3, 0}, {-1, 2, 0}, {4, 0, 0}, {0, 2, 0}},
    };
    // One set runs through all rows without a reset. The second row expects y = 3 again after the
    // first had 5, so the points must be worked out from the base point and not from the previous
    // drag.
    for (const Case& c : cases) {
        grip.setProposedPoint(c.proposed);
        set.updateDimensions(nullptr, &dims);
        EXPECT_EQ(set.lengthDimension()->startPoint(), c.lengthStart) << c.proposed.x;
        EXPECT_EQ(set.lengthDimension()->endPoint(), c.lengthEnd) << c.proposed.x;
        EXPECT_EQ(set.widthDimension()->startPoint(), c.widthStart) << c.proposed.x;
        EXPECT_EQ(set.widthDimension()->endPoint(), c.widthEnd) << c.proposed.x;
    }

    // A typed length counts from the origin's side; with the grip behind it, the other way.
    KoGeVector3d moved;
    // The last row left the grip at x = -1, so a typed 10 goes to x = -10. The y is the base
    // point's 3, not the dragged 2.
    ASSERT_EQ(length->setDimValue(10.0, KoGeVector3d(), moved), Kova::eOk);
    EXPECT_EQ(grip.proposedPoint(), KoGePoint3d(-10, 3, 0));
    grip.setProposedPoint(KoGePoint3d(6, 5, 0));
    // The update moves the length dimension's end in front of its start again. The typed length
    // takes its sign from there, so the same 10 now leads to x = +10.
    set.updateDimensions(nullptr, &dims);
    ASSERT_EQ(length->setDimValue(10.0, KoGeVector3d(), moved), Kova::eOk);
    EXPECT_EQ(grip.proposedPoint(), KoGePoint3d(10, 3, 0));

    set.cleanUp();
    EXPECT_EQ(set.lengthDimension(), nullptr);
    EXPECT_EQ(length->hotDimension(), nullptr) << "no set value reaches a deleted dimension";
}

TEST_F(BoxDimensions, HeightStandsOnTheEdgeFacingTheViewer)
{
    grip.setBasePoint(KoGePoint3d(4, 3, 2));
    OxaRefPtr<OxaGripDimSetValue> height = setValueFor(grip);
    // The edges tried are 0 at (0, 3), 1 at (4, 3) and 2 at (4, 0). The part of the view along the
    // plane decides: (0, -1) favours the side y = 0 and gives edge 2, (1, 1) the far corner and
    // edge 1, (-1, 0) the side x = 0 and edge 0.
    struct Case {
        KoGeVector3d view;
        int edge;
        KoGePoint3d bottom, top;
    };
    const Case cases[] = {
        {{0, -1, 1}, 2, {4, 0, 0}, {4, 0, 2}},
        {{1, 1, 1}, 1, {4, 3, 0}, {4, 3, 2}},
        {{-1, 0, 1}, 0, {0, 3, 0}, {0, 3, 2}},
        // Seen from below the dimension still runs down from the grip's level to the origin's.
        {{0, -1, -1}, 2, {4, 0, 0}, {4, 0, 2}},
        // All edges alike: the first tried.
        {{0, 0, 1}, 0, {0, 3, 0}, {0, 3, 2}},
    };
    for (const Case& c : cases) {
        // The view is given at construction, so every row needs its own set. The height value is
        // shared by all rows and must be linked anew each time, which the last check in the loop
        // confirms.
        OxaGripDimensionsLengthWidthHeight set(&grip, setValueFor(grip), setValueFor(grip), height,
                                               KoGePoint3d(0, 0, 0), kX, kY, kZ, c.view, 1.0);
        KoArray<KoDbDimData*> hover, hot;
        set.getHoverDimensions(KoDbObjectId(), 0.0, hover);
        ASSERT_EQ(hover.length(), 3);
        // The height comes after length and width, at index 2, in the hover list as well as in the
        // hot one.
        EXPECT_EQ(set.hoverDimension(2)->startPoint(), c.bottom) << c.view.x << c.view.y << c.view.z;
        EXPECT_EQ(set.hoverDimension(2)->endPoint(), c.top);
        set.getHotDimensions(KoDbObjectId(), 0.0, hot);
        ASSERT_EQ(hot.length(), 3);
        EXPECT_EQ(set.heightEdge(), c.edge);
        ASSERT_NE(set.heightDimension(), nullptr);
        EXPECT_EQ(set.heightDimension()->startPoint(), c.bottom);
        EXPECT_DOUBLE_EQ(set.heightDimension()->measurement(), 2.0);
        EXPECT_FALSE(hot[2]->isFocal());
        // The second extension line, at the top of the height dimension, is suppressed.
        EXPECT_TRUE(KoDbRotatedDimension::cast(hot[2]->dimension())->dimse2());
        EXPECT_EQ(height->hotDimension(), set.heightDimension());
    }
}

TEST_F(BoxDimensions, ShrinkingBoxPushesTheDimensionsOut)
{
    grip.setBasePoint(KoGePoint3d(4, 3, 2));
    OxaGripDimensionsLengthWidthHeight set(&grip, setValueFor(grip), setValueFor(grip), setValueFor(grip),
                                           KoGePoint3d(0, 0, 0), kX, kY, kZ, KoGeVector3d(0, -1, 1), 1.0);
    KoArray<KoDbDimData*> dims;
    set.getHotDimensions(KoDbObjectId(), 0.0, dims);
    ASSERT_EQ(set.heightEdge(), 2);

    // The length shrinks from 4 to 2 while the grip rises to 5.
    grip.setProposedPoint(KoGePoint3d(2, 3, 5));
    set.updateDimensions(nullptr, &dims);
    EXPECT_EQ(set.plane().pointOnPlane().z, 5.0) << "the plane follows the grip's height";
    EXPECT_EQ(set.lengthDimension()->baselineSpacing(), 0.0) << "the width did not shrink";
    EXPECT_EQ(set.widthDimension()->baselineSpacing(), 2.0);
    // Shrinking alone leaves the extension line offset at the constructed 1.
    EXPECT_EQ(set.widthDimension()->offset1(), 1.0);
    EXPECT_EQ(set.widthDimension()->startPoint(), KoGePoint3d(2, 0, 5));
    EXPECT_EQ(set.heightDimension()->startPoint(), KoGePoint3d(2, 0, 0));
    EXPECT_EQ(set.heightDimension()->endPoint(), KoGePoint3d(2, 0, 5));
    EXPECT_EQ(set.heightDimension()->baselineSpacing(), 2.0) << "with the width dimension";

    // Past the origin's side: the whole start length, and the extension lines grow by the overshoot.
    grip.setProposedPoint(KoGePoint3d(-1, 3, 2));
    set.updateDimensions(nullptr, &dims);
    EXPECT_EQ(set.widthDimension()->baselineSpacing(), 4.0);
    EXPECT_EQ(set.widthDimension()->offset1(), 2.0);
    EXPECT_EQ(set.heightDimension()->offset1(), 2.0);

    // Besides dropping the dimensions, cleanUp takes the plane from the dragged height back to the
    // base point's z = 2.
    set.cleanUp();
    EXPECT_EQ(set.heightDimension(), nullptr);
    EXPECT_EQ(set.plane().pointOnPlane().z, 2.0) << "back at the grip's height";
}

TEST_F(BoxDimensions, RuntimeClasses)
{
    EXPECT_STREQ(OxaGripDimensionsLengthWidth::desc()->myParent()->name(), L"OxaGripDimensions");
    EXPECT_STREQ(OxaGripDimensionsLengthWidthHeight::desc()->myParent()->name(), L"OxaGripDimensions");
    grip.setBasePoint(KoGePoint3d(1, 1, 1));
    OxaGripDimensionsLengthWidthHeight set(&grip, setValueFor(grip), setValueFor(grip), setValueFor(grip),
                                           KoGePoint3d(0, 0, 0), kX, kY, kZ, kZ, 1.0);
    // The cast follows the registered parents, and the height set is registered directly under
    // OxaGripDimensions. Code looking for a length-width set will not find this one.
    EXPECT_EQ(OxaGripDimensionsLengthWidth::cast(&set), nullptr) << "not a length-width set to the host";
    EXPECT_NE(OxaGripDimensionsLengthWidthHeight::cast(&set), nullptr);
}

} // namespace
