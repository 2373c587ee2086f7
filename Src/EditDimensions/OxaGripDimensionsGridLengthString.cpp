/*
 * Builds linear dimensions for the gaps along a string of nodes, one set for hovering and one for
 * editing. getHoverDimensions fills m_hover with the gaps and an overall dimension and passes
 * their data to the caller, while getHotDimensions fills m_gapDims and leaves the caller's array
 * alone. Both need at least two nodes and measure the last gap from the outer node inwards. The
 * nodes are copied in the constructor and outlive cleanUp, so either set can be built again.
 */
#include "EditDimensions/OxaGripDimensionsGridLengthString.h"

#include "App/OxaCoreApp.h"
#include "EditDimensions/OxaEditDimensionLength.h"
#include "OxaGrip.h"
#include "OxaRxClassDecorator.h"
#include "db/KoDbDimData.h"
#include "db/entities/KoDbDimension.h"

OXACORE_RX_DEFINE(OxaGripDimensionsGridLengthString, OxaGripDimensions, nullptr)

OxaRxClassDecorator gOxaDecoratorOxaGripDimensionsGridLengthString(
    L"OxaGripDimensionsGridLengthString", L"OxaGripDimensions", &OxaGripDimensionsGridLengthString::rxInit,
    &OxaGripDimensionsGridLengthString::desc, &_hdllInstance, -1, -1);

namespace {

// A zero vector is passed through, because it has no direction to normalise.
KoGeVector3d unitOf(const KoGeVector3d& v) { return v.isZeroLength() ? v : v.normal(); }

} // namespace

OxaGripDimensionsGridLengthString::OxaGripDimensionsGridLengthString(
    OxaGrip* grip, OxaRefPtr<OxaGripDimSetValue> setValue, const KoArray<KoGePoint3d>& nodes, EditType editType,
    const KoGeVector3d& direction, const KoGeVector3d& normal, const KoGeVector3d& viewDir, double offset)
    : OxaGripDimensions(grip, 0), m_nodes(0, 8), m_proposedNodes(0, 8), m_direction(unitOf(direction)),
      m_normal(unitOf(normal)), m_offset(offset), m_setValue(std::move(setValue)), m_editType(editType),
      m_gapDims(0, 8)
{
    setViewDir(viewDir);
    // Keeps the normal on the same side as the view direction: (0,0,1) seen along (0,0,-1) becomes
    // (0,0,-1). A normal at right angles to the view stays as given.
    if (m_normal.dotProduct(viewDir) < 0.0)
        m_normal = -m_normal;
    m_nodes = nodes;
    // Serves as the index of the last gap and of that gap's inner node: with five nodes it is 3,
    // the gap from node 3 to node 4.
    m_lastGapIndex = nodes.length() - 2;
    for (int i = 0; i < nodes.length(); ++i)
        m_proposedNodes.append(nodes[i]);
}

OxaGripDimensionsGridLengthString::~OxaGripDimensionsGridLengthString()
{
    m_positiveDir.reset();
    m_nodes.setLogicalLength(0);
    m_proposedNodes.setLogicalLength(0);
    m_nodeFlags.clear();
    m_hover.clear();
    // Has to come before m_setValue is released, since it clears that object's pointer to a gap
    // dimension.
    deleteGapDimensions();
    m_setValue.reset();
}

void OxaGripDimensionsGridLengthString::deleteGapDimensions()
{
    for (int i = 0; i < m_gapDims.length(); ++i) {
        // The set value would otherwise keep pointing to a deleted dimension.
        if (m_setValue && m_setValue->hotDimension() == m_gapDims[i])
            m_setValue->setHotDimension(nullptr);
        delete m_gapDims[i];
    }
    m_gapDims.setLogicalLength(0);
}

OxaEditDimensionLength* OxaGripDimensionsGridLengthString::gapDimension(int i) const
{
    return i >= 0 && i < m_gapDims.length() ? m_gapDims[i] : nullptr;
}

OxaEditDimensionLength* OxaGripDimensionsGridLengthString::makeDimension(const KoGePoint3d& start,
                                                                        const KoGePoint3d& end, void* appData) const
{
    const KoDbObjectId entId = grip() ? grip()->entId() : KoDbObjectId();
    // The caller takes ownership: m_gapDims deletes its entries in deleteGapDimensions, and
    // m_hover releases its own when cleared.
    return new OxaEditDimensionLength(start, end, getDirection(), getNormal(), m_offset, appData, entId, false);
}

void OxaGripDimensionsGridLengthString::applyInvisible(OxaEditDimension* dim) const
{
    dim->setInvisible(isDimensionInvisible());
}

double OxaGripDimensionsGridLengthString::gapLength(int i) const
{
    // An index outside the string counts as a zero gap, which callers treat as one that draws no
    // extension lines of its own.
    if (i < 0 || i + 1 >= m_nodes.length())
        return 0.0;
    return m_nodes[i].distanceTo(m_nodes[i + 1]);
}

bool OxaGripDimensionsGridLengthString::beginHover(double scale)
{
    if (!isHoverDimension())
        return false;
    if (scale > 0.0)
        setSpacingScale(scale);
    // Ends the previous hover dimensions, so anything still using them must be done by the next
    // hover request.
    m_hover.clear();
    return m_nodes.length() >= 2;
}

void OxaGripDimensionsGridLengthString::buildGapDimensionsOnce(const KoDbObjectId& entId, double scale,
                                                               KoArray<KoDbDimData*>& dims)
{
    if (m_gapDims.length() == 0) {
        // The qualified call skips virtual dispatch, so an override of getHotDimensions can use
        // this method without calling itself again.
        OxaGripDimensionsGridLengthString::getHotDimensions(entId, scale, dims);
        return;
    }
    if (scale > 0.0)
        setSpacingScale(scale);
    m_nodeFlags.assign(static_cast<std::size_t>(m_nodes.length()), false);
}

void OxaGripDimensionsGridLengthString::flagInnerNodes(int count)
{
    m_nodeFlags.clear();
    // Leaves out three nodes at either end: of 8 nodes only 3 and 4 are flagged, and with fewer
    // than 7 none is.
    for (int i = 0; i < count; ++i)
        m_nodeFlags.push_back(i >= 3 && i <= count - 4);
}

bool OxaGripDimensionsGridLengthString::readStartHostLengths(double factor, double& length1, double& length2)
{
    OxaEditDimensionLength* start = gapDimension(m_firstGapIndex);
    KoDbDimData* data = start ? start->dimension() : nullptr;
    KoDbDimension* host = data ? data->dimension() : nullptr;
    // The start dimension may not be built yet or may have no data; both lengths then keep the
    // caller's values.
    if (!host)
        return false;
    double measured = 0.0;
    host->measurement(measured);
    length1 = measured * factor;
    length2 = host->elevation() * factor;
    return true;
}

void OxaGripDimensionsGridLengthString::cleanUp()
{
    m_proposedNodes.setLogicalLength(0);
    m_nodeFlags.clear();
    m_hover.clear();
    deleteGapDimensions();
}

Kova::ErrorStatus OxaGripDimensionsGridLengthString::getHotDimensions(const KoDbObjectId&, double scale,
                                                                      KoArray<KoDbDimData*>&)
{
    if (scale > 0.0)
        setSpacingScale(scale);
    const int n = m_nodes.length();
    if (n < 2)
        return Kova::eOk;
    // Entries may already be present, so the direction loop below starts from here and touches
    // only the ones added by this call.
    const int firstEntry = m_gapDims.length();

    OxaEditDimensionLength* start = makeDimension(m_nodes[0], m_nodes[1]);
    start->setSpacingScale(spacingScale());
    applyInvisible(start);
    // A zero gap shares its place with the next, which then draws both lines.
    bool previousDrawn = gapLength(m_firstGapIndex) > 0.0;
    start->setEditDimSuppressExtLines(!previousDrawn, !previousDrawn);
    m_gapDims.append(start);

    for (int i = 1; i < n - 2; ++i) {
        OxaEditDimensionLength* dim = makeDimension(m_nodes[i], m_nodes[i + 1]);
        dim->setSpacingScale(spacingScale());
        // A drawn gap leaves out its near line if an earlier gap has drawn it. After a drawn first
        // gap, inner gaps of 0 and 4 give no lines for the zero gap and only the far line for the
        // other.
        if (gapLength(i) > 0.0) {
            dim->setEditDimSuppressExtLines(previousDrawn, false);
            previousDrawn = true;
        } else {
            dim->setEditDimSuppressExtLines(true, true);
        }
        dim->setInvisible(true);
        m_gapDims.append(dim);
    }

    // An index outside the nodes falls back to the last node but one.
    const int lastNode = m_lastGapIndex >= 0 && m_lastGapIndex < n ? m_lastGapIndex : n - 2;
    OxaEditDimensionLength* end = makeDimension(m_nodes[n - 1], m_nodes[lastNode]);
    end->setSpacingScale(spacingScale());
    applyInvisible(end);
    if (gapLength(m_lastGapIndex) > 0.0)
        end->setEditDimSuppressExtLines(false, true);
    else
        end->setEditDimSuppressExtLines(true, true);
    m_gapDims.append(end);

    if (m_positiveDir) {
        const int count = m_gapDims.length() - firstEntry;
        for (int i = 0; i < count; ++i) {
            OxaEditDimensionLength* dim = m_gapDims[firstEntry + i];
            // The end dimension runs from the last node inwards, against the others, so its
            // positive direction is negated.
            dim->setPositiveMeasurementDir(dim == end ? -*m_positiveDir : *m_positiveDir);
        }
    }
    m_nodeFlags.assign(static_cast<std::size_t>(n), false);
    return Kova::eOk;
}

Kova::ErrorStatus OxaGripDimensionsGridLengthString::getHoverDimensions(const KoDbObjectId&, double scale,
                                                                        KoArray<KoDbDimData*>& dims)
{
    if (!beginHover(scale))
        return Kova::eOk;
    const int n = m_nodes.length();

    // Each gap draws the line at its far end; the overall dimension draws the two outer ones.
    auto addGap = [&](const KoGePoint3d& a, const KoGePoint3d& b, bool drawFar) {
        OxaEditDimensionLength* dim = makeDimension(a, b);
        dim->setSpacingScale(spacingScale());
        applyInvisible(dim);
        dim->setEditDimSuppressExtLines(true, !drawFar);
        m_hover.emplace_back(dim);
        return dim;
    };
    addGap(m_nodes[0], m_nodes[1], gapLength(0) > 0.0);
    // Stops before the last gap, which is added separately in the opposite direction. Four nodes
    // A, B, C, D give A-B, B-C and D-C, then A-D overall.
    for (int i = 1; i < n - 2; ++i)
        addGap(m_nodes[i], m_nodes[i + 1], gapLength(i) > 0.0);
    const int lastNode = m_lastGapIndex >= 0 && m_lastGapIndex < n ? m_lastGapIndex : n - 2;
    // Draws no line itself: the overall dimension draws the outer one, and the gaps before it
    // account for the inner one.
    OxaEditDimensionLength* end = addGap(m_nodes[n - 1], m_nodes[lastNode], false);
    if (m_positiveDir)
        for (auto& dim : m_hover)
            dim->setPositiveMeasurementDir(dim.get() == end ? -*m_positiveDir : *m_positiveDir);

    // Made after the direction loop, so it gets no positive direction; twice the spacing sets it
    // apart from the row of gaps.
    OxaEditDimensionLength* overall = makeDimension(m_nodes[0], m_nodes[n - 1]);
    overall->setSpacingScale(2.0 * spacingScale());
    applyInvisible(overall);
    overall->setEditDimSuppressExtLines(false, false);
    m_hover.emplace_back(overall);

    for (auto& dim : m_hover)
        dim->getDimension(dims);
    return Kova::eOk;
}

// Nothing is recomputed here, so a drag alone does not move the gap dimensions.
void OxaGripDimensionsGridLengthString::updateDimensions(const KoDbEntity*, KoArray<KoDbDimData*>*) {}

void OxaGripDimensionsGridLengthString::setDimensionInvisible(bool on)
{
    OxaGripDimensions::setDimensionInvisible(on);
    for (int i = 0; i < m_gapDims.length(); ++i)
        m_gapDims[i]->setInvisible(on);
}

void OxaGripDimensionsGridLengthString::setPositiveMeasurementDir(const KoGeVector3d& dir)
{
    // A zero vector leaves any earlier direction in force. The direction is only stored, and takes
    // effect on dimensions built afterwards.
    if (dir.isZeroLength())
        return;
    if (!m_positiveDir)
        m_positiveDir.reset(new KoGeVector3d(dir.normal()));
    else
        *m_positiveDir = dir.normal();
}

KoGePoint3d OxaGripDimensionsGridLengthString::getDimPointAt(int i) const
{
    // An index out of range gives a default point, which a caller cannot tell from a node at that
    // place.
    return i >= 0 && i < m_nodes.length() ? m_nodes[i] : KoGePoint3d();
}

KoGePoint3d OxaGripDimensionsGridLengthString::getGripPoint() const
{
    return grip() ? grip()->basePoint() : KoGePoint3d();
}

KoGeVector3d OxaGripDimensionsGridLengthString::getStartEndVec() const
{
    if (m_nodes.length() < 1)
        return KoGeVector3d(0, 0, 0);
    // The result is zero if the first and last nodes coincide, as they do with a single node.
    return unitOf(m_nodes[m_nodes.length() - 1] - m_nodes[0]);
}
