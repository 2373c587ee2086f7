// Repeating cells along a node string: the division's boundaries and slack, and the calculator's
// reference cell, slack cells and first edge.
#include "NodeStringSession.h"

#include "EditDimensions/OxaGripDimensionsGridLengthStringRepeatTData.h"
#include "OxaGeNestedGridDivision.h"

#include <cmath>
#include <vector>

namespace {

using TData = OxaGripDimensionsGridLengthStringRepeatTData;
using Div = OxaGeNestedGridDivisionRepeat;

// Copies into a std::vector so that EXPECT_EQ can compare whole lists and print both when they
// differ.
std::vector<double> toVector(const KoArray<double>& a)
{
    std::vector<double> v;
    for (int i = 0; i < a.length(); ++i)
        v.push_back(a[i]);
    return v;
}

// Offsets of 1 at both ends of a string of the given length.
class RepeatCells : public GripSession {};

// The division works on what the two offsets leave: length 12 gives 10, running from 1 to 11.
// Cells of 3 fit three times and leave 1 over, and distribute and flags decide which cell takes up
// that rest.
TEST_F(RepeatCells, SlackCellsAndReferenceCell)
{
    // The positions are the inner boundaries only, so the ends at 1 and length - 1 are not listed.
    // The indices are read by Distribution value, in the order start, middle, second middle, end,
    // and -1 means that no slack cell lies there. With length 15 the rest of 1 is halved over the
    // two middle cells, giving 4, 7.5 and 11; with 18 the single middle cell takes all of it and
    // runs from 7 to 11.
    struct Case {
        const char* what;
        double length, cell;
        bool distribute;
        std::uint32_t flags;
        std::vector<double> positions;
        int indices[4];
        bool firstRef, lastRef;
        double refStart, refEnd;
    } cases[] = {
        {"slack kept as a last cell", 12, 3, false, 0, {4, 7, 10}, {-1, -1, -1, -1}, true, false, 1, 4},
        {"slack at the end", 12, 3, true, Div::kSlackAtEnd, {4, 7}, {-1, -1, -1, 2}, true, false, 1, 4},
        {"slack at the start", 12, 3, true, Div::kSlackAtStart, {5, 8}, {0, -1, -1, -1}, false, true, 11, 8},
        {"middle of four", 15, 3, true, Div::kSlackInMiddle, {4, 7.5, 11}, {-1, 1, 2, -1}, true, false, 1, 4},
        {"middle of five", 18, 3, true, Div::kSlackInMiddle, {4, 7, 11, 14}, {-1, 2, -1, -1}, true, false, 1, 4},
        {"even slack", 12, 4, true, 0, {6}, {-1, -1, -1, -1}, false, false, 1, 5},
        {"whole cells", 11, 3, true, Div::kSlackAtEnd, {4, 7}, {-1, -1, -1, 2}, true, false, 1, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TData data = repeatCells(c.length, c.cell, c.distribute, c.flags);
        EXPECT_EQ(toVector(data.positions()), c.positions);
        // Inner boundaries separate cells, so n of them make n + 1 cells: 4, 7 and 10 make four.
        EXPECT_EQ(data.cellCount(), static_cast<int>(c.positions.size()) + 1);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(data.cellIndex(static_cast<TData::Distribution>(i)), c.indices[i]) << i;
        // The reference cell is the end cell that still has the nominal size. With even slack both
        // cells are 5 long instead of 4, so neither end qualifies.
        EXPECT_EQ(data.isFirstCellReference(), c.firstRef);
        EXPECT_EQ(data.isLastCellReference(), c.lastRef);
        // With the slack at the start the reference cell is measured back from the far end, so its
        // start, 11, is larger than its end, 8.
        EXPECT_DOUBLE_EQ(data.referenceCellStart(), c.refStart);
        EXPECT_DOUBLE_EQ(data.referenceCellEnd(), c.refEnd);
        EXPECT_FALSE(data.isCellLargerThanLength());
        // The distance counts from the start of the string and so includes the offset: 1 + 3 = 4
        // in the first case.
        EXPECT_DOUBLE_EQ(data.distToFirstEdge(), c.positions.front());
    }
}

TEST_F(RepeatCells, CellParamsOfTheSlackCells)
{
    // The starting values differ from what a refused call writes, so a call that left them alone
    // would show.
    double start = -1, end = -1;
    int index = 0;
    TData four = repeatCells(15, 3, true, Div::kSlackInMiddle);
    ASSERT_EQ(four.cellParamsAt(TData::kMiddle, start, end, index), Kova::eOk);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(start, 4.0);
    EXPECT_EQ(end, 7.5);
    ASSERT_EQ(four.cellParamsAt(TData::kSecondMiddle, start, end, index), Kova::eOk);
    EXPECT_EQ(start, 7.5);
    EXPECT_EQ(end, 11.0);
    // A cell count divided in the middle has no start slack cell; the refusal also resets the
    // index to -1.
    EXPECT_EQ(four.cellParamsAt(TData::kStart, start, end, index), Kova::eInvalidInput);
    EXPECT_EQ(index, -1);

    TData five = repeatCells(18, 3, true, Div::kSlackInMiddle);
    // Five cells have a single middle one, so the second middle is refused, although the same flag
    // gave two with four cells.
    EXPECT_EQ(five.cellParamsAt(TData::kSecondMiddle, start, end, index), Kova::eInvalidInput);

    TData atEnd = repeatCells(12, 3, true, Div::kSlackAtEnd);
    ASSERT_EQ(atEnd.cellParamsAt(TData::kEnd, start, end, index), Kova::eOk);
    EXPECT_EQ(start, 7.0);
    EXPECT_EQ(end, 11.0);
    // A value outside the four distributions is refused too.
    EXPECT_EQ(atEnd.cellParamsAt(static_cast<TData::Distribution>(7), start, end, index), Kova::eInvalidInput);

    // One cell with slack at both ends: that cell is both slack cells.
    TData one = repeatCells(6, 3, true, Div::kSlackAtStart | Div::kSlackAtEnd);
    // Length 6 leaves 4, where one cell of 3 fits; that cell takes the rest as well and runs from
    // 1 to 5.
    EXPECT_EQ(one.cellCount(), 1);
    ASSERT_EQ(one.cellParamsAt(TData::kStart, start, end, index), Kova::eOk);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(start, 1.0);
    EXPECT_EQ(end, 5.0);
    ASSERT_EQ(one.cellParamsAt(TData::kEnd, start, end, index), Kova::eOk);
    EXPECT_EQ(start, 1.0);
    EXPECT_EQ(end, 5.0);
    // With no inner boundary the first edge is the far end of the only cell, 6 - 1 = 5.
    EXPECT_EQ(one.distToFirstEdge(), 5.0);
}

// Length 4 leaves 2 between the offsets, too little for a cell of 3. One cell is still counted,
// but it is no slack cell at any distribution, and the outcome is the same with and without
// distribution.
TEST_F(RepeatCells, CellsThatDoNotFit)
{
    for (bool distribute : {true, false}) {
        SCOPED_TRACE(distribute);
        TData data = repeatCells(4, 3, distribute, Div::kSlackAtStart);
        EXPECT_TRUE(data.isCellLargerThanLength());
        EXPECT_EQ(data.cellCount(), 1);
        double start = -1, end = -1;
        int index = 0;
        for (int at = 0; at < 4; ++at) {
            EXPECT_EQ(data.cellParamsAt(static_cast<TData::Distribution>(at), start, end, index), Kova::eInvalidInput);
            EXPECT_EQ(index, -1);
            // A refused call zeroes the distances, so start no longer holds -1.
            EXPECT_EQ(start, 0.0);
        }
        EXPECT_EQ(data.distToFirstEdge(), 0.0);
        // The reference cell keeps its nominal size, 1 to 4, although the usable length ends at 3.
        EXPECT_EQ(data.referenceCellStart(), 1.0);
        EXPECT_EQ(data.referenceCellEnd(), 4.0);
    }
    // Offsets that leave no length at all make no boundary either.
    EXPECT_EQ(repeatCells(1.5, 3, false, 0).positions().length(), 0);
}

TEST_F(RepeatCells, SettersRecalculateAndCopiesAreIndependent)
{
    TData data = repeatCells(12, 3, false, 0);
    TData copy(data);
    // From 1 in steps of 2 the boundaries are 3, 5, 7 and 9. The next step, 11, is the end itself
    // and is not a boundary.
    copy.setCellSize(2.0);
    EXPECT_EQ(toVector(copy.positions()), (std::vector<double>{3, 5, 7, 9}));
    EXPECT_EQ(toVector(data.positions()), (std::vector<double>{4, 7, 10})) << "the copy has its own division";
    copy.setCellSize(0.0);
    EXPECT_EQ(copy.cellSize(), 2.0) << "a zero cell size is refused";
    copy.setStartOffset(2.0);
    EXPECT_EQ(toVector(copy.positions()), (std::vector<double>{4, 6, 8, 10}));
    // The usable length now ends at 12 - 3 = 9, so the boundary at 10 drops out.
    copy.setEndOffset(3.0);
    EXPECT_EQ(toVector(copy.positions()), (std::vector<double>{4, 6, 8}));
    data = copy;
    EXPECT_EQ(data.division()->startOffset(), 2.0);
    // Assignment copies the contents, yet each object keeps a division of its own.
    EXPECT_NE(data.division(), copy.division());

    // A division that cannot be taken leaves everything as it was.
    EXPECT_EQ(data.set(nullptr, 0.0, 99.0), Kova::eInvalidInput);
    EXPECT_EQ(data.length(), 12.0);
    EXPECT_EQ(data.cellCount(), 4);

    // Without a division: no cells, the first edge at the length.
    TData empty;
    // Left unset because only the returned status is checked.
    double s, e;
    int i;
    EXPECT_EQ(empty.cellParamsAt(TData::kStart, s, e, i), Kova::eInvalidInput);
    EXPECT_EQ(empty.distToFirstEdge(), 0.0);
    TData emptyCopy(empty);
    EXPECT_EQ(emptyCopy.division(), nullptr);
}

// The division guards its own values: a refused setter leaves the cell size at its initial 1,
// which the counts below rely on.
TEST_F(RepeatCells, DivisionRefusesWhatIsNoLength)
{
    Div div;
    EXPECT_EQ(div.setCellSize(0.0), Kova::eInvalidInput);
    EXPECT_EQ(div.setCellSize(std::nan("")), Kova::eInvalidInput);
    EXPECT_EQ(div.setStartOffset(-1.0), Kova::eInvalidInput);
    EXPECT_EQ(div.cellSize(), 1.0);
    KoArray<double> positions;
    // A length of 1e12 in cells of 1 would ask for about 1e12 boundaries, so the call is refused
    // before filling.
    EXPECT_EQ(div.fillPositions(positions, 0, 0.0, 1e12, 0.0), Kova::eInvalidInput) << "too many cells";
    EXPECT_EQ(div.fillPositions(positions, 0, 0.0, std::nan(""), 0.0), Kova::eInvalidInput);
    EXPECT_EQ(div.fillPositions(positions, 1, 0.0, 5.0, 0.0), Kova::eOk);
    EXPECT_EQ(positions.length(), 0) << "one level only";
    // The last distance bounds the boundaries in mode 0 only.
    div.fillPositions(positions, 0, 0.0, 5.0, 2.5);
    // Without the last distance the boundaries would be 1, 2, 3 and 4; the bound of 2.5 cuts off
    // the last two.
    EXPECT_EQ(toVector(positions), (std::vector<double>{1, 2}));
    div.setLastDistanceMode(1);
    // Emptied first so that the count below comes from the next call alone.
    positions.setLogicalLength(0);
    div.fillPositions(positions, 0, 0.0, 5.0, 2.5);
    EXPECT_EQ(positions.length(), 4);
    OxaGeNestedGridDivision plain;
    // The plain base division is not a repeat division, so there is nothing suitable to copy from.
    EXPECT_EQ(div.copyFrom(&plain), Kova::eWrongObjectType);
}

} // namespace
