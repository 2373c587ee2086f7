// Manually placed node-string dimensions: the three distances of a moved grid line, the alternate
// grid line between the nodes of the gap it is in, offset drags that carry or cut the inner lines,
// and the hover display of each kind of grip.
#include "NodeStringSession.h"

#include "EditDimensions/OxaEditDimensionLength.h"
#include "EditDimensions/OxaGripDimensionsGridLengthStringManual.h"
#include "db/KoDbDimData.h"
#include "db/entities/KoDbDimension.h"

#include <memory>
#include <vector>

namespace {

using Set = OxaGripDimensionsGridLengthStringManual;
const KoGeVector3d kX(1, 0, 0), kY(0, 1, 0), kZ(0, 0, 1);
// Node 0 the start, grid lines at 1, 3, 5 and 8, the end at 9.
const std::vector<double> kGrid = {0, 1, 3, 5, 8, 9};

// Builds the set in one of its modes on a shared grip and moves that grip with drag. With kGrid
// the gaps are 0 to 1 (start offset), the inner ones 1 to 3, 3 to 5 and 5 to 8, and 9 back to 8
// (end offset). Each builder deletes the previous set, so older pointers end there.
class ManualDimensions : public NodeStringSession {
protected:
    void SetUp() override
    {
        NodeStringSession::SetUp();
        if (HasFatalFailure())
            return;
        // One set value per distance, so that a number typed into any of the three is tied to its
        // own dimension.
        for (auto& v : values)
            v.reset(new OxaGripDimSetValue(&grip));
    }
    // The set values go in the order before, middle, after, and the tests rely on that order when
    // they index values.
    Set* gridLine(int editNode, const std::vector<double>& xs = kGrid)
    {
        set.reset(new Set(&grip, values[0], values[1], values[2], nodesAlongX(xs), editNode, kY, kZ, kZ, 1.0));
        return set.get();
    }
    // An alternate line has no middle distance, so values[1] is left out and values[2] still
    // belongs to the after distance.
    Set* alternate(int editNode, const std::vector<double>& xs = kGrid)
    {
        set.reset(new Set(&grip, values[0], values[2], nodesAlongX(xs), editNode, kY, kZ, kZ, 1.0));
        return set.get();
    }
    Set* offsetGrip(Set::EditType type, const std::vector<double>& xs = kGrid)
    {
        set.reset(new Set(&grip, setValue, nodesAlongX(xs), type, kY, kZ, kZ, 1.0));
        return set.get();
    }
    // Needs a set built beforehand. The proposed point is stored first, because the update takes
    // the cursor position from the grip.
    void drag(double x)
    {
        grip.setProposedPoint(KoGePoint3d(x, 0, 0));
        set->updateDimensions(nullptr, &dims);
    }
    static double x1(OxaEditDimensionLength* d) { return d->startPoint().x; }
    static double x2(OxaEditDimensionLength* d) { return d->endPoint().x; }

    OxaRefPtr<OxaGripDimSetValue> values[3];
    // Declared after values and so destroyed before them, and before the base's grip.
    std::unique_ptr<Set> set;
};

// Of the six nodes, 1 to 4 are grid lines, and the first and last of these bound the movement.
// That leaves 2 and 3 as movable lines; the cases asking for 1, 4 or 9 end with index -1 and an
// invalid set.
TEST_F(ManualDimensions, ConstructorsChooseTheModeAndTheMovableLine)
{
    struct Case {
        const char* name;
        bool alt;
        int node;
        int editNode;
        bool valid;
    } cases[] = {
        {"alternate, inner line", true, 3, 3, true},
        {"alternate, first grid line", true, 1, -1, false},
        {"grid line, last grid line", false, 4, -1, false},
        {"grid line, outside the string", false, 9, -1, false},
        {"grid line, inner line", false, 2, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Set* s = c.alt ? alternate(c.node) : gridLine(c.node);
        EXPECT_EQ(s->editNodeIndex(), c.editNode);
        EXPECT_EQ(s->isEditNodeValid(), c.valid);
        EXPECT_EQ(s->focalSelector(), Set::kFocalBefore);
        // Null for offset grips, otherwise a pointer to the mode; checked fatally because the next
        // check dereferences it.
        ASSERT_NE(s->alternate(), nullptr);
        EXPECT_EQ(*s->alternate(), c.alt);
        EXPECT_EQ(s->middlePoint(), KoGePoint3d(4.5, 0, 0)) << "halfway between the first and last grid line";
    }
    EXPECT_EQ(gridLine(2, {0, 1, 3, 5, 0})->middlePoint(), KoGePoint3d(1, 0, 0)) << "a closed string: node 1";

    // An offset grip takes no node from the caller: the start offset edits node 1, the end offset
    // the last node but one.
    EXPECT_EQ(offsetGrip(Set::kEditStartOffset)->editNodeIndex(), 1);
    EXPECT_EQ(offsetGrip(Set::kEditEndOffset)->editNodeIndex(), 4);
    EXPECT_EQ(set->alternate(), nullptr);
    EXPECT_EQ(set->focalSelector(), Set::kFocalNone);
    EXPECT_FALSE(offsetGrip(Set::kEditOther)->isEditNodeValid());
    EXPECT_STREQ(Set::desc()->myParent()->name(), L"OxaGripDimensionsGridLengthString");
}

// The host gets five dimensions: the start offset, the three distances and the end offset. The
// inner gaps are built too but stay hidden and are not handed over, so gapDimensionCount is 5 for
// a different reason.
TEST_F(ManualDimensions, GridLineShowsThreeEditableDistances)
{
    Set* s = gridLine(3);
    s->setPositiveMeasurementDir(kX);
    s->getHotDimensions(KoDbObjectId(), 0.5, dims);
    ASSERT_EQ(dims.length(), 5);
    OxaEditDimensionLength* start = s->gapDimension(0);
    OxaEditDimensionLength* end = s->gapDimension(4);
    OxaEditDimensionLength* shown[] = {start, s->beforeDimension(), s->middleDimension(), s->afterDimension(), end};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(dims[i], shown[i]->dimension()) << i;
    // The edited line is node 3 at x = 5 and the first grid line is at 1: 5 - 1 = 4.
    EXPECT_EQ(s->beforeDimension()->measurement(), 4.0);
    // Counted from the middle point 4.5. A typed 2.0 further down therefore means 4.5 + 2.0 = 6.5,
    // which is 1.5 beyond the line's place at 5.
    EXPECT_EQ(s->middleDimension()->measurement(), 0.5);
    EXPECT_EQ(s->afterDimension()->measurement(), 3.0) << "the after distance counts back from the last grid line";
    for (int i = 1; i < 4; ++i)
        EXPECT_TRUE(isHidden(s->gapDimension(i))) << "middle gap " << i;
    // The start offset gets twice the requested scale, leaving the nearer row to the distances.
    EXPECT_EQ(start->spacingScale(), 1.0);
    EXPECT_EQ(s->middleDimension()->spacingScale(), 0.5);
    EXPECT_EQ(suppressOf(start), std::make_pair(true, false));
    EXPECT_EQ(suppressOf(end), std::make_pair(false, true));

    OxaEditDimensionLength* own[] = {s->beforeDimension(), s->middleDimension(), s->afterDimension()};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(own[i]->dimension()->isEditable());
        EXPECT_EQ(own[i]->dimension()->isFocal(), i == 0);
        EXPECT_EQ(own[i]->dimension()->appData(), values[i].get());
        EXPECT_EQ(values[i]->hotDimension(), own[i]);
    }
    // A distance typed from the middle moves the line from where it stands.
    EXPECT_EQ(OxaEditDimension::dimValueCallback(dims[2], nullptr, 2.0, KoGeVector3d(0, 0, 0)),
              KoGeVector3d(1.5, 0, 0));

    // dims is not emptied before this call, so an unchanged length proves that nothing was
    // appended. The gap list does not grow either, unlike in the plain grid string set.
    s->getHotDimensions(KoDbObjectId(), 0.5, dims);
    EXPECT_EQ(dims.length(), 5) << "a repeated request hands no second copy";
    EXPECT_EQ(s->gapDimensionCount(), 5);

    s->cleanUp();
    EXPECT_EQ(s->beforeDimension(), nullptr);
    for (auto& v : values)
        EXPECT_EQ(v->hotDimension(), nullptr);
}

TEST_F(ManualDimensions, GridLineDragIsHeldBetweenTheFirstAndLastGridLine)
{
    Set* s = gridLine(3);
    // Dragging before the hot request must be harmless, since the distances do not exist yet.
    drag(6.0);
    EXPECT_EQ(s->beforeDimension(), nullptr) << "nothing follows before the hot request";
    s->getHotDimensions(KoDbObjectId(), 0.0, dims);

    // The cursor is held between 1 and 8. At 6 the distances are 6 - 1 = 5, 6 - 4.5 = 1.5 and 8 -
    // 6 = 2. At -3 the line stops at 1, giving 0, 3.5 and 7, and at 20 it stops at 8.
    struct Case {
        double cursor;
        double before, middle, after;
        // Normally the before distance draws the edited line and the after distance the last grid
        // line. One that has shrunk to zero draws neither.
        std::pair<bool, bool> beforeLines, afterLines;
    } cases[] = {
        {6.0, 5.0, 1.5, 2.0, {true, false}, {false, true}},
        {-3.0, 0.0, 3.5, 7.0, {true, true}, {false, true}},
        {20.0, 7.0, 3.5, 0.0, {true, false}, {true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cursor);
        drag(c.cursor);
        // Only lengths are compared: the middle distance changes direction when the line passes
        // 4.5.
        EXPECT_EQ(std::abs(s->beforeDimension()->measurement()), c.before);
        EXPECT_EQ(std::abs(s->middleDimension()->measurement()), c.middle);
        EXPECT_EQ(std::abs(s->afterDimension()->measurement()), c.after);
        EXPECT_EQ(suppressOf(s->beforeDimension()), c.beforeLines);
        EXPECT_EQ(suppressOf(s->afterDimension()), c.afterLines);
    }

    // With no start offset the after distance draws both lines when the line sits on node 1.
    dims.setLogicalLength(0);
    // Nodes 0 and 1 coincide at 0. With the edited line dragged there too, the start offset and
    // the before distance have no length, which leaves the after distance to draw the line at 0.
    Set* z = gridLine(2, {0, 0, 3, 5, 9});
    z->getHotDimensions(KoDbObjectId(), 0.0, dims);
    drag(0.0);
    EXPECT_EQ(suppressOf(z->afterDimension()), std::make_pair(false, false));

    // A closed string only re-points the distances to the edited line.
    dims.setLogicalLength(0);
    Set* c = gridLine(2, {0, 1, 3, 5, 0});
    c->getHotDimensions(KoDbObjectId(), 0.0, dims);
    // The cursor goes to 4, yet both distances keep ending at node 2, x = 3.
    drag(4.0);
    EXPECT_EQ(x2(c->beforeDimension()), 3.0);
    EXPECT_EQ(x2(c->afterDimension()), 3.0);
}

// Unlike a moved grid line, the alternate line is measured against the two nodes around the
// cursor, and the gap it falls in is hidden because the two distances take its place. Before the
// first drag it sits on node 3, so the distances run from nodes 2 and 4: 5 - 3 = 2 and 8 - 5 = 3.
TEST_F(ManualDimensions, AlternateLineIsMeasuredInTheGapTheCursorIsIn)
{
    Set* s = alternate(3);
    s->getHotDimensions(KoDbObjectId(), 0.0, dims);
    ASSERT_EQ(dims.length(), 7) << "every gap, then the two distances";
    EXPECT_EQ(dims[5], s->beforeDimension()->dimension());
    EXPECT_EQ(s->middleDimension(), nullptr);
    EXPECT_EQ(s->beforeDimension()->measurement(), 2.0) << "from the node before the edited line";
    EXPECT_EQ(s->afterDimension()->measurement(), 3.0);
    EXPECT_TRUE(isHidden(s->gapDimension(3)));
    EXPECT_FALSE(isHidden(s->gapDimension(2)));
    EXPECT_TRUE(s->beforeDimension()->dimension()->isFocal());
    EXPECT_FALSE(s->afterDimension()->dimension()->isFocal());
    EXPECT_EQ(values[2]->hotDimension(), s->afterDimension());
    EXPECT_EQ(s->alternateGapIndex(), 3);

    // The cursor at 3.5 lies between nodes 2 and 3, so the distances change over to 3 and 5, and 5
    // - 3.5 = 1.5.
    drag(3.5);
    EXPECT_EQ(s->alternateGapIndex(), 2);
    EXPECT_EQ(x1(s->beforeDimension()), 3.0);
    EXPECT_EQ(x1(s->afterDimension()), 5.0);
    EXPECT_EQ(s->afterDimension()->measurement(), 1.5);
    EXPECT_TRUE(isHidden(s->gapDimension(2)));

    // A cursor exactly on a node counts to the gap that begins there, here gap 1 from 1 to 3.
    drag(1.0);
    EXPECT_EQ(s->alternateGapIndex(), 1);
    EXPECT_EQ(suppressOf(s->beforeDimension()), std::make_pair(true, true)) << "on the node: no length";

    // The position is not pulled back to the last grid line; the gap found before simply stays in
    // force.
    drag(20.0);
    EXPECT_EQ(s->alternateGapIndex(), 1) << "beyond the last grid line no gap takes the line";
    EXPECT_EQ(x1(s->beforeDimension()), 1.0);
}

// The inner grid lines move by as much as the first one, while the last grid line at 8 stays. At 2
// the shift is +1, so 3 and 5 become 4 and 6. At -2 the first line stops at 0, a shift of -1. At 7
// the shift is +6, which takes 3 and 5 past 8: gap 1 is cut to 7 to 8 and the others are hidden.
TEST_F(ManualDimensions, StartOffsetDragCarriesTheInnerLines)
{
    Set* s = offsetGrip(Set::kEditStartOffset);
    s->getHotDimensions(KoDbObjectId(), 0.0, dims);
    ASSERT_EQ(dims.length(), 5);
    OxaEditDimensionLength* start = s->gapDimension(0);
    EXPECT_TRUE(dims[0]->isEditable());
    EXPECT_TRUE(dims[0]->isFocal());
    EXPECT_EQ(dims[0]->appData(), setValue.get());
    EXPECT_FALSE(dims[1]->isEditable());
    EXPECT_EQ(setValue->hotDimension(), start);
    EXPECT_EQ(OxaEditDimension::dimValueCallback(dims[0], nullptr, 2.5, KoGeVector3d(0, 0, 0)),
              KoGeVector3d(1.5, 0, 0));

    struct Case {
        double cursor;
        std::vector<std::pair<double, double>> gaps; // gaps 1 to 3; a hidden one as {-1, -1}
    } cases[] = {
        {2.0, {{2, 4}, {4, 6}, {6, 8}}},
        {-2.0, {{0, 2}, {2, 4}, {4, 8}}},
        {7.0, {{7, 8}, {-1, -1}, {-1, -1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cursor);
        drag(c.cursor);
        EXPECT_EQ(x2(start), std::max(c.cursor, 0.0)) << "not behind the start";
        for (int i = 1; i <= 3; ++i) {
            OxaEditDimensionLength* gap = s->gapDimension(i);
            const auto& want = c.gaps[static_cast<std::size_t>(i - 1)];
            if (want.first < 0) {
                EXPECT_TRUE(isHidden(gap)) << "gap " << i;
                continue;
            }
            EXPECT_FALSE(isHidden(gap)) << "gap " << i;
            EXPECT_EQ(x1(gap), want.first) << "gap " << i;
            EXPECT_EQ(x2(gap), want.second) << "gap " << i;
        }
    }
    // Repeated because the loop ended at cursor 7; held at 0, the start offset has no length and
    // draws no lines.
    drag(-2.0);
    EXPECT_EQ(suppressOf(start), std::make_pair(true, true));
}

// Here the inner grid lines stay where they are. The gap containing the cursor is cut there, the
// gaps beyond it are hidden, and the movement is held between the first grid line at 1 and the end
// at 9.
TEST_F(ManualDimensions, EndOffsetDragCutsTheGapItReaches)
{
    Set* s = offsetGrip(Set::kEditEndOffset);
    s->getHotDimensions(KoDbObjectId(), 0.0, dims);
    OxaEditDimensionLength* end = s->gapDimension(4);
    EXPECT_TRUE(end->dimension()->isFocal());
    EXPECT_EQ(setValue->hotDimension(), end);

    // Held at 9, the end offset is empty, so the last inner gap stretches to 9 and draws the line
    // there itself.
    drag(12.0);
    EXPECT_EQ(x2(end), 9.0) << "not beyond the end";
    EXPECT_EQ(x2(s->gapDimension(3)), 9.0);
    EXPECT_EQ(suppressOf(s->gapDimension(3)), std::make_pair(true, false)) << "no end offset left";

    // 4 lies in gap 2, which shrinks to 3 to 4; gap 3 behind it disappears and gap 1 is left
    // alone.
    drag(4.0);
    EXPECT_EQ(x2(end), 4.0);
    EXPECT_EQ(x2(s->gapDimension(2)), 4.0);
    EXPECT_FALSE(isHidden(s->gapDimension(1)));
    EXPECT_FALSE(isHidden(s->gapDimension(2)));
    EXPECT_TRUE(isHidden(s->gapDimension(3)));

    // At the first grid line gap 1 runs from 1 to 1, so both of its lines are suppressed.
    drag(-5.0);
    EXPECT_EQ(x2(end), 1.0) << "held at the first grid line";
    EXPECT_EQ(x2(s->gapDimension(1)), 1.0);
    EXPECT_EQ(suppressOf(s->gapDimension(1)), std::make_pair(true, true));
    EXPECT_TRUE(isHidden(s->gapDimension(2)));

    drag(6.0);
    EXPECT_FALSE(isHidden(s->gapDimension(3))) << "the next update shows every gap again";
    EXPECT_EQ(x2(s->gapDimension(3)), 6.0);
}

// Node 1 is the first grid line and cannot be moved. The gap dimensions are still built inside the
// set, but none is handed over, no distances arise, and a drag changes nothing.
TEST_F(ManualDimensions, InvalidSetHandsTheHostNothing)
{
    Set* s = gridLine(1);
    s->getHotDimensions(KoDbObjectId(), 0.0, dims);
    EXPECT_EQ(dims.length(), 0);
    EXPECT_EQ(s->gapDimensionCount(), 5);
    EXPECT_EQ(s->beforeDimension(), nullptr);
    drag(4.0);
    EXPECT_EQ(s->beforeDimension(), nullptr);
    s->getHoverDimensions(KoDbObjectId(), 0.0, dims);
    EXPECT_EQ(dims.length(), 6) << "the gaps and the overall length, no distance of the line";
}

// Hover adds one distance to the gaps, picked by the focal selector: from the first grid line at
// 1, the middle point at 4.5 or the last grid line at 8, each to the edited line at 5. It follows
// the five gaps at index 5, with the overall length after it.
TEST_F(ManualDimensions, HoverMeasuresTheEditedLineBesideTheGaps)
{
    struct Case {
        int focal;
        double from;
        bool negated;
    } cases[] = {{Set::kFocalBefore, 1.0, false}, {Set::kFocalMiddle, 4.5, false}, {Set::kFocalAfter, 8.0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.focal);
        dims.setLogicalLength(0);
        Set* s = gridLine(3);
        s->setFocalSelector(c.focal);
        s->setSpacingDistance(0.5);
        s->setPositiveMeasurementDir(kX);
        s->getHoverDimensions(KoDbObjectId(), 2.0, dims);
        ASSERT_EQ(dims.length(), 7);
        OxaEditDimensionLength* extra = s->hoverDimension(5);
        EXPECT_EQ(extra->startPoint(), KoGePoint3d(c.from, 0.5, 0)) << "lifted by the spacing distance";
        EXPECT_EQ(extra->endPoint(), KoGePoint3d(5, 0.5, 0));
        KoGeVector3d dir;
        ASSERT_TRUE(extra->hasPositiveMeasurementDir(dir));
        EXPECT_EQ(dir, c.negated ? -kX : kX);
        // Three times the requested scale, 3 * 2.0 = 6.0, because the extra distance takes up a
        // row.
        EXPECT_EQ(s->hoverDimension(6)->spacingScale(), 6.0) << "the overall length beyond the extra one";
        EXPECT_FALSE(s->hoverDimension(6)->hasPositiveMeasurementDir(dir));
    }

    dims.setLogicalLength(0);
    Set* o = offsetGrip(Set::kEditStartOffset);
    o->setDimensionInvisible(true);
    o->getHoverDimensions(KoDbObjectId(), 2.0, dims);
    ASSERT_EQ(dims.length(), 6);
    // An offset grip has no extra distance, so the overall length moves in to 2 * 2.0 = 4.0.
    EXPECT_EQ(o->hoverDimension(5)->spacingScale(), 4.0);
    for (int i = 0; i < dims.length(); ++i)
        EXPECT_TRUE(dims[i]->isInvisible()) << "hidden dimensions stay hidden on hover, middle gaps too: " << i;
}

// Switching the flag on reaches all the dimensions handed to the host. Switching it off does not
// uncover the inner gaps during a drag of a grid line, because the three distances stand in for
// them.
TEST_F(ManualDimensions, InvisibleFlagReachesEveryDimension)
{
    Set* s = gridLine(3);
    s->getHotDimensions(KoDbObjectId(), 0.0, dims);
    s->setDimensionInvisible(true);
    for (int i = 0; i < dims.length(); ++i)
        EXPECT_TRUE(dims[i]->isInvisible()) << i;
    s->setDimensionInvisible(false);
    drag(6.0);
    EXPECT_FALSE(isHidden(s->gapDimension(0)));
    EXPECT_FALSE(isHidden(s->beforeDimension()));
    EXPECT_TRUE(isHidden(s->gapDimension(2))) << "middle gaps stay hidden while a line moves";
}

} // namespace
