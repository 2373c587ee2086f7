/*
 * Anchors an entity to a curve by an offset along it, measured from the start, end or middle. The
 * anchor keeps the curve's id and the offset; placeOn turns them into a point and direction on a
 * curve the caller has opened. The same fields are filed, scaled with units and written to DXF.
 */
#include "OxaDbAnchorEntToCurve.h"

#include "OxaDbFiling.h"
#include "OxaScaleInfo.h"
#include "db/KoDbFiler.h"
#include "db/entities/KoDbCurve.h"

#include <cmath>

KORX_DEFINE_CREATABLE(OxaDbAnchorEntToCurve, OxaDbAnchor, L"OXA_DB_ANCHOR_ENT_TO_CURVE", L"OxaBase70")
KORX_DEFINE(OxaAnchorObjectPE, KoRxObject)

namespace {
constexpr std::int16_t kAnchorVersion = 1;
}

// The offset is signed and added in every case. On a curve of length 10 an offset of -2 gives 8
// from the end and 3 from the middle. The result is not clamped to the curve.
double OxaAnchorToCurveX::distanceFromStart(double curveLength) const
{
    switch (m_type) {
    case kFromEnd:
        return curveLength + m_offset;
    case kFromMiddle:
        return curveLength / 2 + m_offset;
    default:
        return m_offset;
    }
}

OxaDbAnchorEntToCurve::OxaDbAnchorEntToCurve(const KoDbObjectId& curve, OxaAnchorToCurveX::OffsetType type,
                                             double offset)
    : m_curve(curve)
{
    m_x.m_type = type;
    m_x.m_offset = offset;
}

OxaDbAnchorEntToCurve::~OxaDbAnchorEntToCurve() = default;

KoDbObjectId OxaDbAnchorEntToCurve::curveId() const
{
    assertReadEnabled();
    return m_curve;
}

Kova::ErrorStatus OxaDbAnchorEntToCurve::setReferencedId(const KoDbObjectId& curve)
{
    assertWriteEnabled();
    m_curve = curve;
    return Kova::eOk;
}

// There is one reference, so index is 0 even when the answer is false. A null id never matches,
// not even an anchor without a curve.
bool OxaDbAnchorEntToCurve::isReferenced(const KoDbObjectId& id, int& index) const
{
    assertReadEnabled();
    index = 0;
    return !id.isNull() && id == m_curve;
}

const OxaAnchorToCurveX* OxaDbAnchorEntToCurve::anchorX() const
{
    assertReadEnabled();
    return m_curve.isNull() ? nullptr : &m_x;
}

double OxaDbAnchorEntToCurve::offsetDistance() const
{
    assertReadEnabled();
    return m_x.m_offset;
}

Kova::ErrorStatus OxaDbAnchorEntToCurve::setOffsetDistance(double d)
{
    // An infinite or NaN offset is refused before the object is touched, as it would spoil each
    // later placing.
    if (!std::isfinite(d))
        return Kova::eInvalidInput;
    assertWriteEnabled();
    m_x.m_offset = d;
    return Kova::eOk;
}

// Hands back the caller's own curve, hence isNew is false.
const KoDbCurve* OxaDbAnchorEntToCurve::curveToFollow(const KoDbCurve* curve, bool& isNew) const
{
    isNew = false;
    return curve;
}

// Goes from total length to distance, to parameter, to point, because the curve is evaluated by
// parameter. The first failure is returned. The vector along is the raw first derivative, not made
// unit length.
Kova::ErrorStatus OxaDbAnchorEntToCurve::placeOn(const KoDbCurve* curve, KoGePoint3d& at, KoGeVector3d& along) const
{
    assertReadEnabled();
    if (!curve)
        return Kova::eNullObjectPointer;
    double end = 0, length = 0, param = 0;
    if (Kova::ErrorStatus es = curve->getEndParam(end))
        return es;
    if (Kova::ErrorStatus es = curve->getDistAtParam(end, length))
        return es;
    if (Kova::ErrorStatus es = curve->getParamAtDist(m_x.distanceFromStart(length), param))
        return es;
    if (Kova::ErrorStatus es = curve->getPointAtParam(param, at))
        return es;
    return curve->getFirstDeriv(param, along);
}

// The order of the fields is the file format. A type other than 1 or 2 becomes kFromStart, so no
// unknown value reaches the enum.
template <class Io> void OxaDbAnchorEntToCurve::fileFields(Io& io)
{
    io.softPointer(m_curve);
    std::int32_t type = m_x.m_type;
    io(type);
    m_x.m_type = type == 1 ? OxaAnchorToCurveX::kFromEnd
                 : type == 2 ? OxaAnchorToCurveX::kFromMiddle
                             : OxaAnchorToCurveX::kFromStart;
    io(m_x.m_offset);
}

OXADB_FILING(OxaDbAnchorEntToCurve, OxaDbAnchor, kAnchorVersion)

Kova::ErrorStatus OxaDbAnchorEntToCurve::unitScale(const OxaScaleInfo& info)
{
    assertWriteEnabled();
    // The offset is a length and follows the units: 2.5 at a scale of 1000 becomes 2500.
    m_x.m_offset *= info.uniformScale();
    return Kova::eOk;
}

Kova::ErrorStatus OxaDbAnchorEntToCurve::dxfOutFields(KoDbDxfFiler* filer) const
{
    if (Kova::ErrorStatus es = OxaDbObject::dxfOutFields(filer))
        return es;
    filer->writeObjectId(330, m_curve);
    filer->writeInt32(90, m_x.m_type);
    return filer->writeDouble(40, m_x.m_offset);
}

bool OxaAnchorObjectPE::canBeRemoved(const KoDbEntity*) const { return true; }
