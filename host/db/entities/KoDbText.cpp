#include "db/entities/KoDbText.h"

#include "KoDbEntityFiling.h"
#include "KoDbEntityGeom.h"
#include "KoDbEntityList.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbExtents.h"
#include "ge/KoGePlane.h"
#include "gi/KoGiWorldDraw.h"

#include <cmath>

KORX_DEFINE_CREATABLE(KoDbText, KoDbEntity, L"TEXT", L"Morvik")

namespace {
// Advance of one character as a fraction of the height (no fonts here).
constexpr double kAdvance = 0.6;
constexpr double kDescent = 0.2;
} // namespace

KoDbText::KoDbText(const KoGePoint3d& position, const wchar_t* text, double height, double rotation)
    : m_position(position), m_alignment(position), m_height(height > 0 ? height : 1),
      m_rotation(kohost::ent::angleIn2Pi(rotation)), m_text(text ? text : L"")
{
}

KoGePoint3d KoDbText::position() const
{
    assertReadEnabled();
    return m_position;
}

Kova::ErrorStatus KoDbText::setPosition(const KoGePoint3d& p)
{
    assertWriteEnabled();
    m_position = p;
    if (isDefaultAlignment())
        m_alignment = p;
    place();
    return Kova::eOk;
}

KoGePoint3d KoDbText::alignmentPoint() const
{
    assertReadEnabled();
    return m_alignment;
}

Kova::ErrorStatus KoDbText::setAlignmentPoint(const KoGePoint3d& p)
{
    assertWriteEnabled();
    if (isDefaultAlignment())
        return Kova::eNotApplicable; // left-baseline text is placed by its position
    m_alignment = p;
    place();
    return Kova::eOk;
}

bool KoDbText::isDefaultAlignment() const
{
    assertReadEnabled();
    return m_horz == KoDb::kTextLeft && m_vert == KoDb::kTextBase;
}

KoGeVector3d KoDbText::normal() const
{
    assertReadEnabled();
    return m_normal;
}

Kova::ErrorStatus KoDbText::setNormal(const KoGeVector3d& n)
{
    if (n.length() < 1e-12)
        return Kova::eInvalidInput;
    assertWriteEnabled();
    m_normal = n / n.length();
    place();
    return Kova::eOk;
}

double KoDbText::thickness() const
{
    assertReadEnabled();
    return m_thickness;
}

Kova::ErrorStatus KoDbText::setThickness(double t)
{
    assertWriteEnabled();
    m_thickness = t;
    return Kova::eOk;
}

double KoDbText::height() const
{
    assertReadEnabled();
    return m_height;
}

Kova::ErrorStatus KoDbText::setHeight(double h)
{
    if (!(h > 0) || !std::isfinite(h))
        return Kova::eInvalidInput;
    assertWriteEnabled();
    m_height = h;
    place();
    return Kova::eOk;
}

double KoDbText::widthFactor() const
{
    assertReadEnabled();
    return m_widthFactor;
}

Kova::ErrorStatus KoDbText::setWidthFactor(double w)
{
    if (!(w > 0) || !std::isfinite(w))
        return Kova::eInvalidInput;
    assertWriteEnabled();
    m_widthFactor = w;
    place();
    return Kova::eOk;
}

double KoDbText::oblique() const
{
    assertReadEnabled();
    return m_oblique;
}

Kova::ErrorStatus KoDbText::setOblique(double a)
{
    if (!std::isfinite(a))
        return Kova::eInvalidInput;
    assertWriteEnabled();
    m_oblique = a;
    return Kova::eOk;
}

double KoDbText::rotation() const
{
    assertReadEnabled();
    return m_rotation;
}

Kova::ErrorStatus KoDbText::setRotation(double a)
{
    if (!std::isfinite(a))
        return Kova::eInvalidInput;
    assertWriteEnabled();
    m_rotation = kohost::ent::angleIn2Pi(a);
    place();
    return Kova::eOk;
}

std::wstring KoDbText::textString() const
{
    assertReadEnabled();
    return m_text;
}

Kova::ErrorStatus KoDbText::setTextString(const wchar_t* text)
{
    if (!text)
        return Kova::eNullObjectPointer;
    assertWriteEnabled();
    m_text = text;
    place();
    return Kova::eOk;
}

KoDbObjectId KoDbText::textStyle() const
{
    assertReadEnabled();
    return m_style;
}

Kova::ErrorStatus KoDbText::setTextStyle(const KoDbObjectId& style)
{
    assertWriteEnabled();
    m_style = style;
    return Kova::eOk;
}

KoDb::TextHorzMode KoDbText::horizontalMode() const
{
    assertReadEnabled();
    return static_cast<KoDb::TextHorzMode>(m_horz);
}

Kova::ErrorStatus KoDbText::setHorizontalMode(KoDb::TextHorzMode mode)
{
    if (mode < KoDb::kTextLeft || mode > KoDb::kTextFit)
        return Kova::eInvalidInput;
    assertWriteEnabled();
    bool wasDefault = isDefaultAlignment();
    m_horz = static_cast<std::int16_t>(mode);
    if (wasDefault)
        m_alignment = m_position;
    place();
    return Kova::eOk;
}

KoDb::TextVertMode KoDbText::verticalMode() const
{
    assertReadEnabled();
    return static_cast<KoDb::TextVertMode>(m_vert);
}

Kova::ErrorStatus KoDbText::setVerticalMode(KoDb::TextVertMode mode)
{
    if (mode < KoDb::kTextBase || mode > KoDb::kTextTop)
        return Kova::eInvalidInput;
    assertWriteEnabled();
    bool wasDefault = isDefaultAlignment();
    m_vert = static_cast<std::int16_t>(mode);
    if (wasDefault)
        m_alignment = m_position;
    place();
    return Kova::eOk;
}

bool KoDbText::isMirroredInX() const
{
    assertReadEnabled();
    return m_generation & 2;
}

Kova::ErrorStatus KoDbText::mirrorInX(bool on)
{
    assertWriteEnabled();
    m_generation = static_cast<std::int16_t>(on ? (m_generation | 2) : (m_generation & ~2));
    return Kova::eOk;
}

bool KoDbText::isMirroredInY() const
{
    assertReadEnabled();
    return m_generation & 4;
}

Kova::ErrorStatus KoDbText::mirrorInY(bool on)
{
    assertWriteEnabled();
    m_generation = static_cast<std::int16_t>(on ? (m_generation | 4) : (m_generation & ~4));
    return Kova::eOk;
}

Kova::ErrorStatus KoDbText::adjustAlignment()
{
    assertWriteEnabled();
    place();
    return Kova::eOk;
}

double KoDbText::textWidth() const
{
    return kAdvance * m_height * m_widthFactor * static_cast<double>(drawnText().size());
}

void KoDbText::textAxes(KoGeVector3d& dir, KoGeVector3d& up) const
{
    KoGeVector3d x, y;
    kohost::ent::ocsAxes(m_normal, x, y);
    dir = x * std::cos(m_rotation) + y * std::sin(m_rotation);
    up = m_normal.crossProduct(dir);
}

void KoDbText::place()
{
    if (m_horz == KoDb::kTextLeft && m_vert == KoDb::kTextBase) {
        m_alignment = m_position;
        return;
    }
    if (m_horz == KoDb::kTextAlign || m_horz == KoDb::kTextFit) {
        // The text runs from the position to the alignment point.
        KoGePoint3d a = kohost::ent::toOcs(m_normal, m_position),
                    b = kohost::ent::toOcs(m_normal, m_alignment);
        double len = std::hypot(b.x - a.x, b.y - a.y);
        std::wstring shown = drawnText();
        if (len == 0 || shown.empty())
            return;
        m_rotation = kohost::ent::angleIn2Pi(std::atan2(b.y - a.y, b.x - a.x));
        double n = static_cast<double>(shown.size());
        if (m_horz == KoDb::kTextFit)
            m_widthFactor = len / (kAdvance * m_height * n);
        else
            m_height = len / (kAdvance * m_widthFactor * n);
        return;
    }
    KoGeVector3d dir, up;
    textAxes(dir, up);
    double w = textWidth();
    double dx = m_horz == KoDb::kTextRight ? w : (m_horz == KoDb::kTextLeft ? 0 : w / 2);
    double dy = 0;
    if (m_horz == KoDb::kTextMid || m_vert == KoDb::kTextVertMid)
        dy = -m_height / 2;
    else if (m_vert == KoDb::kTextBottom)
        dy = kDescent * m_height;
    else if (m_vert == KoDb::kTextTop)
        dy = -m_height;
    m_position = m_alignment - dir * dx + up * dy;
}

void KoDbText::copyTextFrom(const KoDbText& o)
{
    m_position = o.m_position;
    m_alignment = o.m_alignment;
    m_normal = o.m_normal;
    m_thickness = o.m_thickness;
    m_height = o.m_height;
    m_widthFactor = o.m_widthFactor;
    m_oblique = o.m_oblique;
    m_rotation = o.m_rotation;
    m_text = o.m_text;
    m_style = o.m_style;
    m_horz = o.m_horz;
    m_vert = o.m_vert;
    m_generation = o.m_generation;
}

template <class Io> void KoDbText::fileFields(Io& io)
{
    io.fields(m_position, m_alignment, m_normal, m_thickness, m_height, m_widthFactor, m_oblique, m_rotation);
    io(m_text);
    io(kohost::ent::KoSoftPointer{m_style});
    io.fields(m_horz, m_vert, m_generation);
    io.check(m_horz >= KoDb::kTextLeft && m_horz <= KoDb::kTextFit && m_vert >= KoDb::kTextBase &&
             m_vert <= KoDb::kTextTop && m_height > 0 && m_widthFactor > 0);
}

KOHOST_DWG_FILING(KoDbText, KoDbEntity)

void KoDbText::dxfOutTextFields(KoDbDxfFiler* f, int verticalModeCode) const
{
    kohost::ent::dxfNormalAndThickness(f, m_normal, m_thickness);
    kohost::ent::dxfPoint(f, 10, kohost::ent::toOcs(m_normal, m_position));
    kohost::ent::dxfReal(f, 40, m_height);
    kohost::ent::dxfText(f, 1, m_text);
    if (m_rotation != 0)
        kohost::ent::dxfReal(f, 50, m_rotation * 180.0 / kohost::ent::kPi);
    if (m_widthFactor != 1)
        kohost::ent::dxfReal(f, 41, m_widthFactor);
    if (m_oblique != 0)
        kohost::ent::dxfReal(f, 51, m_oblique * 180.0 / kohost::ent::kPi);
    if (!m_style.isNull())
        kohost::ent::dxfSymbolName(f, 7, m_style);
    if (m_generation)
        kohost::ent::dxfInt16(f, 71, m_generation);
    if (m_horz)
        kohost::ent::dxfInt16(f, 72, m_horz);
    // From the fields, as everything here: DXF output reads an entity where it lies, unopened.
    if (m_horz != KoDb::kTextLeft || m_vert != KoDb::kTextBase)
        kohost::ent::dxfPoint(f, 11, kohost::ent::toOcs(m_normal, m_alignment));
    if (m_vert)
        kohost::ent::dxfInt16(f, verticalModeCode, m_vert);
}

Kova::ErrorStatus KoDbText::dxfOutFields(KoDbDxfFiler* f) const
{
    if (Kova::ErrorStatus es = KoDbEntity::dxfOutFields(f); es != Kova::eOk)
        return es;
    dxfOutTextFields(f, 73);
    return Kova::eOk;
}

bool KoDbText::worldDraw(KoGiWorldDraw* wd)
{
    KoGeVector3d dir, up;
    textAxes(dir, up);
    if (m_generation & 2)
        dir = dir * -1.0;
    std::wstring shown = drawnText();
    wd->geometry().text(m_position, m_normal, dir, m_height, m_widthFactor, m_oblique, shown.c_str());
    return true;
}

void KoDbText::getEcs(KoGeMatrix3d& ecs) const
{
    assertReadEnabled();
    ecs = kohost::ent::ocsToWcs(m_normal);
}

Kova::ErrorStatus KoDbText::getPlane(KoGePlane& plane, KoDb::Planarity& planarity) const
{
    assertReadEnabled();
    plane = KoGePlane(m_position, m_normal);
    planarity = KoDb::kPlanar;
    return Kova::eOk;
}

Kova::ErrorStatus KoDbText::transformBy(const KoGeMatrix3d& m)
{
    assertWriteEnabled();
    kohost::ent::KoPlanarXform px = kohost::ent::planarXform(m, m_normal);
    KoGeVector3d dir, up;
    textAxes(dir, up);
    double heightScale = (m * up).length();
    m_rotation = kohost::ent::transformAngle(m, m_normal, px.normal, m_rotation);
    m_position = m * m_position;
    m_alignment = m * m_alignment;
    m_normal = px.normal;
    m_height *= heightScale;
    if (!px.uniform && m_horz != KoDb::kTextAlign && m_horz != KoDb::kTextFit)
        m_widthFactor *= (m * dir).length() / heightScale;
    place();
    return Kova::eOk;
}

Kova::ErrorStatus KoDbText::getGeomExtents(KoDbExtents& ext) const
{
    assertReadEnabled();
    KoGeVector3d dir, up;
    textAxes(dir, up);
    if (m_generation & 2)
        dir = dir * -1.0;
    double w = textWidth();
    ext.addPoint(m_position);
    ext.addPoint(m_position + dir * w);
    ext.addPoint(m_position + up * m_height);
    ext.addPoint(m_position + dir * w + up * m_height);
    return Kova::eOk;
}

void KoDbText::list() const
{
    KoDbEntity::list();
    kohost::ent::listf(L"   text %ls\n", m_text.c_str());
    kohost::ent::listPoint(L"start point,", m_position);
    kohost::ent::listf(L"   height %.4f\n   rotation angle %.4f\n", m_height,
                       m_rotation * 180.0 / kohost::ent::kPi);
}

void KoDbText::subSetDatabaseDefaults(KoDbDatabase* db)
{
    // Also run when an entity without a layer is appended: a style already
    // chosen stays.
    if (db && m_style.isNull())
        m_style = db->textstyle();
}
