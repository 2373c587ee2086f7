/*
 * Holds an upright column as a base point, width, depth, height and rotation, and draws,
 * transforms, lists and files it. A depth of exactly 0 marks a round column, whose width is then
 * its diameter; drawing, listing and isRound all rely on that. One validity test stands before
 * construction, set and drawing. The base point is the centre of the section at the column's foot,
 * and the shapes are built outward and upward from it.
 */
#include "OxaDbColumn.h"

#include "OxaDbFiling.h"
#include "OxaStreamKova.h"
#include "db/KoDbFiler.h"
#include "ed/KoutPrintf.h"

#include <cmath>

KORX_DEFINE_CREATABLE(OxaDbColumn, OxaDbEntity, L"OXA_DB_COLUMN", L"OxaBase70")

namespace {

constexpr std::int16_t kColumnVersion = 1;

// Depth may be 0, but width and height may not. NaN and infinity are refused too: 400 by 0 by 2800
// passes, a depth of -1 does not.
bool validColumn(double width, double depth, double height, double rotation)
{
    return width > 0 && height > 0 && depth >= 0 && std::isfinite(width) && std::isfinite(depth) &&
           std::isfinite(height) && std::isfinite(rotation);
}

} // namespace

OxaDbColumn::OxaDbColumn(const KoGePoint3d& base, double width, double depth, double height, double rotation)
{
    // A constructor has no status to return, so refused arguments leave all the members, the base
    // included, at their initial values.
    if (validColumn(width, depth, height, rotation)) {
        m_base = base;
        m_width = width;
        m_depth = depth;
        m_height = height;
        m_rotation = rotation;
    }
}

OxaDbColumn::~OxaDbColumn() = default;

KoGePoint3d OxaDbColumn::basePoint() const
{
    assertReadEnabled();
    return m_base;
}

double OxaDbColumn::width() const
{
    assertReadEnabled();
    return m_width;
}

double OxaDbColumn::depth() const
{
    assertReadEnabled();
    return m_depth;
}

double OxaDbColumn::height() const
{
    assertReadEnabled();
    return m_height;
}

double OxaDbColumn::rotation() const
{
    assertReadEnabled();
    return m_rotation;
}

bool OxaDbColumn::isRound() const
{
    assertReadEnabled();
    return m_depth == 0;
}

std::wstring OxaDbColumn::tag() const
{
    assertReadEnabled();
    return m_tag;
}

Kova::ErrorStatus OxaDbColumn::getDescription(std::wstring& text) const
{
    text = tag();
    return Kova::eOk;
}

Kova::ErrorStatus OxaDbColumn::set(const KoGePoint3d& base, double width, double depth, double height,
                                   double rotation)
{
    // Tested before anything is assigned, so a refused call leaves the column as it was.
    if (!validColumn(width, depth, height, rotation))
        return Kova::eInvalidInput;
    assertWriteEnabled();
    m_base = base;
    m_width = width;
    m_depth = depth;
    m_height = height;
    m_rotation = rotation;
    return Kova::eOk;
}

Kova::ErrorStatus OxaDbColumn::setTag(const wchar_t* tag)
{
    assertWriteEnabled();
    m_tag = tag ? tag : L"";
    return Kova::eOk;
}

Kova::ErrorStatus OxaDbColumn::getInsertCoordSystem(KoGeMatrix3d& ics) const
{
    assertReadEnabled();
    // The right factor acts first: turn about the origin, then move to the base. Swapped, the base
    // point itself would swing around the origin.
    ics = KoGeMatrix3d::translation(m_base - KoGePoint3d::kOrigin) *
          KoGeMatrix3d::rotation(m_rotation, KoGeVector3d::kZAxis);
    return Kova::eOk;
}

void OxaDbColumn::drawRepresentation(OxaStreamKova* s, OxaDispRepKind rep)
{
    assertReadEnabled();
    // The values do not come from set alone (transformBy scales them), so they are tested again;
    // an invalid column draws nothing.
    if (!validColumn(m_width, m_depth, m_height, m_rotation))
        return;
    const KoGeVector3d x(std::cos(m_rotation), std::sin(m_rotation), 0);
    const KoGeVector3d y = KoGeVector3d::kZAxis.crossProduct(x);
    const KoGeVector3d up = KoGeVector3d::kZAxis * m_height;
    const bool round = m_depth == 0;
    // Half sizes, measured from the centre. Width 400 and depth 300 give 200 and 150; width 400
    // and depth 0 give 200 both ways, the radius.
    const double hx = m_width / 2, hy = round ? m_width / 2 : m_depth / 2;
    auto at = [&](double a, double b) { return m_base + x * a + y * b; };
    // The corners run around the section in order, so neighbours form the sides, and 0-2 and 1-3
    // the diagonals.
    const KoGePoint3d c[4] = {at(-hx, -hy), at(hx, -hy), at(hx, hy), at(-hx, hy)};

    switch (rep) {
    case OxaDispRepKind::kPlan:
        if (round) {
            s->circle(m_base, hx);
            s->line(at(-hx, 0), at(hx, 0));
            s->line(at(0, -hy), at(0, hy));
        } else {
            s->polyline(c, 4, true);
            s->line(c[0], c[2]);
            s->line(c[1], c[3]);
        }
        if (s->forScreen()) {
            // The tag beside the column: screen only.
            s->pushColor(2);
            // Placed a fifth beyond the corner along the column's own axes: half sizes 200 and 150
            // put it at 240 and 180. An empty tag shows as C.
            s->text(at(hx * 1.2, hy * 1.2), x, hy / 2, m_tag.empty() ? L"C" : m_tag.c_str());
            s->popColor();
        }
        break;
    case OxaDispRepKind::kModel:
        if (round) {
            s->circle(m_base, hx);
            s->circle(m_base + up, hx);
            // Four uprights at the quarter points stand for the curved side.
            for (const KoGePoint3d& p : {at(hx, 0), at(0, hy), at(-hx, 0), at(0, -hy)})
                s->line(p, p + up);
        } else {
            const KoGePoint3d t[4] = {c[0] + up, c[1] + up, c[2] + up, c[3] + up};
            s->polyline(c, 4, true);
            s->polyline(t, 4, true);
            for (int i = 0; i < 4; ++i)
                s->line(c[i], t[i]);
        }
        break;
    case OxaDispRepKind::kElevation: {
        // A flat outline through the centre along the width, so depth does not show.
        const KoGePoint3d f[4] = {at(-hx, 0), at(hx, 0), at(hx, 0) + up, at(-hx, 0) + up};
        s->polyline(f, 4, true);
        break;
    }
    }
}

Kova::ErrorStatus OxaDbColumn::transformBy(const KoGeMatrix3d& m)
{
    const double scale = uprightUniformScale(m);
    // Written as a negation so that NaN is refused as well as zero and negative scales.
    if (!(scale > 0))
        return Kova::eCannotScaleNonUniformly;
    // Taken from the old rotation before it is overwritten. Scale does not disturb the angle:
    // rotation 0, turned 90 degrees and doubled, gives (0, 2), and atan2(2, 0) is 90 degrees.
    const KoGeVector3d x = m * KoGeVector3d(std::cos(m_rotation), std::sin(m_rotation), 0);
    assertWriteEnabled();
    m_base = m * m_base;
    m_rotation = std::atan2(x.y, x.x);
    m_width *= scale;
    // Zero stays zero, so a round column stays round.
    m_depth *= scale;
    m_height *= scale;
    return Kova::eOk;
}

void OxaDbColumn::list() const
{
    assertReadEnabled();
    OxaDbEntity::list();
    koutPrintf(L"           base point  X=%.4f  Y=%.4f  Z=%.4f\n", m_base.x, m_base.y, m_base.z);
    if (m_depth == 0)
        koutPrintf(L"          diameter %.4f, height %.4f\n", m_width, m_height);
    else
        koutPrintf(L"          width %.4f, depth %.4f, height %.4f\n", m_width, m_depth, m_height);
}

// The order of these calls is the order of the stored fields; changing it would misread columns
// already saved.
template <class Io> void OxaDbColumn::fileFields(Io& io)
{
    io(m_base);
    io(m_width);
    io(m_depth);
    io(m_height);
    io(m_rotation);
    io(m_tag);
}

OXADB_FILING(OxaDbColumn, OxaDbEntity, kColumnVersion)

Kova::ErrorStatus OxaDbColumn::dxfOutFields(KoDbDxfFiler* filer) const
{
    if (Kova::ErrorStatus es = OxaDbEntity::dxfOutFields(filer))
        return es;
    filer->writePoint3d(10, m_base);
    filer->writeDouble(40, m_width);
    filer->writeDouble(41, m_depth);
    filer->writeDouble(42, m_height);
    filer->writeDouble(50, m_rotation);
    return filer->writeString(1, m_tag);
}
