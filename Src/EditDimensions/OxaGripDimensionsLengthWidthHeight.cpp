/*
 * Adds a height dimension to the length and width pair and lets the whole set follow a drag in
 * three dimensions. The working plane lies at the grip's level along the height direction instead
 * of at the origin; updateDimensions moves it with the drag and cleanUp puts it back. A request
 * chooses the vertical box edge that suits the view, and the hot request records it in
 * m_heightEdge so that the drag keeps to that edge. The drag places length and width first,
 * because the height takes over the baseline spacing of one of them.
 */
#include "EditDimensions/OxaGripDimensionsLengthWidthHeight.h"

#include "App/OxaCoreApp.h"
#include "EditDimensions/OxaEditDimensionLengthRotated.h"
#include "OxaGrip.h"
#include "OxaRxClassDecorator.h"

// Known to the host as a dimension set of its own, not as a length-width set.
OXACORE_RX_DEFINE(OxaGripDimensionsLengthWidthHeight, OxaGripDimensions, nullptr)

OxaRxClassDecorator gOxaDecoratorOxaGripDimensionsLengthWidthHeight(
    L"OxaGripDimensionsLengthWidthHeight", L"OxaGripDimensions", &OxaGripDimensionsLengthWidthHeight::rxInit,
    &OxaGripDimensionsLengthWidthHeight::desc, &_hdllInstance, -1, -1);

OxaGripDimensionsLengthWidthHeight::OxaGripDimensionsLengthWidthHeight(
    OxaGrip* grip, OxaRefPtr<OxaGripDimSetValue> lengthValue, OxaRefPtr<OxaGripDimSetValue> widthValue,
    OxaRefPtr<OxaGripDimSetValue> heightValue, const KoGePoint3d& origin, const KoGeVector3d& lengthDir,
    const KoGeVector3d& widthDir, const KoGeVector3d& heightDir, const KoGeVector3d& viewDir, double offset)
    : OxaGripDimensionsLengthWidth(grip, std::move(lengthValue), std::move(widthValue), origin, lengthDir,
                                   widthDir, viewDir, offset, false),
      m_heightDir(towardsGrip(heightDir, basePointOf(grip) - origin)), m_viewDir(viewDir.normal()),
      m_heightValue(std::move(heightValue))
{
    // The base constructor put the plane through the origin; here it rises to the grip's level, so
    // that length and width are drawn at the height of the grip.
    m_plane.set(levelOf(basePointOf(grip)), m_normal);
}

OxaGripDimensionsLengthWidthHeight::~OxaGripDimensionsLengthWidthHeight()
{
    // The base destructor reaches only its own dimensions, so the height is unlinked and deleted
    // here, while its set value is still held.
    detach(m_heightValue.get(), m_heightDim);
    m_heightValue.reset();
}

KoGePoint3d OxaGripDimensionsLengthWidthHeight::levelOf(const KoGePoint3d& point) const
{
    // The point on the height axis through the origin that is level with the given point; sideways
    // movement has no influence.
    return m_origin + m_heightDir * (point - m_origin).dotProduct(m_heightDir);
}

void OxaGripDimensionsLengthWidthHeight::cleanUp()
{
    OxaGripDimensionsLengthWidth::cleanUp();
    detach(m_heightValue.get(), m_heightDim);
    // A drag leaves the plane at the last proposed level, and the next request would measure its
    // corners there.
    m_plane.set(levelOf(basePointOf(grip())), m_normal);
}

KoGePoint3d OxaGripDimensionsLengthWidthHeight::footOf(const Edge& edge) const
{
    // Down from the grip's level to the origin's, in hover as in the drag: the plane's signed
    // distance would put it above the box when the box is seen from below.
    return edge.corner - m_heightDir * (basePointOf(grip()) - m_origin).dotProduct(m_heightDir);
}

OxaGripDimensionsLengthWidthHeight::Edge
OxaGripDimensionsLengthWidthHeight::chooseEdge(const BoxPoint& b) const
{
    const KoGePoint3d o = m_plane.closestPointTo(m_origin);
    // Each candidate pairs a corner with the direction its dimension is offset in and the normal
    // of the box face it lies in. The grip corner appears twice, once for each side.
    const Edge edges[] = {
        {0, b.widthFoot, m_widthDir, m_lengthDir},
        {1, b.g, m_widthDir, m_lengthDir},
        {3, b.g, m_lengthDir, m_widthDir},
        {2, b.lengthFoot, m_lengthDir, m_widthDir},
    };
    const auto score = [&](const Edge& e) {
        // Compares how far the offset corner reaches along the view direction. For a 30 by 10 box,
        // an offset of 2 and a view of (0.6, 0, 0.8), with length on x and width on y, the scores
        // in list order are 0, 18, 19.2 and 19.2.
        return (e.corner + e.offsetDir * m_offset - o).dotProduct(m_viewDir);
    };
    Edge best = edges[0];
    for (const Edge& e : edges)
        if (score(e) > score(best))
            best = e;
    // The side becomes the dimension's normal, so it is turned to the viewDir side.
    if (best.side.dotProduct(m_viewDir) < 0.0)
        best.side = -best.side;
    return best;
}

Kova::ErrorStatus OxaGripDimensionsLengthWidthHeight::getHoverDimensions(const KoDbObjectId& entId,
                                                                         double scale,
                                                                         KoArray<KoDbDimData*>& dims)
{
    if (!isHoverDimension())
        return Kova::eOk;
    // Also drops the previous hover dimensions, so it has to run before the height is added; the
    // height then has index 2.
    OxaGripDimensionsLengthWidth::getHoverDimensions(entId, scale, dims);
    const BoxPoint b = boxPoint(basePointOf(grip()));
    const Edge e = chooseEdge(b);
    const KoGePoint3d bottom = footOf(e);
    OxaEditDimensionLengthRotated* height = makeDimension(bottom, e.corner, e.offsetDir, e.side, nullptr);
    height->setPositiveMeasurementDir(m_heightDir);
    height->setEditDimSuppressExtLines(false, true);
    keepHover(height, dims);
    return Kova::eOk;
}

Kova::ErrorStatus OxaGripDimensionsLengthWidthHeight::getHotDimensions(const KoDbObjectId& entId,
                                                                       double scale,
                                                                       KoArray<KoDbDimData*>& dims)
{
    OxaGripDimensionsLengthWidth::getHotDimensions(entId, scale, dims);
    const BoxPoint b = boxPoint(basePointOf(grip()));
    const Edge e = chooseEdge(b);
    // updateDimensions reads this to know which corner the height stands on and which spacing it
    // shares.
    m_heightEdge = e.index;
    const KoGePoint3d bottom = footOf(e);
    if (!m_heightDim)
        m_heightDim = makeDimension(bottom, e.corner, e.offsetDir, e.side, m_heightValue.get());
    m_heightDim->setPositiveMeasurementDir(m_heightDir);
    m_heightDim->setEditDimSuppressExtLines(false, true);
    // The height never takes the focus, and as the constructor passes false for widthFocal, the
    // length has it.
    finishHot(m_heightDim, false, m_heightValue.get(), dims);
    return Kova::eOk;
}

void OxaGripDimensionsLengthWidthHeight::updateDimensions(const KoDbEntity*, KoArray<KoDbDimData*>*)
{
    if (!isHotDimension() || !m_lengthDim || !m_widthDim || !m_heightDim)
        return;
    const KoGePoint3d p = proposedPointOf(grip());
    const KoGePoint3d o = levelOf(p);
    // Moved along with the drag, so that plane() and boxPoint refer to the level of the dragged
    // point.
    m_plane.set(o, m_normal);
    const KoGePoint3d b = KoGePlane(m_origin, m_normal).closestPointTo(basePointOf(grip()));
    // t1 and t2 are the sides before the drag, u1 and u2 those at the dragged point; a negative u
    // means the point has passed the origin.
    const double t1 = (b - m_origin).dotProduct(m_lengthDir), t2 = (b - m_origin).dotProduct(m_widthDir);
    const double u1 = (p - o).dotProduct(m_lengthDir), u2 = (p - o).dotProduct(m_widthDir);

    // A side that shrinks pushes the other side's dimension out by as much, so that it keeps
    // clear of the box; past the origin the extension lines grow by the overshoot.
    const auto place = [&](OxaEditDimensionLengthRotated* dim, double t, double u,
                           const KoGeVector3d& across) {
        double spacing = spacingDistance();
        double offset = m_offset;
        // With a spacing of 8, an offset of 2 and t = 10: u = 6 gives spacing 12 and offset 2, u =
        // -3 gives spacing 18 and offset 5, and u = 12 changes neither.
        if (t > u) {
            if (u > 0.0) {
                spacing += t - u;
            } else {
                spacing += t;
                offset = m_offset - u;
            }
        }
        dim->setBaselineSpacing(spacing);
        dim->updateDimPointOffset1(offset);
        dim->updateDimPointOffset2(offset);
        dim->updateDimPoints(o + across * u, p);
    };
    // Each dimension is shifted by the change in the other side: the length stands off in the
    // width direction, so it takes the width values, and the reverse.
    place(m_lengthDim, t2, u2, m_widthDir);
    place(m_widthDim, t1, u1, m_lengthDir);

    KoGePoint3d top(0, 0, 0);
    double spacing = spacingDistance();
    double offset = m_offset;
    switch (m_heightEdge) {
    case 0:
    case 1:
        // Edges 0 and 1 are offset in the width direction like the length dimension, so they share
        // its spacing, which place has just set, and lengthen the offset in the same way past the
        // origin.
        top = m_heightEdge == 0 ? o + m_widthDir * u2 : p;
        spacing = m_lengthDim->baselineSpacing();
        if (u2 < 0.0)
            offset = m_offset - u2;
        break;
    case 2:
    case 3:
        // The mirror case for edges 2 and 3, which are offset in the length direction and go by
        // the width dimension.
        top = m_heightEdge == 2 ? o + m_lengthDir * u1 : p;
        spacing = m_widthDim->baselineSpacing();
        if (u1 < 0.0)
            offset = m_offset - u1;
        break;
    default:
        break;
    }
    // Down to the origin's level along the height direction.
    const KoGePoint3d bottom = top - m_heightDir * (o - m_origin).dotProduct(m_heightDir);
    m_heightDim->setBaselineSpacing(spacing);
    m_heightDim->updateDimPointOffset1(offset);
    m_heightDim->updateDimPointOffset2(offset);
    m_heightDim->updateDimPoints(bottom, top);
}

void OxaGripDimensionsLengthWidthHeight::setDimensionInvisible(bool on)
{
    // The base stores the setting and switches length and width; the height exists only after a
    // hot request.
    OxaGripDimensionsLengthWidth::setDimensionInvisible(on);
    if (m_heightDim)
        m_heightDim->setInvisible(on);
}
