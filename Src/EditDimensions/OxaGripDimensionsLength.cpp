/*
 * Shows one length between two points through two separate dimensions, one for hovering and one
 * for the hot grip. Each is created at its first request, reused afterwards and deleted by
 * cleanUp. During a drag updateDimensions takes its points from updateValues or, when
 * m_gripDependent is set, from the grip's proposed point in a way that m_dimType selects. In the
 * first case updateValues has to be called before every update, because its points are used once.
 */
#include "EditDimensions/OxaGripDimensionsLength.h"

#include "App/OxaCoreApp.h"
#include "EditDimensions/OxaEditDimensionLength.h"
#include "OxaGrip.h"
#include "OxaRxClassDecorator.h"

OXACORE_RX_DEFINE(OxaGripDimensionsLength, OxaGripDimensions, nullptr)

OxaRxClassDecorator gOxaDecoratorOxaGripDimensionsLength(L"OxaGripDimensionsLength", L"OxaGripDimensions",
                                                         &OxaGripDimensionsLength::rxInit,
                                                         &OxaGripDimensionsLength::desc, &_hdllInstance, -1, -1);

namespace {

KoGePoint3d basePointOf(const OxaGrip* grip) { return grip ? grip->basePoint() : KoGePoint3d(); }

} // namespace

// With both points given the dimension does not follow the grip. The pending points start as
// copies of them, so an update that comes before the first updateValues has something to show.
OxaGripDimensionsLength::OxaGripDimensionsLength(OxaGrip* grip, OxaRefPtr<OxaGripDimSetValue> setValue,
                                                 const KoGePoint3d& start, const KoGePoint3d& end,
                                                 const KoGeVector3d& direction, const KoGeVector3d& normal,
                                                 const KoGeVector3d& viewDir, double offset, short baseArg,
                                                 short editFlags)
    : OxaGripDimensions(grip, baseArg), m_start(start), m_end(end), m_setValue(std::move(setValue)),
      m_offset(offset), m_editFlags(static_cast<std::uint32_t>(static_cast<int>(editFlags)))
{
    construct(direction, normal, viewDir);
    m_pendingStart.reset(new KoGePoint3d(start));
    m_pendingEnd.reset(new KoGePoint3d(end));
    m_gripDependent = false;
    verifyDimEdit(m_editFlags);
}

// Only the start is given and the grip's base point becomes the end. No pending points are made
// here; updateValues creates them if they are needed.
OxaGripDimensionsLength::OxaGripDimensionsLength(OxaGrip* grip, OxaRefPtr<OxaGripDimSetValue> setValue,
                                                 const KoGePoint3d& start, const KoGeVector3d& direction,
                                                 const KoGeVector3d& normal, const KoGeVector3d& viewDir,
                                                 double offset, short baseArg, short editFlags)
    : OxaGripDimensions(grip, baseArg), m_start(start), m_end(basePointOf(grip)), m_setValue(std::move(setValue)),
      m_offset(offset), m_editFlags(static_cast<std::uint32_t>(static_cast<int>(editFlags)))
{
    construct(direction, normal, viewDir);
    verifyDimEdit(m_editFlags);
}

OxaGripDimensionsLength::~OxaGripDimensionsLength()
{
    m_pendingStart.reset();
    m_pendingEnd.reset();
    m_positiveDir.reset();
    // Has to come before m_setValue is released, since cleanUp uses it to detach the hot
    // dimension. Within the destructor the call runs this class's cleanUp, not an override.
    cleanUp();
    m_setValue.reset();
}

// Needs m_start and m_end to be set already, which both constructors do in their initializer
// lists.
void OxaGripDimensionsLength::construct(const KoGeVector3d& direction, const KoGeVector3d& normal,
                                        const KoGeVector3d& viewDir)
{
    setViewDir(viewDir);
    // A zero vector has no direction to normalize, so it is kept as it is.
    m_direction = direction.isZeroLength() ? direction : direction.normal();
    m_normal = normal.isZeroLength() ? normal : normal.normal();
    // Turns the normal to the side of the view direction: (0, 0, -1) with a view direction of (0,
    // 0, 1) has the product -1 and becomes (0, 0, 1).
    if (m_normal.dotProduct(viewDir) < 0.0)
        m_normal = -m_normal;
    const KoGeVector3d d = m_end - m_start;
    // Zero marks coinciding points; makeDimension, reorient and the hover extension test for it.
    m_startEndVec = d.isZeroLength() ? KoGeVector3d(0, 0, 0) : d.normal();
}

KoGePoint3d OxaGripDimensionsLength::getGripPoint() const { return basePointOf(grip()); }

// Takes effect only if first is parallel to the measured line. The new direction is stored as
// given, so second should be a unit vector for dragAlongDirection to yield a distance.
void OxaGripDimensionsLength::reorient(const KoGeVector3d& first, const KoGeVector3d& second)
{
    KoGeVector3d v = getStartEndVec();
    // Coinciding points define no line, so the direction across m_direction and the normal takes
    // its place, unless those two are parallel.
    if (v.isZeroLength() && !m_direction.isParallelTo(m_normal))
        v = m_direction.crossProduct(m_normal);
    if (v.isZeroLength() || !first.isParallelTo(v))
        return;
    m_direction = second;
    m_normal = v.crossProduct(m_direction);
    if (m_normal.dotProduct(viewDir()) < 0.0)
        m_normal = -m_normal;
}

void OxaGripDimensionsLength::cleanUp()
{
    // The set value must not keep reaching a dimension that is gone.
    if (m_setValue && m_hotDim && m_setValue->hotDimension() == m_hotDim)
        m_setValue->setHotDimension(nullptr);
    delete m_hoverDim;
    m_hoverDim = nullptr;
    delete m_hotDim;
    m_hotDim = nullptr;
}

// The caller owns the result. Type 1 is built from a side, the other types from a direction
// vector.
OxaEditDimensionLength* OxaGripDimensionsLength::makeDimension(const KoGePoint3d& end, void* appData) const
{
    const KoDbObjectId entId = grip() ? grip()->entId() : KoDbObjectId();
    if (m_dimType != 1)
        return new OxaEditDimensionLength(m_start, end, m_direction, m_normal, m_offset, appData, entId, false);
    // The side is right when m_direction turned towards the end point gives the normal: (1, 0, 0)
    // crossed with (0, 1, 0) is (0, 0, 1), which matches a normal of (0, 0, 1). Coinciding points
    // give false.
    const bool right =
        !m_startEndVec.isZeroLength() && m_direction.crossProduct(m_startEndVec).isCodirectionalTo(m_normal);
    return new OxaEditDimensionLength(m_start, end, right, m_normal, m_offset, appData, entId, false);
}

Kova::ErrorStatus OxaGripDimensionsLength::getHoverDimensions(const KoDbObjectId&, double scale,
                                                              KoArray<KoDbDimData*>& dims)
{
    if (!isHoverDimension())
        return Kova::eOk;
    if (scale > 0.0)
        setSpacingScale(scale);
    if (!m_hoverDim) {
        // The extension lengthens only the hover dimension, on a local copy, so m_end stays the
        // true end for the hot one.
        KoGePoint3d end = m_end;
        if (!m_startEndVec.isZeroLength())
            end += m_startEndVec * m_hoverExtension;
        m_hoverDim = makeDimension(end, nullptr);
    }
    // Applied at every request, because the direction may be set after the dimension was created.
    if (m_positiveDir)
        m_hoverDim->setPositiveMeasurementDir(*m_positiveDir);
    // A hover dimension takes no input, so it gets no set value and both input flags are cleared.
    m_hoverDim->setFlags(m_hoverDim->flags() & ~(OxaEditDimension::kEditable | OxaEditDimension::kFocal));
    m_hoverDim->setSpacingScale(scale);
    m_hoverDim->setInvisible(isDimensionInvisible());
    m_hoverDim->getDimension(dims);
    return Kova::eOk;
}

Kova::ErrorStatus OxaGripDimensionsLength::getHotDimensions(const KoDbObjectId&, double scale,
                                                            KoArray<KoDbDimData*>& dims)
{
    if (!isHotDimension())
        return Kova::eOk;
    if (scale > 0.0)
        setSpacingScale(scale);
    if (!m_hotDim)
        m_hotDim = makeDimension(m_end, m_setValue.get());
    if (m_positiveDir)
        m_hotDim->setPositiveMeasurementDir(*m_positiveDir);
    // Bit 0 of the edit flags makes the dimension editable and bit 1 gives it the focus; a value
    // of 3 does both.
    m_hotDim->setEditable(m_editFlags & 1u);
    m_hotDim->setFocal(m_editFlags & 2u);
    m_hotDim->setSpacingScale(scale);
    m_hotDim->getDimension(dims);
    if (m_setValue)
        m_setValue->setHotDimension(m_hotDim);
    return Kova::eOk;
}

void OxaGripDimensionsLength::updateDimensions(const KoDbEntity* entity, KoArray<KoDbDimData*>* dims)
{
    if (!isHotDimension() || !m_hotDim)
        return;
    if (!m_gripDependent) {
        updateDimensionsGripIndependent(entity, dims);
        return;
    }
    // Type n selects the method numbered n + 1; a type outside 0 to 3 leaves the dimension where
    // it is.
    switch (m_dimType) {
    case 0:
        updateDimensionsGripDependent1(entity, dims);
        break;
    case 1:
        updateDimensionsGripDependent2(entity, dims);
        break;
    case 2:
        updateDimensionsGripDependent3(entity, dims);
        break;
    case 3:
        updateDimensionsGripDependent4(entity, dims);
        break;
    default:
        break;
    }
}

void OxaGripDimensionsLength::updateDimensionsGripIndependent(const KoDbEntity*, KoArray<KoDbDimData*>*)
{
    if (!m_hotDim || !m_pendingStart || !m_pendingEnd)
        return;
    m_hotDim->updateDimPoints(*m_pendingStart, *m_pendingEnd, true);
    // Without a new updateValues the next update shows the construction points again.
    *m_pendingStart = m_start;
    *m_pendingEnd = m_end;
}

void OxaGripDimensionsLength::updateDimensionsGripDependent1(const KoDbEntity*, KoArray<KoDbDimData*>*)
{
    if (m_hotDim && grip())
        m_hotDim->updateDynamicPoint(grip()->proposedPoint());
}

// Type 1 moves like type 0; what sets it apart was settled when makeDimension built it.
void OxaGripDimensionsLength::updateDimensionsGripDependent2(const KoDbEntity* entity, KoArray<KoDbDimData*>* dims)
{
    updateDimensionsGripDependent1(entity, dims);
}

// Signed: negative when the grip was dragged against m_direction. The callers make sure that there
// is a grip.
double OxaGripDimensionsLength::dragAlongDirection() const
{
    return (grip()->proposedPoint() - grip()->basePoint()).dotProduct(m_direction);
}

void OxaGripDimensionsLength::updateDimensionsGripDependent3(const KoDbEntity*, KoArray<KoDbDimData*>*)
{
    if (!m_hotDim || !grip())
        return;
    const double t = dragAlongDirection();
    // The start slides along with the drag, so only the part across m_direction is measured. With
    // the start at (0, 0, 0), direction (1, 0, 0), base (0, 5, 0) and cursor (3, 7, 0), t is 3 and
    // the dimension runs from (3, 0, 0) to (3, 7, 0).
    m_hotDim->updateDimPoints(m_start + m_direction * t, grip()->proposedPoint(), true);
}

void OxaGripDimensionsLength::updateDimensionsGripDependent4(const KoDbEntity*, KoArray<KoDbDimData*>*)
{
    if (!m_hotDim || !grip())
        return;
    const double t = dragAlongDirection();
    // The dimension never slides back behind its start. With the same points and the cursor at
    // (-3, 7, 0), t is -3, so the start stays and the end is brought forward to (0, 7, 0).
    if (t > 0.0)
        m_hotDim->updateDimPoints(m_start + m_direction * t, grip()->proposedPoint(), true);
    else
        m_hotDim->updateDimPoints(m_start, grip()->proposedPoint() - m_direction * t, true);
}

void OxaGripDimensionsLength::setDimensionInvisible(bool on)
{
    OxaGripDimensions::setDimensionInvisible(on);
    // The hover dimension is not touched here; it takes the state at its next request.
    if (m_hotDim)
        m_hotDim->setInvisible(on);
}

void OxaGripDimensionsLength::update()
{
    if (m_hotDim)
        m_hotDim->setSpacingScale(spacingScale());
    if (m_hoverDim)
        m_hoverDim->setSpacingScale(spacingScale());
}

// Lasts until the next getHotDimensions, which sets the focus from m_editFlags again.
void OxaGripDimensionsLength::setDimensionFocal(bool on)
{
    if (m_hotDim)
        m_hotDim->setFocal(on);
}

void OxaGripDimensionsLength::updateValues(const KoGePoint3d& start, const KoGePoint3d& end)
{
    // When the points follow the grip, given ones would never be read.
    if (m_gripDependent)
        return;
    if (!m_pendingStart)
        m_pendingStart.reset(new KoGePoint3d(start));
    if (!m_pendingEnd)
        m_pendingEnd.reset(new KoGePoint3d(end));
    *m_pendingStart = start;
    *m_pendingEnd = end;
}

void OxaGripDimensionsLength::setPositiveMeasurementDir(const KoGeVector3d& dir)
{
    // A zero vector leaves the former direction in force. A new one reaches a dimension only when
    // that dimension is next requested.
    if (dir.isZeroLength())
        return;
    m_positiveDir.reset(new KoGeVector3d(dir.normal()));
}
