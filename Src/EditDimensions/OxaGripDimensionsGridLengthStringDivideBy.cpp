/*
 * Measures a string of nodes as start offset, span and end offset, and labels the span with its
 * number of bays. The virtual hover and hot requests forward to the routines ending in 2, which
 * make the dimensions and hand their data to the host; updateDimensions then measures them again
 * during a drag, so it has an effect only once a hot request has built them. Hover dimensions go
 * into the inherited m_hover list, while the three hot ones are owned here and one of them may be
 * registered with the set value. The routines ending in 1 form a second display on the inherited
 * gap dimensions, with m_proposedNodes holding the dragged layout. Neighbouring dimensions meet at
 * a node, so much of the code decides which of them draws the extension line there.
 */
#include "EditDimensions/OxaGripDimensionsGridLengthStringDivideBy.h"

#include "App/OxaCoreApp.h"
#include "EditDimensions/OxaEditDimensionLength.h"
#include "OxaGrip.h"
#include "OxaRmCString.h"
#include "OxaRxClassDecorator.h"
#include "Utils/OxauCoordinates.h"
#include "db/KoDbDimData.h"
#include "db/entities/KoDbDimension.h"
#include "ed/jig/KoEdDynDimText.h"
#include "ge/KoGeLinearEnt3d.h"
#include "ge/KoGePlane.h"

OXACORE_RX_DEFINE(OxaGripDimensionsGridLengthStringDivideBy, OxaGripDimensionsGridLengthString, nullptr)

OxaRxClassDecorator gOxaDecoratorOxaGripDimensionsGridLengthStringDivideBy(
    L"OxaGripDimensionsGridLengthStringDivideBy", L"OxaGripDimensionsGridLengthString",
    &OxaGripDimensionsGridLengthStringDivideBy::rxInit, &OxaGripDimensionsGridLengthStringDivideBy::desc,
    &_hdllInstance, -1, -1);

namespace {

// The proposal and hover messages take two arguments, a count and a spacing; the hot span message
// takes the count alone. The arguments arrive as finished strings, so the message texts need
// string placeholders, not numeric ones.
constexpr unsigned kProposalText = 23511;
constexpr unsigned kHoverSpanText = 23512;
constexpr unsigned kSpanText = 23513;

// True hides a line: first is the one at the dimension's first point, second the one at its second
// point. The order of the points given to newDimension therefore decides which end a flag means.
void suppress(OxaEditDimensionLength* dim, bool first, bool second) { dim->setEditDimSuppressExtLines(first, second); }

// Null at either step gives null, so callers can test one result for a missing dimension, missing
// data or missing host dimension.
KoDbDimension* hostOf(OxaEditDimensionLength* dim)
{
    KoDbDimData* data = dim ? dim->dimension() : nullptr;
    return data ? data->dimension() : nullptr;
}

OxaRmCString number(int n)
{
    OxaRmCString s;
    s.Format(L"%d", n);
    return s;
}

// Two decimals whatever the size of the value: 2.4 becomes 2.40 and 0.004 becomes 0.00.
OxaRmCString length(double d)
{
    OxaRmCString s;
    s.Format(L"%.2f", d);
    return s;
}

std::wstring message(unsigned id, const OxaRmCString& a)
{
    OxaRmCString s;
    s.FormatMessage(GetOxaCoreAppName(), id, a.GetString());
    return s.GetString();
}

std::wstring message(unsigned id, const OxaRmCString& a, const OxaRmCString& b)
{
    OxaRmCString s;
    s.FormatMessage(GetOxaCoreAppName(), id, a.GetString(), b.GetString());
    return s.GetString();
}

KoGePoint3d midOf(const KoGePoint3d& a, const KoGePoint3d& b) { return a + (b - a) * 0.5; }

} // namespace

OxaGripDimensionsGridLengthStringDivideBy::OxaGripDimensionsGridLengthStringDivideBy(
    OxaGrip* grip, OxaRefPtr<OxaGripDimSetValue> setValue, const KoArray<KoGePoint3d>& nodes, EditType editType,
    const KoGeVector3d& direction, const KoGeVector3d& normal, const KoGeVector3d& viewDir, double offset,
    bool decrease)
    : OxaGripDimensionsGridLengthString(grip, std::move(setValue), nodes, editType, direction, normal, viewDir,
                                        offset),
      m_decrease(decrease)
{
    // The count grip drags no node: its edit node is marked invalid, which makes updateDimensions1
    // and updateDimensions2 return at once. The offset grips edit the node where their offset
    // meets the span; with a first gap index of 0 the start offset edits node 1.
    switch (editType) {
    case kEditOther:
        m_editNodeIndex = 2;
        m_editNodeValid = false;
        break;
    case kEditStartOffset:
        m_editNodeIndex = m_firstGapIndex + 1;
        m_editNodeValid = true;
        break;
    case kEditEndOffset:
        m_editNodeIndex = m_lastGapIndex;
        m_editNodeValid = true;
        break;
    default:
        m_editNodeIndex = -1;
        break;
    }
    // The n nodes have n - 1 gaps, two of them offsets, which leaves n - 3 bays: 7 nodes give 6
    // gaps and 4 bays. If the two offset nodes coincide there is nothing to divide and the count
    // stays 0, however many nodes there are.
    const int n = m_nodes.length();
    if (n > 3 && m_nodes[1].distanceTo(m_nodes[n - 2]) > 0.0)
        m_count = n - 3;
}

OxaGripDimensionsGridLengthStringDivideBy::~OxaGripDimensionsGridLengthStringDivideBy() { deleteOwnDimensions(); }

// Runs from cleanUp and again from the destructor; the pointers are set to null so that the second
// run deletes nothing twice.
void OxaGripDimensionsGridLengthStringDivideBy::deleteOwnDimensions()
{
    // The set value holds a plain pointer to the hot dimension, so it is cleared before the delete
    // or it would dangle. It is cleared only when it points to this very dimension, which leaves
    // one registered by another set or by the gap display alone.
    for (OxaEditDimensionLength** dim : {&m_startDim, &m_endDim, &m_spanDim}) {
        if (m_setValue && *dim && m_setValue->hotDimension() == *dim)
            m_setValue->setHotDimension(nullptr);
        delete *dim;
        *dim = nullptr;
    }
}

Kova::ErrorStatus OxaGripDimensionsGridLengthStringDivideBy::draw(OxaStreamKova*) { return Kova::eOk; }

void OxaGripDimensionsGridLengthStringDivideBy::cleanUp()
{
    deleteOwnDimensions();
    OxaGripDimensionsGridLengthString::cleanUp();
}

Kova::ErrorStatus OxaGripDimensionsGridLengthStringDivideBy::getHoverDimensions(const KoDbObjectId& entId,
                                                                                double scale,
                                                                                KoArray<KoDbDimData*>& dims)
{
    getHoverDimensions2(entId, scale, dims);
    return Kova::eOk;
}

Kova::ErrorStatus OxaGripDimensionsGridLengthStringDivideBy::getHotDimensions(const KoDbObjectId& entId,
                                                                              double scale,
                                                                              KoArray<KoDbDimData*>& dims)
{
    getHotDimensions2(entId, scale, dims);
    return Kova::eOk;
}

// The three dimensions are made together by getHotDimensions2, so before that request, or after
// cleanUp, a drag update does nothing.
void OxaGripDimensionsGridLengthStringDivideBy::updateDimensions(const KoDbEntity* entity,
                                                                 KoArray<KoDbDimData*>* dims)
{
    if (m_startDim && m_endDim && m_spanDim)
        updateDimensions2(entity, dims);
}

// The base does not know the three hot dimensions declared in this class, so they are told
// separately; those not built yet pick the flag up through applyInvisible during the drag update.
void OxaGripDimensionsGridLengthStringDivideBy::setDimensionInvisible(bool on)
{
    OxaGripDimensionsGridLengthString::setDimensionInvisible(on);
    for (OxaEditDimensionLength* dim : {m_startDim, m_endDim, m_spanDim})
        if (dim)
            dim->setInvisible(on);
}

OxaEditDimensionLength* OxaGripDimensionsGridLengthStringDivideBy::newDimension(const KoGePoint3d& a,
                                                                               const KoGePoint3d& b,
                                                                               void* appData) const
{
    OxaEditDimensionLength* dim = makeDimension(a, b, appData);
    dim->setSpacingScale(spacingScale());
    return dim;
}

// Ownership passes to m_hover, so the caller must not delete the result. The pointer stays valid
// until the hover list is dropped by the next hover request or by cleanUp.
OxaEditDimensionLength* OxaGripDimensionsGridLengthStringDivideBy::newHoverDimension(const KoGePoint3d& a,
                                                                                    const KoGePoint3d& b)
{
    OxaEditDimensionLength* dim = newDimension(a, b);
    applyInvisible(dim);
    m_hover.emplace_back(dim);
    return dim;
}

KoGePoint3d OxaGripDimensionsGridLengthStringDivideBy::spacedMid(const KoGePoint3d& a, const KoGePoint3d& b) const
{
    return midOf(a, b) + getDirection() * spacingDistance();
}

// Does nothing while there is no host dimension. The text set here is what placeText measures, so
// a new text has to be set before it is placed.
void OxaGripDimensionsGridLengthStringDivideBy::setText(OxaEditDimensionLength* dim, const std::wstring& text) const
{
    if (KoDbDimension* host = hostOf(dim))
        host->setDimensionText(text.c_str());
}

// Leaves the text where it is whenever a step fails: no host dimension, a zero view direction, a
// text that cannot be measured, or a plane the view line does not meet.
void OxaGripDimensionsGridLengthStringDivideBy::placeText(OxaEditDimensionLength* dim, const KoGePoint3d& basePoint,
                                                          const KoGeVector3d& alongShift,
                                                          const KoGePoint3d& planePoint,
                                                          const KoGeVector3d& planeNormal, bool atTextPosition) const
{
    KoDbDimension* host = hostOf(dim);
    if (!host)
        return;
    KoGeVector3d view = Oxau::viewDirWcs();
    if (view.isZeroLength())
        return;
    view = view.normal(KoGeContext::gTol);
    const std::wstring text = host->dimensionText();
    RECT rect;
    if (!koedDynDimTextData(host, atTextPosition ? host->textPosition() : basePoint, text.c_str(), nullptr, false,
                            rect))
        return;
    // The rectangle is in pixels and pixelSize turns it into drawing units. A text 100 pixels wide
    // at 0.02 units per pixel gives 100 * 0.5 * 0.02 * 0.8 = 0.8.
    const double halfWidth = (rect.right - rect.left) * 0.5 * Oxau::pixelSize() * 0.8;
    // The shift is made across the view and the point then slides along the view direction onto
    // the plane, so the text keeps its place on the screen while ending up in the dimension plane.
    const KoGePoint3d q = basePoint - alongShift - view.perpVector().normal() * halfWidth;
    KoGePoint3d onPlane;
    if (planeNormal.isZeroLength() ||
        !KoGePlane(planePoint, planeNormal).intersectWith(KoGeLine3d(q, view), onPlane, KoGeContext::gTol))
        return;
    host->setTextPosition(onPlane);
}

void OxaGripDimensionsGridLengthStringDivideBy::getHotDimensions2(const KoDbObjectId&, double scale,
                                                                  KoArray<KoDbDimData*>& dims)
{
    if (!isHotDimension())
        return;
    // A scale of zero or less is not taken; the spacing scale in force stays.
    if (scale > 0.0)
        setSpacingScale(scale);
    const int n = m_nodes.length();
    if (n < 2)
        return;
    const double dS = m_nodes[0].distanceTo(m_nodes[1]);
    const double dE = m_nodes[n - 2].distanceTo(m_nodes[n - 1]);

    // The editable dimension carries the set value from the start: its data are made with it.
    void* startData = m_editType == kEditStartOffset ? m_setValue.get() : nullptr;
    void* endData = m_editType == kEditEndOffset ? m_setValue.get() : nullptr;
    // A dimension that exists already is reused. Making a new one here would lose the only owning
    // pointer to the old one.
    if (!m_startDim)
        m_startDim = newDimension(getDimPointAt(m_firstGapIndex), m_nodes[1], startData);
    m_startDim->setSpacingScale(spacingScale());
    // An offset of zero length hides both its lines. Written as not greater than zero, the test
    // also treats a length that is not a number as zero.
    suppress(m_startDim, !(dS > 0.0), !(dS > 0.0));

    if (!m_spanDim)
        m_spanDim = newDimension(m_nodes[1], m_nodes[n - 2]);
    m_spanDim->setSpacingScale(spacingScale());
    // The line at node 1 belongs to the start dimension, so the span draws just the one at the
    // end-offset node.
    suppress(m_spanDim, true, false);

    // Runs from the last node inwards, so the fixed end is its first point and the end-offset
    // node, which a drag moves, its second. That is also why its positive direction is the negated
    // one below.
    if (!m_endDim)
        m_endDim = newDimension(m_nodes[n - 1], m_nodes[n - 2], endData);
    m_endDim->setSpacingScale(spacingScale());
    suppress(m_endDim, !(dE > 0.0), true);

    if (m_positiveDir) {
        m_startDim->setPositiveMeasurementDir(*m_positiveDir);
        m_endDim->setPositiveMeasurementDir(-*m_positiveDir);
    }

    // The count grip has no editable dimension: its three stay plain and nothing is registered
    // with the set value.
    OxaEditDimensionLength* editable = m_editType == kEditStartOffset ? m_startDim
                                       : m_editType == kEditEndOffset ? m_endDim
                                                                      : nullptr;
    if (editable) {
        editable->setEditable(true);
        editable->setFocal(true);
        if (m_setValue)
            m_setValue->setHotDimension(editable);
    }

    m_startDim->getDimension(dims);
    m_spanDim->getDimension(dims);
    m_endDim->getDimension(dims);
    setText(m_spanDim, message(kSpanText, number(m_count)));
}

// Once beginHover succeeds the string has at least one gap, so n is 2 or more and the index n - 2
// is valid without another test.
void OxaGripDimensionsGridLengthStringDivideBy::getHoverDimensions2(const KoDbObjectId&, double scale,
                                                                    KoArray<KoDbDimData*>& dims)
{
    if (!beginHover(scale))
        return;
    const int n = m_nodes.length();
    const double dS = m_nodes[0].distanceTo(m_nodes[1]);
    const double dE = m_nodes[n - 2].distanceTo(m_nodes[n - 1]);
    bool startZero = !(dS > 0.0);
    const bool endZero = !(dE > 0.0);

    OxaEditDimensionLength* start = newHoverDimension(getDimPointAt(m_firstGapIndex), m_nodes[1]);
    suppress(start, true, startZero);

    OxaEditDimensionLength* span = newHoverDimension(m_nodes[1], m_nodes[n - 2]);
    if (m_nodes[1].distanceTo(m_nodes[n - 2]) > 0.0) {
        suppress(span, true, endZero);
    } else {
        suppress(span, true, true);
        startZero = true;
    }
    suppress(span, true, false);

    OxaEditDimensionLength* end = newHoverDimension(m_nodes[n - 1], m_nodes[n - 2]);
    suppress(end, true, true);

    // The overall length stands at twice the spacing to clear the row of offsets and span. Both
    // offset dimensions hide their outer lines here, since this one reaches the same end nodes.
    OxaEditDimensionLength* overall = newHoverDimension(m_nodes[0], m_nodes[n - 1]);
    overall->setSpacingScale(2.0 * spacingScale());

    if (m_positiveDir) {
        start->setPositiveMeasurementDir(*m_positiveDir);
        end->setPositiveMeasurementDir(-*m_positiveDir);
    }
    for (OxaEditDimensionLength* dim : {start, span, end, overall})
        dim->getDimension(dims);

    // The first bay; a string too short to have one shows a spacing of 0.
    const KoGePoint3d bayStart = getDimPointAt(m_firstGapIndex + 1);
    // The bays are equal, so the length of the first one stands for all of them in the text.
    const double bay = m_firstGapIndex + 2 < n ? bayStart.distanceTo(m_nodes[m_firstGapIndex + 2]) : 0.0;
    setText(span, message(kHoverSpanText, number(m_count), length(bay)));
    // The text goes back from the middle by a third of the span: on a span of 12 its base lies 2
    // from node 1, before the shift by the text's own width.
    const KoGePoint3d spanBase = spacedMid(m_nodes[1], m_nodes[n - 2]);
    placeText(span, spanBase, (m_nodes[n - 2] - m_nodes[1]) / 3.0, spanBase, span->normal(), false);

    if (m_editType != kEditOther)
        return;
    // A single bay (4 nodes) cannot lose one: the proposed count is then 0, and leaving here also
    // avoids a division by zero in the proposed spacing.
    const int proposed = proposedCount();
    if (proposed <= 0)
        return;
    const KoGeVector3d lift = getDirection() * spacingDistance();
    const KoGePoint3d pa = m_nodes[1] + lift;
    const KoGePoint3d pb = m_nodes[n - 2] + lift;
    OxaEditDimensionLength* proposal = newHoverDimension(pa, pb);
    // The overall length stays outside the proposal.
    overall->setSpacingScale(3.0 * spacingScale());
    const bool apart = !pa.isEqualTo(pb);
    if (apart && !startZero && !endZero)
        suppress(span, false, false);
    else if (apart && startZero && !endZero)
        suppress(span, true, false);
    else
        suppress(span, true, true);
    proposal->getDimension(dims);
    // The same span is shared out anew: 4 bays of 3.00 make 12, and 5 proposed bays give 12 / 5 =
    // 2.40.
    setText(proposal, message(kProposalText, number(proposed), length(m_count * bay / proposed)));
    // The shift is a sixth of the span where the span text uses a third, so the two texts are
    // staggered along the string. The view line is cut with the same plane point as for the span
    // text.
    placeText(proposal, midOf(pa, pb) + lift, (pb - pa) / 6.0, spanBase, proposal->normal(), true);
}

void OxaGripDimensionsGridLengthStringDivideBy::updateSpan(const KoGePoint3d& from, const KoGePoint3d& to, bool clamped,
                                                            bool& startZero)
{
    // The dragged offset has used up the whole span. The caller's next update that is not clamped
    // makes it visible again through applyInvisible, unless the set as a whole is invisible.
    if (clamped) {
        m_spanDim->setInvisible(true);
        return;
    }
    m_spanDim->updateDimPoints(from, to, true);
    applyInvisible(m_spanDim);
    if (m_spanDim->measurement() != 0.0) {
        // With a start offset of zero the start dimension hides both its lines, so the span has to
        // draw the one at its first point. Clearing the flag tells the caller that this line is
        // now taken care of.
        if (startZero) {
            suppress(m_spanDim, false, false);
            startZero = false;
        } else {
            suppress(m_spanDim, true, false);
        }
    } else {
        suppress(m_spanDim, true, true);
    }
    const KoGePoint3d base = spacedMid(from, to);
    placeText(m_spanDim, base, KoGeVector3d(0, 0, 0), base, m_spanDim->normal(), false);
}

void OxaGripDimensionsGridLengthStringDivideBy::updateDimensions2(const KoDbEntity* entity,
                                                                  KoArray<KoDbDimData*>* dims)
{
    if (!isHotDimension() || !m_editNodeValid || !m_startDim || !m_endDim || !m_spanDim)
        return;
    const int n = m_nodes.length();
    if (n < 2)
        return;
    // Undoes the hiding that updateSpan may have left on the span in the previous step of the
    // drag.
    for (OxaEditDimensionLength* dim : {m_startDim, m_endDim, m_spanDim})
        applyInvisible(dim);

    // All three are first put back on the stored nodes; the offset routine called at the end then
    // moves the ones the drag affects. Its dynamic point updates rely on the fixed ends set here.
    m_startDim->updateDimPoints(getDimPointAt(m_firstGapIndex), m_nodes[1], true);
    const bool startZero = !(gapLength(m_firstGapIndex) > 0.0);
    suppress(m_startDim, startZero, startZero);

    m_spanDim->updateDimPoints(m_nodes[1], m_nodes[n - 2], true);
    setText(m_spanDim, message(kSpanText, number(m_count)));
    if (m_nodes[1].distanceTo(m_nodes[n - 2]) > 0.0)
        suppress(m_spanDim, !startZero, false);
    else
        suppress(m_spanDim, true, true);
    const KoGePoint3d base = spacedMid(m_nodes[1], m_nodes[n - 2]);
    placeText(m_spanDim, base, KoGeVector3d(0, 0, 0), base, m_spanDim->normal(), false);

    m_endDim->updateDimPoints(m_nodes[n - 1], m_nodes[n - 2], true);
    const bool endZero = !(m_nodes[n - 2].distanceTo(m_nodes[n - 1]) > 0.0);
    suppress(m_endDim, endZero, true);

    if (m_editType == kEditStartOffset)
        updateDimensionsOffsetStart2(entity, dims);
    else if (m_editType == kEditEndOffset)
        updateDimensionsOffsetEnd2(entity, dims);
}

// Holds the dragged point between the string's start and the end-offset node. With the start at 0,
// the end-offset node at 10 and the end at 12, a grip at -1 goes to 0 and one at 11 to 10 with
// clamped set.
void OxaGripDimensionsGridLengthStringDivideBy::updateDimensionsOffsetStart2(const KoDbEntity*,
                                                                             KoArray<KoDbDimData*>*)
{
    const int n = m_nodes.length();
    if (n < 2 || !grip() || !m_startDim || !m_endDim || !m_spanDim)
        return;
    const KoGePoint3d& first = m_nodes[0];
    const KoGePoint3d& endOffsetNode = m_nodes[n - 2];
    // The signs of the dot products with this vector tell where the point lies along the string;
    // between the limits a sideways part of the point is kept. If first and last node coincide the
    // products are 0 and the point is held at the end-offset node.
    const KoGeVector3d L = m_nodes[n - 1] - first;
    KoGePoint3d p = grip()->proposedPoint();
    bool clamped = false;
    // A point that does not compare (not a number) stays at the start.
    if (!((p - first).dotProduct(L) >= 0.0)) {
        p = first;
    } else if ((p - endOffsetNode).dotProduct(L) >= 0.0) {
        p = endOffsetNode;
        clamped = true;
    }
    bool startZero = p.isEqualTo(first);

    m_startDim->updateDynamicPoint(p);
    applyInvisible(m_startDim);
    suppress(m_startDim, startZero, startZero);

    updateSpan(p, endOffsetNode, clamped, startZero);

    m_endDim->updateDimPoints(m_nodes[n - 1], endOffsetNode, true);
    applyInvisible(m_endDim);
    // The second line, at the end-offset node, is normally drawn by the span or the start
    // dimension. When the drag is held there and the start offset is zero as well, neither draws
    // it, so the end dimension does.
    if (endOffsetNode.distanceTo(m_nodes[n - 1]) > 0.0)
        suppress(m_endDim, false, !(clamped && startZero));
    else
        suppress(m_endDim, true, true);
}

// The mirror of the start offset: the point is held between the start-offset node and the string's
// end, and a point that does not compare goes to the end. A grip exactly on the start-offset node
// counts as clamped, which hides the span.
void OxaGripDimensionsGridLengthStringDivideBy::updateDimensionsOffsetEnd2(const KoDbEntity*,
                                                                           KoArray<KoDbDimData*>*)
{
    const int n = m_nodes.length();
    if (n < 2 || !grip() || !m_startDim || !m_endDim || !m_spanDim)
        return;
    const KoGePoint3d& last = m_nodes[n - 1];
    const KoGePoint3d& startOffsetNode = m_nodes[1];
    const KoGeVector3d L = last - m_nodes[0];
    KoGePoint3d p = grip()->proposedPoint();
    bool clamped = false;
    if (!((p - last).dotProduct(L) <= 0.0)) {
        p = last;
    } else if ((p - startOffsetNode).dotProduct(L) <= 0.0) {
        p = startOffsetNode;
        clamped = true;
    }
    bool startZero = startOffsetNode.isEqualTo(m_nodes[0]);
    const double dE = p.distanceTo(last);

    m_startDim->updateDimPoints(m_nodes[0], startOffsetNode, true);
    applyInvisible(m_startDim);
    suppress(m_startDim, startZero, startZero);

    updateSpan(startOffsetNode, p, clamped, startZero);

    m_endDim->updateDynamicPoint(p);
    applyInvisible(m_endDim);
    // With an end offset of zero both lines are hidden; the span's second point then lies on the
    // last node, and its line marks the string's end.
    if (dE > 0.0)
        suppress(m_endDim, false, !(clamped && startZero));
    else
        suppress(m_endDim, true, true);
}

// Works from the number of nodes, not from m_count, and can be zero or negative for short strings,
// so callers test it first. With 7 nodes, 4 bays, it gives 3 or 5.
int OxaGripDimensionsGridLengthStringDivideBy::proposedCount() const
{
    const int n = m_nodes.length();
    return m_decrease ? n - 4 : n - 2;
}

void OxaGripDimensionsGridLengthStringDivideBy::getHotDimensions1(const KoDbObjectId& entId, double scale,
                                                                  KoArray<KoDbDimData*>& dims)
{
    if (m_editType == kEditOther)
        return;
    // One dimension per gap is required below, since the update routines address them by gap
    // index; a different number ends the request.
    buildGapDimensionsOnce(entId, scale, dims);
    const int n = m_nodes.length();
    if (n < 3 || m_gapDims.length() != n - 1)
        return;
    m_proposedNodes = m_nodes;
    for (int i : {m_firstGapIndex, m_startNodeIndex, m_lastGapIndex})
        if (OxaEditDimensionLength* gap = gapDimension(i))
            applyInvisible(gap);
    OxaEditDimensionLength* editable = m_editType == kEditStartOffset ? gapDimension(m_firstGapIndex)
                                       : m_editType == kEditEndOffset ? gapDimension(m_lastGapIndex)
                                                                      : nullptr;
    // The base builds the gap dimensions for any edit type, so the set value is attached here,
    // before their data are handed over.
    if (editable) {
        editable->setAppData(m_setValue.get());
        editable->setEditable(true);
        editable->setFocal(true);
        if (m_setValue)
            m_setValue->setHotDimension(editable);
    }
    for (int i = 0; i < m_gapDims.length(); ++i)
        m_gapDims[i]->getDimension(dims);
    readStartHostLengths(scale * 0.5, m_altLength1, m_altLength2);
    flagInnerNodes(n);
    m_altBuilt = true;
}

void OxaGripDimensionsGridLengthStringDivideBy::getHoverDimensions1(const KoDbObjectId& entId, double scale,
                                                                    KoArray<KoDbDimData*>& dims)
{
    if (!isHoverDimension())
        return;
    // The call names the base explicitly: an unqualified one would come back to this class's
    // override and build the other display.
    OxaGripDimensionsGridLengthString::getHoverDimensions(entId, scale, dims);
    const int n = m_nodes.length();
    const int k = proposedCount();
    // The base adds the overall length last, so it is at the back of m_hover only until link
    // appends the first dimension of the chain.
    if (m_editType != kEditOther || n < 2 || k <= 0 || m_hover.empty())
        return;
    // The overall length stays outside the proposed chain.
    m_hover.back()->setSpacingScale(3.0 * spacingScale());
    const KoGeVector3d lift = getDirection() * spacingDistance();
    const KoGePoint3d pa = m_nodes[1] + lift;
    // Dividing by k is allowed because k <= 0 has returned above. Each link's ends are computed
    // from pa rather than from the previous link, so rounding errors do not add up along the
    // chain.
    const KoGeVector3d bay = (m_nodes[n - 2] + lift - pa) / k;
    auto link = [&](const KoGePoint3d& a, const KoGePoint3d& b, bool first) {
        OxaEditDimensionLength* dim = newHoverDimension(a, b);
        dim->setSpacingScale(2.0 * spacingScale());
        const bool zero = a.isEqualTo(b);
        suppress(dim, zero || !first, zero);
        dim->getDimension(dims);
    };
    link(m_nodes[0] + lift, pa, true);
    for (int i = 0; i < k; ++i)
        link(pa + bay * i, pa + bay * (i + 1), false);
    link(m_nodes[n - 1] + lift, m_nodes[n - 2] + lift, true);
}

void OxaGripDimensionsGridLengthStringDivideBy::updateDimensions1(const KoDbEntity* entity,
                                                                  KoArray<KoDbDimData*>* dims)
{
    const int n = m_nodes.length();
    // At least 3 nodes and n - 1 gap dimensions ensure that the gaps fetched below exist, which is
    // why their pointers are used without a null test.
    if (!isHotDimension() || !m_editNodeValid || n < 3 || m_gapDims.length() != n - 1)
        return;
    m_proposedNodes = m_nodes;
    gapDimension(m_firstGapIndex)->updateDimPoints(m_nodes[0], m_nodes[1], true);
    gapDimension(m_startNodeIndex)->updateDimPoints(m_nodes[1], m_nodes[2], true);
    gapDimension(m_lastGapIndex)->updateDimPoints(m_nodes[n - 1], m_nodes[n - 2], true);
    flagInnerNodes(n);
    if (m_editType == kEditStartOffset)
        updateDimensionsOffsetStart1(entity, dims);
    else if (m_editType == kEditEndOffset)
        updateDimensionsOffsetEnd1(entity, dims);
    readStartHostLengths(spacingScale() * 0.5, m_altLength1, m_altLength2);
}

// Both points are references and m_proposedNodes is emptied first, so they must not refer to
// elements of that array; the callers pass a local point and an element of m_nodes.
void OxaGripDimensionsGridLengthStringDivideBy::proposeEvenly(const KoGePoint3d& first, const KoGePoint3d& second,
                                                              bool firstMoves)
{
    const int n = m_nodes.length();
    m_proposedNodes.setLogicalLength(0);
    m_proposedNodes.append(m_nodes[0]);
    if (n < 4) {
        // Node 1 is both offset nodes: the moving point stands for it.
        m_proposedNodes.append(firstMoves ? first : second);
    } else {
        m_proposedNodes.append(first);
        // With 4 bays between 2 and 10 this adds 4, 6 and 8. A count of 0 or 1 adds nothing, so
        // there is no division by zero.
        for (int i = 1; i < m_count; ++i)
            m_proposedNodes.append(first + (second - first) * (static_cast<double>(i) / m_count));
        m_proposedNodes.append(second);
    }
    m_proposedNodes.append(m_nodes[n - 1]);
    // Counted anew because it can differ from n: when the stored offset nodes coincide the count
    // is 0, and 7 nodes yield just 4 proposed ones.
    const int m = m_proposedNodes.length();
    flagInnerNodes(m);

    struct Gap {
        int index;
        int from, to;
        bool farOnly;
    } gaps[] = {{m_firstGapIndex, 0, 1, false}, {m_startNodeIndex, 1, 2, true}, {m_lastGapIndex, m - 1, m - 2, false}};
    // Order matters with three nodes: the first-bay entry and the end entry then name the same
    // gap, and the end entry, coming last, leaves it measured from the last node inwards.
    for (const Gap& g : gaps) {
        OxaEditDimensionLength* gap = gapDimension(g.index);
        if (!gap)
            continue;
        gap->updateDimPoints(m_proposedNodes[g.from], m_proposedNodes[g.to], true);
        applyInvisible(gap);
        const bool zero = m_proposedNodes[g.from].isEqualTo(m_proposedNodes[g.to]);
        // Each gap draws the line at its far end; the offsets draw their outer line too.
        suppress(gap, zero || g.farOnly, zero || (g.index == m_lastGapIndex));
    }
}

void OxaGripDimensionsGridLengthStringDivideBy::updateDimensionsOffsetStart1(const KoDbEntity*,
                                                                             KoArray<KoDbDimData*>*)
{
    const int n = m_nodes.length();
    if (n < 3 || !grip() || m_gapDims.length() != n - 1)
        return;
    const KoGeVector3d L = m_nodes[n - 1] - m_nodes[0];
    KoGePoint3d p = grip()->proposedPoint();
    // Beyond the end-offset node the bays would run backwards.
    if (!((p - m_nodes[0]).dotProduct(L) >= 0.0))
        p = m_nodes[0];
    else if ((p - m_nodes[n - 2]).dotProduct(L) > 0.0)
        p = m_nodes[n - 2];
    // The end-offset node stays put, so the bays stretch or shrink while their number is kept.
    proposeEvenly(p, m_nodes[n - 2], true);
}

void OxaGripDimensionsGridLengthStringDivideBy::updateDimensionsOffsetEnd1(const KoDbEntity*,
                                                                           KoArray<KoDbDimData*>*)
{
    const int n = m_nodes.length();
    if (n < 3 || !grip() || m_gapDims.length() != n - 1)
        return;
    const KoGeVector3d L = m_nodes[n - 1] - m_nodes[0];
    KoGePoint3d p = grip()->proposedPoint();
    if (!((p - m_nodes[n - 1]).dotProduct(L) <= 0.0))
        p = m_nodes[n - 1];
    else if ((p - m_nodes[1]).dotProduct(L) < 0.0)
        p = m_nodes[1];
    // Here the start-offset node is the fixed one. With three nodes that node is also the
    // end-offset node, and passing false makes the dragged point take its place.
    proposeEvenly(m_nodes[1], p, false);
}
