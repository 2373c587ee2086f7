/*
 * Builds and refreshes the dimensions shown while a grip of a repeating node string is hot.
 * getHotDimensions creates or moves them and hands their data to the host; updateDimensions then
 * places them again during the drag, first from the nodes and then, for an offset grip, from the
 * grip's proposed point. Cell positions come from m_calc, so updateStartOffset, updateEndOffset
 * and updateBaySize have to run before the update that should show their values. Gap dimensions
 * are looked up through the base class, while the cell, first-edge and slack dimensions are owned
 * and deleted here.
 */
#include "EditDimensions/OxaGripDimensionsGridLengthStringRepeat.h"

#include "App/OxaCoreApp.h"
#include "EditDimensions/OxaEditDimensionLength.h"
#include "OxaGrip.h"
#include "OxaRxClassDecorator.h"

#include <cmath>

OXACORE_RX_DEFINE(OxaGripDimensionsGridLengthStringRepeat, OxaGripDimensionsGridLengthString, nullptr)

OxaRxClassDecorator gOxaDecoratorOxaGripDimensionsGridLengthStringRepeat(
    L"OxaGripDimensionsGridLengthStringRepeat", L"OxaGripDimensionsGridLengthString",
    &OxaGripDimensionsGridLengthStringRepeat::rxInit, &OxaGripDimensionsGridLengthStringRepeat::desc,
    &_hdllInstance, -1, -1);

namespace {

using Calc = OxaGripDimensionsGridLengthStringRepeatTData;

void suppress(OxaEditDimensionLength* dim, bool first, bool second)
{
    if (dim)
        dim->setEditDimSuppressExtLines(first, second);
}

// The negated comparison makes a measurement that is no number count as zero too. The pointer must
// not be null here, unlike in suppress.
bool isZero(const OxaEditDimensionLength* dim) { return !(std::abs(dim->measurement()) > 0.0); }

} // namespace

OxaGripDimensionsGridLengthStringRepeat::OxaGripDimensionsGridLengthStringRepeat(
    OxaGrip* grip, OxaRefPtr<OxaGripDimSetValue> setValue, const KoArray<KoGePoint3d>& nodes, EditType editType,
    OxaGripDimensionsGridLengthStringRepeatTData& calculator, const KoGeVector3d& direction,
    const KoGeVector3d& normal, const KoGeVector3d& viewDir, double offset)
    : OxaGripDimensionsGridLengthString(grip, std::move(setValue), nodes, editType, direction, normal, viewDir,
                                        offset)
{
    // The assignment copies the division as well, so later offset and size changes leave the
    // caller's calculator as it was.
    m_calc = calculator;
    // Any other edit type gets -1, which fails the range test below; updateDimensions then returns
    // without moving anything.
    switch (editType) {
    case kEditOther:
        m_editNodeIndex = 2;
        break;
    case kEditStartOffset:
        m_editNodeIndex = m_firstGapIndex + 1;
        break;
    case kEditEndOffset:
        m_editNodeIndex = m_lastGapIndex;
        break;
    default:
        m_editNodeIndex = -1;
        break;
    }
    // The bay-size grip needs a node 2 to drag; no grip moves a node outside the string.
    m_editNodeValid = m_editNodeIndex >= 0 && m_editNodeIndex < m_nodes.length();
    m_draggedBay = 1;
    setupGraphics(true);
}

// A virtual cleanUp called from a base destructor would no longer reach this class, so the
// dimensions owned here are deleted here.
OxaGripDimensionsGridLengthStringRepeat::~OxaGripDimensionsGridLengthStringRepeat() { deleteOwnDimensions(); }

// Holds the addresses of the members so that each can be nulled after its delete; a second call,
// such as the destructor after cleanUp, then finds only nulls. m_remainderDim is not in the list
// because its owner keeps it.
void OxaGripDimensionsGridLengthStringRepeat::deleteOwnDimensions()
{
    OxaEditDimensionLength** own[] = {&m_cellDim, &m_firstEdgeDim, &m_slackDims[0], &m_slackDims[1], &m_slackDims[2],
                                      &m_slackDims[3]};
    for (OxaEditDimensionLength** dim : own) {
        if (m_setValue && *dim && m_setValue->hotDimension() == *dim)
            m_setValue->setHotDimension(nullptr);
        delete *dim;
        *dim = nullptr;
    }
}

void OxaGripDimensionsGridLengthStringRepeat::cleanUp()
{
    deleteOwnDimensions();
    OxaGripDimensionsGridLengthString::cleanUp();
}

void OxaGripDimensionsGridLengthStringRepeat::setDimensionInvisible(bool on)
{
    OxaGripDimensionsGridLengthString::setDimensionInvisible(on);
}

// Recalculates the cells at once but moves no dimension; that waits for the next placeCells,
// reached through updateDimensions or getHotDimensions. The same holds for the end offset and the
// bay size.
void OxaGripDimensionsGridLengthStringRepeat::updateStartOffset(double offset)
{
    if (offset >= 0.0)
        m_calc.setStartOffset(offset);
}

void OxaGripDimensionsGridLengthStringRepeat::updateEndOffset(double offset)
{
    if (offset >= 0.0)
        m_calc.setEndOffset(offset);
}

void OxaGripDimensionsGridLengthStringRepeat::updateBaySize(double size)
{
    if (size >= 0.0)
        m_calc.setCellSize(size);
}

// Taken from the first to the last node, so coinciding inner nodes do not matter. With fewer than
// two nodes, or with both ends at one point, the result is the zero vector and along gives the
// start point for every distance.
KoGeVector3d OxaGripDimensionsGridLengthStringRepeat::unitDir() const
{
    const int n = m_nodes.length();
    const KoGeVector3d d = n >= 2 ? m_nodes[n - 1] - m_nodes[0] : KoGeVector3d(0, 0, 0);
    return d.isZeroLength() ? d : d.normal(KoGeContext::gTol);
}

// Turns a calculator distance into a point: 0 is dimension point 0, and 3500 lies 3500 further
// along the string.
KoGePoint3d OxaGripDimensionsGridLengthStringRepeat::along(double t) const
{
    return getDimPointAt(0) + unitDir() * t;
}

void OxaGripDimensionsGridLengthStringRepeat::placeDimension(OxaEditDimensionLength*& dim, double from, double to,
                                                             double spacing)
{
    // dim refers to the member pointer itself, so a new dimension lands in the member and later
    // calls move that same object.
    if (!dim)
        dim = makeDimension(along(from), along(to));
    else
        dim->updateDimPoints(along(from), along(to), true);
    dim->setSpacingScale(spacing * spacingScale());
}

void OxaGripDimensionsGridLengthStringRepeat::placeCells()
{
    placeDimension(m_cellDim, m_calc.referenceCellStart(), m_calc.referenceCellEnd(), 1.0);
    // With a start offset of 0 this can cover the same stretch as the cell dimension; the factor
    // 2.0 against 1.0 gives the two different spacing.
    placeDimension(m_firstEdgeDim, 0.0, m_calc.distToFirstEdge(), 2.0);
    m_foundSlack = 0;
    for (int at = Calc::kStart; at <= Calc::kEnd; ++at) {
        double start = 0.0, end = 0.0;
        int index = -1;
        if (m_calc.cellParamsAt(static_cast<Calc::Distribution>(at), start, end, index) == Kova::eOk) {
            m_foundSlack |= static_cast<std::uint16_t>(1u << at);
        } else {
            // A position without a slack cell still gets a dimension of zero length, because
            // showSlack and getHotDimensions use all four pointers without a null test. showSlack
            // hides it.
            start = end = 0.0;
        }
        placeDimension(m_slackDims[at], start, end, 1.0);
    }
    showSlack();
}

// Needs the four slack dimensions to exist, which placeCells sees to. A single cell with slack at
// the start and at the end has index 0 at both positions: the bits 1 and 8 make 9, the end is
// dropped and 1 remains. foundSlackCells therefore answers only the cells that were kept.
void OxaGripDimensionsGridLengthStringRepeat::showSlack()
{
    auto found = [&](int at) { return (m_foundSlack & (1u << at)) != 0; };
    auto drop = [&](int at) { m_foundSlack &= static_cast<std::uint16_t>(~(1u << at)); };
    auto index = [&](int at) { return m_calc.cellIndex(static_cast<Calc::Distribution>(at)); };
    // The same cell is shown once, at its earliest position.
    if (found(Calc::kStart))
        for (int at : {Calc::kMiddle, Calc::kSecondMiddle, Calc::kEnd})
            if (found(at) && index(at) == index(Calc::kStart))
                drop(at);
    // Works on what the first pass left. A single cell with slack in the middle and at the end
    // starts with the bits 2, 4 and 8 and keeps only 2.
    if (found(Calc::kMiddle))
        for (int at : {Calc::kSecondMiddle, Calc::kEnd})
            if (found(at) && index(at) == index(Calc::kMiddle))
                drop(at);
    if (found(Calc::kSecondMiddle) && found(Calc::kEnd) && index(Calc::kSecondMiddle) == index(Calc::kEnd))
        drop(Calc::kEnd);
    for (int at = Calc::kStart; at <= Calc::kEnd; ++at)
        m_slackDims[at]->setInvisible(isDimensionInvisible() || !found(at));
}

// At zero length both extension lines would fall on the same place, so neither is drawn.
void OxaGripDimensionsGridLengthStringRepeat::suppressByLength(OxaEditDimensionLength* dim)
{
    const bool zero = isZero(dim);
    suppress(dim, zero, zero);
}

Kova::ErrorStatus OxaGripDimensionsGridLengthStringRepeat::getHotDimensions(const KoDbObjectId& entId,
                                                                            double scale,
                                                                            KoArray<KoDbDimData*>& dims)
{
    if (!isHotDimension())
        return Kova::eOk;
    // The gap dimensions have to exist before they are looked up; if the first or the last is
    // missing, no cell dimensions are placed.
    buildGapDimensionsOnce(entId, scale, dims);
    OxaEditDimensionLength* start = gapDimension(m_firstGapIndex);
    OxaEditDimensionLength* end = gapDimension(m_lastGapIndex);
    if (!start || !end)
        return Kova::eOk;
    const int n = m_nodes.length();
    // Gap 0 lies between nodes 0 and 1, and gap n - 2 between the last two nodes; with 5 nodes
    // that is gap 3. An offset of zero hides its dimension.
    start->setInvisible(isDimensionInvisible() || !(gapLength(0) > 0.0));
    end->setInvisible(isDimensionInvisible() || !(gapLength(n - 2) > 0.0));
    m_baySize = m_calc.cellSize();
    placeCells();

    for (int i = 0; i < m_gapDims.length(); ++i)
        m_gapDims[i]->getDimension(dims);
    // The bay size is edited through the reference cell, not through a gap dimension.
    OxaEditDimensionLength* editable = m_editType == kEditStartOffset ? start
                                       : m_editType == kEditOther     ? m_cellDim
                                                                      : end;
    // The data of the gap dimensions exist now: the set value reaches them too.
    editable->setAppData(m_setValue.get());
    editable->setEditable(true);
    editable->setFocal(true);
    // A typed value is applied through the dimension it was typed into.
    if (m_setValue)
        m_setValue->setHotDimension(editable);
    // placeCells has just created all six, so they need no null test.
    for (OxaEditDimensionLength* dim : {m_cellDim, m_firstEdgeDim, m_slackDims[0], m_slackDims[1], m_slackDims[2],
                                        m_slackDims[3]})
        dim->getDimension(dims);

    readStartHostLengths(scale * 0.5, m_altLength1, m_altLength2);
    flagInnerNodes(n);
    m_hotBuilt = true;
    return Kova::eOk;
}

Kova::ErrorStatus OxaGripDimensionsGridLengthStringRepeat::getHoverDimensions(const KoDbObjectId& entId,
                                                                              double scale,
                                                                              KoArray<KoDbDimData*>& dims)
{
    if (!isHoverDimension())
        return Kova::eOk;
    // Makes isHotBuilt answer false until getHotDimensions has run to its end again.
    m_hotBuilt = false;
    return OxaGripDimensionsGridLengthString::getHoverDimensions(entId, scale, dims);
}

void OxaGripDimensionsGridLengthStringRepeat::updateDimensions(const KoDbEntity* entity,
                                                               KoArray<KoDbDimData*>* dims)
{
    // m_cellDim is created by placeCells, so a null one means that the hot set was not built yet
    // or that cleanUp removed it.
    if (!isHotDimension() || !m_editNodeValid || !m_cellDim)
        return;
    OxaEditDimensionLength* start = gapDimension(m_firstGapIndex);
    OxaEditDimensionLength* end = gapDimension(m_lastGapIndex);
    const int n = m_nodes.length();
    if (!start || !end || n < 2)
        return;
    // Both offsets are first put back on the nodes; the offset methods below then move the dragged
    // one to the proposed point.
    start->updateDimPoints(m_nodes[0], m_nodes[1], true);
    suppressByLength(start);
    start->setInvisible(isDimensionInvisible() || !(gapLength(0) > 0.0));
    // Runs from the end node back to the node before it, so that the fixed end comes first, as it
    // does for the start offset.
    end->updateDimPoints(m_nodes[n - 1], m_nodes[n - 2], true);
    suppressByLength(end);
    end->setInvisible(isDimensionInvisible() || !(gapLength(n - 2) > 0.0));

    if (m_editType == kEditStartOffset)
        updateDimensionsOffsetStart(entity, dims);
    else if (m_editType == kEditEndOffset)
        updateDimensionsOffsetEnd(entity, dims);
    // Reads the calculator again. A bay-size edit has no branch above, and its change reaches the
    // drawing here.
    placeCells();
    readStartHostLengths(spacingScale() * 0.5, m_altLength1, m_altLength2);
}

void OxaGripDimensionsGridLengthStringRepeat::updateDimensionsOffsetStart(const KoDbEntity*, KoArray<KoDbDimData*>*)
{
    OxaEditDimensionLength* start = gapDimension(m_firstGapIndex);
    if (!start || !grip())
        return;
    start->updateDynamicPoint(grip()->proposedPoint());
    applyInvisible(start);
    // The test reads the measurement, so it has to follow the move of the dynamic point.
    suppressByLength(start);
}

void OxaGripDimensionsGridLengthStringRepeat::updateDimensionsOffsetEnd(const KoDbEntity*, KoArray<KoDbDimData*>*)
{
    OxaEditDimensionLength* start = gapDimension(m_firstGapIndex);
    OxaEditDimensionLength* end = gapDimension(m_lastGapIndex);
    if (!start || !end || !grip())
        return;
    const KoGePoint3d p = grip()->proposedPoint();
    end->updateDynamicPoint(p);
    applyInvisible(end);
    const double me = std::abs(end->measurement());
    const double ms = std::abs(start->measurement());
    // A zero end offset hides both extension lines. With a zero start offset there is no start
    // dimension to share a line with, so both stay.
    if (!(me > 0.0))
        suppress(end, true, true);
    else if (!(ms > 0.0))
        suppress(end, false, false);
    else
        // Where the two offsets meet, one extension line serves both.
        suppress(end, false, p.isEqualTo(start->endPoint(), KoGeContext::gTol));
}

// Nodes at 0, 1000, 4500, 9000 and 10000 with the cursor at 4000 give a size of 3000 and 8000 /
// 3000 = 2.67 bays, so k is 2. The proposed nodes become 0, 1000, 4000, 7000, 9000 and 10000, j is
// 4, and the remainder runs from 7000 to 9000.
void OxaGripDimensionsGridLengthStringRepeat::updateDimensionsGridLine(const KoDbEntity*, KoArray<KoDbDimData*>*)
{
    const int n = m_nodes.length();
    const int b = m_draggedBay;
    const int L = m_lastGapIndex;
    if (!grip() || n < 3 || b + 1 >= n || L < 1 || L >= n)
        return;
    const KoGeVector3d d = m_nodes[n - 1] - m_nodes[0];
    const KoGeVector3d u = unitDir();
    // d is not a unit vector, so only the sign of the result has a meaning, not its size.
    auto beyond = [&](const KoGePoint3d& q, int node) { return (q - m_nodes[node]).dotProduct(d); };

    KoGePoint3d p = grip()->proposedPoint();
    // A point that does not compare stays at the start.
    if (!(beyond(p, 0) >= 0.0))
        p = m_nodes[0];
    m_proposedNodes.setLogicalLength(0);
    m_nodeFlags.clear();
    // Appends to both lists together, which keeps one flag for each proposed node.
    auto append = [&](const KoGePoint3d& q, bool flag) {
        m_proposedNodes.append(q);
        m_nodeFlags.push_back(flag);
    };
    append(m_nodes[0], false);
    append(m_nodes[1], false);

    int j = 0;
    bool generate = false;
    if (beyond(p, b + 1) > 0.0) {
        // At or past the last grid line the cursor is held there, and one bay fills the whole
        // stretch from node 1.
        if (beyond(p, L) >= 0.0) {
            p = m_nodes[L];
            m_baySize = m_nodes[1].distanceTo(p);
            append(p, false);
            append(m_nodes[n - 1], false);
            j = b + 1;
        } else {
            generate = true;
        }
    } else if (beyond(p, b + 1) < 0.0 && beyond(p, 1) > 0.0) {
        generate = true;
    } else {
        // The cursor is level with the dragged line's present place, or not past node 1, so there
        // is no new bay to lay out.
        return;
    }
    if (generate) {
        const double size = m_nodes[1].distanceTo(p);
        const double bays = m_nodes[1].distanceTo(m_nodes[L]) / size;
        // Too many bays to draw: the cursor defines no bay worth showing.
        if (!(bays <= static_cast<double>(kMaxBays)))
            return;
        m_baySize = size;
        const int k = static_cast<int>(bays);
        // Only the lines between the first and the last generated one are flagged; with k = 4
        // these are i = 2 and i = 3.
        for (int i = 1; i <= k; ++i)
            append(m_nodes[1] + u * (i * m_baySize), i > 1 && i < k);
        append(m_nodes[L], false);
        append(m_nodes[n - 1], false);
        // The index of the last grid line in the proposed nodes: two leading nodes and k bay lines
        // come before it.
        j = k + 2;
    }

    OxaEditDimensionLength* start = gapDimension(m_firstGapIndex);
    OxaEditDimensionLength* end = gapDimension(L);
    OxaEditDimensionLength* bay = gapDimension(b);
    if (!start || !end || !bay)
        return;
    const double ms = std::abs(start->measurement());
    const double me = std::abs(end->measurement());
    applyInvisible(start);
    // Uses p and not the grip's own point, since p may have been held at the last grid line.
    bay->updateDynamicPoint(p);
    applyInvisible(bay);
    if (isZero(bay))
        return;
    // The start offset's dimension already draws the line at node 1 when that offset is not zero.
    suppress(bay, ms > 0.0, false);
    if (m_remainderDim) {
        const int count = m_proposedNodes.length();
        // With j = 3 the remainder begins at the line where the dragged bay ends, which that bay's
        // dimension already draws; with a larger j it begins at a line no other dimension here
        // draws. Its second line is left to the end offset when there is one. When the cursor was
        // held at the last grid line j is 2, and there is no remainder to show.
        if (j > 2 && j < count) {
            m_remainderDim->updateDimPoints(m_proposedNodes[j - 1], m_proposedNodes[j], true);
            applyInvisible(m_remainderDim);
            if (isZero(m_remainderDim))
                suppress(m_remainderDim, true, true);
            else if (j == 3)
                suppress(m_remainderDim, true, me != 0.0);
            else
                suppress(m_remainderDim, false, me != 0.0);
        } else {
            m_remainderDim->setInvisible(true);
        }
    }
    applyInvisible(end);
}
