// A whole grip drag as the framework runs it: hover, drag through a constraint with the guides
// on screen, a typed length, and the end.
#include "GripSession.h"

#include "EditDimensions/OxaEditDimensionLength.h"
#include "EditDimensions/OxaGripDimensionsLength.h"
#include "EditDimensions/OxaGripDimensionsPosition.h"
#include "Grips/OxaGripConstrainToLineSegment.h"
#include "Grips/OxaGripConstrainToPlaneLineLine.h"
#include "OxaGripDrag.h"
#include "db/KoDbDimData.h"
#include "ed/jig/KoGiTransientManager.h"

#include "OxaDbWall.h"

#include <cmath>
#include <utility>
#include <vector>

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

// A value the hot dimension refuses leaves the grip where it is, and the drag says so.
TEST_F(GripDrag, ARefusedValueIsReportedAsRefused)
{
    OxaGripConstrainToLineSegment seg(&grip, KoGePoint3d(0, 0, 0), KoGePoint3d(10, 0, 0));
    grip.setBasePoint(KoGePoint3d(4, 0, 0));
    OxaRefPtr<OxaGripDimSetValue> setValue(new OxaGripDimSetValue(&grip));
    OxaGripDimensionsLength dims(&grip, setValue, KoGePoint3d(0, 0, 0), KoGeVector3d(0, 1, 0),
                                 KoGeVector3d(0, 0, 1), KoGeVector3d(0, 0, 1), 1.0, 0, 3);
    OxaGripDrag drag(&grip, &seg, &dims, 1.0);
    drag.begin(KoGePoint3d(4, 0, 0));
    ASSERT_NE(dims.hotDimension(), nullptr);
    dims.hotDimension()->setUpperBound(8.0);
    drag.move(KoGePoint3d(6, 1, 0));

    struct Case {
        double value;
        Kova::ErrorStatus status;
    };
    for (const Case& c : {Case{9.0, Kova::eOutOfRange}, Case{std::nan(""), Kova::eInvalidInput}}) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(drag.typeValue(c.value), c.status);
        EXPECT_EQ(grip.proposedPoint(), KoGePoint3d(6, 0, 0));
    }
    EXPECT_EQ(drag.typeValue(8.0), Kova::eOk) << "a bound itself is taken";
    EXPECT_EQ(grip.proposedPoint(), KoGePoint3d(8, 0, 0));
    drag.end();
}

// A value that puts the grip beyond the end of its locus is refused, whatever the dimension's
// own bounds; the drag goes on from where the grip was.
TEST_F(GripDrag, AValueBeyondTheConstraintsLimitIsRefused)
{
    OxaGripConstrainToLineSegment seg(&grip, KoGePoint3d(0, 0, 0), KoGePoint3d(10, 0, 0));
    grip.setBasePoint(KoGePoint3d(4, 0, 0));
    OxaRefPtr<OxaGripDimSetValue> setValue(new OxaGripDimSetValue(&grip));
    OxaGripDimensionsLength dims(&grip, setValue, KoGePoint3d(0, 0, 0), KoGeVector3d(1, 0, 0),
                                 KoGeVector3d(0, 0, 1), KoGeVector3d(0, 0, 1), 1.0, 0, 3);
    OxaGripDrag drag(&grip, &seg, &dims, 1.0);
    drag.begin(KoGePoint3d(4, 0, 0));
    drag.move(KoGePoint3d(6, 1, 0));
    EXPECT_EQ(drag.typeValue(12.0), Kova::eOutOfRange);
    EXPECT_EQ(grip.proposedPoint(), KoGePoint3d(6, 0, 0));
    EXPECT_EQ(badge(), nullptr) << "the refused value leaves no limit badge behind";
    EXPECT_EQ(drag.typeValue(9.0), Kova::eOk);
    EXPECT_EQ(grip.proposedPoint(), KoGePoint3d(9, 0, 0));
    EXPECT_EQ(drag.end(), KoGePoint3d(9, 0, 0));
}

// The grip's coordinates typed one after the other lock it onto lines through what was typed:
// the framework tells the constraint which lock each dimension's value sets, with nothing set up
// by the owner beyond the constraint and the dimension set.
TEST_F(GripDrag, TypedCoordinatesReachTheConstraintsLocks)
{
    grip.setBasePoint(KoGePoint3d(2, 3, 0));
    const KoGeVector3d x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
    OxaGripConstrainToPlaneLineLine locks(&grip, x, y, z);
    OxaRefPtr<OxaGripDimSetValue> xValue(new OxaGripDimSetValue(&grip));
    OxaRefPtr<OxaGripDimSetValue> yValue(new OxaGripDimSetValue(&grip));
    OxaGripDimensionsPosition dims(&grip, xValue, yValue, KoGePoint3d(0, 0, 0), x, y, z, 1.0, false);
    OxaGripDrag drag(&grip, &locks, &dims, 1.0);
    drag.begin(KoGePoint3d(2, 3, 0));
    ASSERT_EQ(drag.hotDimensions().length(), 2);
    KoDbDimData* xData = dims.xDimension()->dimension();
    KoDbDimData* yData = dims.yDimension()->dimension();
    ASSERT_TRUE(xData && xData->isFocal());

    ASSERT_EQ(drag.typeValue(5.0), Kova::eOk);
    EXPECT_EQ(grip.proposedPoint(), KoGePoint3d(5, 3, 0));
    drag.move(KoGePoint3d(2, 9, 4));
    EXPECT_EQ(grip.proposedPoint(), KoGePoint3d(5, 9, 0)) << "the x value holds while the cursor moves";

    xData->setBitFlags(KoDbDimData::kDimEditable);
    yData->setBitFlags(KoDbDimData::kDimEditable | KoDbDimData::kDimFocal);
    ASSERT_EQ(drag.typeValue(7.0), Kova::eOk);
    EXPECT_TRUE(locks.allInnerConstraintsInitialized());
    drag.move(KoGePoint3d(-9, 1, 0));
    EXPECT_EQ(grip.proposedPoint(), KoGePoint3d(5, 7, 0)) << "both values hold";

    EXPECT_EQ(drag.end(), KoGePoint3d(5, 7, 0));
    EXPECT_EQ(xValue->dynamicConstraintSwitch(), nullptr) << "the drag's switch goes with the drag";
    EXPECT_EQ(yValue->dynamicConstraintSwitch(), nullptr);
}

// A set value that changes the object itself, recording what it was handed: the offset form
// reports an offset, the plain form none; either may refuse.
class ObjectValue : public OxaGripDimSetValue {
public:
    ObjectValue(OxaGrip* grip, bool offsetForm, Kova::ErrorStatus answer)
        : OxaGripDimSetValue(grip), m_offsetForm(offsetForm), m_answer(answer)
    {
    }
    Kova::ErrorStatus setDimValue2(OxaDbEntity* entity, double value, KoGeVector3d& applied) override
    {
        if (!m_offsetForm)
            return Kova::eNotApplicable;
        calls.push_back({entity, value});
        if (m_answer == Kova::eOk)
            applied = KoGeVector3d(value, 0, 0);
        return m_answer;
    }
    Kova::ErrorStatus setDimValue2(OxaDbEntity* entity, double value) override
    {
        calls.push_back({entity, value});
        return m_answer;
    }
    std::vector<std::pair<OxaDbEntity*, double>> calls;

private:
    bool m_offsetForm;
    Kova::ErrorStatus m_answer;
};

// A typed value whose set value changes the object goes to the object (and only there when it
// is given), the grip shows the offset the object reports, and a refusal is passed on with the
// grip left where it was.
TEST_F(GripDrag, ATypedValueReachesTheSetValueThatChangesTheObject)
{
    OxaDbWall wall;
    struct Case {
        const char* name;
        bool offsetForm;
        Kova::ErrorStatus answer;
        KoGePoint3d grip;
    };
    for (const Case& c : {Case{"offset form", true, Kova::eOk, {7, 0, 0}}, Case{"plain form", false, Kova::eOk, {4, 0, 0}},
                          Case{"refused", false, Kova::eInvalidInput, {4, 0, 0}},
                          Case{"refused offset", true, Kova::eInvalidInput, {4, 0, 0}}}) {
        SCOPED_TRACE(c.name);
        grip.setBasePoint(KoGePoint3d(4, 0, 0));
        auto* value = new ObjectValue(&grip, c.offsetForm, c.answer);
        OxaGripDimensionsLength dims(&grip, OxaRefPtr<OxaGripDimSetValue>(value), KoGePoint3d(0, 0, 0),
                                     KoGeVector3d(1, 0, 0), KoGeVector3d(0, 0, 1), KoGeVector3d(0, 0, 1), 1.0, 0, 3);
        OxaGripDrag drag(&grip, nullptr, &dims, 1.0);
        drag.begin(KoGePoint3d(4, 0, 0));
        ASSERT_NE(dims.hotDimension(), nullptr);
        dims.hotDimension()->setUpperBound(8.0);

        EXPECT_EQ(drag.typeValue(9.0, &wall), Kova::eOutOfRange) << "the hot dimension's bounds hold";
        EXPECT_TRUE(value->calls.empty());
        EXPECT_EQ(drag.typeValue(3.0, &wall), c.answer);
        ASSERT_EQ(value->calls.size(), 1u);
        EXPECT_EQ(value->calls[0].first, &wall);
        EXPECT_EQ(value->calls[0].second, 3.0);
        EXPECT_EQ(grip.proposedPoint(), c.grip);
        EXPECT_EQ(drag.entityTookValue(), c.answer == Kova::eOk);
        drag.move(KoGePoint3d(5, 0, 0));
        EXPECT_FALSE(drag.entityTookValue()) << "a cursor move is left to the grip's move";
        drag.end();
    }
}

} // namespace
