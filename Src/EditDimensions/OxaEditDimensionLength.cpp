#include "EditDimensions/OxaEditDimensionLength.h"

#include "App/OxaCoreApp.h"
#include "OxaRxClassDecorator.h"
#include "db/KoDbDimData.h"
#include "db/entities/KoDbDimension.h"

namespace {

KoRxObject* makeOxaEditDimensionLength() { return new OxaEditDimensionLength(); }

} // namespace

OXACORE_RX_DEFINE_PROXY(OxaEditDimensionLength, OxaEditDimension, &makeOxaEditDimensionLength, 70)

OxaRxClassDecorator gOxaDecoratorOxaEditDimensionLength(L"OxaEditDimensionLength", L"OxaEditDimension",
                                                        &OxaEditDimensionLength::rxInit,
                                                        &OxaEditDimensionLength::desc, &_hdllInstance, -1, -1);

OxaEditDimensionLength::OxaEditDimensionLength(const KoGePoint3d& start, const KoGePoint3d& end,
                                               bool placeOnRightSide, const KoGeVector3d& normal, double offset,
                                               void* appData, const KoDbObjectId& entId, bool flag)
    : OxaEditDimension(entId, appData, flag), m_offset(offset), m_placeOnRightSide(placeOnRightSide)
{
    setNormal(normal);
    setUpSide(start, end);
}

OxaEditDimensionLength::OxaEditDimensionLength(const KoGePoint3d& start, const KoGePoint3d& end,
                                               const KoGeVector3d& offsetDir, const KoGeVector3d& normal,
                                               double offset, void* appData, const KoDbObjectId& entId, bool flag)
    : OxaEditDimension(entId, appData, flag), m_offset(offset)
{
    setNormal(normal);
    setUpDirection(start, end, offsetDir);
}

OxaEditDimensionLength::OxaEditDimensionLength(bool flag)
    : OxaEditDimension(KoDbObjectId(), nullptr, flag), m_end(10, 0, 0), m_initEnd(10, 0, 0),
      m_offsetDir(KoGeVector3d::kYAxis), m_measuredDir(KoGeVector3d::kXAxis)
{
    setNormal(KoGeVector3d::kZAxis);
}

OxaEditDimensionLength::~OxaEditDimensionLength() { m_positiveDir.reset(); }

void OxaEditDimensionLength::set(const KoGePoint3d& start, const KoGePoint3d& end, bool placeOnRightSide,
                                 const KoGeVector3d& normal, double offset, void* appData, const KoDbObjectId& entId,
                                 bool flag)
{
    setCommon(normal, offset, appData, entId, flag);
    m_placeOnRightSide = placeOnRightSide;
    setUpSide(start, end);
}

void OxaEditDimensionLength::set(const KoGePoint3d& start, const KoGePoint3d& end, const KoGeVector3d& offsetDir,
                                 const KoGeVector3d& normal, double offset, void* appData, const KoDbObjectId& entId,
                                 bool flag)
{
    setCommon(normal, offset, appData, entId, flag);
    setUpDirection(start, end, offsetDir);
}

void OxaEditDimensionLength::setCommon(const KoGeVector3d& normal, double offset, void* appData,
                                       const KoDbObjectId& entId, bool flag)
{
    setOwner(appData, entId, flag);
    setNormal(normal);
    m_offset = offset;
}

void OxaEditDimensionLength::set(const KoGePoint3d& start, const KoGePoint3d& end, bool placeOnRightSide,
                                 const KoGeVector3d& normal, double offset, const KoGeVector3d& refDir,
                                 void* appData, const KoDbObjectId& entId, bool flag)
{
    set(start, end, placeOnRightSide, normal, offset, appData, entId, flag);
    // Only the facing changes: the offset and measured directions keep the side chosen.
    faceNormalTo(refDir);
}

void OxaEditDimensionLength::set(const KoGePoint3d& start, const KoGePoint3d& end, const KoGeVector3d& offsetDir,
                                 const KoGeVector3d& normal, double offset, const KoGeVector3d& refDir,
                                 void* appData, const KoDbObjectId& entId, bool flag)
{
    set(start, end, offsetDir, normal, offset, appData, entId, flag);
    // Only the facing changes: the offset and measured directions keep the side chosen.
    faceNormalTo(refDir);
}

void OxaEditDimensionLength::setUpSide(const KoGePoint3d& start, const KoGePoint3d& end)
{
    m_start = m_initStart = start;
    m_end = m_initEnd = end;
    m_measuredDir = end - start;
    if (m_measuredDir.isZeroLength()) {
        m_offsetDir = KoGeVector3d::kYAxis;
        m_measuredDir = m_offsetDir.crossProduct(m_normal);
        return;
    }
    m_measuredDir.normalize();
    m_offsetDir = m_normal.crossProduct(m_measuredDir);
    if (m_placeOnRightSide)
        m_offsetDir = -m_offsetDir;
}

void OxaEditDimensionLength::setUpDirection(const KoGePoint3d& start, const KoGePoint3d& end,
                                            const KoGeVector3d& offsetDir)
{
    m_offsetDir = offsetDir.isZeroLength() ? KoGeVector3d(0, 0, 0) : offsetDir.normal();
    m_sideRef = m_offsetDir;
    m_start = m_initStart = start;
    m_end = m_initEnd = end;
    const KoGeVector3d d = end - start;
    m_measuredDir = d.isZeroLength() ? m_offsetDir.crossProduct(m_normal) : d.normal();
}

void OxaEditDimensionLength::updateDynamicPoint(const KoGePoint3d& point)
{
    m_end = point;
    updateVecDir();
    updateDimension();
}

void OxaEditDimensionLength::updateDimPoints(const KoGePoint3d& start, const KoGePoint3d& end, bool updateDim)
{
    m_start = start;
    m_end = end;
    updateVecDir();
    if (updateDim)
        updateDimension();
}

void OxaEditDimensionLength::updateVecDir()
{
    const KoGeVector3d d = m_end - m_start;
    if (d.isZeroLength())
        return;
    m_offsetDir = m_normal.crossProduct(d.normal());
    if (m_sideRef.isZeroLength()) {
        if (m_placeOnRightSide)
            m_offsetDir = -m_offsetDir;
    } else if (m_offsetDir.dotProduct(m_sideRef) < 0.0) {
        m_offsetDir = -m_offsetDir;
    }
}

void OxaEditDimensionLength::updateDimLineDir(const KoGeVector3d& dir)
{
    if (dir.isZeroLength())
        return;
    const KoGeVector3d d = m_end - m_start;
    if (!d.isZeroLength() && dir.isPerpendicularTo(d.normal()) && dir.isPerpendicularTo(m_normal))
        m_offsetDir = dir.normal();
    updateDimension();
}

void OxaEditDimensionLength::flipSide()
{
    if (!m_offsetDir.isZeroLength())
        m_offsetDir = -m_offsetDir;
    updateDimension();
}

void OxaEditDimensionLength::setPositiveMeasurementDir(const KoGeVector3d& dir)
{
    if (dir.isZeroLength())
        return;
    m_positiveDir.reset(new KoGeVector3d(dir.normal()));
    if (!m_positiveDirSet) {
        m_positiveDirSet = true;
        m_measuredDir = *m_positiveDir;
    }
}

bool OxaEditDimensionLength::hasPositiveMeasurementDir(KoGeVector3d& dir, bool) const
{
    if (!m_positiveDirSet || !m_positiveDir)
        return false;
    dir = *m_positiveDir;
    return true;
}

void OxaEditDimensionLength::setEditDimSuppressExtLines(bool first, bool second)
{
    m_suppressExtLine1 = first;
    m_suppressExtLine2 = second;
    KoDbAlignedDimension* dim = m_dimData ? KoDbAlignedDimension::cast(m_dimData->dimension()) : nullptr;
    if (!dim)
        return;
    dim->setDimse1(first);
    dim->setDimse2(second);
}

double OxaEditDimensionLength::preprocessedInput(const KoGeVector3d&, double value)
{
    const KoGeVector3d& along = m_positiveDir ? *m_positiveDir : m_measuredDir;
    const double s = (m_end - m_start).dotProduct(along);
    return s < 0.0 ? -value : value;
}

KoGeVector3d OxaEditDimensionLength::calculateOffsetVec(double value)
{
    return (m_initStart + m_measuredDir * value) - m_initEnd;
}

void OxaEditDimensionLength::getDimension(KoArray<KoDbDimData*>& dims) { appendOnBuild(dims); }

KoDbDimData* OxaEditDimensionLength::dimension()
{
    if (m_dimData)
        return m_dimData;
    auto* dim = new KoDbAlignedDimension();
    place(dim);
    dim->setDimse1(m_suppressExtLine1);
    dim->setDimse2(m_suppressExtLine2);
    if (!adoptDimension(dim))
        return nullptr;
    readMeasurement();
    return m_dimData;
}

void OxaEditDimensionLength::updateDimension()
{
    KoDbAlignedDimension* dim = m_dimData ? KoDbAlignedDimension::cast(m_dimData->dimension()) : nullptr;
    if (!dim)
        return;
    place(dim);
    readMeasurement();
}

void OxaEditDimensionLength::place(KoDbAlignedDimension* dim) const
{
    const KoGePoint3d x1 = m_start + m_offsetDir * m_offset;
    dim->setXLine1Point(x1);
    dim->setXLine2Point(m_end + m_offsetDir * m_offset);
    dim->setDimLinePoint(m_start + m_offsetDir * (m_offset + m_baselineSpacing));
    dim->setNormal(m_normal);
    dim->setElevation(x1.asVector().dotProduct(m_normal));
}

void OxaEditDimensionLength::readMeasurement()
{
    KoDbDimension* dim = m_dimData ? m_dimData->dimension() : nullptr;
    double value = 0.0;
    if (dim)
        dim->measurement(value);
    const KoGeVector3d d = m_end - m_start;
    // Only a length exactly against the positive direction counts negative; an oblique one keeps
    // its sign.
    if (m_positiveDir && !d.isZeroLength()) {
        const KoGeVector3d u = d.normal();
        if (u.isParallelTo(*m_positiveDir) && !u.isCodirectionalTo(*m_positiveDir))
            value = -value;
    }
    m_measurement = value;
}
