#include "EditDimensions/OxaEditDimensionAngle.h"

#include "App/OxaCoreApp.h"
#include "Grips/OxaGripLineGuides.h"
#include "OxaAngle.h"
#include "OxaRmCString.h"
#include "OxaRxClassDecorator.h"
#include "db/KoDbDimData.h"
#include "db/entities/KoDbDimension.h"
#include "ge/KoGeCircArc3d.h"
#include "ge/KoGePlane.h"

#include <cmath>

namespace {

KoRxObject* makeOxaEditDimensionAngle()
{
    return new OxaEditDimensionAngle();
}

// The angle of v seen from the centre on the plane through it with first axis u and second
// axis u turned a quarter turn about the normal, in [0, 2pi).
double angleFrom(const KoGeVector3d& u, const KoGeVector3d& normal, double turn, const KoGeVector3d& v)
{
    KoGeVector3d w = u;
    w.rotateBy(turn, normal);
    double a = v.angleOnPlane(KoGePlane(KoGePoint3d::kOrigin, u, w));
    if (a >= OxaAngle::kTwoPi)
        a -= OxaAngle::kTwoPi;
    return a;
}

} // namespace

OXACORE_RX_DEFINE_PROXY(OxaEditDimensionAngle, OxaEditDimension, &makeOxaEditDimensionAngle, 70)

OxaRxClassDecorator gOxaDecoratorOxaEditDimensionAngle(L"OxaEditDimensionAngle", L"OxaEditDimension",
                                                       &OxaEditDimensionAngle::rxInit,
                                                       &OxaEditDimensionAngle::desc, &_hdllInstance, -1, -1);

OxaEditDimensionAngle::OxaEditDimensionAngle(const KoGePoint3d& firstArm, const KoGePoint3d& arcPoint,
                                             const KoGePoint3d& secondArm, const KoGePoint3d& centre,
                                             DimPlacement placement, const KoGeVector3d& normal,
                                             double offset, void* appData, const KoDbObjectId& entId,
                                             bool flag)
    : OxaEditDimension(entId, appData, flag)
{
    set(firstArm, arcPoint, secondArm, centre, placement, normal, offset, appData, entId, flag);
}

OxaEditDimensionAngle::OxaEditDimensionAngle(bool flag)
    : OxaEditDimension(KoDbObjectId(), nullptr, flag), m_first(-10, 0, 0), m_arc(0, 10, 0),
      m_second(10, 0, 0), m_initFirst(-10, 0, 0), m_initArc(0, 10, 0), m_initSecond(10, 0, 0)
{
    setNormal(KoGeVector3d::kZAxis);
}

void OxaEditDimensionAngle::set(const KoGePoint3d& firstArm, const KoGePoint3d& arcPoint,
                                const KoGePoint3d& secondArm, const KoGePoint3d& centre,
                                DimPlacement placement, const KoGeVector3d& normal, double offset,
                                void* appData, const KoDbObjectId& entId, bool flag)
{
    setOwner(appData, entId, flag);
    m_offset = offset;
    m_placement = placement;
    m_suppressExtLine1 = m_suppressExtLine2 = false;
    m_arcLength = m_cursorSensitive = false;
    setNormal(normal);
    m_first = m_initFirst = firstArm;
    m_arc = m_initArc = arcPoint;
    m_second = m_initSecond = secondArm;
    m_centre = m_initCentre = centre;
}

void OxaEditDimensionAngle::set(const KoGePoint3d& firstArm, const KoGePoint3d& arcPoint,
                                const KoGePoint3d& secondArm, const KoGePoint3d& centre,
                                DimPlacement placement, const KoGeVector3d& normal, double offset,
                                const KoGeVector3d& refDir, void* appData, const KoDbObjectId& entId,
                                bool flag)
{
    set(firstArm, arcPoint, secondArm, centre, placement, normal, offset, appData, entId, flag);
    faceNormalTo(refDir);
}

void OxaEditDimensionAngle::setCCWRotationPositive(bool on)
{
    m_ccwPositive = on;
    m_positiveDirSet = true;
}

int OxaEditDimensionAngle::setAlternateDimFactor(double factor, OxaUnit::BuiltinUnits)
{
    if (!(std::fabs(factor) <= 1e-8))
        m_altFactor = factor;
    return 0;
}

void OxaEditDimensionAngle::setLowerBound(double bound, OxaUnit::BuiltinUnits)
{
    if (!m_lower)
        m_lower.reset(new OxaUnitVar(0.0, OxaUnitType(OxaUnit::kUnitNone, 1), 1));
    *m_lower = OxaUnitVar(bound, OxaUnitType(OxaUnit::kRadians, 1), 1);
}

void OxaEditDimensionAngle::setUpperBound(double bound, OxaUnit::BuiltinUnits)
{
    if (!m_upper)
        m_upper.reset(new OxaUnitVar(0.0, OxaUnitType(OxaUnit::kUnitNone, 1), 1));
    *m_upper = OxaUnitVar(bound, OxaUnitType(OxaUnit::kRadians, 1), 1);
}

double OxaEditDimensionAngle::processedValue(double value) const
{
    const double v = OxaEditDimension::processedValue(value);
    if (!m_arcLength)
        return v;
    const double r = m_first.distanceTo(m_centre);
    return r > KoGeContext::gTol.equalPoint() ? v / r : v;
}

void OxaEditDimensionAngle::setDimTextToDimFormat(OxaRmCString& text) const
{
    text.Format(L"%0.2f", m_measurement);
}

void OxaEditDimensionAngle::setEditDimSuppressExtLines(bool first, bool second)
{
    m_suppressExtLine1 = first;
    m_suppressExtLine2 = second;
    KoDb3PointAngularDimension* dim =
        m_dimData ? KoDb3PointAngularDimension::cast(m_dimData->dimension()) : nullptr;
    if (!dim)
        return;
    dim->setDimse1(first);
    dim->setDimse2(second);
}

void OxaEditDimensionAngle::setEditDimArrowHeads(bool, bool) {}

void OxaEditDimensionAngle::setArrowHeads(KoDb3PointAngularDimension*, bool, bool) {}

void OxaEditDimensionAngle::updateDimPoints(const KoGePoint3d& firstArm, const KoGePoint3d& arcPoint,
                                            const KoGePoint3d& secondArm, KoGePoint3d& centre)
{
    using OxaGripLine::isAt;
    if (isAt(firstArm, centre) || isAt(arcPoint, centre) || isAt(secondArm, centre))
        return;
    m_first = firstArm;
    m_arc = arcPoint;
    m_second = secondArm;
    m_centre = centre;
    updateDimension();
}

void OxaEditDimensionAngle::updateDimPoints(const KoGePoint3d& firstArm, const KoGePoint3d& arcPoint,
                                            const KoGePoint3d& secondArm)
{
    using OxaGripLine::isAt;
    if (isAt(firstArm, secondArm) || isAt(firstArm, arcPoint) || isAt(arcPoint, secondArm))
        return;
    m_first = firstArm;
    m_arc = arcPoint;
    m_second = secondArm;
    m_centre = KoGeCircArc3d(m_first, m_arc, m_second).center();
    updateDimension();
}

void OxaEditDimensionAngle::updateDynamicPoint(const KoGePoint3d& point)
{
    if (OxaGripLine::isAt(point, m_first))
        return;
    m_second = point;
    m_centre = KoGeCircArc3d(m_first, m_arc, m_second).center();
    updateDimension();
}

double OxaEditDimensionAngle::preprocessedInput(const KoGeVector3d& offset, double value)
{
    double r = value;
    const KoGeVector3d d = m_first - m_centre;
    if (!d.isZeroLength()) {
        const KoGeVector3d u = d.normal();
        if (m_cursorSensitive) {
            // The cursor on the far side of the first arm's half turn gives the angle the other way.
            const KoGeVector3d axis = m_refNormal.isZeroLength() ? m_normal : m_refNormal;
            const double turn = clockwisePositive() ? -OxaAngle::kHalfPi : OxaAngle::kHalfPi;
            const KoGeVector3d v = m_second - m_centre + offset;
            if (!v.isZeroLength() && angleFrom(u, axis, turn, v) > OxaAngle::kPi)
                r = -value;
        } else if (clockwisePositive()) {
            r = -value;
        }
    }
    // Whole turns are dropped; the remainder keeps the sign (fmod: no integer overflow for huge
    // values).
    return std::fmod(r, OxaAngle::kTwoPi);
}

KoGeVector3d OxaEditDimensionAngle::calculateOffsetVec(double value)
{
    const double a = clockwisePositive() ? -value : value;
    KoGePoint3d q = m_initFirst;
    q.rotateBy(a, m_normal, m_initCentre);
    return q - m_initSecond;
}

void OxaEditDimensionAngle::getDimension(KoArray<KoDbDimData*>& dims)
{
    appendOnBuild(dims);
}

OxaEditDimensionAngle::DefPoints OxaEditDimensionAngle::defPoints() const
{
    const KoGeVector3d u1 = (m_first - m_centre).normal();
    const KoGeVector3d u3 = (m_second - m_centre).normal();
    const KoGeVector3d u2 = (m_arc - m_centre).normal();
    if (m_placement == kAtCentre) {
        const double r = 0.025 + m_offset;
        return {m_centre + u1 * r, m_centre + u3 * r, m_centre + u2 * (r + m_baselineSpacing)};
    }
    // Inside: the definition points lie towards the centre.
    const double s = m_placement == kInside ? -1.0 : 1.0;
    return {m_first + u1 * (s * m_offset), m_second + u3 * (s * m_offset),
            m_arc + u2 * (s * (m_offset + m_baselineSpacing))};
}

void OxaEditDimensionAngle::place(KoDb3PointAngularDimension* dim, const DefPoints& p, double elevation) const
{
    dim->setCenterPoint(m_centre);
    dim->setXLine1Point(p.xLine1);
    dim->setXLine2Point(p.xLine2);
    dim->setArcPoint(p.arc);
    dim->setNormal(m_normal);
    dim->setElevation(elevation);
}

KoDbDimData* OxaEditDimensionAngle::dimension()
{
    if (m_dimData)
        return m_dimData;
    auto* dim = new KoDb3PointAngularDimension();
    place(dim, defPoints(), m_first.asVector().dotProduct(m_normal));
    dim->setDimse1(m_suppressExtLine1);
    dim->setDimse2(m_suppressExtLine2);
    if (!adoptDimension(dim))
        return nullptr;
    readMeasurement(m_first, m_arc, m_second);
    return m_dimData;
}

void OxaEditDimensionAngle::updateDimension()
{
    KoDb3PointAngularDimension* dim =
        m_dimData ? KoDb3PointAngularDimension::cast(m_dimData->dimension()) : nullptr;
    if (!dim)
        return;
    const DefPoints p = defPoints();
    place(dim, p, m_centre.asVector().dotProduct(m_normal));
    readMeasurement(p.xLine1, p.arc, p.xLine2);
}

void OxaEditDimensionAngle::readMeasurement(const KoGePoint3d& firstArm, const KoGePoint3d& arcPoint,
                                            const KoGePoint3d& secondArm)
{
    KoDbDimension* dim = m_dimData ? m_dimData->dimension() : nullptr;
    double value = 0.0;
    if (dim)
        dim->measurement(value);
    if (m_arcLength)
        value *= m_first.distanceTo(m_centre);
    const KoGeVector3d u = firstArm - m_centre;
    if (m_positiveDirSet && !u.isZeroLength()) {
        const KoGeVector3d axis = u.normal();
        const double a2 = angleFrom(axis, m_normal, OxaAngle::kHalfPi, arcPoint - m_centre);
        const double a3 = angleFrom(axis, m_normal, OxaAngle::kHalfPi, secondArm - m_centre);
        if (m_ccwPositive ? a2 > a3 : a3 > a2)
            value = -value;
    }
    m_measurement = value;
    if (m_arcLength && dim) {
        OxaRmCString text;
        setDimTextToDimFormat(text);
        dim->setDimensionText(text.GetString());
    }
}
