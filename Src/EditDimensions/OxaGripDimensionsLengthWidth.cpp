/*
 * Measures a box from its origin corner to the grip with two dimensions, one along each side. The
 * constructor fixes a frame of two directions turned towards the grip and a plane through the
 * origin, and boxPoint resolves grip points in that frame. Hover requests build a fresh pair owned
 * by m_hover; hot requests build one pair that lives until cleanUp and is linked to the set
 * values. During a drag updateDimensions moves the hot pair from the grip's base point and
 * proposed point, so a hot request must have come first.
 */
#include "EditDimensions/OxaGripDimensionsLengthWidth.h"

#include "App/OxaCoreApp.h"
#include "EditDimensions/OxaEditDimensionLengthRotated.h"
#include "OxaGrip.h"
#include "OxaRxClassDecorator.h"

OXACORE_RX_DEFINE(OxaGripDimensionsLengthWidth, OxaGripDimensions, nullptr)

OxaRxClassDecorator gOxaDecoratorOxaGripDimensionsLengthWidth(L"OxaGripDimensionsLengthWidth",
                                                              L"OxaGripDimensions",
                                                              &OxaGripDimensionsLengthWidth::rxInit,
                                                              &OxaGripDimensionsLengthWidth::desc,
                                                              &_hdllInstance, -1, -1);

// The base class gets the grip, while the frame is worked out from the grip's base point at this
// moment; a later change of base point does not turn the directions again.
OxaGripDimensionsLengthWidth::OxaGripDimensionsLengthWidth(
    OxaGrip* grip, OxaRefPtr<OxaGripDimSetValue> lengthValue, OxaRefPtr<OxaGripDimSetValue> widthValue,
    const KoGePoint3d& origin, const KoGeVector3d& lengthDir, const KoGeVector3d& widthDir,
    const KoGeVector3d& viewDir, double offset, bool widthFocal)
    : OxaGripDimensions(grip, 0), m_origin(origin), m_offset(offset), m_lengthValue(std::move(lengthValue)),
      m_widthValue(std::move(widthValue)), m_widthFocal(widthFocal)
{
    const KoGeVector3d d = basePointOf(grip) - origin;
    // Turning both directions towards the grip makes its coordinates in the box non-negative,
    // whichever corner the origin is.
    m_lengthDir = towardsGrip(lengthDir, d);
    m_widthDir = towardsGrip(widthDir, d);
    m_normal = m_lengthDir.crossProduct(m_widthDir).normal();
    // The cross product changes sign when one of the directions was turned, so the normal is set
    // to the viewDir side afterwards.
    if (m_normal.dotProduct(viewDir) < 0.0)
        m_normal = -m_normal;
    m_plane.set(m_origin, m_normal);
}

OxaGripDimensionsLengthWidth::~OxaGripDimensionsLengthWidth()
{
    // Must come before the set values are released, because detach clears their links to the
    // dimensions. The call is qualified: a derived class has to free its own dimensions in its own
    // destructor.
    OxaGripDimensionsLengthWidth::cleanUp();
    m_lengthValue.reset();
    m_widthValue.reset();
}

KoGePoint3d OxaGripDimensionsLengthWidth::basePointOf(const OxaGrip* grip)
{
    // Without a grip a default point stands in, so the callers need no null test.
    return grip ? grip->basePoint() : KoGePoint3d();
}

KoGePoint3d OxaGripDimensionsLengthWidth::proposedPointOf(const OxaGrip* grip)
{
    return grip ? grip->proposedPoint() : KoGePoint3d();
}

KoGeVector3d OxaGripDimensionsLengthWidth::towardsGrip(const KoGeVector3d& dir, const KoGeVector3d& toGrip)
{
    const KoGeVector3d u = dir.normal();
    // A direction square to the grip vector gives 0 and is kept as it is.
    return u.dotProduct(toGrip) < 0.0 ? -u : u;
}

OxaGripDimensionsLengthWidth::BoxPoint OxaGripDimensionsLengthWidth::boxPoint(const KoGePoint3d& point) const
{
    BoxPoint b;
    b.g = m_plane.closestPointTo(point);
    // The plane need not pass through the origin, since a derived class may move it to another
    // level; the origin is therefore projected first and the coordinates are measured within the
    // plane.
    const KoGePoint3d o = m_plane.closestPointTo(m_origin);
    const KoGeVector3d d = b.g - o;
    b.t1 = d.dotProduct(m_lengthDir);
    b.t2 = d.dotProduct(m_widthDir);
    // With t1 = 30 and t2 = 10 the feet lie at (0, 10) and (30, 0). The length dimension runs from
    // the first to the grip and the width dimension from the second.
    b.widthFoot = o + m_widthDir * b.t2;
    b.lengthFoot = o + m_lengthDir * b.t1;
    return b;
}

OxaEditDimensionLengthRotated* OxaGripDimensionsLengthWidth::makeDimension(const KoGePoint3d& start,
                                                                           const KoGePoint3d& end,
                                                                           const KoGeVector3d& offsetDir,
                                                                           const KoGeVector3d& normal,
                                                                           void* appData) const
{
    const KoDbObjectId entId = grip() ? grip()->entId() : KoDbObjectId();
    // The caller owns the result. The same offset goes to both ends, and a set without a grip
    // passes a null entity id.
    return new OxaEditDimensionLengthRotated(start, end, m_offset, m_offset, offsetDir, normal, appData,
                                             entId, false);
}

OxaEditDimensionLengthRotated* OxaGripDimensionsLengthWidth::hoverDimension(int i) const
{
    return i >= 0 && i < hoverDimensionCount() ? m_hover[i].get() : nullptr;
}

void OxaGripDimensionsLengthWidth::dropHover()
{
    m_hover.clear();
}

void OxaGripDimensionsLengthWidth::keepHover(OxaEditDimensionLengthRotated* dim, KoArray<KoDbDimData*>& dims)
{
    // Spacing and visibility are set before getDimension, which adds the data to the caller's
    // array. Ownership then passes to m_hover, in the order in which hoverDimension counts.
    dim->setSpacingScale(spacingScale());
    dim->setInvisible(isDimensionInvisible());
    dim->getDimension(dims);
    m_hover.emplace_back(dim);
}

void OxaGripDimensionsLengthWidth::finishHot(OxaEditDimensionLengthRotated* dim, bool focal,
                                             OxaGripDimSetValue* setValue, KoArray<KoDbDimData*>& dims)
{
    dim->setEditable(true);
    dim->setFocal(focal);
    dim->setSpacingScale(spacingScale());
    dim->getDimension(dims);
    // The set value keeps a plain pointer, not ownership; detach takes it back before the
    // dimension is deleted.
    if (setValue)
        setValue->setHotDimension(dim);
}

void OxaGripDimensionsLengthWidth::detach(OxaGripDimSetValue* setValue, OxaEditDimensionLengthRotated*& dim)
{
    // The set value must not keep reaching a dimension that is gone.
    if (setValue && dim && setValue->hotDimension() == dim)
        setValue->setHotDimension(nullptr);
    // The reference lets the caller's member become null as well, so a second clean-up finds
    // nothing to delete and the next hot request builds a new dimension.
    delete dim;
    dim = nullptr;
}

void OxaGripDimensionsLengthWidth::cleanUp()
{
    dropHover();
    detach(m_lengthValue.get(), m_lengthDim);
    detach(m_widthValue.get(), m_widthDim);
}

Kova::ErrorStatus OxaGripDimensionsLengthWidth::getHoverDimensions(const KoDbObjectId&, double,
                                                                   KoArray<KoDbDimData*>& dims)
{
    if (!isHoverDimension())
        return Kova::eOk;
    // Deletes the pair of the previous request, whose data must no longer be in use by then. When
    // hovering is off, neither that pair nor the array is touched.
    dropHover();
    const BoxPoint b = boxPoint(basePointOf(grip()));
    OxaEditDimensionLengthRotated* length = makeDimension(b.widthFoot, b.g, m_widthDir, m_normal, nullptr);
    length->setPositiveMeasurementDir(m_lengthDir);
    keepHover(length, dims);
    OxaEditDimensionLengthRotated* width = makeDimension(b.lengthFoot, b.g, m_lengthDir, m_normal, nullptr);
    width->setPositiveMeasurementDir(m_widthDir);
    keepHover(width, dims);
    return Kova::eOk;
}

Kova::ErrorStatus OxaGripDimensionsLengthWidth::getHotDimensions(const KoDbObjectId&, double scale,
                                                                 KoArray<KoDbDimData*>& dims)
{
    // A zero or negative scale keeps the spacing already set.
    if (scale > 0.0)
        setSpacingScale(scale);
    const BoxPoint b = boxPoint(basePointOf(grip()));
    // Made only once: a repeated request before cleanUp reuses the object, so the pointer in the
    // set value stays valid.
    if (!m_lengthDim)
        m_lengthDim = makeDimension(b.widthFoot, b.g, m_widthDir, m_normal, m_lengthValue.get());
    if (!m_widthDim)
        m_widthDim = makeDimension(b.lengthFoot, b.g, m_lengthDir, m_normal, m_widthValue.get());
    m_lengthDim->setPositiveMeasurementDir(m_lengthDir);
    m_widthDim->setPositiveMeasurementDir(m_widthDir);
    // Exactly one of the two takes the focus, as m_widthFocal decides.
    finishHot(m_lengthDim, !m_widthFocal, m_lengthValue.get(), dims);
    finishHot(m_widthDim, m_widthFocal, m_widthValue.get(), dims);
    return Kova::eOk;
}

void OxaGripDimensionsLengthWidth::updateDimensions(const KoDbEntity*, KoArray<KoDbDimData*>*)
{
    if (!isHotDimension() || !m_lengthDim || !m_widthDim)
        return;
    const BoxPoint b = boxPoint(basePointOf(grip()));
    // The sides start at their size before the drag and are only ever moved outwards below.
    KoGePoint3d a = m_origin + m_widthDir * b.t2;
    KoGePoint3d c = m_origin + m_lengthDir * b.t1;
    // Each dimension starts where the grown box puts its side and never ends behind it.
    KoGePoint3d q = m_plane.closestPointTo(proposedPointOf(grip()));
    // s is the growth in width since the drag began, u the width coordinate of the dragged point,
    // as c lies on the length side. From a 30 by 10 box dragged to (40, -3), s is -13 and u is -3:
    // a stays at (0, 10), q is brought back to (40, 0), and the length reads 40.
    double s = (q - b.g).dotProduct(m_widthDir);
    double u = (q - c).dotProduct(m_widthDir);
    if (s >= 0.0)
        a += m_widthDir * s;
    if (u < 0.0)
        q -= m_widthDir * u;
    m_lengthDim->updateDimPoints(a, q);

    // Projected afresh, because the length step may have shifted q. In the same example c moves
    // out to (40, 0) and the width dimension runs from there to (40, -3).
    q = m_plane.closestPointTo(proposedPointOf(grip()));
    s = (q - b.g).dotProduct(m_lengthDir);
    u = (q - a).dotProduct(m_lengthDir);
    if (s > 0.0)
        c += m_lengthDir * s;
    if (u < 0.0)
        q -= m_lengthDir * u;
    m_widthDim->updateDimPoints(c, q);
}

void OxaGripDimensionsLengthWidth::setDimensionInvisible(bool on)
{
    OxaGripDimensions::setDimensionInvisible(on);
    // Only the hot pair is switched here; hover dimensions take the setting when the next request
    // makes them.
    for (OxaEditDimensionLengthRotated* dim : {m_lengthDim, m_widthDim})
        if (dim)
            dim->setInvisible(on);
}
