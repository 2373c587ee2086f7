// Repeat node-string dimensions: the offsets, the nominal cell, the first edge and the slack cells
// of each grip, the owner's changes drawn at the next update, and the bay-size drag that lays the
// grid lines out again.
#include "NodeStringSession.h"

#include "EditDimensions/OxaEditDimensionLength.h"
#include "EditDimensions/OxaGripDimensionsGridLengthStringRepeat.h"
#include "OxaGeNestedGridDivision.h"
#include "db/KoDbDimData.h"
#include "db/entities/KoDbDimension.h"

#include <cmath>
#include <memory>
#include <vector>

namespace {

using Set = OxaGripDimensionsGridLengthStringRepeat;
using TData = OxaGripDimensionsGridLengthStringRepeatTData;
using Div = OxaGeNestedGridDivisionRepeat;
const KoGeVector3d kY(0, 1, 0), kZ(0, 0, 1);
// A string of 12 with offsets of 1: grid lines at 1, 4, 7 and 11.
const std::vector<double> kGrid = {0, 1, 4, 7, 11, 12};

// Holds one set at a time: make and hot replace it, so a pointer from an earlier call is dead once
// either runs again.
class RepeatDimensions : public NodeStringSession {
protected:
    Set* make(Set::EditType type, TData data, const std::vector<double>& xs = kGrid)
    {
        set.reset(new Set(&grip, setValue, nodesAlongX(xs), type, data, kY, kZ, kZ, 1.0));
        return set.get();
    }
    Set* hot(Set::EditType type, TData data, const std::vector<double>& xs = kGrid)
    {
        // The array is emptied before the old set is replaced, so that its entries are those of
        // the new set alone and their indexes can be checked.
        dims.setLogicalLength(0);
        make(type, std::move(data), xs)->getHotDimensions(KoDbObjectId(), 0.5, dims);
        return set.get();
    }
    // Moves the cursor and redraws through updateDimensions. The bay drag that lays out grid lines
    // calls updateDimensionsGridLine itself instead.
    void drag(double x)
    {
        grip.setProposedPoint(KoGePoint3d(x, 0, 0));
        set->updateDimensions(nullptr, &dims);
    }
    std::vector<double> proposedXs() const
    {
        std::vector<double> xs;
        for (int i = 0; i < set->proposedNodes().length(); ++i)
            xs.push_back(set->proposedNodes()[i].x);
        return xs;
    }
    // The pair keeps the direction of the dimension, so the first number can be the larger: the
    // end offset runs from 12 back to the cursor.
    static std::pair<double, double> span(OxaEditDimensionLength* d)
    {
        return {d->startPoint().x, d->endPoint().x};
    }

    std::unique_ptr<Set> set;
};

TEST_F(RepeatDimensions, EachGripEditsItsOwnQuantity)
{
    // Type 7 matches no grip: it has no edit node, but its dimensions are still built and, like
    // the end-offset grip, it makes the last gap editable.
    struct Case {
        int type;
        int editNode;
        bool valid;
    } cases[] = {{Set::kEditOther, 2, true}, {Set::kEditStartOffset, 1, true}, {Set::kEditEndOffset, 4, true},
                 {7, -1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Set* s = hot(static_cast<Set::EditType>(c.type), repeatCells(12, 3, true, Div::kSlackAtEnd));
        EXPECT_EQ(s->editNodeIndex(), c.editNode);
        EXPECT_EQ(s->isEditNodeValid(), c.valid);
        // Six nodes give five gaps. All four slack dimensions are handed out even when they are
        // hidden, so the count does not depend on the slack found.
        ASSERT_EQ(dims.length(), 11) << "five gaps, the cell, the first edge and four slack cells";
        OxaEditDimensionLength* editable = c.type == Set::kEditOther         ? s->cellDimension()
                                           : c.type == Set::kEditStartOffset ? s->gapDimension(0)
                                                                             : s->gapDimension(4);
        // Exactly one dimension is editable, has the focus and carries the set value; a second one
        // would let a typed number change the wrong quantity.
        for (int i = 0; i < dims.length(); ++i) {
            const bool mine = dims[i] == editable->dimension();
            EXPECT_EQ(dims[i]->isEditable(), mine) << i;
            EXPECT_EQ(dims[i]->isFocal(), mine) << i;
            EXPECT_EQ(dims[i]->appData(), mine ? setValue.get() : nullptr) << i;
        }
        EXPECT_EQ(setValue->hotDimension(), editable);
        EXPECT_TRUE(s->isHotBuilt());
    }
    // A two-node string has no bay to drag.
    EXPECT_FALSE(make(Set::kEditOther, repeatCells(12, 3, true, 0), {0, 12})->isEditNodeValid());
    EXPECT_STREQ(Set::desc()->myParent()->name(), L"OxaGripDimensionsGridLengthString");
}

TEST_F(RepeatDimensions, HotDisplayShowsTheCellsOfTheCalculator)
{
    Set* s = hot(Set::kEditOther, repeatCells(12, 3, true, Div::kSlackAtEnd));
    EXPECT_EQ(dims[5], s->cellDimension()->dimension());
    EXPECT_EQ(span(s->cellDimension()), std::make_pair(1.0, 4.0));
    // Measured from the start of the string and not from the first grid line, so it spans the
    // offset of 1 plus the cell of 3.
    EXPECT_EQ(span(s->firstEdgeDimension()), std::make_pair(0.0, 4.0));
    EXPECT_EQ(s->firstEdgeDimension()->spacingScale(), 1.0) << "twice the set's spacing";
    // Offsets of 1 leave 10 between the lines at 1 and 11. Three cells of 3 fill 9, and the last
    // takes the remaining 1, so it runs 4 long from 7 to 11.
    EXPECT_EQ(span(s->slackDimension(TData::kEnd)), std::make_pair(7.0, 11.0));
    EXPECT_EQ(s->foundSlackCells(), Set::kSlackEnd);
    EXPECT_EQ(s->baySize(), 3.0);
    EXPECT_EQ(s->alternativeLength1(), 0.25) << "the start offset at half the scale";
    for (int at : {TData::kStart, TData::kMiddle, TData::kSecondMiddle}) {
        EXPECT_TRUE(isHidden(s->slackDimension(at))) << at;
        // Unused slack dimensions are also reset to zero length at the origin, so no old position
        // stays in them.
        EXPECT_EQ(span(s->slackDimension(at)), std::make_pair(0.0, 0.0)) << at;
    }
    EXPECT_FALSE(isHidden(s->slackDimension(TData::kEnd)));

    // A typed bay size moves the bay grip from the end of the nominal cell.
    EXPECT_EQ(OxaEditDimension::dimValueCallback(dims[5], nullptr, 5.0, KoGeVector3d(0, 0, 0)),
              KoGeVector3d(2, 0, 0));

    s->getHotDimensions(KoDbObjectId(), 0.5, dims);
    EXPECT_EQ(dims.length(), 11) << "a repeated request hands no second copy";

    s->cleanUp();
    EXPECT_EQ(s->cellDimension(), nullptr);
    EXPECT_EQ(s->slackDimension(TData::kEnd), nullptr);
    EXPECT_EQ(setValue->hotDimension(), nullptr);
}

TEST_F(RepeatDimensions, SlackCellsAreShownOnceEach)
{
    // With 15 the cells share 13: four of 3 leave 1, split between the two middle cells. With 18
    // they share 16: five of 3 leave 1, all for the single middle cell. With 6 there is just one
    // cell, which is both first and last, so it is shown as the start slack only.
    struct Case {
        const char* what;
        TData data;
        std::uint16_t shown;
    } cases[] = {
        {"middle of four", repeatCells(15, 3, true, Div::kSlackInMiddle), Set::kSlackMiddle | Set::kSlackSecondMiddle},
        {"middle of five", repeatCells(18, 3, true, Div::kSlackInMiddle), Set::kSlackMiddle},
        {"one cell, slack at both ends", repeatCells(6, 3, true, Div::kSlackAtStart | Div::kSlackAtEnd), Set::kSlackStart},
        {"no slack cells", repeatCells(12, 3, false, 0), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The nodes stay those of kGrid in every case, so the cells and slack checked here come
        // from the calculator data and not from the node positions.
        Set* s = hot(Set::kEditOther, c.data);
        EXPECT_EQ(s->foundSlackCells(), c.shown);
        // Bit number at of the mask stands for the slack dimension with the same index.
        for (int at = 0; at < 4; ++at)
            EXPECT_EQ(isHidden(s->slackDimension(at)), !(c.shown & (1u << at))) << at;
    }
    // The set is still the one of the last case, so the nominal cell is shown even when there are
    // no slack cells.
    EXPECT_EQ(span(set->cellDimension()), std::make_pair(1.0, 4.0));

    Set* s = hot(Set::kEditOther, repeatCells(15, 3, true, Div::kSlackInMiddle));
    // The first of the two middle cells is 3 plus half of the leftover 1, so it ends at 7.5.
    EXPECT_EQ(span(s->slackDimension(TData::kMiddle)), std::make_pair(4.0, 7.5));
    s->setDimensionInvisible(true);
    // An update sets the visibility of the slack cells again, so it has to respect the invisible
    // flag and not bring the middle ones back.
    drag(5.0);
    for (int at = 0; at < 4; ++at)
        EXPECT_TRUE(isHidden(s->slackDimension(at))) << "hidden dimensions stay hidden: " << at;
}

TEST_F(RepeatDimensions, CellLargerThanTheLength)
{
    // A length of 4 less two offsets of 1 leaves 2, too short for a cell of 3.
    Set* s = hot(Set::kEditOther, repeatCells(4, 3, true, Div::kSlackAtEnd));
    ASSERT_TRUE(s->calculator().isCellLargerThanLength());
    EXPECT_EQ(s->foundSlackCells(), 0);
    for (int at = 0; at < 4; ++at) {
        EXPECT_TRUE(isHidden(s->slackDimension(at)));
        EXPECT_EQ(span(s->slackDimension(at)), std::make_pair(0.0, 0.0));
    }
    EXPECT_EQ(span(s->firstEdgeDimension()), std::make_pair(0.0, 0.0));
    // The nominal cell is not cut to the space available: it still runs its full 3.
    EXPECT_EQ(span(s->cellDimension()), std::make_pair(1.0, 4.0)) << "one nominal cell from the start offset";
}

TEST_F(RepeatDimensions, UpdatesDrawTheOwnersChanges)
{
    Set* s = hot(Set::kEditStartOffset, repeatCells(12, 3, true, Div::kSlackAtEnd));
    // A negative bay size and an offset that is not a number are ignored, so the calculator keeps
    // 3 and 1.
    s->updateBaySize(-2.0);
    s->updateStartOffset(std::nan(""));
    EXPECT_EQ(s->calculator().cellSize(), 3.0);
    EXPECT_EQ(s->calculator().referenceCellStart(), 1.0);
    // The calculator changes at once, but the dimensions keep their old points until the next
    // update.
    s->updateStartOffset(2.0);
    EXPECT_EQ(s->calculator().referenceCellStart(), 2.0);
    EXPECT_EQ(span(s->cellDimension()), std::make_pair(1.0, 4.0)) << "drawn at the next update";
    // The start-offset dimension takes its end from the cursor and the cell its start from the
    // calculator, so the cursor is put on the new offset for the two to meet at 2.
    drag(2.0);
    EXPECT_EQ(span(s->gapDimension(0)), std::make_pair(0.0, 2.0));
    EXPECT_EQ(span(s->cellDimension()), std::make_pair(2.0, 5.0));
    EXPECT_EQ(suppressOf(s->gapDimension(0)), std::make_pair(false, false));
    drag(0.0);
    // An offset of zero length has both its extension lines suppressed.
    EXPECT_EQ(suppressOf(s->gapDimension(0)), std::make_pair(true, true));

    // The bay grip leaves the offsets where they are.
    Set* b = hot(Set::kEditOther, repeatCells(12, 3, true, Div::kSlackAtEnd));
    b->updateBaySize(2.0);
    // The cursor stands where the new bay ends, 1 + 2 = 3; for this grip it must not be taken as
    // the start offset.
    drag(3.0);
    EXPECT_EQ(span(b->gapDimension(0)), std::make_pair(0.0, 1.0));
    EXPECT_EQ(span(b->cellDimension()), std::make_pair(1.0, 3.0));

    // Without an end offset the end-offset dimension stays hidden.
    Set* z = hot(Set::kEditStartOffset, repeatCells(12, 3, true, Div::kSlackAtEnd, 0.0), {0, 1, 4, 7, 12, 12});
    EXPECT_TRUE(isHidden(z->gapDimension(4)));
    drag(12.0);
    EXPECT_TRUE(isHidden(z->gapDimension(4)));
}

TEST_F(RepeatDimensions, EndOffsetDragSharesTheLineWithTheStartOffset)
{
    Set* s = hot(Set::kEditEndOffset, repeatCells(12, 3, true, Div::kSlackAtEnd));
    EXPECT_FALSE(isHidden(s->gapDimension(4)));
    drag(1.0);
    EXPECT_EQ(span(s->gapDimension(4)), std::make_pair(12.0, 1.0));
    // With the cursor at 1 the far end of the dimension falls on the grid line that the start
    // offset already marks, so its second extension line is left out there. At 9 it stands alone
    // and keeps both.
    EXPECT_EQ(suppressOf(s->gapDimension(4)), std::make_pair(false, true)) << "on the start offset's line";
    drag(9.0);
    EXPECT_EQ(suppressOf(s->gapDimension(4)), std::make_pair(false, false));
    drag(12.0);
    EXPECT_EQ(suppressOf(s->gapDimension(4)), std::make_pair(true, true));
}

TEST_F(RepeatDimensions, BayDragLaysTheGridLinesOut)
{
    // Cursor 5 makes a bay of 4: lines at 5 and 9, with 2 left over up to 11. Cursor 3.5 makes
    // 2.5, which fits four times, so the last generated line falls on the one at 11, which appears
    // twice. Cursor 20 is held at 11, giving one bay of 10. No bay results where the edited line
    // already stands, before the line at 1, or just a hair past it.
    struct Case {
        double cursor;
        std::vector<double> proposed;
        double bay;
        std::pair<double, double> remainder; // {-1, -1}: hidden
    } cases[] = {
        {5.0, {0, 1, 5, 9, 11, 12}, 4.0, {9, 11}},
        {3.5, {0, 1, 3.5, 6, 8.5, 11, 11, 12}, 2.5, {11, 11}},
        {20.0, {0, 1, 11, 12}, 10.0, {-1, -1}},
        {4.0, {0, 1}, 0.0, {-1, -1}},
        {0.5, {0, 1}, 0.0, {-1, -1}},
        {1.0 + 1e-9, {0, 1}, 0.0, {-1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cursor);
        Set* s = hot(Set::kEditOther, repeatCells(12, 3, true, Div::kSlackAtEnd));
        // The test supplies the remainder dimension and lends it to the set. It starts out as 0 to
        // 1, so finding the expected span proves that the update moved it.
        OxaEditDimensionLength remainder(KoGePoint3d(0, 0, 0), KoGePoint3d(1, 0, 0), kY, kZ, 1.0, nullptr,
                                         KoDbObjectId(), false);
        ASSERT_NE(remainder.dimension(), nullptr);
        s->setRemainderDimension(&remainder);
        grip.setProposedPoint(KoGePoint3d(c.cursor, 0, 0));
        s->updateDimensionsGridLine(nullptr, &dims);
        EXPECT_EQ(proposedXs(), c.proposed);
        // Flags and proposed nodes run in parallel, so the two lists must keep the same length.
        EXPECT_EQ(s->nodeFlags().size(), c.proposed.size());
        // Just the two fixed start nodes mean that no bay was laid out. The bay value in the table
        // is not compared then, since the set keeps its former size.
        if (c.proposed.size() == 2) {
            EXPECT_EQ(span(s->gapDimension(1)), std::make_pair(1.0, 4.0)) << "no bay: nothing moves";
            EXPECT_EQ(s->baySize(), 3.0);
            continue;
        }
        EXPECT_EQ(s->baySize(), c.bay);
        EXPECT_EQ(s->gapDimension(1)->endPoint().x, std::min(c.cursor, 11.0)) << "the dragged bay";
        if (c.remainder.first < 0) {
            // Hidden is not the same as zero length: with cursor 3.5 the remainder is 11 to 11 and
            // still shown, while a single bay that fills the space hides it.
            EXPECT_TRUE(isHidden(&remainder));
        } else {
            EXPECT_FALSE(isHidden(&remainder));
            EXPECT_EQ(span(&remainder), c.remainder);
        }
        s->setRemainderDimension(nullptr);
    }
    // The inner generated lines are flagged, the first and last generated are not.
    Set* s = hot(Set::kEditOther, repeatCells(12, 3, true, Div::kSlackAtEnd));
    grip.setProposedPoint(KoGePoint3d(3.5, 0, 0));
    s->updateDimensionsGridLine(nullptr, &dims);
    // The generated lines are 3.5, 6, 8.5 and 11, at indexes 2 to 5, so the flags fall on 6 and
    // 8.5 alone.
    EXPECT_EQ(s->nodeFlags(), (std::vector<bool>{false, false, false, true, true, false, false, false}));
}

} // namespace
