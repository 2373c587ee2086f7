/*
 * Supplies a grip with an angle dimension in two forms: a display-only one rebuilt for each hover
 * request, and a hot one that is kept, updated and linked to the set value that takes typed input.
 * The hot dimension either follows the grip's proposed point as its second arm or, when
 * m_gripDependent is false, shows the pending points. updateValues and setAngle only store pending
 * points, so updateDimensions must run afterwards to show them. Hover dimensions use the points
 * given at construction. cleanUp drops both dimensions and unlinks the set value.
 */
#include "EditDimensions/OxaGripDimensionsAngle.h"

#include "App/OxaCoreApp.h"
#include "EditDimensions/OxaEditDimensionAngle.h"
#include "Grips/OxaGripLineGuides.h"
#include "OxaGrip.h"
#include "OxaRxClassDecorator.h"
#include "ge/KoGeCircArc3d.h"

#include <cmath>

OXACORE_RX_DEFINE(OxaGripDimensionsAngle, OxaGripDimensions, nullptr)

OxaRxClassDecorator gOxaDecoratorOxaGripDimensionsAngle(L"OxaGripDimensionsAngle", L"OxaGripDimensions",
                                                        &OxaGripDimensionsAngle::rxInit,
                                                        &OxaGripDimensionsAngle::desc, &_hdllInstance, -1,
                                                        -1);

namespace {

constexpr double kAngleTol = 1e-8;

KoGePoint3d basePointOf(const OxaGrip* grip)
{
    return grip ? grip->basePoint() : KoGePoint3d();
}

OxaEditDimensionAngle::DimPlacement placementOf(int placement)
{
    return static_cast<OxaEditDimensionAngle::DimPlacement>(placement);
}

} // namespace

// The form whose arms do not follow the grip: the pending points start as copies of the given
// ones, so updateDimensions has a full set before the first updateValues. editFlags widens through
// int, so -1 arrives with all 32 bits set.
OxaGripDimensionsAngle::OxaGripDimensionsAngle(OxaGrip* grip, OxaRefPtr<OxaGripDimSetValue> setValue,
                                               const KoGePoint3d& firstArm, const KoGePoint3d& arcPoint,
                                               const KoGePoint3d& secondArm, const KoGePoint3d& centre,
                                               const KoGeVector3d& normal, const KoGeVector3d& viewDir,
                                               double offset, short baseArg, short editFlags)
    : OxaGripDimensions(grip, baseArg), m_centre(centre), m_first(firstArm), m_arc(arcPoint),
      m_second(secondArm), m_offset(offset), m_flipOffset(offset), m_setValue(std::move(setValue)),
      m_editFlags(static_cast<std::uint32_t>(static_cast<int>(editFlags)))
{
    construct(normal, viewDir);
    m_pendingCentre.reset(new KoGePoint3d(centre));
    m_pendingFirst.reset(new KoGePoint3d(firstArm));
    m_pendingSecond.reset(new KoGePoint3d(secondArm));
    m_pendingArc.reset(new KoGePoint3d(arcPoint));
    m_gripDependent = false;
}

// The second arm starts at the grip's base point and later follows its proposed point. The pending
// points stay empty here.
OxaGripDimensionsAngle::OxaGripDimensionsAngle(OxaGrip* grip, OxaRefPtr<OxaGripDimSetValue> setValue,
                                               const KoGePoint3d& firstArm, const KoGePoint3d& arcPoint,
                                               const KoGePoint3d& centre, const KoGeVector3d& normal,
                                               const KoGeVector3d& viewDir, double offset, short baseArg,
                                               short editFlags)
    : OxaGripDimensions(grip, baseArg), m_centre(centre), m_first(firstArm), m_arc(arcPoint),
      m_second(basePointOf(grip)), m_offset(offset), m_flipOffset(offset), m_setValue(std::move(setValue)),
      m_editFlags(static_cast<std::uint32_t>(static_cast<int>(editFlags)))
{
    construct(normal, viewDir);
}

void OxaGripDimensionsAngle::construct(const KoGeVector3d& normal, const KoGeVector3d& viewDir)
{
    setNormalUnmodified(normal);
    setViewDir(viewDir);
    m_normal = normal.normal();
    // Turns the working normal to the side viewDir points to, so a normal of -z with a view
    // direction of z becomes z. This decides which way setAngle turns; the normal as given is kept
    // apart for prepare.
    if (m_normal.dotProduct(viewDir) < 0.0)
        m_normal = -m_normal;
    verifyDimEdit(m_editFlags);
}

OxaGripDimensionsAngle::~OxaGripDimensionsAngle()
{
    m_pendingCentre.reset();
    m_pendingFirst.reset();
    m_pendingSecond.reset();
    m_pendingArc.reset();
    // Must run before m_setValue is released, since detach needs it to clear the link to the hot
    // dimension.
    OxaGripDimensionsAngle::cleanUp();
    m_ccwPositive.reset();
    m_setValue.reset();
}

// Takes the pointer by reference so that the owner's copy is nulled along with the deletion. A set
// value that already points to another dimension is left alone.
void OxaGripDimensionsAngle::detach(OxaGripDimSetValue* setValue, OxaEditDimensionAngle*& dim)
{
    // The set value must not keep reaching a dimension that is gone.
    if (setValue && dim && setValue->hotDimension() == dim)
        setValue->setHotDimension(nullptr);
    delete dim;
    dim = nullptr;
}

void OxaGripDimensionsAngle::cleanUp()
{
    m_hoverDim.reset();
    detach(m_setValue.get(), m_hotDim);
}

// The caller owns the result. The hot dimension passes the set value as appData, the hover one
// null.
OxaEditDimensionAngle* OxaGripDimensionsAngle::makeDimension(const KoGePoint3d& first, const KoGePoint3d& arc,
                                                             const KoGePoint3d& second, int placement,
                                                             void* appData) const
{
    const KoDbObjectId entId = grip() ? grip()->entId() : KoDbObjectId();
    return new OxaEditDimensionAngle(first, arc, second, m_centre, placementOf(placement), m_normal, m_offset,
                                     appData, entId, false);
}

void OxaGripDimensionsAngle::prepare(OxaEditDimensionAngle* dim, const std::optional<bool>& ccw) const
{
    dim->setNormalUnmodified(referenceNormal());
    // An empty value leaves the dimension's own rotation sense untouched.
    if (ccw)
        dim->setCCWRotationPositive(*ccw);
    dim->setSpacingScale(spacingScale());
    dim->setEditDimArrowHeads(true, true);
}

void OxaGripDimensionsAngle::place(OxaEditDimensionAngle* dim, int placement, double spacing,
                                   double radius) const
{
    // Starts from the configured offset and placement each time, so a dimension pushed outside
    // returns inside once the radius has grown enough.
    dim->setOffset(m_offset);
    dim->setPlacement(placementOf(placement));
    // An inside arc needs room between centre and arc point: at radius 5 and offset 4, a spacing
    // of 1 still fits, while 2 makes 6 and moves the dimension outside with the flip offset.
    if (placement == OxaEditDimensionAngle::kInside && m_offset + spacing > radius) {
        dim->setOffset(m_flipOffset);
        dim->setPlacement(OxaEditDimensionAngle::kOutside);
    }
}

void OxaGripDimensionsAngle::keepHover(OxaEditDimensionAngle* dim, KoArray<KoDbDimData*>& dims)
{
    // A hover dimension only shows a value, so typing and focus are switched off before its data
    // is built.
    dim->setFlags(dim->flags() & ~(OxaEditDimension::kEditable | OxaEditDimension::kFocal));
    dim->setInvisible(isDimensionInvisible());
    dim->getDimension(dims);
    // Keeps the dimension alive after the call, until the next hover request or cleanUp.
    m_hoverDim.reset(dim);
}

Kova::ErrorStatus OxaGripDimensionsAngle::getHoverDimensions(const KoDbObjectId&, double scale,
                                                             KoArray<KoDbDimData*>& dims)
{
    if (!isHoverDimension())
        return Kova::eOk;
    // A scale of zero or less keeps the spacing already in force. It is set before prepare, which
    // copies it to the dimension.
    if (scale > 0.0)
        setSpacingScale(scale);
    m_hoverDim.reset();
    OxaEditDimensionAngle* dim = makeDimension(m_first, m_arc, m_second, m_placement, nullptr);
    prepare(dim, m_ccwPositive);
    place(dim, m_placement, spacingDistance(), m_arc.distanceTo(m_centre));
    keepHover(dim, dims);
    return Kova::eOk;
}

Kova::ErrorStatus OxaGripDimensionsAngle::getHotDimensions(const KoDbObjectId&, double scale,
                                                           KoArray<KoDbDimData*>& dims)
{
    if (!isHotDimension())
        return Kova::eOk;
    if (scale > 0.0)
        setSpacingScale(scale);
    // Built once and reused, so the set value and the caller keep dealing with the same object;
    // the settings below are renewed on each call.
    if (!m_hotDim)
        m_hotDim = makeDimension(m_first, m_arc, m_second, m_placement, m_setValue.get());
    prepare(m_hotDim, m_ccwPositive);
    m_hotDim->setCursorPositionSensitive(m_cursorSensitive);
    m_hotDim->setEditable(m_editFlags & 1u);
    m_hotDim->setFocal(m_editFlags & 2u);
    if (KoDbDimData* data = m_hotDim->dimension())
        dims.append(data);
    if (m_setValue)
        m_setValue->setHotDimension(m_hotDim);
    return Kova::eOk;
}

void OxaGripDimensionsAngle::updateDimensions(const KoDbEntity*, KoArray<KoDbDimData*>*)
{
    if (!isHotDimension() || !m_hotDim)
        return;
    double radius = m_arc.distanceTo(m_centre);
    // The room for an inside placement has to be judged on the arc about to be shown, not on the
    // one from construction.
    if (!m_gripDependent && m_pendingArc && m_pendingCentre)
        radius = m_pendingArc->distanceTo(*m_pendingCentre);
    place(m_hotDim, m_placement, spacingDistance(), radius);
    if (m_gripDependent) {
        // Passed as a local copy, so m_centre keeps its value whatever updateDimPoints does with
        // its argument.
        KoGePoint3d centre = m_centre;
        m_hotDim->updateDimPoints(m_first, m_arc, grip() ? grip()->proposedPoint() : m_second, centre);
    } else if (m_pendingFirst && m_pendingArc && m_pendingSecond && m_pendingCentre) {
        KoGePoint3d centre = *m_pendingCentre;
        m_hotDim->updateDimPoints(*m_pendingFirst, *m_pendingArc, *m_pendingSecond, centre);
    }
}

void OxaGripDimensionsAngle::setDimensionInvisible(bool on)
{
    OxaGripDimensions::setDimensionInvisible(on);
    // Only the hot dimension is told at once; a hover dimension reads the state when it is next
    // built.
    if (m_hotDim)
        m_hotDim->setInvisible(on);
}

void OxaGripDimensionsAngle::setPoint(OxaRefPtr<KoGePoint3d>& holder, const KoGePoint3d& point)
{
    if (holder)
        *holder = point;
    else
        holder.reset(new KoGePoint3d(point));
}

void OxaGripDimensionsAngle::updateValues(const KoGePoint3d& firstArm, const KoGePoint3d& arcPoint,
                                          const KoGePoint3d& secondArm, const KoGePoint3d& centre)
{
    using OxaGripLine::isAt;
    // An arm on the centre has no direction and so no angle; the previous pending points stay as
    // they were.
    if (isAt(firstArm, centre) || isAt(secondArm, centre) || isAt(arcPoint, centre))
        return;
    const KoGeVector3d v1 = firstArm - centre, v2 = arcPoint - centre, v3 = secondArm - centre;
    // Three arms in one direction make no angle: all of it collapses onto the first arm.
    const bool flat = !v1.isZeroLength() && !v2.isZeroLength() && !v3.isZeroLength() &&
                      v1.angleTo(v2) <= kAngleTol && v1.angleTo(v3) <= kAngleTol;
    setPoint(m_pendingFirst, firstArm);
    setPoint(m_pendingArc, flat ? firstArm : arcPoint);
    setPoint(m_pendingSecond, flat ? firstArm : secondArm);
    setPoint(m_pendingCentre, centre);
}

void OxaGripDimensionsAngle::updateValues(const KoGePoint3d& firstArm, const KoGePoint3d& arcPoint,
                                          const KoGePoint3d& secondArm)
{
    using OxaGripLine::isAt;
    setPoint(m_pendingFirst, firstArm);
    setPoint(m_pendingArc, arcPoint);
    setPoint(m_pendingSecond, secondArm);
    // Coinciding points fix no circle, so the last centre stays. Otherwise (5, 0, 0), (0, 5, 0)
    // and (-5, 0, 0) put it at the origin. A dimension that follows the grip uses m_centre
    // instead.
    if (!isAt(firstArm, arcPoint) && !isAt(firstArm, secondArm) && !isAt(arcPoint, secondArm) &&
        !m_gripDependent)
        setPoint(m_pendingCentre, KoGeCircArc3d(firstArm, arcPoint, secondArm).center());
}

// Takes radians and turns the first arm about m_normal: from centre (0, 0, 0), first arm (10, 0,
// 0) and a z normal, a quarter turn puts the second arm at (0, 10, 0) and the arc point near
// (7.07, 7.07, 0). A negative angle turns the other way.
void OxaGripDimensionsAngle::setAngle(double angle)
{
    if (m_gripDependent || !m_pendingFirst || !m_pendingCentre)
        return;
    const KoGeVector3d v = *m_pendingFirst - *m_pendingCentre;
    KoGeVector3d arc = v, end = v;
    if (std::fabs(angle) > kAngleTol) {
        // The arc point at half the angle tells a full turn from none: both bring the second arm
        // back to the first, but a full turn puts the arc point opposite.
        arc.rotateBy(angle / 2, m_normal);
        end.rotateBy(angle, m_normal);
    }
    setPoint(m_pendingArc, *m_pendingCentre + arc);
    setPoint(m_pendingSecond, *m_pendingCentre + end);
}
