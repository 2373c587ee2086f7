/*
 * Keeps a host rotated dimension in step with two points and turns a typed length into a
 * displacement of the grip. setUp fixes the points, the unit offset direction and the measured
 * direction across it. dimension() then builds the host object on first use, and the update
 * methods rewrite it through updateDimension, which does nothing before that build. Both paths run
 * place and then readMeasurement, so the stored length belongs to the geometry just written. Typed
 * input gets its sign from the current points in preprocessedInput, but its displacement from the
 * points as set up in calculateOffsetVec.
 */
#include "EditDimensions/OxaEditDimensionLengthRotated.h"

#include "App/OxaCoreApp.h"
#include "OxaRxClassDecorator.h"
#include "db/KoDbDimData.h"
#include "db/entities/KoDbDimension.h"
#include "ge/KoGePlane.h"

#include <cmath>
#include <numbers>

namespace {

KoRxObject* makeOxaEditDimensionLengthRotated()
{
    return new OxaEditDimensionLengthRotated();
}

} // namespace

OXACORE_RX_DEFINE_PROXY(OxaEditDimensionLengthRotated, OxaEditDimension, &makeOxaEditDimensionLengthRotated,
                        70)

OxaRxClassDecorator gOxaDecoratorOxaEditDimensionLengthRotated(L"OxaEditDimensionLengthRotated",
                                                               L"OxaEditDimension",
                                                               &OxaEditDimensionLengthRotated::rxInit,
                                                               &OxaEditDimensionLengthRotated::desc,
                                                               &_hdllInstance, -1, -1);

OxaEditDimensionLengthRotated::OxaEditDimensionLengthRotated(const KoGePoint3d& start, const KoGePoint3d& end,
                                                             double offset1, double offset2,
                                                             const KoGeVector3d& offsetDir,
                                                             const KoGeVector3d& normal, void* appData,
                                                             const KoDbObjectId& entId, bool flag)
    : OxaEditDimension(entId, appData, flag)
{
    setUp(start, end, offset1, offset2, offsetDir, normal);
}

OxaEditDimensionLengthRotated::OxaEditDimensionLengthRotated()
    : OxaEditDimension(KoDbObjectId(), nullptr, false), m_end(10, 0, 0), m_initEnd(10, 0, 0),
      m_offsetDir(KoGeVector3d::kYAxis), m_startToEnd(KoGeVector3d::kXAxis),
      m_measuredDir(KoGeVector3d::kXAxis)
{
    setNormal(KoGeVector3d::kZAxis);
}

OxaEditDimensionLengthRotated::~OxaEditDimensionLengthRotated()
{
    m_positiveDir.reset();
}

// Leaves a host dimension that is already built where it is until the next updateDimension. The
// measured direction is derived anew and replaces one given by setPositiveMeasurementDir, while
// m_positiveDir goes on deciding signs.
void OxaEditDimensionLengthRotated::set(const KoGePoint3d& start, const KoGePoint3d& end, double offset1,
                                        double offset2, const KoGeVector3d& offsetDir,
                                        const KoGeVector3d& normal, void* appData, const KoDbObjectId& entId,
                                        bool flag)
{
    setOwner(appData, entId, flag);
    setUp(start, end, offset1, offset2, offsetDir, normal);
}

void OxaEditDimensionLengthRotated::set(const KoGePoint3d& start, const KoGePoint3d& end, double offset1,
                                        double offset2, const KoGeVector3d& offsetDir,
                                        const KoGeVector3d& normal, const KoGeVector3d& refDir, void* appData,
                                        const KoDbObjectId& entId, bool flag)
{
    set(start, end, offset1, offset2, offsetDir, normal, appData, entId, flag);
    // Has to follow setUp, which sets the normal itself and would undo the turn.
    faceNormalTo(refDir);
}

void OxaEditDimensionLengthRotated::setUp(const KoGePoint3d& start, const KoGePoint3d& end, double offset1,
                                          double offset2, const KoGeVector3d& offsetDir,
                                          const KoGeVector3d& normal)
{
    // Comes first because the fallback for the measured direction reads m_normal.
    setNormal(normal);
    m_offsetDir = offsetDir.normal();
    m_offset1 = offset1;
    m_offset2 = offset2;
    m_suppressExtLine1 = m_suppressExtLine2 = false;
    // The initial pair is the reference for typed lengths; dragging changes only m_start and
    // m_end.
    m_start = m_initStart = start;
    m_end = m_initEnd = end;
    // With offset direction y, an end at (3, 4, 0) seen from the origin gives (0.6, 0.8, 0), then
    // (0.6, 0, 0), then x. An end at (0, 4, 0) leaves nothing across y, and y cross a z normal
    // gives x again.
    m_startToEnd = (end - start).normal();
    // The part of start-to-end across the offset direction; along it, the side of the normal.
    m_measuredDir = m_startToEnd - m_offsetDir * m_startToEnd.dotProduct(m_offsetDir);
    if (m_measuredDir.isZeroLength())
        m_measuredDir = m_offsetDir.crossProduct(m_normal);
    m_measuredDir.normalize();
}

void OxaEditDimensionLengthRotated::updateDynamicPoint(const KoGePoint3d& point)
{
    m_end = point;
    updateDimension();
}

void OxaEditDimensionLengthRotated::updateDimPoints(const KoGePoint3d& start, const KoGePoint3d& end)
{
    m_start = start;
    m_end = end;
    updateDimension();
}

// Pass a unit vector: place multiplies both offsets and the baseline spacing by it, so a length of
// 2 would double them.
void OxaEditDimensionLengthRotated::updateVecDir(const KoGeVector3d& offsetDir)
{
    m_offsetDir = offsetDir;
    updateDimension();
}

void OxaEditDimensionLengthRotated::updateOffset(double& field, double value)
{
    // Exact comparison, enough to spare the host a rewrite when the same offset is passed again.
    if (value == field)
        return;
    field = value;
    updateDimension();
}

void OxaEditDimensionLengthRotated::updateDimPointOffset1(const double& offset)
{
    updateOffset(m_offset1, offset);
}

void OxaEditDimensionLengthRotated::updateDimPointOffset2(const double& offset)
{
    updateOffset(m_offset2, offset);
}

void OxaEditDimensionLengthRotated::flipSide()
{
    if (!m_offsetDir.isZeroLength())
        m_offsetDir = -m_offsetDir;
    updateDimension();
}

void OxaEditDimensionLengthRotated::setPositiveMeasurementDir(const KoGeVector3d& dir)
{
    if (dir.isZeroLength())
        return;
    if (m_positiveDir)
        *m_positiveDir = dir.normal();
    else
        m_positiveDir.reset(new KoGeVector3d(dir.normal()));
    // Typed lengths now displace the grip along this direction too. The stored measurement takes
    // its new sign only at the next readMeasurement.
    m_measuredDir = *m_positiveDir;
    m_positiveDirSet = true;
}

// The flags are kept for a dimension built later and passed on at once to one that exists; place
// does not write them.
void OxaEditDimensionLengthRotated::setEditDimSuppressExtLines(bool first, bool second)
{
    m_suppressExtLine1 = first;
    m_suppressExtLine2 = second;
    KoDbRotatedDimension* dim = m_dimData ? KoDbRotatedDimension::cast(m_dimData->dimension()) : nullptr;
    if (!dim)
        return;
    dim->setDimse1(first);
    dim->setDimse2(second);
}

double OxaEditDimensionLengthRotated::preprocessedInput(const KoGeVector3d&, double value)
{
    // The sign follows the side on which the end point lies now: with x as direction and the end
    // dragged to x = -3, a typed 5 becomes -5.
    const KoGeVector3d& along = m_positiveDir ? *m_positiveDir : m_measuredDir;
    return (m_end - m_start).dotProduct(along) < 0.0 ? -value : value;
}

KoGeVector3d OxaEditDimensionLengthRotated::calculateOffsetVec(double value)
{
    // The difference to the length at set-up, not to the dragged one: set up from 0 to 10 along x,
    // a value of 15 gives (5, 0, 0) and -5 gives (-15, 0, 0).
    return m_measuredDir * (value - (m_initEnd - m_initStart).dotProduct(m_measuredDir));
}

void OxaEditDimensionLengthRotated::getDimension(KoArray<KoDbDimData*>& dims)
{
    appendOnBuild(dims);
}

KoDbDimData* OxaEditDimensionLengthRotated::dimension()
{
    if (m_dimData)
        return m_dimData;
    auto* dim = new KoDbRotatedDimension();
    place(dim);
    dim->setDimse1(m_suppressExtLine1);
    dim->setDimse2(m_suppressExtLine2);
    if (!adoptDimension(dim))
        return nullptr;
    // Reads through m_dimData, so it can run only after the adoption.
    readMeasurement();
    return m_dimData;
}

void OxaEditDimensionLengthRotated::updateDimension()
{
    KoDbRotatedDimension* dim = m_dimData ? KoDbRotatedDimension::cast(m_dimData->dimension()) : nullptr;
    if (!dim)
        return;
    place(dim);
    readMeasurement();
}

void OxaEditDimensionLengthRotated::place(KoDbRotatedDimension* dim) const
{
    const KoGePoint3d x1 = m_start + m_offsetDir * m_offset1;
    const KoGeVector3d d = m_end - m_start;
    // The dimension line leaves from the end that lies farther out along the offset direction.
    const bool fromEnd = !d.isZeroLength() && m_offsetDir.angleTo(d) < std::numbers::pi / 2;
    // Example: start (0, 0, 0), end (10, 4, 0), offset direction y, both offsets 1. The end lies
    // farther out, so the line passes through y = 5 plus the spacing; after flipSide the start is
    // the base and the line lies at -1 minus the spacing.
    const KoGePoint3d& lineBase = fromEnd ? m_end : m_start;
    const double lineOffset = fromEnd ? m_offset2 : m_offset1;

    const KoGeVector3d ref =
        m_normal.isParallelTo(KoGeVector3d::kZAxis) ? KoGeVector3d::kYAxis : KoGeVector3d::kZAxis;
    KoGeVector3d across = ref;
    across.rotateBy(std::numbers::pi / 2, m_normal);
    // Measured from ref because the dimension line runs square to the offset direction: with a z
    // normal, offset direction y gives 0 and a line along x, and -x gives a quarter turn and a
    // line along y.
    const double rotation = m_offsetDir.angleOnPlane(KoGePlane(m_start, ref, across));

    dim->setXLine1Point(x1);
    dim->setXLine2Point(m_end + m_offsetDir * m_offset2);
    dim->setDimLinePoint(lineBase + m_offsetDir * (lineOffset + m_baselineSpacing));
    dim->setRotation(rotation);
    // Also on update: a set that turned the normal would otherwise leave the host measuring along
    // the rotation about the normal it had before.
    dim->setNormal(m_normal);
    dim->setElevation(x1.asVector().dotProduct(m_normal));
}

void OxaEditDimensionLengthRotated::readMeasurement()
{
    KoDbDimension* dim = m_dimData ? m_dimData->dimension() : nullptr;
    double value = 0.0;
    if (dim)
        dim->measurement(value);
    const KoGeVector3d d = m_end - m_start;
    // More than a quarter turn from the positive direction counts negative, oblique or not.
    if (m_positiveDir && !d.isZeroLength() && d.normal().angleTo(*m_positiveDir) > std::numbers::pi / 2)
        value = -value;
    // Stays 0 without a host dimension. An end exactly square to the positive direction keeps the
    // plus sign.
    m_measurement = value;
}
