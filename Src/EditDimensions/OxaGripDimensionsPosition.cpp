/*
 * Turns a point into a chain of axis-parallel dimension legs between an origin and the grip, and
 * shows it as hover dimensions, hot dimensions or plain lines. All geometry comes from layout:
 * hover and hot requests feed it the grip's base point, dragging and drawing the proposed point.
 * Hot legs are created by the first hot request, reused by later ones and moved by
 * updateDimensions, which does nothing until they exist. The set owns them through raw pointers
 * and links them to the set values, while hover legs are rebuilt for each request and belong to
 * m_hover.
 */
#include "EditDimensions/OxaGripDimensionsPosition.h"

#include "App/OxaCoreApp.h"
#include "EditDimensions/OxaEditDimensionLength.h"
#include "OxaGrip.h"
#include "OxaRxClassDecorator.h"
#include "OxaStreamKova.h"

OXACORE_RX_DEFINE(OxaGripDimensionsPosition, OxaGripDimensions, nullptr)

OxaRxClassDecorator gOxaDecoratorOxaGripDimensionsPosition(L"OxaGripDimensionsPosition", L"OxaGripDimensions",
                                                           &OxaGripDimensionsPosition::rxInit,
                                                           &OxaGripDimensionsPosition::desc, &_hdllInstance, -1, -1);

namespace {

// A zero vector comes back unchanged, so a zero axis simply yields zero components in layout.
KoGeVector3d unitOf(const KoGeVector3d& v) { return v.isZeroLength() ? v : v.normal(KoGeContext::gTol); }

// The fallback keeps a direction defined when a leg has no length, for example while the grip sits
// exactly on the origin.
KoGeVector3d unitOr(const KoGePoint3d& from, const KoGePoint3d& to, const KoGeVector3d& fallback)
{
    const KoGeVector3d d = to - from;
    return d.isZeroLength() ? fallback : d.normal(KoGeContext::gTol);
}

bool longEnough(const KoGePoint3d& a, const KoGePoint3d& b)
{
    return a.distanceTo(b) >= KoGeContext::gTol.equalPoint();
}

void drawLine(OxaStreamKova* stream, const KoGePoint3d& a, const KoGePoint3d& b)
{
    const KoGePoint3d points[2] = {a, b};
    stream->streamWcs(points, 2, false, OxaStreamKova::kLine, nullptr);
}

} // namespace

// Members are initialised in the order of their declaration, and m_normal copies m_zAxis, so
// m_zAxis must stay declared before it.
OxaGripDimensionsPosition::OxaGripDimensionsPosition(OxaGrip* grip, OxaRefPtr<OxaGripDimSetValue> xValue,
                                                     OxaRefPtr<OxaGripDimSetValue> yValue,
                                                     OxaRefPtr<OxaGripDimSetValue> zValue, const KoGePoint3d& origin,
                                                     const KoGeVector3d& xAxis, const KoGeVector3d& yAxis,
                                                     const KoGeVector3d& zAxis, const KoGeVector3d& viewDir,
                                                     double offset, displayOrder order)
    : OxaGripDimensions(grip, 0), m_origin(origin), m_xAxis(unitOf(xAxis)), m_yAxis(unitOf(yAxis)),
      m_zAxis(unitOf(zAxis)), m_normal(m_zAxis), m_viewDir(viewDir), m_offset(offset), m_xValue(std::move(xValue)),
      m_yValue(std::move(yValue)), m_zValue(std::move(zValue)), m_order(order), m_planar(false)
{
    // The normal is turned to the side of m_viewDir: a Z axis of (0,0,-1) with a view direction of
    // (0,0,1) gives -1, so the normal becomes (0,0,1). m_zAxis keeps its sign, because Z is still
    // measured along the axis that was passed in.
    if (m_normal.dotProduct(m_viewDir) < 0.0)
        m_normal = -m_normal;
    m_plane.set(m_origin, m_xAxis, m_yAxis);
    setupGraphics(true);
}

// This form leaves m_zAxis zero and takes the normal from the cross product of the two unit axes,
// so both must be declared before m_normal. Parallel axes give a zero normal, which unitOf passes
// through.
OxaGripDimensionsPosition::OxaGripDimensionsPosition(OxaGrip* grip, OxaRefPtr<OxaGripDimSetValue> xValue,
                                                     OxaRefPtr<OxaGripDimSetValue> yValue, const KoGePoint3d& origin,
                                                     const KoGeVector3d& xAxis, const KoGeVector3d& yAxis,
                                                     const KoGeVector3d& viewDir, double offset, bool yFirst)
    : OxaGripDimensions(grip, 0), m_origin(origin), m_xAxis(unitOf(xAxis)), m_yAxis(unitOf(yAxis)),
      m_normal(unitOf(m_xAxis.crossProduct(m_yAxis))), m_viewDir(viewDir), m_offset(offset),
      m_xValue(std::move(xValue)), m_yValue(std::move(yValue)), m_order(yFirst ? kYXZ : kXYZ), m_planar(true),
      m_displayZ(false)
{
    if (m_normal.dotProduct(m_viewDir) < 0.0)
        m_normal = -m_normal;
    m_plane.set(m_origin, m_xAxis, m_yAxis);
    setupGraphics(true);
}

OxaGripDimensionsPosition::~OxaGripDimensionsPosition()
{
    // The dimensions go before the set values are released, because deleteDimensions still reads
    // the values to unlink them.
    m_hover.clear();
    deleteDimensions();
    m_xValue.reset();
    m_yValue.reset();
    m_zValue.reset();
}

void OxaGripDimensionsPosition::deleteDimensions()
{
    const OxaRefPtr<OxaGripDimSetValue>* values[] = {&m_xValue, &m_yValue, &m_zValue};
    OxaEditDimensionLength** dimsOf[] = {&m_xDim, &m_yDim, &m_zDim};
    for (int i = 0; i < 3; ++i) {
        OxaEditDimensionLength*& dim = *dimsOf[i];
        // A set value must not keep pointing at a deleted dimension.
        if (*values[i] && dim && (*values[i])->hotDimension() == dim)
            (*values[i])->setHotDimension(nullptr);
        // Nulling the pointer after the delete makes a repeated call harmless, as when the
        // destructor runs after cleanUp, and lets makeHot create the leg again.
        delete dim;
        dim = nullptr;
    }
}

// The set values stay, so a later hot request can build new legs and link them again.
void OxaGripDimensionsPosition::cleanUp()
{
    m_hover.clear();
    deleteDimensions();
}

// Splits q into components along the axes and chains the legs by order. With world axes, the
// origin at zero, order kXYZ and q = (3,4,5), X runs from (0,0,0) to (3,0,0), Y on to (3,4,0) and
// Z on to (3,4,5).
void OxaGripDimensionsPosition::layout(const KoGePoint3d& q, TData3D& r) const
{
    // An invalid plane puts qp on the origin and so makes a and b zero. The height c is taken from
    // q itself, since qp lies in the plane.
    const KoGePoint3d qp = m_plane.isValid() ? m_plane.closestPointTo(q, KoGeContext::gTol) : m_origin;
    const double a = (qp - m_origin).dotProduct(m_xAxis);
    const double b = (qp - m_origin).dotProduct(m_yAxis);
    const double c = (q - m_origin).dotProduct(m_zAxis);
    const KoGeVector3d ax = m_xAxis * a, by = m_yAxis * b, cz = m_zAxis * c;
    // Not negative also holds for a value that is no number.
    const bool aPos = !(a < 0.0), bPos = !(b < 0.0);
    const displayOrder order = m_order >= kXYZ && m_order <= kZYX ? m_order : kXYZ;
    // True for the orders in which the Y leg comes before the X leg.
    const bool yLed = order == kYXZ || order == kYZX || order == kZYX;
    // X and Y dimensions are offset to the outside of the corner that their legs form. For a = 3
    // and b = 4 with X leading, X is offset to -Y and Y to +X; with Y leading, X goes to +Y and Y
    // to -X. A negative component flips the side of the other leg.
    r.xOffsetDir = yLed ? (bPos ? m_yAxis : -m_yAxis) : (bPos ? -m_yAxis : m_yAxis);
    r.yOffsetDir = yLed ? (aPos ? -m_xAxis : m_xAxis) : (aPos ? m_xAxis : -m_xAxis);
    // The Z dimension shares its offset direction with one of the other two and takes the
    // direction of the remaining one as its normal, so it lies in an upright plane. For kXYZ and
    // the point above, it is offset to +X and its normal is -Y, reversed if that points against
    // m_viewDir.
    const bool zLikeY = order == kXYZ || order == kYZX || order == kZYX;
    r.zOffsetDir = zLikeY ? r.yOffsetDir : r.xOffsetDir;
    r.zNormal = zLikeY ? r.xOffsetDir : r.yOffsetDir;
    if (r.zNormal.dotProduct(m_viewDir) < 0.0)
        r.zNormal = -r.zNormal;
    // A Z leg that starts at the origin drops its second extension line; in the other orders it
    // drops the first, at the end where it joins the leg before it.
    const bool zFirst = order == kZXY || order == kZYX;
    r.zSuppressFirst = !zFirst;
    r.zSuppressSecond = zFirst;

    // Each leg starts where the previous one ends, and the last ends at q itself rather than at a
    // sum of components, so the chain reaches the grip even if the components do not add up to it.
    auto chain = [&](KoGePoint3d& s1, KoGePoint3d& e1, const KoGePoint3d& end1, KoGePoint3d& s2, KoGePoint3d& e2,
                     const KoGePoint3d& end2, KoGePoint3d& s3, KoGePoint3d& e3) {
        s1 = m_origin;
        e1 = end1;
        s2 = end1;
        e2 = end2;
        s3 = end2;
        e3 = q;
    };
    // The call order of the legs is the chain order. For kZXY and q = (3,4,5), Z runs to (0,0,5),
    // X on to (3,0,5) and Y on to (3,4,5).
    switch (order) {
    case kYXZ:
        chain(r.yStart, r.yEnd, m_origin + by, r.xStart, r.xEnd, qp, r.zStart, r.zEnd);
        break;
    case kXZY:
        chain(r.xStart, r.xEnd, m_origin + ax, r.zStart, r.zEnd, m_origin + ax + cz, r.yStart, r.yEnd);
        break;
    case kZXY:
        chain(r.zStart, r.zEnd, m_origin + cz, r.xStart, r.xEnd, m_origin + cz + ax, r.yStart, r.yEnd);
        break;
    case kYZX:
        chain(r.yStart, r.yEnd, m_origin + by, r.zStart, r.zEnd, m_origin + by + cz, r.xStart, r.xEnd);
        break;
    case kZYX:
        chain(r.zStart, r.zEnd, m_origin + cz, r.yStart, r.yEnd, m_origin + cz + by, r.xStart, r.xEnd);
        break;
    default:
        chain(r.xStart, r.xEnd, m_origin + ax, r.yStart, r.yEnd, qp, r.zStart, r.zEnd);
        break;
    }
}

// Without a grip the origin stands in for the point, and all legs shrink to zero length.
void OxaGripDimensionsPosition::computeDimensionsXYZ(TData3D& data) const
{
    layout(grip() ? grip()->basePoint() : m_origin, data);
}

// The caller takes ownership: makeHot keeps the result in a member that deleteDimensions frees,
// and the hover methods hand it to m_hover.
OxaEditDimensionLength* OxaGripDimensionsPosition::newDimension(const KoGePoint3d& a, const KoGePoint3d& b,
                                                                const KoGeVector3d& offsetDir,
                                                                const KoGeVector3d& normal, void* appData) const
{
    const KoDbObjectId entId = grip() ? grip()->entId() : KoDbObjectId();
    return new OxaEditDimensionLength(a, b, offsetDir, normal, m_offset, appData, entId, false);
}

Kova::ErrorStatus OxaGripDimensionsPosition::getHotDimensions(const KoDbObjectId& entId, double scale,
                                                              KoArray<KoDbDimData*>& dims)
{
    if (!isHotDimension())
        return Kova::eOk;
    // A scale of zero or less keeps the spacing scale set before. It must be set before the legs
    // are prepared, since they read it back through spacingScale.
    if (scale > 0.0)
        setSpacingScale(scale);
    if (m_planar)
        getHotDimensionsXY(entId, dims);
    else
        getHotDimensionsXYZ(entId, dims);
    return Kova::eOk;
}

Kova::ErrorStatus OxaGripDimensionsPosition::getHoverDimensions(const KoDbObjectId& entId, double scale,
                                                                KoArray<KoDbDimData*>& dims)
{
    if (!isHoverDimension())
        return Kova::eOk;
    if (scale > 0.0)
        setSpacingScale(scale);
    if (m_planar)
        getHoverDimensionsXY(entId, scale, dims);
    else
        getHoverDimensionsXYZ(entId, scale, dims);
    return Kova::eOk;
}

void OxaGripDimensionsPosition::updateDimensions(const KoDbEntity* entity, KoArray<KoDbDimData*>* dims)
{
    // The legs exist only after a hot request, so updates that come earlier, or after cleanUp, end
    // here.
    if (!isHotDimension() || !m_xDim || !m_yDim)
        return;
    if (m_planar)
        updateDimensionsXY(entity, dims);
    else if (m_zDim)
        updateDimensionsXYZ(entity, dims);
}

Kova::ErrorStatus OxaGripDimensionsPosition::draw(OxaStreamKova* stream)
{
    if (!stream || !hasGraphics() || !(m_displayX || m_displayZ))
        return Kova::eOk;
    if (m_planar)
        drawXY(stream);
    else
        drawXYZ(stream);
    return Kova::eOk;
}

void OxaGripDimensionsPosition::setDisplayDimGraphics(bool on) { m_displayX = m_displayY = m_displayZ = on; }

void OxaGripDimensionsPosition::setDimensionInvisible(bool on)
{
    // The base keeps the flag for dimensions that do not exist yet; the loop reaches only the hot
    // legs already created.
    OxaGripDimensions::setDimensionInvisible(on);
    for (OxaEditDimensionLength* dim : {m_xDim, m_yDim, m_zDim})
        if (dim)
            dim->setInvisible(on);
}

void OxaGripDimensionsPosition::makeHot(OxaEditDimensionLength*& dim, const OxaRefPtr<OxaGripDimSetValue>& value,
                                        const KoGePoint3d& a, const KoGePoint3d& b, const KoGeVector3d& offsetDir,
                                        const KoGeVector3d& normal, const KoGeVector3d& axis, bool focal)
{
    // The points, offset direction and normal count only on creation. An existing leg keeps its
    // geometry, which followLegs moves, and has just its measuring direction, spacing scale,
    // editability and focus set again.
    if (!dim)
        dim = newDimension(a, b, offsetDir, normal, value.get());
    dim->setPositiveMeasurementDir(axis);
    dim->setSpacingScale(spacingScale());
    dim->setEditable(true);
    dim->setFocal(focal);
}

void OxaGripDimensionsPosition::getHotDimensionsXYZ(const KoDbObjectId&, KoArray<KoDbDimData*>& dims)
{
    hotLegs(dims, true);
}

void OxaGripDimensionsPosition::getHotDimensionsXY(const KoDbObjectId&, KoArray<KoDbDimData*>& dims)
{
    hotLegs(dims, false);
}

void OxaGripDimensionsPosition::hotLegs(KoArray<KoDbDimData*>& dims, bool withZ)
{
    TData3D r;
    computeDimensionsXYZ(r);
    makeHot(m_xDim, m_xValue, r.xStart, r.xEnd, r.xOffsetDir, m_normal, m_xAxis, true);
    makeHot(m_yDim, m_yValue, r.yStart, r.yEnd, r.yOffsetDir, m_normal, m_yAxis, false);
    if (withZ)
        makeHot(m_zDim, m_zValue, r.zStart, r.zEnd, r.zOffsetDir, r.zNormal, m_zAxis, false);
    // In the planar form the third entry is null, which keeps Z out of both loops below.
    OxaEditDimensionLength* legs[] = {m_xDim, m_yDim, withZ ? m_zDim : nullptr};
    for (OxaEditDimensionLength* leg : legs)
        if (leg)
            leg->getDimension(dims);
    // m_zDim cannot be null here, because makeHot created it above if it was missing.
    if (withZ)
        m_zDim->setEditDimSuppressExtLines(r.zSuppressFirst, r.zSuppressSecond);
    const OxaRefPtr<OxaGripDimSetValue>* values[] = {&m_xValue, &m_yValue, &m_zValue};
    // A value typed into a leg reaches that leg's own set value.
    for (int i = 0; i < 3; ++i)
        if (*values[i] && legs[i])
            (*values[i])->setHotDimension(legs[i]);
}

void OxaGripDimensionsPosition::getHoverDimensionsXYZ(const KoDbObjectId&, double, KoArray<KoDbDimData*>& dims)
{
    // This deletes the legs of the previous hover request, so pointers from hoverDimension do not
    // outlive the next one.
    m_hover.clear();
    TData3D r;
    computeDimensionsXYZ(r);
    auto add = [&](const KoGePoint3d& a, const KoGePoint3d& b, const KoGeVector3d& offsetDir,
                   const KoGeVector3d& normal, const KoGeVector3d& axis) {
        // Hover legs carry no set value and are not made editable, unlike those from makeHot.
        OxaEditDimensionLength* dim = newDimension(a, b, offsetDir, normal, nullptr);
        dim->setPositiveMeasurementDir(axis);
        dim->setSpacingScale(spacingScale());
        m_hover.emplace_back(dim);
        return dim;
    };
    add(r.xStart, r.xEnd, r.xOffsetDir, m_normal, m_xAxis);
    add(r.yStart, r.yEnd, r.yOffsetDir, m_normal, m_yAxis);
    OxaEditDimensionLength* z = add(r.zStart, r.zEnd, r.zOffsetDir, r.zNormal, m_zAxis);
    for (auto& dim : m_hover)
        dim->getDimension(dims);
    z->setEditDimSuppressExtLines(r.zSuppressFirst, r.zSuppressSecond);
}

void OxaGripDimensionsPosition::getHoverDimensionsXY(const KoDbObjectId&, double, KoArray<KoDbDimData*>& dims)
{
    m_hover.clear();
    TData3D r;
    computeDimensionsXYZ(r);
    auto add = [&](const KoGePoint3d& a, const KoGePoint3d& b, const KoGeVector3d& offsetDir,
                   const KoGeVector3d& axis) {
        // The measured points themselves move outwards by the offset. With an offset of 2, order
        // kXYZ and the grip at (3,4,0), the X leg is measured from (0,-2,0) to (3,-2,0), which
        // leaves its length at 3.
        const KoGeVector3d shift = offsetDir * m_offset;
        OxaEditDimensionLength* dim = newDimension(a + shift, b + shift, offsetDir, m_normal, nullptr);
        dim->setPositiveMeasurementDir(axis);
        dim->setSpacingScale(spacingScale());
        dim->setInvisible(isDimensionInvisible());
        m_hover.emplace_back(dim);
    };
    add(r.xStart, r.xEnd, r.xOffsetDir, m_xAxis);
    add(r.yStart, r.yEnd, r.yOffsetDir, m_yAxis);
    for (auto& dim : m_hover)
        dim->getDimension(dims);
}

void OxaGripDimensionsPosition::updateDimensionsXYZ(const KoDbEntity*, KoArray<KoDbDimData*>*)
{
    // followLegs(true) relies on m_zDim, and this test also covers callers that do not come
    // through updateDimensions.
    if (m_zDim)
        followLegs(true);
}

void OxaGripDimensionsPosition::updateDimensionsXY(const KoDbEntity*, KoArray<KoDbDimData*>*) { followLegs(false); }

void OxaGripDimensionsPosition::followLegs(bool withZ)
{
    if (!m_xDim || !m_yDim || !grip())
        return;
    TData3D r;
    // The proposed point is where the drag would put the grip; the base point used to create the
    // legs would leave them standing still.
    layout(grip()->proposedPoint(), r);
    m_xDim->updateDimPoints(r.xStart, r.xEnd, false);
    m_yDim->updateDimPoints(r.yStart, r.yEnd, false);
    if (withZ)
        m_zDim->updateDimPoints(r.zStart, r.zEnd, false);
    // These are the current leg directions, so they reverse when the grip crosses the origin. The
    // fallbacks serve legs without length.
    const KoGeVector3d u = unitOr(r.xStart, r.xEnd, -m_yAxis);
    const KoGeVector3d v = unitOr(r.yStart, r.yEnd, m_xAxis);
    const KoGeVector3d w = unitOr(r.zStart, r.zEnd, m_xAxis);
    // The dimension lines turn to the side the next leg leaves from; the planar form has the
    // orders 0 and 1 only.
    KoGeVector3d x = -v, y = u, z = u;
    // For kXYZ and a grip at (3,4,5), u is +X and v is +Y, so the X line turns to -Y and the Y and
    // Z lines to +X, the same sides that layout picks. For kYXZ the result is +Y for X, -X for Y
    // and +Y for Z.
    switch (m_order) {
    case kYXZ:
    case kYZX:
        x = v;
        y = -u;
        z = v;
        break;
    case kZXY:
    case kZYX:
        x = w;
        y = w;
        z = -u;
        break;
    default:
        break;
    }
    m_xDim->updateDimLineDir(x);
    m_yDim->updateDimLineDir(y);
    if (withZ)
        m_zDim->updateDimLineDir(z);
}

void OxaGripDimensionsPosition::drawXYZ(OxaStreamKova* stream) { drawLegs(stream); }

void OxaGripDimensionsPosition::drawXY(OxaStreamKova* stream) { drawLegs(stream); }

void OxaGripDimensionsPosition::drawLegs(OxaStreamKova* stream)
{
    // Leaving before pushGraphics keeps push and pop paired; a return added further down would
    // have to pop first.
    if (!stream || !grip())
        return;
    const KoGePoint3d q = grip()->proposedPoint();
    TData3D r;
    layout(q, r);
    pushGraphics(stream);
    // The planar legs end at the projection of the grip, so a grip off the plane gets one more
    // line that joins it to the chain.
    if (m_planar) {
        // Down to the plane first.
        const KoGePoint3d qp = m_plane.isValid() ? m_plane.closestPointTo(q, KoGeContext::gTol) : m_origin;
        if (longEnough(q, qp))
            drawLine(stream, q, qp);
    }
    if (m_displayX && longEnough(r.xStart, r.xEnd))
        drawLine(stream, r.xStart, r.xEnd);
    if (m_displayY && longEnough(r.yStart, r.yEnd))
        drawLine(stream, r.yStart, r.yEnd);
    if (!m_planar && m_displayZ && longEnough(r.zStart, r.zEnd))
        drawLine(stream, r.zStart, r.zEnd);
    popGraphics(stream);
}
