// Divide-by node-string dimensions: the offsets and the divided span on hover and while an offset
// grip is dragged, the count grip's proposal, and a typed offset that moves the grip.
#include "NodeStringSession.h"

#include "EditDimensions/OxaEditDimensionLength.h"
#include "EditDimensions/OxaGripDimensionsGridLengthStringDivideBy.h"
#include "Utils/OxauCoordinates.h"
#include "db/KoDbDimData.h"
#include "db/entities/KoDbDimension.h"
#include "ed/jig/KoEdDynDimText.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using Set = OxaGripDimensionsGridLengthStringDivideBy;
const KoGeVector3d kX(1, 0, 0), kY(0, 1, 0), kZ(0, 0, 1);

// Builds divide-by sets on a string of nodes along x. Node 0 is the start, node 1 ends the start
// offset, the last but one begins the end offset and the last is the end; the bays lie between the
// two offset nodes.
class DivideByDimensions : public NodeStringSession {
protected:
    // The grip sits on node 1 for every edit type, an end-offset grip included, with the proposed
    // point on the same spot so that no drag is pending. The pointer returned lasts until the next
    // call, and reset() deletes the old set only after the new one has been built on the same set
    // value. The list dims is not emptied here.
    Set* make(std::vector<double> xs, Set::EditType type, bool decrease = false)
    {
        grip.setBasePoint(KoGePoint3d(xs.size() > 1 ? xs[1] : 0, 0, 0));
        grip.setProposedPoint(grip.basePoint());
        set.reset(new Set(&grip, setValue, nodesAlongX(xs), type, kY, kZ, kZ, 1.0, decrease));
        return set.get();
    }
    // Works on the hot dimensions already requested into dims; the drag itself requests none.
    void drag(double x)
    {
        grip.setProposedPoint(KoGePoint3d(x, 0, 0));
        set->updateDimensions(nullptr, &dims);
    }

    std::unique_ptr<Set> set;
};

TEST_F(DivideByDimensions, ConstructionReadsTheGripAndTheCount)
{
    // Two offsets and the bays use up the gaps, so five nodes hold 4 - 2 = 2 bays, four nodes 1
    // and three nodes none. In the last row the offset nodes coincide at 2, which leaves no span
    // and so a count of 0.
    struct Case {
        std::vector<double> xs;
        // Kept as an int so that a row can pass 7, for which the set finds no edit node and
        // reports -1. The count grip does get an index, 2, but not a valid one.
        int type;
        int editNode;
        bool valid;
        int count;
    } cases[] = {
        {{0, 1, 3.5, 6, 7}, Set::kEditOther, 2, false, 2},
        {{0, 1, 3.5, 6, 7}, Set::kEditStartOffset, 1, true, 2},
        {{0, 1, 3.5, 6, 7}, Set::kEditEndOffset, 3, true, 2},
        {{0, 1, 6, 7}, 7, -1, false, 1},
        {{0, 1, 7}, Set::kEditStartOffset, 1, true, 0},
        {{0, 2, 2, 7}, Set::kEditStartOffset, 1, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.xs.size() << " nodes, type " << c.type);
        Set* s = make(c.xs, static_cast<Set::EditType>(c.type));
        EXPECT_EQ(s->editNodeIndex(), c.editNode);
        EXPECT_EQ(s->isEditNodeValid(), c.valid);
        EXPECT_EQ(s->count(), c.count);
    }
    EXPECT_STREQ(Set::desc()->myParent()->name(), L"OxaGripDimensionsGridLengthString");
}

TEST_F(DivideByDimensions, HotDisplayMakesTheOffsetOfTheGripEditable)
{
    for (int type : {Set::kEditStartOffset, Set::kEditEndOffset, Set::kEditOther}) {
        SCOPED_TRACE(type);
        // Requests append to dims, so what the previous edit type left has to go before the
        // indices below can hold.
        dims.setLogicalLength(0);
        Set* s = make({0, 1, 3.5, 6, 7}, static_cast<Set::EditType>(type));
        // The direction is handed over before the request. The end offset must come out with -kX
        // since it counts from the end of the string backwards, and the span, which is not
        // editable, gets none.
        s->setPositiveMeasurementDir(kX);
        s->getHotDimensions(KoDbObjectId(), 0.5, dims);
        ASSERT_EQ(dims.length(), 3);
        EXPECT_EQ(dims[0], s->startDimension()->dimension());
        EXPECT_EQ(dims[1], s->spanDimension()->dimension());
        EXPECT_EQ(dims[2], s->endDimension()->dimension());
        EXPECT_EQ(s->spanDimension()->measurement(), 5.0);
        EXPECT_EQ(hostOf(s->spanDimension())->dimensionText(), L"2 bays");
        // The pairs tell whether the first and second extension lines are suppressed. The start
        // offset draws the line at x = 1, so the span leaves out its first. The end offset runs
        // from 7 back to 6, so its second line falls on the span's second at x = 6 and is left
        // out.
        EXPECT_EQ(suppressOf(s->startDimension()), std::make_pair(false, false));
        EXPECT_EQ(suppressOf(s->spanDimension()), std::make_pair(true, false));
        EXPECT_EQ(suppressOf(s->endDimension()), std::make_pair(false, true));
        // For the count grip this is null, so the comparisons below expect that no dimension is
        // editable, focal or tied to the set value.
        OxaEditDimensionLength* editable = type == Set::kEditStartOffset ? s->startDimension()
                                           : type == Set::kEditEndOffset ? s->endDimension()
                                                                         : nullptr;
        for (OxaEditDimensionLength* d : {s->startDimension(), s->spanDimension(), s->endDimension()}) {
            EXPECT_EQ(d->dimension()->isEditable(), d == editable);
            EXPECT_EQ(d->dimension()->isFocal(), d == editable);
            EXPECT_EQ(d->dimension()->appData(), d == editable ? setValue.get() : nullptr);
        }
        KoGeVector3d dir;
        ASSERT_TRUE(s->endDimension()->hasPositiveMeasurementDir(dir));
        EXPECT_EQ(dir, -kX);
        EXPECT_FALSE(s->spanDimension()->hasPositiveMeasurementDir(dir));

        // The three dimensions exist and are in dims already, so asking again must not add them
        // twice.
        s->getHotDimensions(KoDbObjectId(), 0.5, dims);
        EXPECT_EQ(dims.length(), 3) << "a repeated request appends nothing new";
    }

    // Edit type 0 follows no drag.
    KoGePoint3d before = set->startDimension()->endPoint();
    drag(3.0);
    EXPECT_EQ(set->startDimension()->endPoint(), before);

    set->setHotDimension(false);
    KoArray<KoDbDimData*> none;
    // With the hot dimensions switched off, the ones already built go with cleanUp and the request
    // after it makes no new ones.
    set->cleanUp();
    set->getHotDimensions(KoDbObjectId(), 0.5, none);
    EXPECT_EQ(none.length(), 0);
    EXPECT_EQ(set->startDimension(), nullptr);
}

TEST_F(DivideByDimensions, DraggingTheStartOffsetStopsAtItsEnds)
{
    Set* s = make({0, 1, 3.5, 6, 7}, Set::kEditStartOffset);
    s->getHotDimensions(KoDbObjectId(), 0.5, dims);

    // The end-offset node stays at 6, so a start offset of 2 leaves 6 - 2 = 4 for the span.
    drag(2.0);
    EXPECT_EQ(s->startDimension()->measurement(), 2.0);
    EXPECT_EQ(s->spanDimension()->measurement(), 4.0) << "what is left for the bays";
    EXPECT_FALSE(isHidden(s->spanDimension()));
    EXPECT_EQ(suppressOf(s->spanDimension()), std::make_pair(true, false));
    EXPECT_EQ(suppressOf(s->endDimension()), std::make_pair(false, true));

    // Held at 0 the start offset has no length and draws neither line. The span then has to draw
    // the line at x = 0 itself, or nobody would.
    drag(-3.0);
    EXPECT_EQ(s->startDimension()->endPoint(), KoGePoint3d(0, 0, 0)) << "not before the start";
    EXPECT_EQ(suppressOf(s->startDimension()), std::make_pair(true, true));
    EXPECT_EQ(suppressOf(s->spanDimension()), std::make_pair(false, false)) << "a zero offset: the span draws both";

    // Held at 6 the start offset takes up the whole span, and a span of no length is hidden.
    drag(9.0);
    EXPECT_EQ(s->startDimension()->endPoint(), KoGePoint3d(6, 0, 0)) << "not beyond the end-offset node";
    EXPECT_TRUE(isHidden(s->spanDimension()));

    // A typed offset moves the grip from its base point along the string.
    KoGeVector3d moved;
    // The base point is x = 1, where the offset measures 1. A typed 3 adds 2 and gives x = 3,
    // regardless of the last drag to 9.
    ASSERT_EQ(setValue->setDimValue(3.0, KoGeVector3d(0, 0, 0), moved), Kova::eOk);
    EXPECT_EQ(grip.proposedPoint(), KoGePoint3d(3, 0, 0));
}

TEST_F(DivideByDimensions, DraggingTheEndOffsetStopsAtItsEnds)
{
    // Nodes 0 and 1 coincide, so the start offset is zero from the beginning and the span must
    // draw its own first line in every position.
    Set* s = make({0, 0, 3.5, 6, 7}, Set::kEditEndOffset);
    s->getHotDimensions(KoDbObjectId(), 0.5, dims);
    EXPECT_EQ(suppressOf(s->startDimension()), std::make_pair(true, true)) << "zero start offset";

    // The end offset becomes 7 - 5 = 2, and the span reaches from 0 to 5.
    drag(5.0);
    EXPECT_EQ(s->endDimension()->measurement(), 2.0);
    EXPECT_EQ(s->spanDimension()->measurement(), 5.0);
    EXPECT_EQ(suppressOf(s->spanDimension()), std::make_pair(false, false)) << "the start offset is zero";

    drag(12.0);
    EXPECT_EQ(s->endDimension()->endPoint(), KoGePoint3d(7, 0, 0));
    EXPECT_EQ(suppressOf(s->endDimension()), std::make_pair(true, true));

    drag(-1.0);
    EXPECT_EQ(s->endDimension()->endPoint(), KoGePoint3d(0, 0, 0)) << "stops at the start-offset node";
    EXPECT_TRUE(isHidden(s->spanDimension()));
    // At x = 0 the span is hidden and the zero start offset draws nothing. The end offset is the
    // last one able to draw that line, so its second is no longer suppressed.
    EXPECT_EQ(suppressOf(s->endDimension()), std::make_pair(false, false)) << "clamped with a zero start";

    // The three dimensions exist already, and the switch must reach them without another request
    // or drag.
    s->setDimensionInvisible(true);
    for (OxaEditDimensionLength* d : {s->startDimension(), s->spanDimension(), s->endDimension()})
        EXPECT_TRUE(isHidden(d));
}

TEST_F(DivideByDimensions, HoverOfTheCountGripProposesOneBayMoreOrFewer)
{
    // The span between the offset nodes is 5 long in every row. One bay more than two gives 5 / 3
    // = 1.67 and one more than one gives 2.50. One fewer than one would leave no bay, so the first
    // row has no proposal.
    struct Case {
        std::vector<double> xs;
        bool decrease;
        const wchar_t* spanText;
        const wchar_t* proposal; // null: no proposal
    } cases[] = {
        {{0, 1, 6, 7}, true, L"1 bays of 5.00", nullptr},
        {{0, 1, 6, 7}, false, L"1 bays of 5.00", L"Proposed: 2 bays of 2.50"},
        {{0, 1, 3.5, 6, 7}, false, L"2 bays of 2.50", L"Proposed: 3 bays of 1.67"},
        {{0, 1, 3.5, 6, 7}, true, L"2 bays of 2.50", L"Proposed: 1 bays of 5.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.xs.size() << " nodes, decrease " << c.decrease);
        dims.setLogicalLength(0);
        Set* s = make(c.xs, Set::kEditOther, c.decrease);
        s->setSpacingDistance(0.5);
        s->getHoverDimensions(KoDbObjectId(), 0.5, dims);
        // The list holds start offset, span, end offset and overall length, followed by the
        // proposal if there is one.
        ASSERT_EQ(dims.length(), c.proposal ? 5 : 4);
        EXPECT_EQ(dims[1]->dimension()->dimensionText(), c.spanText);
        auto* overall = KoDbAlignedDimension::cast(dims[3]->dimension());
        EXPECT_EQ(overall->xLine2Point(), KoGePoint3d(7, 1, 0));
        if (!c.proposal)
            continue;
        auto* proposal = KoDbAlignedDimension::cast(dims[4]->dimension());
        EXPECT_EQ(proposal->dimensionText(), c.proposal);
        // The proposal covers only the bays, from x = 1 to 6, and its points lie at 1 + 0.5 = 1.5,
        // above the overall length's point at y = 1.
        EXPECT_EQ(proposal->xLine1Point(), KoGePoint3d(1, 1.5, 0)) << "lifted by the spacing distance";
        EXPECT_EQ(proposal->xLine2Point(), KoGePoint3d(6, 1.5, 0));
        EXPECT_EQ(dims[1]->dimension()->dimse1(), false) << "the span draws both lines beside the proposal";
    }
}

TEST_F(DivideByDimensions, HoverTextStandsBesideTheSpanInThePlane)
{
    // The last two nodes coincide, so the end offset is zero and the span draws its own second
    // line. The bays reach from 1 to 7, 3 each, with the middle at x = 4.
    Set* s = make({0, 1, 4, 7, 7}, Set::kEditStartOffset);
    s->setSpacingDistance(2.0);
    s->getHoverDimensions(KoDbObjectId(), 0.5, dims);
    ASSERT_EQ(dims.length(), 4) << "no proposal on an offset grip";
    KoDbDimension* span = dims[1]->dimension();
    EXPECT_EQ(span->dimse1(), true);
    EXPECT_EQ(span->dimse2(), false);
    EXPECT_EQ(dims[2]->dimension()->dimse1(), true) << "a zero end offset";

    // Text "2 bays of 3.00": 14 characters; the base point is the span's middle lifted by 2.
    const double halfWidth = 14 * kohost::kDynDimCharWidth * 0.5 * Oxau::pixelSize() * 0.8;
    const KoGeVector3d across = Oxau::viewDirWcs().perpVector().normal();
    const KoGePoint3d expected = KoGePoint3d(4, 2, 0) - KoGeVector3d(2, 0, 0) - across * halfWidth;
    EXPECT_EQ(span->dimensionText(), L"2 bays of 3.00");
    // The sideways direction follows the view and may lead out of the plane. The text must lie at
    // z = 0, so only the x and y of the expected point are compared.
    EXPECT_TRUE(span->textPosition().isEqualTo(KoGePoint3d(expected.x, expected.y, 0), KoGeTol(1e-9, 1e-9)))
        << span->textPosition().x << "," << span->textPosition().y;

    RECT rect;
    EXPECT_FALSE(koedDynDimTextData(nullptr, KoGePoint3d(), L"x", nullptr, false, rect));
    EXPECT_FALSE(koedDynDimTextData(span, KoGePoint3d(), L"", nullptr, false, rect)) << "nothing to measure";
    // Far beyond the device the text stays beyond it, not at its corner.
    ASSERT_TRUE(koedDynDimTextData(span, KoGePoint3d(1e300, -1e300, 0), L"x", nullptr, false, rect));
    // Widened first, because the absolute value of the smallest long does not fit into a long.
    EXPECT_GT(std::abs(static_cast<long long>(rect.left)), 1000000);
    EXPECT_GT(std::abs(static_cast<long long>(rect.top)), 1000000);
    EXPECT_LE(rect.left, rect.right);
    EXPECT_LE(rect.top, rect.bottom);
}

TEST_F(DivideByDimensions, AlternativeHotDisplayUsesTheGapDimensions)
{
    // The count grip returns before anything is built, so both the list and the gap dimensions
    // stay empty.
    Set* c = make({0, 1, 3.5, 6, 7}, Set::kEditOther);
    c->getHotDimensions1(KoDbObjectId(), 0.5, dims);
    EXPECT_EQ(dims.length(), 0) << "the count grip has none";
    EXPECT_EQ(c->gapDimensionCount(), 0);

    for (int type : {Set::kEditStartOffset, Set::kEditEndOffset}) {
        SCOPED_TRACE(type);
        dims.setLogicalLength(0);
        Set* s = make({0, 1, 3.5, 6, 7}, static_cast<Set::EditType>(type));
        s->getHotDimensions1(KoDbObjectId(), 0.5, dims);
        ASSERT_EQ(dims.length(), 4);
        // Five nodes make four gaps: gap 0 is the start offset, gaps 1 and 2 are the bays and gap
        // 3 is the end offset.
        OxaEditDimensionLength* editable = s->gapDimension(type == Set::kEditStartOffset ? 0 : 3);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(dims[i], s->gapDimension(i)->dimension());
            EXPECT_EQ(dims[i]->isEditable(), s->gapDimension(i) == editable) << i;
            EXPECT_EQ(dims[i]->appData(), s->gapDimension(i) == editable ? setValue.get() : nullptr) << i;
        }
        EXPECT_TRUE(editable->dimension()->isFocal());
        EXPECT_EQ(setValue->hotDimension(), editable);
        // One bay stands for all of them. The others are only hidden and still take their place in
        // dims, which keeps list index and gap index equal.
        EXPECT_FALSE(isHidden(s->gapDimension(1))) << "the first bay is shown";
        EXPECT_TRUE(isHidden(s->gapDimension(2)));
        EXPECT_TRUE(s->isAlternativeBuilt());
        // The start offset 1 times half of the requested scale 0.5 gives 0.25.
        EXPECT_EQ(s->alternativeLength1(), 0.25) << "the start offset at half the scale";
        s->getHotDimensions1(KoDbObjectId(), 0.5, dims);
        EXPECT_EQ(dims.length(), 4) << "a repeated request hands no second copy";
    }
    // A typed end offset moves the grip from the end-offset node.
    EXPECT_EQ(OxaEditDimension::dimValueCallback(dims[3], nullptr, 2.0, KoGeVector3d(0, 0, 0)),
              KoGeVector3d(-1, 0, 0));
}

TEST_F(DivideByDimensions, AlternativeOffsetDragSpreadsTheBaysOverWhatIsLeft)
{
    // The dragged node is held between the other offset node and its own end of the string, and
    // the two bays share what is left. With the start at 2 they get (6 - 2) / 2 = 2 each. At -3
    // the node is held at 0 and they get 3, and at 9 it is held at 6, so all bay nodes fall
    // together.
    struct Case {
        int type;
        double cursor;
        std::vector<double> proposed;
        std::pair<bool, bool> offsetLines;
    } cases[] = {
        {Set::kEditStartOffset, 2.0, {0, 2, 4, 6, 7}, {false, false}},
        {Set::kEditStartOffset, -3.0, {0, 0, 3, 6, 7}, {true, true}},
        {Set::kEditStartOffset, 9.0, {0, 6, 6, 6, 7}, {false, false}},
        {Set::kEditEndOffset, 5.0, {0, 1, 3, 5, 7}, {false, true}},
        {Set::kEditEndOffset, 10.0, {0, 1, 4, 7, 7}, {true, true}},
        {Set::kEditEndOffset, -1.0, {0, 1, 1, 1, 7}, {false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " at " << c.cursor);
        dims.setLogicalLength(0);
        Set* s = make({0, 1, 3.5, 6, 7}, static_cast<Set::EditType>(c.type));
        grip.setProposedPoint(KoGePoint3d(c.cursor, 0, 0));
        // Run once before the hot request: the proposed nodes must still be the original five,
        // although the grip has already moved.
        s->updateDimensions1(nullptr, &dims);
        EXPECT_EQ(s->proposedNodes().length(), 5) << "nothing follows before the hot request";
        EXPECT_EQ(s->proposedNodes()[1].x, 1.0);

        s->getHotDimensions1(KoDbObjectId(), 0.5, dims);
        s->updateDimensions1(nullptr, &dims);
        std::vector<double> xs;
        for (int i = 0; i < s->proposedNodes().length(); ++i)
            xs.push_back(s->proposedNodes()[i].x);
        // The doubles are compared exactly, which works because each bay in the table comes out as
        // a whole number.
        EXPECT_EQ(xs, c.proposed);
        const int m = static_cast<int>(xs.size());
        EXPECT_EQ(s->gapDimension(0)->endPoint().x, xs[1]);
        EXPECT_EQ(s->gapDimension(1)->startPoint().x, xs[1]);
        EXPECT_EQ(s->gapDimension(1)->endPoint().x, xs[2]);
        // The end offset runs backwards from the end of the string, so its end point is the last
        // node but one and not the last.
        EXPECT_EQ(s->gapDimension(3)->endPoint().x, xs[static_cast<std::size_t>(m - 2)]);
        OxaEditDimensionLength* offset = s->gapDimension(c.type == Set::kEditStartOffset ? 0 : 3);
        EXPECT_EQ(suppressOf(offset), c.offsetLines);
    }

    // Of the spread bays the inner ones are flagged.
    Set* s = make({0, 1, 2, 3, 4, 5, 6}, Set::kEditStartOffset);
    s->getHotDimensions1(KoDbObjectId(), 0.5, dims);
    grip.setProposedPoint(KoGePoint3d(2, 0, 0));
    s->updateDimensions1(nullptr, &dims);
    ASSERT_EQ(s->proposedNodes().length(), 7);
    EXPECT_EQ(s->proposedNodes()[3].x, 3.5);
    EXPECT_EQ(s->nodeFlags(), (std::vector<bool>{false, false, false, true, false, false, false}));
    // The same rule as in the hot display above: the offset is now 2, and 2 x 0.25 = 0.5.
    EXPECT_EQ(s->alternativeLength1(), 0.5) << "the moved start offset at half the spacing scale";
}

TEST_F(DivideByDimensions, AlternativeHoverShowsTheProposedBaysAsAChain)
{
    Set* s = make({0, 1, 3.5, 6, 7}, Set::kEditOther);
    s->setSpacingDistance(0.5);
    s->getHoverDimensions1(KoDbObjectId(), 0.5, dims);
    // Indices 0 to 3 are the present gaps and 4 is the overall length. The proposal follows with
    // its start offset at 5, three bays at 6 to 8 and its end offset at 9.
    ASSERT_EQ(dims.length(), 10) << "four gaps and the overall length, then offsets and three bays";
    EXPECT_EQ(s->hoverDimension(4)->spacingScale(), 1.5) << "the overall length outside the chain";
    // One bay is added to the two, so the 5 between the offset nodes is shared by three. They
    // start at x = 1, 2.67 and 4.33, all lifted by the spacing distance 0.5.
    const double bay = 5.0 / 3.0;
    EXPECT_EQ(s->hoverDimension(5)->startPoint(), KoGePoint3d(0, 0.5, 0));
    for (int i = 0; i < 3; ++i) {
        OxaEditDimensionLength* d = s->hoverDimension(6 + i);
        EXPECT_TRUE(d->startPoint().isEqualTo(KoGePoint3d(1 + bay * i, 0.5, 0))) << i;
        EXPECT_NEAR(d->measurement(), bay, 1e-12) << i;
        EXPECT_EQ(d->spacingScale(), 1.0) << i;
    }
    // The proposal's end offset also runs backwards, so it ends at node x = 6.
    EXPECT_EQ(s->hoverDimension(9)->endPoint(), KoGePoint3d(6, 0.5, 0));
    for (int i = 0; i < dims.length(); ++i)
        EXPECT_TRUE(dims[i]->dimension()->dimensionText().empty()) << "no texts: " << i;

    // The counts are gaps plus the overall length: 3 + 1 = 4 when the single bay cannot be
    // reduced, and 4 + 1 = 5 on an offset grip, which proposes no other count.
    struct Case {
        std::vector<double> xs;
        int type;
        bool decrease;
        int count;
    } cases[] = {{{0, 1, 6, 7}, Set::kEditOther, true, 4}, {{0, 1, 3.5, 6, 7}, Set::kEditStartOffset, false, 5}};
    for (const Case& c : cases) {
        dims.setLogicalLength(0);
        make(c.xs, static_cast<Set::EditType>(c.type), c.decrease)->getHoverDimensions1(KoDbObjectId(), 0.5, dims);
        EXPECT_EQ(dims.length(), c.count) << "no proposal";
    }
}

} // namespace
