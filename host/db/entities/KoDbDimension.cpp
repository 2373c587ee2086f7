#include "db/entities/KoDbDimension.h"

KORX_DEFINE(KoDbDimension, KoDbEntity)
KORX_DEFINE(KoDbAlignedDimension, KoDbDimension)
KORX_DEFINE(KoDbRotatedDimension, KoDbDimension)
KORX_DEFINE(KoDb2LineAngularDimension, KoDbDimension)
KORX_DEFINE(KoDb3PointAngularDimension, KoDbDimension)
KORX_DEFINE(KoDbArcDimension, KoDbDimension)
KORX_DEFINE(KoDbDiametricDimension, KoDbDimension)
KORX_DEFINE(KoDbRadialDimension, KoDbDimension)
KORX_DEFINE(KoDbOrdinateDimension, KoDbDimension)

KoGeVector3d KoDbDimension::normal() const
{
    assertReadEnabled();
    return m_normal;
}

Kova::ErrorStatus KoDbDimension::setNormal(const KoGeVector3d& normal)
{
    if (normal.isZeroLength())
        return Kova::eInvalidInput;
    assertWriteEnabled();
    m_normal = normal.normal();
    return Kova::eOk;
}

double KoDbDimension::elevation() const
{
    assertReadEnabled();
    return m_elevation;
}

Kova::ErrorStatus KoDbDimension::setElevation(double elevation)
{
    assertWriteEnabled();
    m_elevation = elevation;
    return Kova::eOk;
}

Kova::ErrorStatus KoDbDimension::measurement(double&) { return Kova::eNotApplicable; }

std::wstring KoDbDimension::dimensionText() const
{
    assertReadEnabled();
    return m_text;
}

Kova::ErrorStatus KoDbDimension::setDimensionText(const wchar_t* text)
{
    assertWriteEnabled();
    m_text = text ? text : L"";
    return Kova::eOk;
}

#define KODB_DIM_OVERRIDE(Type, name, Name, member)                                                      \
    Type KoDbDimension::name() const                                                                     \
    {                                                                                                    \
        assertReadEnabled();                                                                             \
        return member;                                                                                   \
    }                                                                                                    \
    Kova::ErrorStatus KoDbDimension::set##Name(Type value)                                               \
    {                                                                                                    \
        assertWriteEnabled();                                                                            \
        member = value;                                                                                  \
        return Kova::eOk;                                                                                \
    }
KODB_DIM_OVERRIDE(bool, dimse1, Dimse1, m_dimse1)
KODB_DIM_OVERRIDE(bool, dimse2, Dimse2, m_dimse2)
KODB_DIM_OVERRIDE(int, dimtad, Dimtad, m_dimtad)
KODB_DIM_OVERRIDE(int, dimtmove, Dimtmove, m_dimtmove)
KODB_DIM_OVERRIDE(double, dimlfac, Dimlfac, m_dimlfac)
#undef KODB_DIM_OVERRIDE

KoGePoint3d KoDbAlignedDimension::xLine1Point() const
{
    assertReadEnabled();
    return m_xLine1;
}

Kova::ErrorStatus KoDbAlignedDimension::setXLine1Point(const KoGePoint3d& point)
{
    assertWriteEnabled();
    m_xLine1 = point;
    return Kova::eOk;
}

KoGePoint3d KoDbAlignedDimension::xLine2Point() const
{
    assertReadEnabled();
    return m_xLine2;
}

Kova::ErrorStatus KoDbAlignedDimension::setXLine2Point(const KoGePoint3d& point)
{
    assertWriteEnabled();
    m_xLine2 = point;
    return Kova::eOk;
}

KoGePoint3d KoDbAlignedDimension::dimLinePoint() const
{
    assertReadEnabled();
    return m_dimLine;
}

Kova::ErrorStatus KoDbAlignedDimension::setDimLinePoint(const KoGePoint3d& point)
{
    assertWriteEnabled();
    m_dimLine = point;
    return Kova::eOk;
}

Kova::ErrorStatus KoDbAlignedDimension::measurement(double& value)
{
    assertReadEnabled();
    // The dimension lies in its plane: a difference along the normal is not measured.
    KoGeVector3d d = m_xLine2 - m_xLine1;
    KoGeVector3d n = normal();
    d -= n * d.dotProduct(n);
    value = d.length();
    return Kova::eOk;
}
