// A whole grip drag as the framework runs it: hover, drag through a constraint with the guides
// on screen, a typed length, and the end.
#include "GripSession.h"

#include "EditDimensions/OxaEditDimensionLength.h"
#include "EditDimensions/OxaGripDimensionsLength.h"
#include "Grips/OxaGripConstrainToLineSegment.h"
#include "OxaGripDrag.h"
#include "db/KoDbDimData.h"
#include "ed/jig/KoGiTransientManager.h"

namespace {

using GripDrag = GripSession;

const kohost::KoGiRecording* guidesOnScreen(const OxaGripDrag& drag)
{
    const KoGiTransientManager::KoTransient* t =
        drag.guides() ? kogiGetTransientManager()->find(drag.guides()) : nullptr;
    return t ? &t->graphics : nullptr;
}

TEST_F(GripDrag, ASegmentGripDraggedAndTyped)
{
    // A grip at (4,0,0) on the segment from the origin to (10,0,0), its length shown from the
    // origin and editable.
    OxaGripConstrainToLineSegment seg(&grip, KoGePoint3d(0, 0, 0), KoGePoint3d(10, 0, 0));
    grip.setBasePoint(KoGePoint3d(4, 0, 0));
    OxaRefPtr<OxaGripDimSetValue> setValue(new OxaGripDimSetValue(&grip));
    OxaGripDimensionsLength dims(&grip, setValue, KoGePoint3d(0, 0, 0), KoGeVector3d(0, 1, 0),
                                 KoGeVector3d(0, 0, 1), KoGeVector3d(0, 0, 1), 1.0, 0, 3);
    OxaGripDrag drag(&grip, &seg, &dims, 1.0);

    ASSERT_EQ(drag.hover().length(), 1);
    drag.endHover();
    EXPECT_EQ(dims.hoverDimension(), nullptr) << "a hover ends with the set's clean-up";
    ASSERT_EQ(drag.hover().length(), 1) << "and the next hover shows the dimension again";

    drag.begin(KoGePoint3d(4, 0, 0));
    ASSERT_EQ(drag.hotDimensions().length(), 1);
    const kohost::KoGiRecording* shown = guidesOnScreen(drag);
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->empty()) << "no guides while the cursor is on the grip";

    ASSERT_EQ(drag.move(KoGePoint3d(7, 3, 0)), Kova::eOk);
    EXPECT_EQ(grip.proposedPoint(), KoGePoint3d(7, 0, 0)) << "the grip lands on the segment";
    shown = guidesOnScreen(drag);
    ASSERT_NE(shown, nullptr);
    EXPECT_FALSE(shown->empty());
    EXPECT_EQ(shown->front().traits.color, OxaGripConstraint::kGuideColor);
    EXPECT_DOUBLE_EQ(dims.hotDimension()->measurement(), 7.0);

    drag.move(KoGePoint3d(13, 1, 0));
    EXPECT_EQ(grip.proposedPoint(), KoGePoint3d(4, 0, 0)) << "beyond the end the grip goes back";
    EXPECT_EQ(guidesOnScreen(drag)->front().traits.color, OxaGripConstraint::kLimitColor);
    EXPECT_NE(badge(), nullptr);

    drag.move(KoGePoint3d(6, 1, 0));
    ASSERT_EQ(drag.typeValue(2.5), Kova::eOk);
    EXPECT_EQ(grip.proposedPoint(), KoGePoint3d(2.5, 0, 0));

    EXPECT_EQ(drag.end(), KoGePoint3d(2.5, 0, 0));
    EXPECT_EQ(badge(), nullptr);
    EXPECT_EQ(dims.hotDimension(), nullptr);
    EXPECT_TRUE(kogiGetTransientManager()->transients().empty()) << "the guides are gone";
    EXPECT_EQ(drag.typeValue(1.0), Kova::eNotApplicable);
}

} // namespace
