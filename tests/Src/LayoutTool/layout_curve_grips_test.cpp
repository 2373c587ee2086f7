// Grips of a layout curve: dragged and typed node positions, offsets and spacing.
#include "GripSession.h"

#include "LayoutTool/OxaGripLayoutCurve.h"
#include "OxaDbDispRepSet.h"
#include "OxaDbLayoutCurve.h"
#include "db/KoDbBlockTable.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbObjectPointer.h"

#include <cmath>
#include <functional>
#include <memory>

namespace {

using Offset = OxaGripLayoutCurveOffsetStartAndEnd;

// A curve of length 10 in two legs: (0,0)-(6,0)-(6,4), start offset 2, spacing 2, one node.
class LayoutCurveGrips : public GripSession {
protected:
    // The base session comes up first because the curve needs its db(). A fatal failure inside
    // that call only leaves the called function, so HasFatalFailure() is asked before going on;
    // otherwise the lines below would run on a half-built session.
    void SetUp() override
    {
        GripSession::SetUp();
        if (HasFatalFailure())
            return;
        // The curve is created with new and handed to model space further down; from then on the
        // tests reach it through its id and never delete it.
        auto* c = new OxaDbLayoutCurve({{0, 0, 0}, {6, 0, 0}, {6, 4, 0}});
        c->setDatabaseDefaults(db());
        ASSERT_EQ(c->setStartOffset(2), Kova::eOk);
        ASSERT_EQ(c->setSpacing(2), Kova::eOk);
        c->appendNode({1, 0, 0});
        c->appendNode({3, 0, 0});
        KoDbObjectPointer<KoDbBlockTableRecord> space(db()->modelSpaceId(), KoDb::kForWrite);
        // Appending fills in the member id that the other helpers open the curve by. The object is
        // closed right after, so that those helpers can open it themselves.
        ASSERT_EQ(space->appendKoDbEntity(curve, c), Kova::eOk);
        c->close();
    }
    // Runs f on the curve opened for write and closes it when f returns. It returns void because
    // ASSERT_EQ can only leave a void function; if the open fails, f is not run and the test
    // carries on with a recorded failure.
    void withCurve(const std::function<void(OxaDbLayoutCurve*)>& f)
    {
        KoDbObjectPointer<OxaDbLayoutCurve> c(curve, KoDb::kForWrite);
        ASSERT_EQ(c.openStatus(), Kova::eOk);
        f(c.object());
    }
    // Builds a grip while the curve is open for read and closes the curve before returning. The
    // caller can therefore open it for write and pass that pointer to the grip's move. The extra
    // arguments follow the curve in the grip's constructor.
    template <class G, class... A> std::unique_ptr<G> make(A&&... args)
    {
        KoDbObjectPointer<OxaDbLayoutCurve> c(curve, KoDb::kForRead);
        return std::make_unique<G>(nullptr, c.object(), std::forward<A>(args)...);
    }
    // Copies the node's location out, so the result stays usable after the curve is closed.
    KoGePoint3d node(int index)
    {
        KoDbObjectPointer<OxaDbLayoutCurve> c(curve, KoDb::kForRead);
        OxaLayoutNode n;
        EXPECT_EQ(c->getLayoutCurveNodeAt(index, n), Kova::eOk);
        return n.location;
    }
    double value(double (OxaDbLayoutCurve::*get)() const)
    {
        KoDbObjectPointer<OxaDbLayoutCurve> c(curve, KoDb::kForRead);
        return (c.object()->*get)();
    }
    KoDbObjectId curve;
};

// With length 10, an end offset is checked against what the start offset leaves: 2 + 8 uses up the
// curve and is refused, 7.9 leaves 0.1. A start offset is checked against the length alone: 10 is
// refused, and 9.9 passes although the end offset is 1. Zero is allowed for both; negative and NaN
// input is not.
TEST_F(LayoutCurveGrips, TypedOffsetsMustLeaveRoomOnTheCurve)
{
    auto start = make<Offset>(Offset::kStart);
    // 7 is neither kStart nor kEnd. The table below shows such a grip acting on the end offset, so
    // anything but kStart is expected to mean the end.
    auto end = make<Offset>(static_cast<Offset::EndType>(7));
    OxaGripDimSetValueLinearLayoutCurveOffset startValue(start.get()), endValue(end.get());
    const struct {
        OxaGripDimSetValue* setValue;
        double typed;
        Kova::ErrorStatus expected;
    } cases[] = {{&endValue, 8, Kova::eInvalidInput}, {&endValue, 7.9, Kova::eOk},  {&endValue, 0, Kova::eOk},
                 {&endValue, -1, Kova::eInvalidInput}, {&startValue, 10, Kova::eInvalidInput},
                 {&startValue, 9.9, Kova::eOk},        {&startValue, 0, Kova::eOk},
                 {&startValue, NAN, Kova::eInvalidInput}};
    for (const auto& c : cases)
        withCurve([&](OxaDbLayoutCurve* cv) {
            // Both offsets go back to 2 and 1 before each case, since the limit for the end
            // depends on the stored start and an accepted value would carry over into the next
            // case.
            ASSERT_EQ(cv->setStartOffset(2), Kova::eOk);
            ASSERT_EQ(cv->setEndOffset(1), Kova::eOk);
            EXPECT_EQ(c.setValue->setDimValue2(cv, c.typed), c.expected) << c.typed;
            const double stored = c.setValue == &startValue ? cv->startOffset() : cv->endOffset();
            // A refused value must leave the old offset in place: 2 for the start, 1 for the end.
            EXPECT_DOUBLE_EQ(stored, c.expected == Kova::eOk ? c.typed : (c.setValue == &startValue ? 2 : 1));
        });
    auto spacing = make<OxaGripLayoutCurveRepeatNodeSpacing>();
    // Creating the setter on a grip of another class is accepted; the mismatch is reported only
    // when a value is set.
    OxaGripDimSetValueLinearLayoutCurveOffset wrongKind(spacing.get());
    withCurve([&](OxaDbLayoutCurve* cv) { EXPECT_EQ(wrongKind.setDimValue2(cv, 1), Kova::eInvalidInput); });
    EXPECT_EQ(startValue.setDimValue2(nullptr, 1), Kova::eInvalidInput);
}

TEST_F(LayoutCurveGrips, DraggedOffsetsFollowTheCurve)
{
    auto start = make<Offset>(Offset::kStart);
    auto end = make<Offset>(Offset::kEnd);
    // A move adds its offset to the base point and looks up the result on the curve, so the base
    // points are set to where the grips sit: 2 along the curve and its end.
    start->setBasePoint({2, 0, 0});
    end->setBasePoint({6, 4, 0});
    withCurve([&](OxaDbLayoutCurve* cv) {
        // Around the corner: 6 along the first leg and 1 up the second.
        EXPECT_EQ(start->move(cv, {4, 1, 0}), Kova::eOk);
        // (2,0) + (4,1) is (6,1), which lies 6 + 1 = 7 along the curve.
        EXPECT_DOUBLE_EQ(cv->startOffset(), 7);
        EXPECT_EQ(end->move(cv, {0, 0.0, 0}), Kova::eOk);
        // (6,3.9999) is 0.0001 short of the end, so a tiny offset is stored as it is and not
        // rounded to 0.
        EXPECT_EQ(end->move(cv, {0, -0.0001, 0}), Kova::eOk);
        EXPECT_NEAR(cv->endOffset(), 0.0001, 1e-12);
        // The drag lands on (0,0). The start offset is 7 by now, yet 10 is accepted: a drag does
        // not apply the room check that typed end offsets go through.
        EXPECT_EQ(end->move(cv, {-6, -4, 0}), Kova::eOk);
        EXPECT_DOUBLE_EQ(cv->endOffset(), 10) << "dragged to the start: the whole length";
        // (5,4) is not on the curve. The move still answers eOk but leaves the offset at 10,
        // unlike the spacing grip, which reports such a point as an error.
        EXPECT_EQ(end->move(cv, {-1, 0, 0}), Kova::eOk) << "off the curve";
        EXPECT_DOUBLE_EQ(cv->endOffset(), 10);
    });
    EXPECT_EQ(start->move(nullptr, {1, 0, 0}), Kova::eWrongObjectType);
}

TEST_F(LayoutCurveGrips, SpacingIsTheDistanceFromTheStartOffset)
{
    auto g = make<OxaGripLayoutCurveRepeatNodeSpacing>();
    // (4,0) is the first repeated node after the start: start offset 2 plus spacing 2. The spacing
    // is the distance along the curve to the dragged point, less the start offset.
    g->setBasePoint({4, 0, 0});
    g->setAxes({1, 0, 0}, {0, 1, 0});
    OxaGripDimSetValueLinearLayoutCurveRepeatNodeSpacing typed(g.get());
    withCurve([&](OxaDbLayoutCurve* cv) {
        // The stored spacing is 2, so typing 3 shifts the point by 3 - 2 = 1 to (5,0), and 5 - 2
        // gives 3.
        EXPECT_EQ(typed.setDimValue2(cv, 3), Kova::eOk) << "moves the grip by 1 along its x direction";
        EXPECT_DOUBLE_EQ(cv->spacing(), 3);
        EXPECT_EQ(typed.setDimValue2(cv, 0), Kova::eInvalidInput);
        // The base point is still (4,0) after the typed value. The drag ends on (6,3), 9 along the
        // curve, and 9 - 2 = 7.
        EXPECT_EQ(g->move(cv, {2, 3, 0}), Kova::eOk);
        EXPECT_DOUBLE_EQ(cv->spacing(), 7);
        EXPECT_EQ(g->move(cv, {0, 5, 0}), Kova::ePointNotOnEntity) << "the failing query is passed on";
        // (2,0) is the start offset itself, so the distance would be 0. Like the failed lookup
        // before it, this keeps the spacing of 7.
        EXPECT_EQ(g->move(cv, {-2, 0, 0}), Kova::eInvalidInput) << "no spacing of 0";
        EXPECT_DOUBLE_EQ(cv->spacing(), 7);
        // The curve lays its repeated nodes out from the start offset at the spacing.
        ASSERT_EQ(cv->setSpacing(3), Kova::eOk);
        // The end offset of 1 ends the layout at 9. Nodes fall at 2, 5 and 8; the next would be at
        // 11. The last one, 8 along, is 2 up the second leg, at (6,2).
        ASSERT_EQ(cv->setEndOffset(1), Kova::eOk);
        const std::vector<KoGePoint3d> nodes = cv->repeatedNodeLocations();
        ASSERT_EQ(nodes.size(), 3u);
        EXPECT_TRUE(nodes[2].isEqualTo({6, 2, 0}));
    });
}

TEST_F(LayoutCurveGrips, ManualNodesMoveFreelyAndTypedFromTheStart)
{
    auto g = make<OxaGripLayoutCurveManualNodeDistance>(1);
    // The x direction is tilted out of the curve's plane on purpose, so that a typed distance
    // along it cannot be mistaken for one measured on the curve.
    g->setAxes(KoGeVector3d(0, 1, 1).normal(), {1, 0, 0});
    // The offset is added to the node's own location, (3,0) + (0.5,2), and the result is not
    // pulled back to the curve. No base point is needed for this grip.
    withCurve([&](OxaDbLayoutCurve* cv) { EXPECT_EQ(g->move(cv, {0.5, 2, 0}), Kova::eOk); });
    EXPECT_TRUE(node(1).isEqualTo({3.5, 2, 0}));
    EXPECT_TRUE(node(0).isEqualTo({1, 0, 0}));
    OxaGripDimSetValueLinearLayoutCurveManualNodeDistance typed(g.get());
    withCurve([&](OxaDbLayoutCurve* cv) {
        // The distance runs from the curve's start (0,0,0): sqrt(2) times (0,1,1)/sqrt(2) is
        // (0,1,1). The node's earlier location plays no part.
        EXPECT_EQ(typed.setDimValue2(cv, std::sqrt(2.0)), Kova::eOk);
        EXPECT_EQ(typed.setDimValue2(cv, 0), Kova::eInvalidInput);
    });
    EXPECT_TRUE(node(1).isEqualTo({0, 1, 1})) << "along the grip's x direction, not along the curve";
    // The curve has no node 5. The grip can still be made; dragging it does nothing and answers
    // eOk, while typing a value is refused.
    auto missing = make<OxaGripLayoutCurveManualNodeDistance>(5);
    OxaGripDimSetValueLinearLayoutCurveManualNodeDistance noNode(missing.get());
    withCurve([&](OxaDbLayoutCurve* cv) {
        EXPECT_EQ(missing->move(cv, {1, 0, 0}), Kova::eOk);
        EXPECT_EQ(noNode.setDimValue2(cv, 1), Kova::eInvalidInput);
    });
    EXPECT_EQ(g->move(nullptr, {1, 0, 0}), Kova::eWrongObjectType);
}

TEST_F(LayoutCurveGrips, TooltipsAndClassData)
{
    auto nodeGrip = make<OxaGripLayoutCurveManualNodeDistance>(4);
    // The tooltip prints the index as it was given; the curve does not need to have that node.
    EXPECT_STREQ(nodeGrip->toolTip(), L"Move node 4");
    // The temporary grip lives until the end of the full expression, so the text it returns is
    // still valid during the comparison.
    EXPECT_STREQ(make<Offset>(Offset::kStart)->toolTip(), L"Start offset");
    EXPECT_STREQ(make<Offset>(Offset::kEnd)->toolTip(), L"End offset");
    auto a = make<Offset>(Offset::kStart);
    auto b = make<Offset>(Offset::kEnd);
    EXPECT_EQ(a->gripData(), b->gripData()) << "one per class";
    EXPECT_EQ(a->gripData()->reorientationType(), 4);
    EXPECT_EQ(a->gripData()->gripNumber(), 3);
    EXPECT_EQ(nodeGrip->gripData()->flags(), 66u);
    EXPECT_NE(nodeGrip->gripData(), a->gripData());
    // This has to be an ASSERT, because the next line reads element 0.
    ASSERT_EQ(a->gripData()->dispRepClasses().size(), 1u);
    EXPECT_EQ(a->gripData()->dispRepClasses()[0], OxaDbDispRepLayoutCurve::desc());
    EXPECT_EQ(nodeGrip->glyph()->glyphType(), 12);
}

} // namespace
