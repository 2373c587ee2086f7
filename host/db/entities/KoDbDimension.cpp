/*
 * Holds the state that the dimension kinds share, namely plane, text, style id and style values,
 * and adds the definition points of the aligned, rotated and three-point angular kinds. A kind
 * computes its measurement on demand from those points and the shared normal, so moving a point
 * needs no update elsewhere. Filing runs base first, then the kind's own points. The setters that
 * restrict their values accept the same ranges that fileFields demands on reading, so the two must
 * change together.
 */
#include "db/entities/KoDbDimension.h"

#include "KoDbEntityFiling.h"
#include "../KoDbInternal.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbDimStyleTable.h"
#include "ge/KoGeTol.h"

#include <cmath>
#include <numbers>

KORX_DEFINE(KoDbDimension, KoDbEntity)
KORX_DEFINE_CREATABLE(KoDbAlignedDimension, KoDbDimension, L"DIMENSION", L"Morvik")
KORX_DEFINE_CREATABLE(KoDbRotatedDimension, KoDbDimension, L"DIMENSION", L"Morvik")
KORX_DEFINE(KoDb2LineAngularDimension, KoDbDimension)
KORX_DEFINE_CREATABLE(KoDb3PointAngularDimension, KoDbDimension, L"DIMENSION", L"Morvik")
KORX_DEFINE(KoDbArcDimension, KoDbDimension)
KORX_DEFINE(KoDbDiametricDimension, KoDbDimension)
KORX_DEFINE(KoDbRadialDimension, KoDbDimension)
KORX_DEFINE(KoDbOrdinateDimension, KoDbDimension)

KoGeVector3d KoDbDimension::normal() const
{
    assertReadEnabled();
    return m_normal;
}

// The vector is stored at unit length, so (0, 0, 2) becomes (0, 0, 1); the aligned measurement
// relies on that when it removes the part along the normal. A zero vector has no direction and is
// refused before write access is asserted.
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

// The answer for a kind that does not override this; the argument is left untouched, so callers
// must look at the status before using the value.
Kova::ErrorStatus KoDbDimension::measurement(double&) { return Kova::eNotApplicable; }

std::wstring KoDbDimension::dimensionText() const
{
    assertReadEnabled();
    return m_text;
}

// A null pointer is accepted and clears the text, just as an empty string does.
Kova::ErrorStatus KoDbDimension::setDimensionText(const wchar_t* text)
{
    assertWriteEnabled();
    m_text = text ? text : L"";
    return Kova::eOk;
}

KoGePoint3d KoDbDimension::textPosition() const
{
    assertReadEnabled();
    return m_textPosition;
}

Kova::ErrorStatus KoDbDimension::setTextPosition(const KoGePoint3d& position)
{
    assertWriteEnabled();
    m_textPosition = position;
    return Kova::eOk;
}

// Generates a getter and a setter for one overriding value. The setter stores what it is given
// without a range check and returns eOk, so a value that needs limits wants a written-out setter
// like setDimscale instead.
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

KoDbObjectId KoDbDimension::dimensionStyle() const
{
    assertReadEnabled();
    return m_style;
}

// Only the id changes here: the style values held in this dimension stay as they are until
// setDimstyleData copies new ones in. A null id is accepted and clears the reference, while an id
// that does not lead to a dimension style record is refused.
Kova::ErrorStatus KoDbDimension::setDimensionStyle(KoDbObjectId style)
{
    if (!style.isNull() && !kohost::peek<KoDbDimStyleTableRecord>(style))
        return Kova::eWrongObjectType;
    assertWriteEnabled();
    m_style = style;
    return Kova::eOk;
}

// Copies eleven values out of the record, and the dimension keeps no link to it, so a later change
// to the record does not show here. The style id is not set, nor are the values made by
// KODB_DIM_OVERRIDE, such as dimtad and dimlfac.
Kova::ErrorStatus KoDbDimension::setDimstyleData(const KoDbDimStyleTableRecord* r)
{
    if (!r)
        return Kova::eNullObjectPointer;
    assertWriteEnabled();
    m_dimscale = r->dimscale(), m_dimtxt = r->dimtxt(), m_dimasz = r->dimasz();
    m_dimexo = r->dimexo(), m_dimexe = r->dimexe(), m_dimgap = r->dimgap();
    m_dimdec = r->dimdec(), m_dimadec = r->dimadec(), m_dimlunit = r->dimlunit();
    m_dimaunit = r->dimaunit(), m_dimzin = r->dimzin();
    return Kova::eOk;
}

void KoDbDimension::subSetDatabaseDefaults(KoDbDatabase* db)
{
    // Without a current style record to read, the dimension keeps its initial values and its style
    // id is not touched.
    const KoDbDimStyleTableRecord* style = kohost::peek<KoDbDimStyleTableRecord>(db->dimstyle());
    if (!style)
        return;
    m_style = db->dimstyle();
    // Id and values are set together here, so a new dimension starts out in agreement with the
    // style it names.
    setDimstyleData(style);
}

double KoDbDimension::dimscale() const
{
    assertReadEnabled();
    return m_dimscale;
}

// Zero is a legal scale; negative values, NaN and infinities are refused. The check in fileFields
// also lets zero through, so such a dimension reads back.
Kova::ErrorStatus KoDbDimension::setDimscale(double value)
{
    if (!std::isfinite(value) || value < 0)
        return Kova::eInvalidInput;
    assertWriteEnabled();
    m_dimscale = value;
    return Kova::eOk;
}

int KoDbDimension::dimlunit() const
{
    assertReadEnabled();
    return m_dimlunit;
}

Kova::ErrorStatus KoDbDimension::setDimlunit(int value)
{
    // These bounds are repeated in fileFields. Widening them here alone would let a dimension be
    // saved that is then reported as damaged when read.
    if (value < 1 || value > 6)
        return Kova::eInvalidInput;
    assertWriteEnabled();
    m_dimlunit = value;
    return Kova::eOk;
}

int KoDbDimension::dimaunit() const
{
    assertReadEnabled();
    return m_dimaunit;
}

Kova::ErrorStatus KoDbDimension::setDimaunit(int value)
{
    // Zero is valid for this one, unlike dimlunit; fileFields repeats these bounds too.
    if (value < 0 || value > 3)
        return Kova::eInvalidInput;
    assertWriteEnabled();
    m_dimaunit = value;
    return Kova::eOk;
}

double KoDbDimension::dimtxt() const
{
    assertReadEnabled();
    return m_dimtxt;
}

int KoDbDimension::dimdec() const
{
    assertReadEnabled();
    return m_dimdec;
}

// The one field list for both directions: a reader fills the members and a writer takes them. Its
// order is the stored layout, so moving, adding or dropping a field changes what existing data
// means.
template <class Io> void KoDbDimension::fileFields(Io& io)
{
    io.fields(m_normal, m_elevation, m_textPosition, m_dimse1, m_dimse2, m_dimlfac);
    // The two values travel through locals of a fixed 32-bit width. After a read, the assignment
    // back is what brings them into the members; after a write it only stores the same values
    // again.
    std::int32_t tad = m_dimtad, tmove = m_dimtmove;
    io.fields(tad, tmove);
    m_dimtad = tad, m_dimtmove = tmove;
    io(m_text);
    io(kohost::ent::KoHardPointer{m_style});
    io.fields(m_dimscale, m_dimtxt, m_dimasz, m_dimexo, m_dimexe, m_dimgap);
    io.fields(m_dimdec, m_dimadec, m_dimlunit, m_dimaunit, m_dimzin);
    // Acts on reading only, as the writer's check does nothing. The comparisons are phrased so
    // that a NaN scale fails as well, and a bad value marks the filer as improperly read.
    io.check(!m_normal.isZeroLength() && m_dimscale >= 0 && m_dimlunit >= 1 && m_dimlunit <= 6 && m_dimaunit >= 0 &&
             m_dimaunit <= 3);
}

KOHOST_DWG_FILING(KoDbDimension, KoDbEntity)

// Dimensions are not of the classic kinds: DXF shows them by what they explode to.
Kova::ErrorStatus KoDbDimension::dxfOutFields(KoDbDxfFiler* f) const { return KoDbEntity::dxfOutFields(f); }

// Accessors of a definition point of a dimension kind.
#define KODB_DIM_POINT(Class, name, Name, member)                                                        \
    KoGePoint3d Class::name() const                                                                      \
    {                                                                                                    \
        assertReadEnabled();                                                                             \
        return member;                                                                                   \
    }                                                                                                    \
    Kova::ErrorStatus Class::set##Name(const KoGePoint3d& point)                                         \
    {                                                                                                    \
        assertWriteEnabled();                                                                            \
        member = point;                                                                                  \
        return Kova::eOk;                                                                                \
    }
// The points are stored as given and need not lie in the dimension's plane or in one common plane;
// the measurement methods discard the part along the normal.
KODB_DIM_POINT(KoDbAlignedDimension, xLine1Point, XLine1Point, m_xLine1)
KODB_DIM_POINT(KoDbAlignedDimension, xLine2Point, XLine2Point, m_xLine2)
KODB_DIM_POINT(KoDbAlignedDimension, dimLinePoint, DimLinePoint, m_dimLine)
KODB_DIM_POINT(KoDbRotatedDimension, xLine1Point, XLine1Point, m_xLine1)
KODB_DIM_POINT(KoDbRotatedDimension, xLine2Point, XLine2Point, m_xLine2)
KODB_DIM_POINT(KoDbRotatedDimension, dimLinePoint, DimLinePoint, m_dimLine)
KODB_DIM_POINT(KoDb3PointAngularDimension, centerPoint, CenterPoint, m_center)
KODB_DIM_POINT(KoDb3PointAngularDimension, xLine1Point, XLine1Point, m_xLine1)
KODB_DIM_POINT(KoDb3PointAngularDimension, xLine2Point, XLine2Point, m_xLine2)
KODB_DIM_POINT(KoDb3PointAngularDimension, arcPoint, ArcPoint, m_arc)
#undef KODB_DIM_POINT

// The definition points of a kind, filed after the dimension's own fields.
#define KODB_DIM_FILING(Class, ...)                                                                      \
    template <class Io> void Class::fileFields(Io& io) { io.fields(__VA_ARGS__); }                      \
    KOHOST_DWG_FILING(Class, KoDbDimension)                                                              \
    Kova::ErrorStatus Class::dxfOutFields(KoDbDxfFiler* f) const { return KoDbDimension::dxfOutFields(f); }
KODB_DIM_FILING(KoDbAlignedDimension, m_xLine1, m_xLine2, m_dimLine)
KODB_DIM_FILING(KoDbRotatedDimension, m_xLine1, m_xLine2, m_dimLine, m_rotation)
KODB_DIM_FILING(KoDb3PointAngularDimension, m_center, m_xLine1, m_xLine2, m_arc)
#undef KODB_DIM_FILING

Kova::ErrorStatus KoDbAlignedDimension::measurement(double& value)
{
    assertReadEnabled();
    // The dimension lies in its plane: a difference along the normal is not measured.
    KoGeVector3d d = m_xLine2 - m_xLine1;
    // The normal must be of unit length for the next step to remove exactly the normal part. With
    // normal (0, 0, 1), a difference of (3, 4, 5) becomes (3, 4, 0) and measures 5.
    KoGeVector3d n = normal();
    d -= n * d.dotProduct(n);
    value = d.length();
    return Kova::eOk;
}

double KoDbRotatedDimension::rotation() const
{
    assertReadEnabled();
    return m_rotation;
}

Kova::ErrorStatus KoDbRotatedDimension::setRotation(double rotation)
{
    if (!std::isfinite(rotation))
        return Kova::eInvalidInput;
    assertWriteEnabled();
    m_rotation = rotation;
    return Kova::eOk;
}

// Measures the difference of the two points along one direction in the plane. With normal (0, 0,
// 1) and reference axis (1, 0, 0), a difference of (3, 4, 0) gives 3 at rotation 0 and 4 at a
// quarter turn. The direction is perpendicular to the normal, so an offset along the normal adds
// nothing.
Kova::ErrorStatus KoDbRotatedDimension::measurement(double& value)
{
    assertReadEnabled();
    const KoGeVector3d n = normal();
    KoGeVector3d along;
    // The rotation counts from the axis this call derives from the normal, so another choice of
    // axis would change the measured value of existing dimensions.
    KoGeContext::gOrthoVector(n, along);
    along = along.normal().rotateBy(m_rotation, n);
    value = std::fabs((m_xLine2 - m_xLine1).dotProduct(along));
    return Kova::eOk;
}

// Returns the angle in radians between the two arms, on the side where the arc point lies. With
// normal (0, 0, 1), arms along +X and +Y sweep pi / 2; an arc point towards (-1, -1) turns 5 pi /
// 4, which is beyond that, so the value is 3 pi / 2.
Kova::ErrorStatus KoDb3PointAngularDimension::measurement(double& value)
{
    assertReadEnabled();
    const KoGeVector3d n = normal();
    const KoGeVector3d v1 = (m_xLine1 - m_center).orthoProject(n);
    const KoGeVector3d v2 = (m_xLine2 - m_center).orthoProject(n);
    value = 0.0;
    // An arm that vanishes in the plane has no direction; the angle is then reported as 0 with
    // eOk, not as an error.
    if (v1.isZeroLength() || v2.isZeroLength())
        return Kova::eOk;
    // Angles counter-clockwise about the normal from the first arm.
    const auto turn = [&](const KoGeVector3d& v) {
        // The atan2 result runs from -pi to pi, so the negative half is moved up by a turn to make
        // angles comparable from 0 upwards.
        const double a = std::atan2(n.dotProduct(v1.crossProduct(v)), v1.dotProduct(v));
        return a < 0.0 ? a + 2 * std::numbers::pi : a;
    };
    const double sweep = turn(v2);
    // An arc point that projects onto the centre picks no side, and the plain sweep is used.
    const KoGeVector3d va = (m_arc - m_center).orthoProject(n);
    // The arc point on the other side: the angle is the rest of the turn.
    value = !va.isZeroLength() && turn(va) > sweep ? 2 * std::numbers::pi - sweep : sweep;
    return Kova::eOk;
}
