#include "db/entities/KoDbMText.h"

#include "KoDbEntityFiling.h"
#include "KoDbEntityGeom.h"
#include "KoDbEntityList.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbExtents.h"
#include "db/entities/KoDbText.h"
#include "ge/KoGePlane.h"
#include "gi/KoGiWorldDraw.h"

#include <cmath>

KORX_DEFINE_CREATABLE(KoDbMText, KoDbEntity, L"MTEXT", L"Morvik")

namespace {
constexpr double kAdvance = 0.6;
constexpr double kLineSpacing = 5.0 / 3.0;

// Paragraphs of the contents with the formatting codes removed.
std::vector<std::wstring> paragraphs(const std::wstring& s)
{
    std::vector<std::wstring> out(1);
    for (size_t i = 0; i < s.size(); ++i) {
        wchar_t c = s[i];
        if (c == L'{' || c == L'}')
            continue;
        if (c != L'\\' || i + 1 == s.size()) {
            out.back() += c;
            continue;
        }
        wchar_t k = s[++i];
        switch (k) {
        case L'P':
            out.emplace_back();
            break;
        case L'\\':
        case L'{':
        case L'}':
            out.back() += k;
            break;
        case L'~':
            out.back() += L' ';
            break;
        case L'L':
        case L'l':
        case L'O':
        case L'o':
        case L'K':
        case L'k':
            break;
        default: // a code with an argument up to ';'
            while (i + 1 < s.size() && s[i + 1] != L';')
                ++i;
            if (i + 1 < s.size())
                ++i;
        }
    }
    return out;
}
} // namespace

KoGePoint3d KoDbMText::location() const
{
    assertReadEnabled();
    return m_location;
}

Kova::ErrorStatus KoDbMText::setLocation(const KoGePoint3d& p)
{
    assertWriteEnabled();
    m_location = p;
    return Kova::eOk;
}

KoGeVector3d KoDbMText::normal() const
{
    assertReadEnabled();
    return m_normal;
}

Kova::ErrorStatus KoDbMText::setNormal(const KoGeVector3d& n)
{
    if (n.length() < 1e-12)
        return Kova::eInvalidInput;
    assertWriteEnabled();
    double rot = rotation();
    m_normal = n / n.length();
    return setRotation(rot);
}

KoGeVector3d KoDbMText::direction() const
{
    assertReadEnabled();
    return m_direction;
}

Kova::ErrorStatus KoDbMText::setDirection(const KoGeVector3d& d)
{
    // Kept in the plane: the part along the normal is dropped.
    KoGeVector3d v = d - m_normal * d.dotProduct(m_normal);
    if (v.length() < 1e-12)
        return Kova::eInvalidInput;
    assertWriteEnabled();
    m_direction = v / v.length();
    return Kova::eOk;
}

double KoDbMText::rotation() const
{
    assertReadEnabled();
    KoGeVector3d x, y;
    kohost::ent::ocsAxes(m_normal, x, y);
    return kohost::ent::angleIn2Pi(std::atan2(m_direction.dotProduct(y), m_direction.dotProduct(x)));
}

Kova::ErrorStatus KoDbMText::setRotation(double a)
{
    if (!std::isfinite(a))
        return Kova::eInvalidInput;
    assertWriteEnabled();
    KoGeVector3d x, y;
    kohost::ent::ocsAxes(m_normal, x, y);
    m_direction = x * std::cos(a) + y * std::sin(a);
    return Kova::eOk;
}

double KoDbMText::width() const
{
    assertReadEnabled();
    return m_width;
}

Kova::ErrorStatus KoDbMText::setWidth(double w)
{
    if (!(w >= 0) || !std::isfinite(w))
        return Kova::eInvalidInput;
    assertWriteEnabled();
    m_width = w;
    return Kova::eOk;
}

double KoDbMText::textHeight() const
{
    assertReadEnabled();
    return m_height;
}

Kova::ErrorStatus KoDbMText::setTextHeight(double h)
{
    if (!(h > 0) || !std::isfinite(h))
        return Kova::eInvalidInput;
    assertWriteEnabled();
    m_height = h;
    return Kova::eOk;
}

double KoDbMText::lineSpacingFactor() const
{
    assertReadEnabled();
    return m_lineSpacing;
}

Kova::ErrorStatus KoDbMText::setLineSpacingFactor(double f)
{
    if (!(f >= 0.25 && f <= 4.0))
        return Kova::eInvalidInput;
    assertWriteEnabled();
    m_lineSpacing = f;
    return Kova::eOk;
}

KoDbMText::AttachmentPoint KoDbMText::attachment() const
{
    assertReadEnabled();
    return static_cast<AttachmentPoint>(m_attachment);
}

Kova::ErrorStatus KoDbMText::setAttachment(AttachmentPoint a)
{
    if (a < kTopLeft || a > kBottomRight)
        return Kova::eInvalidInput;
    assertWriteEnabled();
    m_attachment = static_cast<std::int16_t>(a);
    return Kova::eOk;
}

std::wstring KoDbMText::contents() const
{
    assertReadEnabled();
    return m_contents;
}

Kova::ErrorStatus KoDbMText::setContents(const wchar_t* text)
{
    if (!text)
        return Kova::eNullObjectPointer;
    assertWriteEnabled();
    m_contents = text;
    return Kova::eOk;
}

std::wstring KoDbMText::text() const
{
    assertReadEnabled();
    std::vector<std::wstring> ps = paragraphs(m_contents);
    std::wstring out = ps.front();
    for (size_t i = 1; i < ps.size(); ++i)
        out += L'\n' + ps[i];
    return out;
}

KoDbObjectId KoDbMText::textStyle() const
{
    assertReadEnabled();
    return m_style;
}

Kova::ErrorStatus KoDbMText::setTextStyle(const KoDbObjectId& style)
{
    assertWriteEnabled();
    m_style = style;
    return Kova::eOk;
}

std::vector<std::wstring> KoDbMText::lines() const
{
    assertReadEnabled();
    std::vector<std::wstring> out;
    // Characters a line holds. A width no text could fill, or a height of nothing (a damaged
    // drawing), wraps nothing rather than overflowing the count.
    size_t perLine = 0;
    if (m_width > 0) {
        const double chars = m_width / (kAdvance * m_height);
        if (std::isfinite(chars) && chars < 1e15)
            perLine = std::max<size_t>(1, static_cast<size_t>(std::max(chars, 0.0)));
    }
    for (const std::wstring& p : paragraphs(m_contents)) {
        if (!perLine || p.size() <= perLine) {
            out.push_back(p);
            continue;
        }
        // Greedy wrap at spaces; a word longer than a line stands alone.
        std::wstring line;
        size_t i = 0;
        while (i <= p.size()) {
            size_t j = p.find(L' ', i);
            if (j == std::wstring::npos)
                j = p.size();
            std::wstring word = p.substr(i, j - i);
            if (!line.empty() && line.size() + 1 + word.size() > perLine) {
                out.push_back(line);
                line.clear();
            }
            line += (line.empty() ? L"" : L" ") + word;
            i = j + 1;
        }
        out.push_back(line);
    }
    return out;
}

double KoDbMText::actualHeight() const
{
    size_t n = lines().size();
    return m_height + static_cast<double>(n - 1) * kLineSpacing * m_height * m_lineSpacing;
}

double KoDbMText::actualWidth() const
{
    size_t longest = 0;
    for (const std::wstring& l : lines())
        longest = std::max(longest, l.size());
    return kAdvance * m_height * static_cast<double>(longest);
}

std::vector<KoGePoint3d> KoDbMText::lineOrigins(const std::vector<std::wstring>& ls) const
{
    KoGeVector3d up = m_normal.crossProduct(m_direction);
    double w = actualWidth(), h = actualHeight();
    int col = (m_attachment - 1) % 3, row = (m_attachment - 1) / 3;
    KoGePoint3d topLeft = m_location - m_direction * (col * w / 2) + up * (row * h / 2);
    std::vector<KoGePoint3d> out;
    for (size_t i = 0; i < ls.size(); ++i) {
        double lw = kAdvance * m_height * static_cast<double>(ls[i].size());
        double step = static_cast<double>(i) * kLineSpacing * m_height * m_lineSpacing;
        out.push_back(topLeft - up * (m_height + step) + m_direction * (col * (w - lw) / 2));
    }
    return out;
}

void KoDbMText::corners(KoGePoint3d pts[4]) const
{
    KoGeVector3d up = m_normal.crossProduct(m_direction);
    double w = actualWidth(), h = actualHeight();
    int col = (m_attachment - 1) % 3, row = (m_attachment - 1) / 3;
    pts[0] = m_location - m_direction * (col * w / 2) + up * (row * h / 2);
    pts[1] = pts[0] + m_direction * w;
    pts[2] = pts[1] - up * h;
    pts[3] = pts[0] - up * h;
}

template <class Io> void KoDbMText::fileFields(Io& io)
{
    io(m_location);
    io(m_normal);
    io(m_direction);
    io(m_width);
    io(m_height);
    io(m_lineSpacing);
    io(m_attachment);
    io(m_contents);
    io(kohost::ent::KoSoftPointer{m_style});
    io.check(m_attachment >= kTopLeft && m_attachment <= kBottomRight && m_height > 0 &&
             m_direction.length() > 0);
}

KOHOST_DWG_FILING(KoDbMText, KoDbEntity)

Kova::ErrorStatus KoDbMText::dxfOutFields(KoDbDxfFiler* f) const
{
    if (Kova::ErrorStatus es = KoDbEntity::dxfOutFields(f); es != Kova::eOk)
        return es;
    kohost::ent::dxfPoint(f, 10, m_location);
    kohost::ent::dxfReal(f, 40, m_height);
    kohost::ent::dxfReal(f, 41, m_width);
    kohost::ent::dxfInt16(f, 71, m_attachment);
    kohost::ent::dxfInt16(f, 72, 1);
    // Text longer than one group goes in 250-character pieces under 3, the
    // rest under 1.
    size_t pos = 0;
    while (m_contents.size() - pos > 250) {
        kohost::ent::dxfText(f, 3, m_contents.substr(pos, 250));
        pos += 250;
    }
    kohost::ent::dxfText(f, 1, m_contents.substr(pos));
    if (!m_style.isNull())
        kohost::ent::dxfSymbolName(f, 7, m_style);
    kohost::ent::dxfVector(f, 210, m_normal);
    kohost::ent::dxfVector(f, 11, m_direction);
    kohost::ent::dxfReal(f, 44, m_lineSpacing);
    return Kova::eOk;
}

bool KoDbMText::worldDraw(KoGiWorldDraw* wd)
{
    std::vector<std::wstring> ls = lines();
    std::vector<KoGePoint3d> at = lineOrigins(ls);
    for (size_t i = 0; i < ls.size(); ++i)
        wd->geometry().text(at[i], m_normal, m_direction, m_height, 1.0, 0.0, ls[i].c_str());
    return true;
}

void KoDbMText::getEcs(KoGeMatrix3d& ecs) const
{
    assertReadEnabled();
    ecs = kohost::ent::ocsToWcs(m_normal);
}

Kova::ErrorStatus KoDbMText::getPlane(KoGePlane& plane, KoDb::Planarity& planarity) const
{
    assertReadEnabled();
    plane = KoGePlane(m_location, m_normal);
    planarity = KoDb::kPlanar;
    return Kova::eOk;
}

Kova::ErrorStatus KoDbMText::transformBy(const KoGeMatrix3d& m)
{
    assertWriteEnabled();
    kohost::ent::KoPlanarXform px = kohost::ent::planarXform(m, m_normal);
    KoGeVector3d up = m_normal.crossProduct(m_direction);
    KoGeVector3d d = m * m_direction;
    double scale = (m * up).length();
    m_location = m * m_location;
    m_normal = px.normal;
    m_direction = d / d.length();
    m_height *= scale;
    m_width *= d.length();
    return Kova::eOk;
}

Kova::ErrorStatus KoDbMText::getGeomExtents(KoDbExtents& ext) const
{
    assertReadEnabled();
    KoGePoint3d pts[4];
    corners(pts);
    for (const KoGePoint3d& p : pts)
        ext.addPoint(p);
    return Kova::eOk;
}

Kova::ErrorStatus KoDbMText::explode(KoRxObjectArray& entitySet) const
{
    assertReadEnabled();
    std::vector<std::wstring> ls = lines();
    std::vector<KoGePoint3d> at = lineOrigins(ls);
    double rot = rotation();
    for (size_t i = 0; i < ls.size(); ++i) {
        if (ls[i].empty())
            continue;
        auto* t = new KoDbText(at[i], ls[i].c_str(), m_height, rot);
        t->setNormal(m_normal);
        t->setRotation(rot);
        t->setTextStyle(m_style);
        t->setPropertiesFrom(this);
        entitySet.append(t);
    }
    return Kova::eOk;
}

void KoDbMText::list() const
{
    KoDbEntity::list();
    kohost::ent::listPoint(L"location,", m_location);
    kohost::ent::listf(L"   height %.4f\n   width %.4f\n   contents %ls\n", m_height, m_width,
                       m_contents.c_str());
}

void KoDbMText::subSetDatabaseDefaults(KoDbDatabase* db)
{
    // Also run when an entity without a layer is appended: a style already
    // chosen stays.
    if (db && m_style.isNull())
        m_style = db->textstyle();
}
