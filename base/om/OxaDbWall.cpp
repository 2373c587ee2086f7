/*
 * Models a straight, level wall as a baseline with width, height and hatch spacing. Changes of
 * geometry or size go through one validity check before any member is written, so a refused change
 * leaves the wall whole. Drawing derives a frame from the baseline, along, across and up, and
 * builds the plan, model or elevation view from it. Filing passes the five members through one
 * shared routine.
 */
#include "OxaDbWall.h"
#include "OxaScaleInfo.h"

#include "OxaDbFiling.h"
#include "OxaStreamKova.h"
#include "db/KoDbFiler.h"
#include "ed/KoutPrintf.h"

#include <algorithm>
#include <cmath>

KORX_DEFINE_CREATABLE(OxaDbWall, OxaDbEntity, L"OXA_DB_WALL", L"OxaBase70")

namespace {

constexpr std::int16_t kWallVersion = 1;
// More hatch lines than this make a wall unreadable, not more exact.
constexpr double kMaxHatchLines = 1000;

// The baseline needs length in plan and no rise: (0,0,0) to (0,0,3) has a flat length of 0 and
// fails. A NaN fails too, since comparisons with it are false.
bool validWall(const KoGePoint3d& start, const KoGePoint3d& end, double width, double height)
{
    const KoGeVector3d d = end - start;
    const double flat = std::hypot(d.x, d.y);
    return flat > 1e-9 && std::fabs(d.z) < 1e-9 && width > 0 && height > 0 && std::isfinite(width) &&
           std::isfinite(height);
}

} // namespace

// Invalid arguments are dropped without an error, and the members keep their default values.
OxaDbWall::OxaDbWall(const KoGePoint3d& start, const KoGePoint3d& end, double width, double height)
{
    if (validWall(start, end, width, height)) {
        m_start = start;
        m_end = end;
        m_width = width;
        m_height = height;
    }
}

OxaDbWall::~OxaDbWall() = default;

KoGePoint3d OxaDbWall::startPoint() const
{
    assertReadEnabled();
    return m_start;
}

KoGePoint3d OxaDbWall::endPoint() const
{
    assertReadEnabled();
    return m_end;
}

double OxaDbWall::width() const
{
    assertReadEnabled();
    return m_width;
}

double OxaDbWall::height() const
{
    assertReadEnabled();
    return m_height;
}

double OxaDbWall::hatchSpacing() const
{
    assertReadEnabled();
    return m_hatch;
}

// The hatch spacing is left alone, even when the width changes.
Kova::ErrorStatus OxaDbWall::set(const KoGePoint3d& start, const KoGePoint3d& end, double width,
                                 double height)
{
    if (!validWall(start, end, width, height))
        return Kova::eInvalidInput;
    assertWriteEnabled();
    m_start = start;
    m_end = end;
    m_width = width;
    m_height = height;
    return Kova::eOk;
}

Kova::ErrorStatus OxaDbWall::setHatchSpacing(double spacing)
{
    // Written as a negated test so that NaN is refused along with negative values. Zero is allowed
    // and makes drawing use the wall width as spacing.
    if (!(spacing >= 0) || !std::isfinite(spacing))
        return Kova::eInvalidInput;
    assertWriteEnabled();
    m_hatch = spacing;
    return Kova::eOk;
}

// The origin is the start point and x runs along the wall. For a wall from (0,0) to (0,5) the
// angle is a quarter turn, so local x points along world y.
Kova::ErrorStatus OxaDbWall::getInsertCoordSystem(KoGeMatrix3d& ics) const
{
    assertReadEnabled();
    const KoGeVector3d d = m_end - m_start;
    const KoGeVector3d at = m_start - KoGePoint3d::kOrigin;
    const double angle = std::atan2(d.y, d.x);
    // Entries written out by hand would not spread infinities and NaN as the full product does, so
    // such values take the real product.
    if (!std::isfinite(angle) || !std::isfinite(at.x) || !std::isfinite(at.y) || !std::isfinite(at.z)) {
        ics = KoGeMatrix3d::translation(at) * KoGeMatrix3d::rotation(angle, KoGeVector3d::kZAxis);
        return Kova::eOk;
    }
    // The entries of that product of a translation and a turn about z, written out: every
    // explosion reads it once per wall. The same doubles, the signs of zeros included (an entry
    // the product sums from 0.0 is never -0).
    const double c = std::cos(angle), s = std::sin(angle);
    ics = KoGeMatrix3d::kIdentity;
    ics.entry[0][0] = c;
    ics.entry[0][1] = 0.0 - s;
    ics.entry[0][3] = 0.0 + at.x;
    ics.entry[1][0] = 0.0 + s;
    ics.entry[1][1] = c;
    ics.entry[1][3] = 0.0 + at.y;
    // Not shortened to 1.0, because rounding can make the sum differ in the last bit and the
    // result has to equal the product's.
    ics.entry[2][2] = (1.0 - c) + c;
    ics.entry[2][3] = 0.0 + at.z;
    return Kova::eOk;
}

void OxaDbWall::drawRepresentation(OxaStreamKova* s, OxaDispRepKind rep)
{
    assertReadEnabled();
    const KoGeVector3d along = m_end - m_start;
    const double len = along.length();
    // Must come before the division by len below, which would fail for a wall without length.
    if (!validWall(m_start, m_end, m_width, m_height))
        return;
    const KoGeVector3d u = along / len;
    // Points to the left of the wall's direction: for u along x, v is along y. The faces therefore
    // lie at -hw on the right and +hw on the left.
    const KoGeVector3d v = KoGeVector3d::kZAxis.crossProduct(u);
    const KoGeVector3d up = KoGeVector3d::kZAxis * m_height;
    const double hw = m_width / 2;
    // A point of the wall by its distance along the baseline and across it.
    auto at = [&](double a, double c) { return m_start + u * a + v * c; };

    switch (rep) {
    case OxaDispRepKind::kPlan: {
        const KoGePoint3d startRight = at(0, -hw), endRight = at(len, -hw), startLeft = at(0, hw),
                          endLeft = at(len, hw);
        s->line(startRight, endRight);
        s->line(startLeft, endLeft);
        s->line(startRight, startLeft);
        s->line(endRight, endLeft);
        // Diagonal hatch across the body, clipped to its ends.
        if (!s->hatchSuppressed()) {
            const double own = std::isfinite(m_hatch) && m_hatch > 0 ? m_hatch : m_width;
            // Caps the number of lines by widening the spacing. A wall with length and width
            // adding up to 5000 gets at least 5 between lines, even if its own spacing is 0.2.
            const double spacing = std::max(own, (len + m_width) / kMaxHatchLines);
            // Each line rises at 45 degrees from position a on the right face. Starting below zero
            // covers the corner at the wall's start; a line at exactly -m_width would only touch
            // that corner.
            for (double a = -m_width + spacing; a < len; a += spacing) {
                // t runs from 0 on the right face to 1 on the left, cut where the line leaves the
                // wall's ends. For length 10, width 2 and a = -1, t0 is 0.5 and t1 is 1, giving a
                // line from (0,0) to (1,1) in along and across distances.
                const double t0 = std::max(0.0, -a / m_width), t1 = std::min(1.0, (len - a) / m_width);
                if (t1 > t0)
                    s->line(at(a + t0 * m_width, -hw + t0 * m_width), at(a + t1 * m_width, -hw + t1 * m_width));
            }
        }
        if (s->forScreen()) {
            // The direction arrow: screen only.
            const double head = std::min(len / 4, m_width);
            const KoGePoint3d tip = at(len / 2 + head / 2, 0);
            s->pushColor(1);
            s->line(at(len / 2 - head / 2, 0), tip);
            s->line(tip, tip - u * (head / 2) + v * (head / 3));
            s->line(tip, tip - u * (head / 2) - v * (head / 3));
            s->popColor();
        }
        break;
    }
    // A wire box: the base outline, the same outline raised by the height, and four upright edges
    // joining them.
    case OxaDispRepKind::kModel: {
        const KoGePoint3d c[4] = {at(0, -hw), at(len, -hw), at(len, hw), at(0, hw)};
        s->polyline(c, 4, true);
        const KoGePoint3d t[4] = {c[0] + up, c[1] + up, c[2] + up, c[3] + up};
        s->polyline(t, 4, true);
        for (int i = 0; i < 4; ++i)
            s->line(c[i], t[i]);
        break;
    }
    case OxaDispRepKind::kElevation: {
        // The face stands on the baseline itself, so the width plays no part in this view.
        const KoGePoint3d f[4] = {at(0, 0), at(len, 0), at(len, 0) + up, at(0, 0) + up};
        s->polyline(f, 4, true);
        break;
    }
    }
}

// The moved end points and scaled sizes are tested together, so a transform that would tilt the
// baseline or spoil a size is refused before anything changes.
Kova::ErrorStatus OxaDbWall::transformBy(const KoGeMatrix3d& m)
{
    const KoGePoint3d start = m * m_start, end = m * m_end;
    const double scale = uprightUniformScale(m);
    if (!validWall(start, end, m_width * scale, m_height * scale))
        return Kova::eCannotScaleNonUniformly;
    assertWriteEnabled();
    m_start = start;
    m_end = end;
    m_width *= scale;
    m_height *= scale;
    // A spacing of zero stays zero and so keeps following the width.
    m_hatch *= scale;
    return Kova::eOk;
}

Kova::ErrorStatus OxaDbWall::scaleBy(const OxaScaleInfo& info)
{
    // With sizes only, the end points stay put and just width, height and spacing grow: factor 2
    // turns a width of 0.2 into 0.4 on the same baseline. Other scalings go to the base class.
    if (!info.sizesOnly())
        return OxaDbEntity::scaleBy(info);
    const double f = info.uniformScale();
    if (!validWall(m_start, m_end, m_width * f, m_height * f))
        return Kova::eCannotScaleNonUniformly;
    assertWriteEnabled();
    m_width *= f;
    m_height *= f;
    m_hatch *= f;
    return Kova::eOk;
}

void OxaDbWall::list() const
{
    assertReadEnabled();
    OxaDbEntity::list();
    koutPrintf(L"          start point  X=%.4f  Y=%.4f  Z=%.4f\n", m_start.x, m_start.y, m_start.z);
    koutPrintf(L"            end point  X=%.4f  Y=%.4f  Z=%.4f\n", m_end.x, m_end.y, m_end.z);
    koutPrintf(L"          width %.4f, height %.4f\n", m_width, m_height);
}

// The order of these calls is the order of the filed values, so changing it would misread walls
// saved under the same version.
template <class Io> void OxaDbWall::fileFields(Io& io)
{
    io(m_start);
    io(m_end);
    io(m_width);
    io(m_height);
    io(m_hatch);
}

OXADB_FILING(OxaDbWall, OxaDbEntity, kWallVersion)

Kova::ErrorStatus OxaDbWall::dxfOutFields(KoDbDxfFiler* filer) const
{
    if (Kova::ErrorStatus es = OxaDbEntity::dxfOutFields(filer))
        return es;
    filer->writePoint3d(10, m_start);
    filer->writePoint3d(11, m_end);
    filer->writeDouble(40, m_width);
    filer->writeDouble(41, m_height);
    return filer->writeDouble(42, m_hatch);
}
