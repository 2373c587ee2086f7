/*
 * Stores a 2D profile, made of rings of lines and arcs, as a named record with an insertion point.
 * setProfile deep-copies the caller's rings, moving them if asked, and the filing methods write
 * and rebuild the same structure curve by curve. New rings are gathered in a local profile and
 * then transferred, so m_profile changes only when the whole set is ready.
 */
#include "OxaDbProfileDef.h"

#include "db/KoDbFiler.h"
#include "ge/KoGeInterval.h"

#include <cmath>

KORX_DEFINE_CREATABLE(OxaDbProfileDef, OxaDbDictRecord, L"OXA_DB_PROFILE_DEF", L"OxaBase70")
KORX_DEFINE_CREATABLE(OxaDictProfileDef, OxaDict, L"OXA_DICT_PROFILE_DEF", L"OxaBase70")

namespace {

constexpr std::int16_t kProfileVersion = 1;
// These tags are stored in drawings, so their values must not change; a new curve kind needs a new
// tag and a branch in moved and in both filing methods.
constexpr std::int8_t kLine = 1, kArc = 2;

KoGePoint2d shifted(const KoGePoint2d& p, const KoGeVector2d& by)
{
    return p + by;
}

// The curve moved by a vector; null for a kind a profile does not hold.
KoGeCurve2d* moved(const KoGeCurve2d& c, const KoGeVector2d& by)
{
    if (c.type() == KoGe::kLineSeg2d) {
        const auto& s = static_cast<const KoGeLineSeg2d&>(c);
        return new KoGeLineSeg2d(shifted(s.startPoint(), by), shifted(s.endPoint(), by));
    }
    if (c.type() == KoGe::kCircArc2d) {
        const auto& a = static_cast<const KoGeCircArc2d&>(c);
        // Only the centre moves; radius, angles, reference direction and sense do not depend on
        // position.
        return new KoGeCircArc2d(shifted(a.center(), by), a.radius(), a.startAng(), a.endAng(), a.refVec(),
                                 a.isClockWise());
    }
    return nullptr;
}

} // namespace

OxaDbProfileDef::~OxaDbProfileDef() = default;
OxaDictProfileDef::~OxaDictProfileDef() = default;

Kova::ErrorStatus OxaDbProfileDef::setProfile(const OxaGeProfile& profile, const KoGePoint2d& insertionPoint,
                                              bool moveToInsertionPoint)
{
    // An invalid profile is refused before the record is touched.
    if (!profile.isValidProfile(false))
        return Kova::eInvalidInput;
    assertWriteEnabled();
    // The move brings the insertion point to the origin. With insertion point (3,4) the vector is
    // (-3,-4), so a corner at (5,4) is stored as (2,0).
    const KoGeVector2d by = moveToInsertionPoint ? KoGePoint2d(0, 0) - insertionPoint : KoGeVector2d(0, 0);
    OxaGeProfile copy;
    for (int r = 0; r < profile.numRings(); ++r) {
        auto* ring = new OxaGeRing();
        // Each curve is made anew, so the record shares no curve with the caller's profile.
        for (int i = 0; i < profile.ringAt(r)->numCurves(); ++i)
            ring->appendCurve(moved(*profile.ringAt(r)->curveAt(i), by));
        ring->setVoid(profile.ringAt(r)->isVoid());
        copy.addRing(ring);
    }
    m_profile.transferRingsFrom(copy);
    // Kept as the caller gave it, even when the curves were moved to the origin.
    m_insertion = insertionPoint;
    return Kova::eOk;
}

const OxaGeProfile& OxaDbProfileDef::profile() const
{
    assertReadEnabled();
    return m_profile;
}

KoGePoint2d OxaDbProfileDef::insertionPoint() const
{
    assertReadEnabled();
    return m_insertion;
}

Kova::ErrorStatus OxaDbProfileDef::dwgOutFields(KoDbDwgFiler* f) const
{
    if (Kova::ErrorStatus es = OxaDbDictRecord::dwgOutFields(f))
        return es;
    // Layout: version, insertion point, ring count, then for each ring its void flag, curve count
    // and tagged curves. dwgInFields reads in exactly this order.
    f->writeInt16(kProfileVersion);
    f->writePoint2d(m_insertion);
    f->writeUInt32(static_cast<std::uint32_t>(m_profile.numRings()));
    for (int r = 0; r < m_profile.numRings(); ++r) {
        const OxaGeRing& ring = *m_profile.ringAt(r);
        f->writeBool(ring.isVoid());
        f->writeUInt32(static_cast<std::uint32_t>(ring.numCurves()));
        for (int i = 0; i < ring.numCurves(); ++i) {
            const KoGeCurve2d& c = *ring.curveAt(i);
            if (c.type() == KoGe::kCircArc2d) {
                const auto& a = static_cast<const KoGeCircArc2d&>(c);
                f->writeInt8(kArc);
                f->writePoint2d(a.center());
                f->writeDouble(a.radius());
                f->writeDouble(a.startAng());
                f->writeDouble(a.endAng());
                // The angles are measured from the reference vector, so the arc cannot be rebuilt
                // without it.
                f->writeVector2d(a.refVec());
                f->writeBool(a.isClockWise());
            } else {
                // What is not an arc is taken to be a line segment, which the cast relies on; a
                // profile must hold no other kind.
                const auto& s = static_cast<const KoGeLineSeg2d&>(c);
                f->writeInt8(kLine);
                f->writePoint2d(s.startPoint());
                f->writePoint2d(s.endPoint());
            }
        }
    }
    return f->filerStatus();
}

Kova::ErrorStatus OxaDbProfileDef::dwgInFields(KoDbDwgFiler* f)
{
    if (Kova::ErrorStatus es = OxaDbDictRecord::dwgInFields(f))
        return es;
    std::int16_t version = 0;
    f->readInt16(&version);
    // Only the current version is accepted. The zero set above is no valid version, so a read that
    // leaves it unset ends here too.
    if (version != kProfileVersion)
        return Kova::eDwgObjectImproperlyRead;
    OxaGeProfile read;
    f->readPoint2d(&m_insertion);
    std::uint32_t rings = 0;
    // The limit passed with the count is 0x100000, or 1048576; the same one is used for the curves
    // of each ring.
    if (Kova::ErrorStatus es = f->readCount(&rings, 0x100000))
        return es;
    for (std::uint32_t r = 0; r < rings && f->filerStatus() == Kova::eOk; ++r) {
        auto* ring = new OxaGeRing();
        // Handed to the local profile before its curves are read, so the early returns below need
        // not delete the ring.
        read.addRing(ring);
        bool isVoid = false;
        std::uint32_t curves = 0;
        f->readBool(&isVoid);
        ring->setVoid(isVoid);
        if (Kova::ErrorStatus es = f->readCount(&curves, 0x100000))
            return es;
        for (std::uint32_t i = 0; i < curves && f->filerStatus() == Kova::eOk; ++i) {
            // Zero matches neither tag, so a kind that was not read ends in the refusal below.
            std::int8_t kind = 0;
            f->readInt8(&kind);
            if (kind == kArc) {
                KoGePoint2d centre;
                double radius = 0, start = 0, end = 0;
                KoGeVector2d ref;
                bool clockwise = false;
                f->readPoint2d(&centre);
                f->readDouble(&radius);
                f->readDouble(&start);
                f->readDouble(&end);
                f->readVector2d(&ref);
                f->readBool(&clockwise);
                // An arc needs a positive, finite radius and a reference direction with some
                // length. The negated test catches NaN as well, before any arc is built from such
                // values.
                if (!(radius > 0) || !std::isfinite(radius) || ref.isZeroLength())
                    return Kova::eDwgObjectImproperlyRead;
                ring->appendCurve(new KoGeCircArc2d(centre, radius, start, end, ref, clockwise));
            } else if (kind == kLine) {
                KoGePoint2d a, b;
                f->readPoint2d(&a);
                f->readPoint2d(&b);
                ring->appendCurve(new KoGeLineSeg2d(a, b));
            } else {
                return Kova::eDwgObjectImproperlyRead;
            }
        }
    }
    // The loops stop quietly on a filer error, so the status must be tested here, before a
    // half-read profile could replace the old one.
    if (Kova::ErrorStatus es = f->filerStatus())
        return es;
    m_profile.transferRingsFrom(read);
    return Kova::eOk;
}
