/*
 * Drives the dimensions shown for one grip on a string of nodes, whose nodes 1 and n - 2 act as
 * the first and last grid lines. A constructor fixes the mode: m_editType selects an offset grip,
 * while a non-null m_alternate selects a grid-line grip and its value picks the variant.
 * getHotDimensions builds the gap dimensions, then lets the mode's method add or configure the
 * editable ones and link them to their set values. updateDimensions does nothing until those
 * exist; on a drag it places dimensions from the stored nodes and the grip's proposed point,
 * leaving m_nodes unchanged. Hover dimensions are a separate set kept in m_hover.
 */
#include "EditDimensions/OxaGripDimensionsGridLengthStringManual.h"

#include "App/OxaCoreApp.h"
#include "EditDimensions/OxaEditDimensionLength.h"
#include "OxaGrip.h"
#include "OxaRxClassDecorator.h"

#include <cmath>

OXACORE_RX_DEFINE(OxaGripDimensionsGridLengthStringManual, OxaGripDimensionsGridLengthString, nullptr)

OxaRxClassDecorator gOxaDecoratorOxaGripDimensionsGridLengthStringManual(
    L"OxaGripDimensionsGridLengthStringManual", L"OxaGripDimensionsGridLengthString",
    &OxaGripDimensionsGridLengthStringManual::rxInit, &OxaGripDimensionsGridLengthStringManual::desc,
    &_hdllInstance, -1, -1);

namespace {

// Accepts null, so callers can pass the result of gapDimension without testing it. True hides the
// extension line at that end.
void suppress(OxaEditDimensionLength* dim, bool first, bool second)
{
    if (dim)
        dim->setEditDimSuppressExtLines(first, second);
}

// An exact test with no tolerance: the sign of the measurement is ignored, and one that fails to
// compare (NaN) counts as zero. The pointer must not be null.
bool isZero(OxaEditDimensionLength* dim) { return !(std::abs(dim->measurement()) > 0.0); }

// Used where two points count as coincident within the library's tolerance, in contrast to the
// exact tests against 0.0 elsewhere here.
double pointTol() { return KoGeContext::gTol.equalPoint(); }

} // namespace

// The base class gets an empty set value because a grid-line grip writes through its own before
// and after values. m_middleValue stays null in this variant.
OxaGripDimensionsGridLengthStringManual::OxaGripDimensionsGridLengthStringManual(
    OxaGrip* grip, OxaRefPtr<OxaGripDimSetValue> before, OxaRefPtr<OxaGripDimSetValue> after,
    const KoArray<KoGePoint3d>& nodes, int editNode, const KoGeVector3d& direction, const KoGeVector3d& normal,
    const KoGeVector3d& viewDir, double offset)
    : OxaGripDimensionsGridLengthString(grip, OxaRefPtr<OxaGripDimSetValue>(), nodes, kEditOther, direction, normal,
                                        viewDir, offset),
      m_beforeValue(std::move(before)), m_afterValue(std::move(after))
{
    initGridLine(editNode, true);
}

OxaGripDimensionsGridLengthStringManual::OxaGripDimensionsGridLengthStringManual(
    OxaGrip* grip, OxaRefPtr<OxaGripDimSetValue> before, OxaRefPtr<OxaGripDimSetValue> middle,
    OxaRefPtr<OxaGripDimSetValue> after, const KoArray<KoGePoint3d>& nodes, int editNode,
    const KoGeVector3d& direction, const KoGeVector3d& normal, const KoGeVector3d& viewDir, double offset)
    : OxaGripDimensionsGridLengthString(grip, OxaRefPtr<OxaGripDimSetValue>(), nodes, kEditOther, direction, normal,
                                        viewDir, offset),
      m_beforeValue(std::move(before)), m_middleValue(std::move(middle)), m_afterValue(std::move(after))
{
    initGridLine(editNode, false);
}

OxaGripDimensionsGridLengthStringManual::OxaGripDimensionsGridLengthStringManual(
    OxaGrip* grip, OxaRefPtr<OxaGripDimSetValue> setValue, const KoArray<KoGePoint3d>& nodes, EditType editType,
    const KoGeVector3d& direction, const KoGeVector3d& normal, const KoGeVector3d& viewDir, double offset)
    : OxaGripDimensionsGridLengthString(grip, std::move(setValue), nodes, editType, direction, normal, viewDir,
                                        offset)
{
    // No focal reference, so the hover of an offset grip adds no extra dimension for an edited
    // line.
    m_focal = kFocalNone;
    if (editType == kEditStartOffset) {
        // The edited node is the inner end of the offset gap: the far node of the first gap here,
        // the near node of the last gap for the end offset.
        m_editNodeIndex = m_firstGapIndex + 1;
        m_editNodeValid = true;
    } else if (editType == kEditEndOffset) {
        m_editNodeIndex = m_lastGapIndex;
        m_editNodeValid = true;
    } else {
        m_editNodeIndex = -1;
    }
    // A string without two nodes has no offset to move.
    if (m_nodes.length() < 2)
        m_editNodeValid = false;
    initMiddlePoint();
}

// Must run after the base constructor, since it reads m_nodes. With six nodes the grid lines are 1
// to 4 and only nodes 2 and 3 can be edited; with four nodes there is none, and the index becomes
// -1.
void OxaGripDimensionsGridLengthStringManual::initGridLine(int editNode, bool alternate)
{
    m_focal = kFocalBefore;
    // Being non-null is itself information: getHotDimensions and hasUpdateDimensions take a
    // grid-line mode only when this is set, and then read its value to choose the variant.
    m_alternate.reset(new bool(alternate));
    // The first and last grid lines are not moved by these grips.
    if (editNode > 1 && editNode < m_nodes.length() - 2) {
        m_editNodeIndex = editNode;
        m_editNodeValid = true;
    } else {
        m_editNodeIndex = -1;
    }
    initMiddlePoint();
}

// Finds the point halfway between the first and last grid lines by walking from node 1 along the
// string direction. For nodes at 0, 2, 6, 12 and 14 the span from 2 to 12 is 10, so the middle is
// 2 + 5 = 7.
void OxaGripDimensionsGridLengthStringManual::initMiddlePoint()
{
    const int n = m_nodes.length();
    // Fallback for a string with fewer than two nodes or with coinciding ends, where no direction
    // can be normalised.
    m_middlePoint = getDimPointAt(1);
    const KoGeVector3d d = stringVector();
    if (n >= 2 && !d.isZeroLength())
        m_middlePoint = m_nodes[1] + d.normal(KoGeContext::gTol) * (m_nodes[n - 2].distanceTo(m_nodes[1]) * 0.5);
}

OxaGripDimensionsGridLengthStringManual::~OxaGripDimensionsGridLengthStringManual()
{
    // Has to come before the set values are released, because it reads them to detach the
    // dimensions it deletes.
    deleteOwnDimensions();
    m_alternate.reset();
    m_afterValue.reset();
    m_middleValue.reset();
    m_beforeValue.reset();
}

void OxaGripDimensionsGridLengthStringManual::deleteOwnDimensions()
{
    // The two arrays are paired by index, so before, middle and after must stay in the same order
    // in both.
    const OxaRefPtr<OxaGripDimSetValue>* values[] = {&m_beforeValue, &m_middleValue, &m_afterValue};
    OxaEditDimensionLength** own[] = {&m_beforeDim, &m_middleDim, &m_afterDim};
    for (int i = 0; i < 3; ++i) {
        // A reference to the member pointer, so that setting it to null below reaches the member
        // and the next hot request creates a new dimension.
        OxaEditDimensionLength*& dim = *own[i];
        // Clears the link only if the value still points at this dimension, so a different hot
        // dimension set in the meantime is kept. It must precede the delete, or the value would
        // hold a dangling pointer.
        if (*values[i] && dim && (*values[i])->hotDimension() == dim)
            (*values[i])->setHotDimension(nullptr);
        delete dim;
        dim = nullptr;
    }
}

void OxaGripDimensionsGridLengthStringManual::cleanUp()
{
    deleteOwnDimensions();
    OxaGripDimensionsGridLengthString::cleanUp();
}

void OxaGripDimensionsGridLengthStringManual::setDimensionInvisible(bool on)
{
    // The base class goes first, because the loop reads the resulting state back through
    // isDimensionInvisible instead of using the argument.
    OxaGripDimensionsGridLengthString::setDimensionInvisible(on);
    for (OxaEditDimensionLength* dim : {m_beforeDim, m_middleDim, m_afterDim})
        if (dim)
            dim->setInvisible(isDimensionInvisible());
}

// Gives a zero vector for fewer than two nodes; a caller that needs a direction has to test for
// zero length.
KoGeVector3d OxaGripDimensionsGridLengthStringManual::stringVector() const
{
    const int n = m_nodes.length();
    return n >= 2 ? m_nodes[n - 1] - m_nodes[0] : KoGeVector3d(0, 0, 0);
}

// Written as a negated comparison so that a length that fails to compare is treated as zero, as in
// endZero.
bool OxaGripDimensionsGridLengthStringManual::startZero() const { return !(gapLength(0) > 0.0); }

bool OxaGripDimensionsGridLengthStringManual::endZero() const
{
    return !(gapLength(m_nodes.length() - 2) > 0.0);
}

// The spacing argument multiplies the string's current scale: 2.0 with a scale of 1.5 gives 3.0.
// The caller takes ownership, either in one of the own-dimension members or in m_hover.
OxaEditDimensionLength* OxaGripDimensionsGridLengthStringManual::newDimension(const KoGePoint3d& a,
                                                                             const KoGePoint3d& b, double spacing,
                                                                             void* appData) const
{
    OxaEditDimensionLength* dim = makeDimension(a, b, appData);
    dim->setSpacingScale(spacing * spacingScale());
    return dim;
}

Kova::ErrorStatus OxaGripDimensionsGridLengthStringManual::getHotDimensions(const KoDbObjectId& entId,
                                                                            double scale,
                                                                            KoArray<KoDbDimData*>& dims)
{
    // A string that is not hot leaves dims untouched and still reports success.
    if (!isHotDimension())
        return Kova::eOk;
    // A zero or negative scale is ignored and the previous one stays in force.
    if (scale > 0.0)
        setSpacingScale(scale);
    // Must precede the mode's method, which looks up the first and last gap dimensions and gives
    // up if they are null.
    buildGapDimensionsOnce(entId, scale, dims);
    if (!m_editNodeValid || m_gapDims.length() == 0)
        return Kova::eOk;
    if (m_editType == kEditStartOffset || m_editType == kEditEndOffset)
        getHotDimensionsOffset(entId, scale, dims);
    else if (m_editType == kEditOther && m_alternate)
        *m_alternate ? getHotDimensionsGridLineAlt(entId, scale, dims) : getHotDimensionsGridLine(entId, scale, dims);
    return Kova::eOk;
}

void OxaGripDimensionsGridLengthStringManual::getHotDimensionsGridLine(const KoDbObjectId&, double,
                                                                       KoArray<KoDbDimData*>& dims)
{
    const int n = m_nodes.length();
    const int k = m_editNodeIndex;
    OxaEditDimensionLength* start = gapDimension(m_firstGapIndex);
    OxaEditDimensionLength* end = gapDimension(m_lastGapIndex);
    if (k < 1 || k >= n || !start || !end)
        return;
    const bool s0 = startZero(), e0 = endZero();
    // Distances of the edited line from the first and last grid lines. For nodes at 0, 2, 6, 12
    // and 14 with k = 2, b is 4 and a is 6.
    const double b = m_nodes[1].distanceTo(m_nodes[k]);
    const double a = m_nodes[n - 2].distanceTo(m_nodes[k]);

    // The before, middle and after dimensions take the place of the inner gaps. The bounds leave
    // out the first and last gaps: with five nodes, gaps 1 and 2 are hidden and 0 and 3 remain.
    for (int i = 1; i < n - 2; ++i)
        if (OxaEditDimensionLength* gap = gapDimension(i))
            gap->setInvisible(true);
    // The two end gaps share the doubled spacing with the before and after dimensions, while the
    // middle one uses the single spacing and so gets a row of its own.
    for (OxaEditDimensionLength* dim : {start, end}) {
        dim->setSpacingScale(2.0 * spacingScale());
        applyInvisible(dim);
    }
    suppress(start, !s0, false);

    if (!m_beforeDim)
        m_beforeDim = newDimension(m_nodes[1], m_nodes[k], 2.0, m_beforeValue.get());
    // Repeated although newDimension has just set it, because a dimension kept from an earlier
    // request would otherwise keep its old scale.
    m_beforeDim->setSpacingScale(2.0 * spacingScale());
    if (b > 0.0)
        suppress(m_beforeDim, !s0, false);
    else
        suppress(m_beforeDim, true, true);

    // Measured from the last grid line back to the edited one, against the string direction, which
    // is why its positive direction is negated further down.
    if (!m_afterDim)
        m_afterDim = newDimension(m_nodes[n - 2], m_nodes[k], 2.0, m_afterValue.get());
    m_afterDim->setSpacingScale(2.0 * spacingScale());
    // The second flag concerns the line at the edited node. When b > 0 the before dimension
    // already draws it, so it is hidden here to avoid a double.
    if (a > 0.0)
        suppress(m_afterDim, !e0, b > 0.0 ? true : !s0);
    else
        suppress(m_afterDim, true, true);

    if (!m_middleDim)
        m_middleDim = newDimension(m_middlePoint, m_nodes[k], 1.0, m_middleValue.get());
    m_middleDim->setSpacingScale(spacingScale());
    suppress(m_middleDim, false, true);

    suppress(end, e0, true);

    OxaEditDimensionLength* own[] = {m_beforeDim, m_middleDim, m_afterDim};
    for (int i = 0; i < 3; ++i) {
        own[i]->setEditable(true);
        // Relies on the order of the array matching FocalSelector: index 0 is kFocalBefore (1),
        // index 1 kFocalMiddle (2) and index 2 kFocalAfter (3).
        if (m_focal == i + 1)
            own[i]->setFocal(true);
    }
    if (m_positiveDir) {
        m_beforeDim->setPositiveMeasurementDir(*m_positiveDir);
        m_middleDim->setPositiveMeasurementDir(*m_positiveDir);
        m_afterDim->setPositiveMeasurementDir(-*m_positiveDir);
    }
    // Comes after the scale, flags, focus and directions are set, so that what is handed over is
    // complete. The list also fixes the output order, from the start gap to the end gap.
    for (OxaEditDimensionLength* dim : {start, m_beforeDim, m_middleDim, m_afterDim, end})
        dim->getDimension(dims);
    // Links each value to the dimension that edits it; deleteOwnDimensions undoes these links.
    if (m_beforeValue)
        m_beforeValue->setHotDimension(m_beforeDim);
    if (m_middleValue)
        m_middleValue->setHotDimension(m_middleDim);
    if (m_afterValue)
        m_afterValue->setHotDimension(m_afterDim);
}

void OxaGripDimensionsGridLengthStringManual::getHotDimensionsGridLineAlt(const KoDbObjectId&, double,
                                                                          KoArray<KoDbDimData*>& dims)
{
    const int n = m_nodes.length();
    const int k = m_editNodeIndex;
    OxaEditDimensionLength* start = gapDimension(m_firstGapIndex);
    OxaEditDimensionLength* end = gapDimension(m_lastGapIndex);
    // Both neighbours of the edited node are read below, hence the test on k + 1 as well as on k.
    if (k < 1 || k + 1 >= n || !start || !end)
        return;
    const bool s0 = startZero(), e0 = endZero();
    // Distances to the neighbouring nodes, not to the outer grid lines as in
    // getHotDimensionsGridLine.
    const double p = m_nodes[k - 1].distanceTo(m_nodes[k]);
    const double q = m_nodes[k + 1].distanceTo(m_nodes[k]);

    for (int i = 0; i < m_gapDims.length(); ++i)
        if (i != k)
            applyInvisible(m_gapDims[i]);
    suppress(start, s0, s0);

    // Measured from the node before the edited line, as the after dimension is from the node
    // after it: a zero-length before dimension would take a typed value in no direction.
    if (!m_beforeDim)
        m_beforeDim = newDimension(m_nodes[k - 1], m_nodes[k], 1.0, m_beforeValue.get());
    m_beforeDim->setSpacingScale(spacingScale());
    if (p > 0.0)
        suppress(m_beforeDim, !s0, false);
    else
        suppress(m_beforeDim, true, true);
    m_altGapIndex = k;

    if (!m_afterDim)
        m_afterDim = newDimension(m_nodes[k + 1], m_nodes[k], 1.0, m_afterValue.get());
    m_afterDim->setSpacingScale(spacingScale());
    if (q > 0.0)
        suppress(m_afterDim, !e0, p > 0.0 ? true : !s0);
    else
        suppress(m_afterDim, true, true);

    suppress(end, e0, true);

    // The before dimension takes the focus here without regard to m_focal.
    m_beforeDim->setEditable(true);
    m_beforeDim->setFocal(true);
    m_afterDim->setEditable(true);
    if (m_positiveDir) {
        m_beforeDim->setPositiveMeasurementDir(*m_positiveDir);
        m_afterDim->setPositiveMeasurementDir(-*m_positiveDir);
    }
    for (int i = 0; i < m_gapDims.length(); ++i)
        m_gapDims[i]->getDimension(dims);
    m_beforeDim->getDimension(dims);
    m_afterDim->getDimension(dims);
    if (m_beforeValue)
        m_beforeValue->setHotDimension(m_beforeDim);
    if (m_afterValue)
        m_afterValue->setHotDimension(m_afterDim);
}

// Creates no dimension of its own: the first or last gap dimension becomes the editable one and
// carries m_setValue as its application data.
void OxaGripDimensionsGridLengthStringManual::getHotDimensionsOffset(const KoDbObjectId&, double,
                                                                     KoArray<KoDbDimData*>& dims)
{
    const int count = m_gapDims.length();
    for (int i = 0; i < count; ++i)
        applyInvisible(m_gapDims[i]);
    // The last gap is measured from the end node inwards, as updateDimensionsOffsetsInitial sets
    // its points, so its positive direction is the opposite of the others.
    if (m_positiveDir)
        for (int i = 0; i < count; ++i)
            m_gapDims[i]->setPositiveMeasurementDir(i == count - 1 ? -*m_positiveDir : *m_positiveDir);

    OxaEditDimensionLength* offsetDim = m_editType == kEditStartOffset ? gapDimension(m_firstGapIndex)
                                        : m_editType == kEditEndOffset ? gapDimension(m_lastGapIndex)
                                                                       : nullptr;
    if (offsetDim) {
        offsetDim->setAppData(m_setValue.get());
        offsetDim->setEditable(true);
        offsetDim->setFocal(true);
    }
    for (int i = 0; i < count; ++i)
        m_gapDims[i]->getDimension(dims);
    if (m_setValue && offsetDim)
        m_setValue->setHotDimension(offsetDim);
}

// False until getHotDimensions has built one dimension for each pair of adjacent nodes. The test
// for two nodes is still needed, since a single node and an empty gap array would match as 0 and
// 0.
bool OxaGripDimensionsGridLengthStringManual::hasUpdateDimensions() const
{
    if (m_gapDims.length() != m_nodes.length() - 1 || m_nodes.length() < 2)
        return false;
    if (m_editType == kEditStartOffset || m_editType == kEditEndOffset)
        return true;
    if (m_editType != kEditOther || !m_alternate)
        return false;
    // The alternate variant never creates a middle dimension, so requiring one would block its
    // updates.
    return *m_alternate ? m_beforeDim && m_afterDim : m_beforeDim && m_middleDim && m_afterDim;
}

void OxaGripDimensionsGridLengthStringManual::updateDimensions(const KoDbEntity* entity,
                                                               KoArray<KoDbDimData*>* dims)
{
    if (!isHotDimension() || !m_editNodeValid || !hasUpdateDimensions())
        return;
    if (m_editType == kEditStartOffset || m_editType == kEditEndOffset)
        updateDimensionsOffsetsInitial(entity, dims);
    else if (*m_alternate)
        updateDimensionsGridLineAlt(entity, dims);
    else
        updateDimensionsGridLine(entity, dims);
}

void OxaGripDimensionsGridLengthStringManual::updateDimensionsGridLine(const KoDbEntity*, KoArray<KoDbDimData*>*)
{
    const int n = m_nodes.length();
    const int k = m_editNodeIndex;
    OxaEditDimensionLength* start = gapDimension(m_firstGapIndex);
    OxaEditDimensionLength* end = gapDimension(m_lastGapIndex);
    if (!grip() || !start || !end || !m_beforeDim || !m_middleDim || !m_afterDim || k < 1 || k >= n)
        return;
    const bool s0 = startZero(), e0 = endZero();
    for (int i = 1; i < n - 2; ++i)
        if (OxaEditDimensionLength* gap = gapDimension(i))
            gap->setInvisible(true);
    // Puts the dimensions back on the stored nodes first, so each drag step starts from the same
    // state instead of adding to the previous one.
    start->updateDimPoints(m_nodes[0], m_nodes[1], true);
    suppress(start, s0, s0);
    applyInvisible(start);
    m_beforeDim->updateDimPoints(m_nodes[1], m_nodes[k], true);
    m_afterDim->updateDimPoints(m_nodes[n - 2], m_nodes[k], true);
    m_middleDim->updateDimPoints(m_middlePoint, m_nodes[k], true);
    end->updateDimPoints(m_nodes[n - 1], m_nodes[n - 2], true);
    suppress(end, e0, true);
    applyInvisible(end);

    const KoGeVector3d d = stringVector();
    // Without a direction the proposed point cannot be held between the grid lines, so the
    // dimensions stay at the nodes.
    if (d.isZeroLength())
        return;
    KoGePoint3d p = grip()->proposedPoint();
    // Held between the first and the last grid line; a point that does not compare stays at
    // the first.
    if (!((p - m_nodes[1]).dotProduct(d) > 0.0))
        p = m_nodes[1];
    // The sign of the dot product tells on which side of a grid line the point lies. For nodes at
    // 0, 2, 6, 12 and 14, a point at 13 gives (13 - 12) * 14 = 14 and is moved back to 12, while
    // one at 1 gives -14 above and is moved to 2.
    if ((p - m_nodes[n - 2]).dotProduct(d) >= 0.0)
        p = m_nodes[n - 2];
    const bool b0 = !(m_nodes[1].distanceTo(p) > 0.0);
    const double a = m_nodes[n - 2].distanceTo(p);
    m_beforeDim->updateDynamicPoint(p);
    if (b0)
        suppress(m_beforeDim, true, true);
    else
        suppress(m_beforeDim, !s0, false);
    m_afterDim->updateDynamicPoint(p);
    if (!(a > 0.0))
        suppress(m_afterDim, true, true);
    else if (b0 && s0)
        suppress(m_afterDim, false, false);
    else
        suppress(m_afterDim, false, true);
    m_middleDim->updateDynamicPoint(p);
    suppress(m_middleDim, false, true);
}

// Looks for the inner gap that holds the proposed point and measures from its two nodes, so the
// reference nodes change as the point crosses a grid line.
void OxaGripDimensionsGridLengthStringManual::updateDimensionsGridLineAlt(const KoDbEntity*,
                                                                          KoArray<KoDbDimData*>*)
{
    const int n = m_nodes.length();
    if (!grip() || !m_beforeDim || !m_afterDim || n < 2)
        return;
    const bool s0 = startZero(), e0 = endZero();
    bool z = s0;
    // Has to run before the search, because the gap found there is hidden afterwards and this call
    // would override that.
    for (int i = 0; i < m_gapDims.length(); ++i)
        applyInvisible(m_gapDims[i]);
    suppress(gapDimension(m_firstGapIndex), s0, s0);
    suppress(gapDimension(m_lastGapIndex), e0, true);

    const KoGePoint3d p = grip()->proposedPoint();
    const double along = p.distanceTo(m_nodes[1]);
    for (int j = 1; j < n - 2; ++j) {
        if (z && gapLength(j) > 0.0)
            z = false;
        // The interval is half open, so a point on a node belongs to the gap that starts there.
        // For nodes at 0, 2, 6, 12 and 14, a point at 6 is 4 from node 1: gap 1 needs less than 4,
        // gap 2 accepts 4 up to 10. A zero-length gap never matches, and with no match the before
        // and after dimensions keep their last points.
        if (!(along >= m_nodes[j].distanceTo(m_nodes[1]) && along < m_nodes[j + 1].distanceTo(m_nodes[1])))
            continue;
        m_altGapIndex = j;
        m_beforeDim->updateDimPoints(m_nodes[j], p, true);
        m_afterDim->updateDimPoints(m_nodes[j + 1], p, true);
        if (OxaEditDimensionLength* gap = gapDimension(j))
            gap->setInvisible(true);
        const bool pz = !(m_nodes[j].distanceTo(p) > 0.0);
        const double q = m_nodes[j + 1].distanceTo(p);
        if (pz)
            suppress(m_beforeDim, true, true);
        else
            suppress(m_beforeDim, !z, false);
        if (!(q > 0.0))
            suppress(m_afterDim, true, true);
        else if (pz && z)
            suppress(m_afterDim, false, false);
        else
            suppress(m_afterDim, false, true);
        break;
    }
}

// Lays the whole string out on the stored nodes, then hands over to the start or end method, which
// shifts only what the drag affects. Those methods rely on this reset, since they do not restore
// gaps changed by an earlier step.
void OxaGripDimensionsGridLengthStringManual::updateDimensionsOffsetsInitial(const KoDbEntity* entity,
                                                                             KoArray<KoDbDimData*>* dims)
{
    const int n = m_nodes.length();
    const int L = m_lastGapIndex;
    OxaEditDimensionLength* start = gapDimension(m_firstGapIndex);
    OxaEditDimensionLength* end = gapDimension(L);
    if (!start || !end || L < 0 || L + 1 >= n)
        return;
    const double s = m_nodes[0].distanceTo(m_nodes[1]);
    const double e = m_nodes[n - 2].distanceTo(m_nodes[n - 1]);
    const bool s0 = !(s > 0.0);

    start->updateDimPoints(m_nodes[0], m_nodes[1], true);
    applyInvisible(start);
    suppress(start, s0, s0);
    for (int i = 1; i < L; ++i) {
        OxaEditDimensionLength* gap = gapDimension(i);
        if (!gap)
            continue;
        gap->updateDimPoints(m_nodes[i], m_nodes[i + 1], true);
        applyInvisible(gap);
        // Reads the measurement, so it must follow updateDimPoints.
        if (!isZero(gap))
            suppress(gap, !s0, false);
        else
            suppress(gap, true, true);
    }
    end->updateDimPoints(m_nodes[n - 1], m_nodes[n - 2], true);
    applyInvisible(end);
    if (e > 0.0)
        suppress(end, false, !s0);
    else
        suppress(end, true, true);

    if (m_editType == kEditStartOffset)
        updateDimensionsOffsetStart(entity, dims);
    else if (m_editType == kEditEndOffset)
        updateDimensionsOffsetEnd(entity, dims);
}

void OxaGripDimensionsGridLengthStringManual::updateDimensionsOffsetStart(const KoDbEntity*,
                                                                          KoArray<KoDbDimData*>*)
{
    const int n = m_nodes.length();
    const int L = m_lastGapIndex;
    OxaEditDimensionLength* start = gapDimension(m_firstGapIndex);
    OxaEditDimensionLength* end = gapDimension(L);
    if (!grip() || !start || !end || L < 0 || L + 1 >= n)
        return;
    const KoGeVector3d d = stringVector();
    KoGePoint3d p = grip()->proposedPoint();
    // The start offset cannot go below zero: a point before node 0, or one that does not compare,
    // is held at node 0.
    if (!((p - m_nodes[0]).dotProduct(d) >= 0.0))
        p = m_nodes[0];

    start->updateDynamicPoint(p);
    if (!isZero(start))
        suppress(start, false, false);
    else
        suppress(start, true, true);
    if (!(end->measurement() > 0.0) && !(p.distanceTo(m_nodes[n - 1]) > pointTol()))
        suppress(end, true, true);

    // The inner lines move with the first grid line until one reaches the last grid line.
    const KoGeVector3d shift = p - m_nodes[1];
    bool free = true;
    for (int i = 1; i < L; ++i) {
        OxaEditDimensionLength* gap = gapDimension(i);
        if (!gap)
            continue;
        if (free) {
            if ((m_nodes[i + 1] + shift - m_nodes[L]).dotProduct(d) >= 0.0) {
                gap->updateDimPoints(m_nodes[i] + shift, m_nodes[L], true);
                // From here on the remaining inner gaps have no room left before the last grid
                // line and are hidden.
                free = false;
            } else if (i == L - 1) {
                // Reached when the string moves back towards the start. The last grid line stays
                // put, so the last inner gap stretches: with a shift of -1 in the example above,
                // gap 2 runs from 5 to 12.
                gap->updateDimPoints(m_nodes[i] + shift, m_nodes[i + 1], true);
            } else {
                gap->updateDimPoints(m_nodes[i] + shift, m_nodes[i + 1] + shift, true);
            }
            suppress(gap, true, isZero(gap));
            applyInvisible(gap);
        } else {
            gap->setInvisible(true);
        }
        if (!(std::abs(end->measurement()) > pointTol()))
            suppress(gapDimension(L - 1), true, true);
    }
}

void OxaGripDimensionsGridLengthStringManual::updateDimensionsOffsetEnd(const KoDbEntity*, KoArray<KoDbDimData*>*)
{
    const int n = m_nodes.length();
    const int L = m_lastGapIndex;
    OxaEditDimensionLength* end = gapDimension(L);
    // L must be at least 1 because node L - 1 is read below.
    if (!grip() || !end || L < 1 || L + 1 >= n)
        return;
    const KoGeVector3d d = stringVector();
    const KoGePoint3d& last = m_nodes[n - 1];
    KoGePoint3d p = grip()->proposedPoint();
    // A point that does not compare is held at the end node.
    if (!((p - last).dotProduct(d) < 0.0))
        p = last;
    else if (p.distanceTo(last) > m_nodes[1].distanceTo(last))
        p = m_nodes[1];

    end->updateDynamicPoint(p);
    if (!isZero(end))
        suppress(end, true, true);
    else
        suppress(end, false, true);

    // The last grid line has been dragged past the node before it, so more than one gap changes.
    // For nodes at 0, 2, 6, 12 and 14 and a point at 5, gap 1 is cut to end at 5 and gap 2, now
    // beyond the line, is hidden.
    if ((p - m_nodes[L - 1]).dotProduct(d) < 0.0) {
        int cut = -1;
        for (int i = 1; i < L; ++i) {
            OxaEditDimensionLength* gap = gapDimension(i);
            if (!gap)
                continue;
            // The first gap whose far node is at or beyond the point is the one to cut; testing
            // cut < 0 stops later gaps, which also satisfy this, from being cut too.
            if (cut < 0 && (m_nodes[i + 1] - p).dotProduct(d) >= 0.0) {
                cut = i;
                gap->updateDynamicPoint(p);
                for (int j = 1; j <= i; ++j)
                    if (OxaEditDimensionLength* kept = gapDimension(j)) {
                        suppress(kept, true, isZero(kept));
                        applyInvisible(kept);
                    }
            } else if (cut >= 0) {
                gap->setInvisible(true);
            }
        }
        return;
    }
    // The line is still beyond node L - 1, so just the last inner gap changes length. In the same
    // example a point at 9 makes gap 2 run from 6 to 9.
    OxaEditDimensionLength* lastGap = gapDimension(L - 1);
    if (!lastGap)
        return;
    lastGap->updateDynamicPoint(p);
    if (!(std::abs(end->measurement()) > pointTol()))
        suppress(lastGap, true, false);
    else
        suppress(lastGap, true, isZero(lastGap));
}

Kova::ErrorStatus OxaGripDimensionsGridLengthStringManual::getHoverDimensions(const KoDbObjectId&, double scale,
                                                                              KoArray<KoDbDimData*>& dims)
{
    // When the hover does not start, success is returned and dims gets nothing.
    if (!beginHover(scale))
        return Kova::eOk;
    const int n = m_nodes.length();
    // Falls back to node n - 2, the inner end of the last gap, if the stored index is out of
    // range.
    const int L = m_lastGapIndex >= 0 && m_lastGapIndex < n ? m_lastGapIndex : n - 2;
    const bool s0 = startZero(), e0 = endZero();

    // m_hover owns the new dimension. The returned raw pointer stays usable while m_hover grows,
    // because the dimension itself does not move.
    auto add = [&](const KoGePoint3d& a, const KoGePoint3d& b, double spacing) {
        OxaEditDimensionLength* dim = newDimension(a, b, spacing);
        applyInvisible(dim);
        m_hover.emplace_back(dim);
        return dim;
    };
    suppress(add(m_nodes[0], m_nodes[1], 1.0), true, !(gapLength(0) > 0.0));
    for (int i = 1; i < n - 2; ++i)
        suppress(add(m_nodes[i], m_nodes[i + 1], 1.0), true, !(gapLength(i) > 0.0));
    OxaEditDimensionLength* endDim = add(m_nodes[n - 1], m_nodes[L], 1.0);
    suppress(endDim, true, true);
    // Taken before the extra and overall dimensions are added, so the direction loop below covers
    // the gap dimensions alone.
    const int gaps = static_cast<int>(m_hover.size());

    OxaEditDimensionLength* extra = nullptr;
    double overallFactor = 2.0;
    const int k = m_editNodeIndex;
    if (m_focal != kFocalNone && m_editNodeValid && k >= 0 && k < n) {
        // Raises the extra dimension by one spacing so that it does not fall on the row of the
        // gaps; the overall dimension then moves from factor 2.0 to 3.0 to clear it.
        const KoGeVector3d lift = getDirection() * spacingDistance();
        // A selector other than before or middle measures from the last grid line.
        const KoGePoint3d from = m_focal == kFocalBefore   ? m_nodes[1]
                                 : m_focal == kFocalMiddle ? m_middlePoint
                                                           : m_nodes[n - 2];
        extra = add(from + lift, m_nodes[k] + lift, 1.0);
        suppress(extra, s0, e0);
        overallFactor = 3.0;
    }
    OxaEditDimensionLength* overall = add(m_nodes[0], m_nodes[n - 1], overallFactor);
    suppress(overall, false, false);

    if (m_positiveDir) {
        // The end dimension runs from the last node inwards and gets the negated direction. The
        // overall dimension is given none.
        for (int i = 0; i < gaps; ++i)
            m_hover[static_cast<std::size_t>(i)]->setPositiveMeasurementDir(
                m_hover[static_cast<std::size_t>(i)].get() == endDim ? -*m_positiveDir : *m_positiveDir);
        if (extra)
            extra->setPositiveMeasurementDir(m_focal == kFocalAfter ? -*m_positiveDir : *m_positiveDir);
    }
    for (auto& dim : m_hover)
        dim->getDimension(dims);
    return Kova::eOk;
}
