/*
 * Shows three angular dimensions while a rotation grip is dragged: the angle at the start, the
 * whole angle and the change between them. getHotDimensions builds them, and updateDimensions then
 * moves them to the grip's base and proposed points, doing nothing if they have not been built.
 * getArcMidPointAndangle turns those points into signed angles, whose sense the constructor fixes
 * once in m_reversed. Typed values come back through preprocessedInput, which tells the two set
 * values apart by pointer.
 */
#include "EditDimensions/OxaGripDimensionsAngleDelta.h"

#include "App/OxaCoreApp.h"
#include "EditDimensions/OxaEditDimensionAngle.h"
#include "Grips/OxaGripLineGuides.h"
#include "OxaAngle.h"
#include "OxaGrip.h"
#include "OxaRxClassDecorator.h"
#include "ge/KoGePlane.h"

#include <cmath>

OXACORE_RX_DEFINE(OxaGripDimensionsAngleDelta, OxaGripDimensionsAngle, nullptr)

OxaRxClassDecorator gOxaDecoratorOxaGripDimensionsAngleDelta(L"OxaGripDimensionsAngleDelta",
                                                             L"OxaGripDimensionsAngle",
                                                             &OxaGripDimensionsAngleDelta::rxInit,
                                                             &OxaGripDimensionsAngleDelta::desc,
                                                             &_hdllInstance, -1, -1);

namespace {

// In radians; used for closeness to zero as well as to a full turn.
constexpr double kAngleTol = 1e-8;

// The angle of v on the plane through the origin spanned by u and u turned a quarter turn about
// the axis (the other way for a negative turn), in [0, 2pi).
double angleAround(const KoGeVector3d& u, const KoGeVector3d& axis, double turn, const KoGeVector3d& v)
{
    // A negative turn mirrors the sense: with u along X, the axis along Z and v along -Y, a
    // positive quarter turn gives 270 degrees and a negative one gives 90.
    KoGeVector3d w = u;
    w.rotateBy(turn, axis);
    return v.angleOnPlane(KoGePlane(KoGePoint3d::kOrigin, u, w));
}

// Whole turns dropped, the sign kept (no integer overflow for huge values).
double belowATurn(double value)
{
    // The remainder takes the sign of the value: 370 degrees becomes 10 and -370 becomes -10.
    return std::fmod(value, OxaAngle::kTwoPi);
}

// A full turn counts as none.
double reduced(double a)
{
    // A grip a hair short of the first arm, at 2pi - 1e-9, thus reads as zero and not as almost a
    // full circle.
    if (std::fabs(a - OxaAngle::kTwoPi) <= kAngleTol)
        return 0.0;
    return a > OxaAngle::kTwoPi ? a - OxaAngle::kTwoPi : a;
}

} // namespace

OxaGripDimensionsAngleDelta::OxaGripDimensionsAngleDelta(
    OxaGrip* grip, OxaRefPtr<OxaGripDimSetValue> wholeValue, OxaRefPtr<OxaGripDimSetValue> deltaValue,
    const KoGePoint3d& firstArm, const KoGePoint3d& arcPoint, const KoGePoint3d& centre,
    const KoGeVector3d& normal, const KoGeVector3d& viewDir, double offset, bool deltaFocal)
    : OxaGripDimensionsAngle(grip, std::move(wholeValue), firstArm, arcPoint, centre, normal, viewDir, offset,
                             0, 0),
      m_deltaValue(std::move(deltaValue)), m_firstDir((firstArm - centre).normal()), m_deltaFocal(deltaFocal)
{
    const KoGePoint3d base = grip ? grip->basePoint() : KoGePoint3d();
    // True when the arc point comes after the grip's start, counted about m_normal from the first
    // arm, so that the arc runs the other way. A start at 270 degrees with the arc point at 315
    // gives true; a start at 90 with the arc point at 45 gives false. It is not revised during the
    // drag.
    m_reversed = angleOf(arcPoint - centre) > angleOf(base - centre);
    // Both set values have their typed angles prepared here.
    if (m_setValue)
        m_setValue->setDimensionSet(this);
    if (m_deltaValue)
        m_deltaValue->setDimensionSet(this);
}

OxaGripDimensionsAngleDelta::~OxaGripDimensionsAngleDelta()
{
    // Must run while m_deltaValue still holds its set value, because cleanUp passes that pointer
    // to detach.
    OxaGripDimensionsAngleDelta::cleanUp();
    m_deltaCcw.reset();
    m_deltaValue.reset();
}

double OxaGripDimensionsAngleDelta::angleOf(const KoGeVector3d& v) const
{
    // The quarter turn is positive whatever rotation sense was set; m_reversed supplies the sign
    // later.
    return angleAround(m_firstDir, m_normal, OxaAngle::kHalfPi, v.normal());
}

void OxaGripDimensionsAngleDelta::cleanUp()
{
    OxaGripDimensionsAngle::cleanUp();
    // The reference was made without a set value, so a plain delete will do; the change dimension
    // was given to one and goes through detach.
    delete m_refDim;
    m_refDim = nullptr;
    detach(m_deltaValue.get(), m_deltaDim);
}

void OxaGripDimensionsAngleDelta::getArcMidPointAndangle(OxaGripDimensions::dimType kind, KoGePoint3d& mid,
                                                         double& angle) const
{
    mid = m_centre;
    const OxaGrip* g = grip();
    // Only mid is written here. updateDimensions relies on that: its angles start at zero, so its
    // dimensions collapse when the grip gives no direction.
    if (!g || OxaGripLine::isAt(g->proposedPoint(), m_centre) || OxaGripLine::isAt(g->basePoint(), m_centre))
        return;
    angle = 0.0;
    const double r = m_first.distanceTo(m_centre);
    // Gives the point at the first arm's radius, turned from that arm about m_normal; a negative
    // turn goes the opposite way.
    const auto onFirstArm = [&](double turn) {
        KoGeVector3d v = m_firstDir * r;
        return m_centre + v.rotateBy(turn, m_normal);
    };
    switch (kind) {
    case kWholeAngle: {
        double a = reduced(angleOf(g->proposedPoint() - m_centre));
        // A reversed 270 degrees becomes -90, with mid at -45. Near zero nothing is subtracted, or
        // a grip back on the first arm would read as a full circle.
        if (m_reversed && std::fabs(a) > kAngleTol)
            a -= OxaAngle::kTwoPi;
        angle = a;
        mid = onFirstArm(a / 2);
        break;
    }
    case kDeltaAngle: {
        double b = reduced(angleOf(g->basePoint() - m_centre));
        double p = reduced(angleOf(g->proposedPoint() - m_centre));
        // Both ends move to the negative range before the subtraction: a start at 270 degrees and
        // a grip at 300 become -90 and -60, a change of 30 with mid at -75.
        if (m_reversed) {
            b -= OxaAngle::kTwoPi;
            if (std::fabs(p) > kAngleTol)
                p -= OxaAngle::kTwoPi;
        }
        angle = p - b;
        mid = onFirstArm((b + p) / 2);
        break;
    }
    case kArcPoint:
        mid = m_arc;
        break;
    default:
        mid = m_first;
        angle = 0.0;
        break;
    }
}

Kova::ErrorStatus OxaGripDimensionsAngleDelta::getHoverDimensions(const KoDbObjectId&, double scale,
                                                                  KoArray<KoDbDimData*>& dims)
{
    if (!isHoverDimension())
        return Kova::eOk;
    if (scale > 0.0)
        setSpacingScale(scale);
    const KoGePoint3d base = grip() ? grip()->basePoint() : m_second;
    OxaEditDimensionAngle* dim = makeDimension(m_first, m_arc, base, m_deltaPlacement, nullptr);
    prepare(dim, m_deltaCcw);
    place(dim, m_deltaPlacement, spacingDistance(), m_arc.distanceTo(m_centre));
    keepHover(dim, dims);
    return Kova::eOk;
}

Kova::ErrorStatus OxaGripDimensionsAngleDelta::getHotDimensions(const KoDbObjectId&, double scale,
                                                                KoArray<KoDbDimData*>& dims)
{
    if (!isHotDimension())
        return Kova::eOk;
    if (scale > 0.0)
        setSpacingScale(scale);
    const KoGePoint3d base = grip() ? grip()->basePoint() : m_second;
    // Each dimension is made only if missing, so a repeated call keeps the existing ones, applies
    // the settings below again and passes their data on again.
    if (!m_refDim)
        m_refDim = makeDimension(m_first, m_arc, base, m_deltaPlacement, nullptr);
    if (!m_hotDim)
        m_hotDim = makeDimension(m_first, m_arc, base, m_deltaPlacement, m_setValue.get());
    // Starts without extent, all three points on the grip's start, because nothing has changed
    // yet.
    if (!m_deltaDim)
        m_deltaDim = makeDimension(base, base, base, m_deltaPlacement, m_deltaValue.get());
    for (OxaEditDimensionAngle* dim : {m_refDim, m_hotDim, m_deltaDim})
        prepare(dim, m_deltaCcw);
    m_refDim->setInvisible(true);
    m_hotDim->setEditable(true);
    m_deltaDim->setEditable(true);
    m_hotDim->setFocal(!m_deltaFocal);
    m_deltaDim->setFocal(m_deltaFocal);
    m_refDim->setEditDimSuppressExtLines(true, true);
    m_hotDim->setEditDimSuppressExtLines(false, false);
    m_deltaDim->setEditDimSuppressExtLines(false, true);
    for (OxaEditDimensionAngle* dim : {m_refDim, m_hotDim, m_deltaDim})
        dim->getDimension(dims);
    if (m_setValue)
        m_setValue->setHotDimension(m_hotDim);
    if (m_deltaValue)
        m_deltaValue->setHotDimension(m_deltaDim);
    return Kova::eOk;
}

void OxaGripDimensionsAngleDelta::updateDimensions(const KoDbEntity*, KoArray<KoDbDimData*>*)
{
    if (!isHotDimension() || !m_refDim || !m_hotDim || !m_deltaDim || !grip())
        return;
    // Hidden when built, the reference follows the set's own invisible flag from here on.
    m_refDim->setInvisible(isDimensionInvisible());
    KoGePoint3d mid1, mid2;
    double a1 = 0.0, a2 = 0.0;
    getArcMidPointAndangle(kWholeAngle, mid1, a1);
    getArcMidPointAndangle(kDeltaAngle, mid2, a2);
    const double radius = m_arc.distanceTo(m_centre);
    for (OxaEditDimensionAngle* dim : {m_refDim, m_hotDim, m_deltaDim})
        place(dim, m_deltaPlacement, 2 * spacingDistance(), radius);

    const KoGePoint3d& base = grip()->basePoint();
    const KoGePoint3d& proposed = grip()->proposedPoint();
    KoGePoint3d centre = m_centre;
    m_refDim->updateDimPoints(m_first, m_arc, base, centre);
    // Without an angle the three points coincide on the first arm, so no arc has to be found
    // through nearly equal points.
    if (std::fabs(a1) > kAngleTol)
        m_hotDim->updateDimPoints(m_first, mid1, proposed, centre);
    else
        m_hotDim->updateDimPoints(m_first, m_first, m_first, centre);
    if (std::fabs(a2) <= kAngleTol)
        m_deltaDim->updateDimPoints(base, base, base, centre);
    else
        m_deltaDim->updateDimPoints(base, mid2, proposed, centre);

    // The larger of the whole angle and the reference stands farther out.
    const double s = spacingScale();
    // Read after updateDimPoints, so that both measurements belong to the current grip position.
    // With the reference at 90 degrees and the whole angle at 120, the whole angle takes twice the
    // spacing and draws both extension lines while the reference draws none; at 60 the roles swap.
    // Equal angles leave the reference outside.
    const bool wholeLarger = std::fabs(m_hotDim->measurement()) > std::fabs(m_refDim->measurement());
    m_refDim->setSpacingScale(wholeLarger ? s : 2 * s);
    m_hotDim->setSpacingScale(wholeLarger ? 2 * s : s);
    m_deltaDim->setSpacingScale(s);
    m_refDim->setEditDimSuppressExtLines(wholeLarger, wholeLarger);
    m_hotDim->setEditDimSuppressExtLines(!wholeLarger, !wholeLarger);
    m_deltaDim->setEditDimSuppressExtLines(m_reversed, !m_reversed);
}

void OxaGripDimensionsAngleDelta::setDimensionInvisible(bool on)
{
    OxaGripDimensionsAngle::setDimensionInvisible(on);
    // Either pointer is null until getHotDimensions has built its dimension.
    for (OxaEditDimensionAngle* dim : {m_refDim, m_deltaDim})
        if (dim)
            dim->setInvisible(on);
}

bool OxaGripDimensionsAngleDelta::preprocessedInput(OxaGripDimSetValue* setValue, const KoGeVector3d& offset,
                                                    double value, double& result)
{
    result = value;
    if (setValue && setValue == m_setValue.get()) {
        result = belowATurn(value);
        return true;
    }
    if (!setValue || setValue != m_deltaValue.get())
        return false;
    const KoGeVector3d first = m_first - m_centre;
    if (first.isZeroLength())
        return true;
    // The change counts against the turn when the grip went the other way round from its start.
    const double turn = m_deltaCcw.value_or(true) ? OxaAngle::kHalfPi : -OxaAngle::kHalfPi;
    // The side comes from comparing the angle of the start with that of the start shifted by
    // offset. With a positive turn, a start at 30 degrees shifted to 10 makes a typed 20 into -20.
    // A shifted point on the centre has no angle, so the typed sign stays.
    const KoGeVector3d g = (grip() ? grip()->basePoint() : m_second) - m_centre;
    const KoGeVector3d q = g + offset;
    if (!q.isZeroLength()) {
        const KoGeVector3d u = first.normal();
        if (angleAround(u, referenceNormal(), turn, g) > angleAround(u, referenceNormal(), turn, q))
            result = -result;
    }
    result = belowATurn(result);
    return true;
}
