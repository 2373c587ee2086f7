/*
 * Holds a named profile definition: rings of line and arc segments plus an insertion point.
 * setProfile rebuilds the given profile curve by curve, moved if asked, and the filing methods
 * store the insertion point ahead of the rings.
 */
#include "OxaDbProfileDef.h"

#include "db/KoDbFiler.h"
#include "ge/KoGeInterval.h"

#include <cmath>

KORX_DEFINE_CREATABLE(OxaDbProfileDef, OxaDbDictRecord, L"OXA_DB_PROFILE_DEF", L"OxaBase70")
KORX_DEFINE_CREATABLE(OxaDictProfileDef, OxaDict, L"OXA_DICT_PROFILE_DEF", L"OxaBase70")

namespace {

constexpr std::int16_t kProfileVersion = 1;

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
        // A move without a turn changes only the center, so radius, angles, reference vector and
        // direction carry over.
        const auto& a = static_cast<const KoGeCircArc2d&>(c);
        return new KoGeCircArc2d(shifted(a.center(), by), a.radius(), a.startAng(), a.endAng(), a.refVec(),
                                 a.isClockWise());
    }
    return nullptr;
}

} // namespace

OxaDbProfileDef::~OxaDbProfileDef() = default;
OxaDictProfileDef::~OxaDictProfileDef() = default;

// The profile is checked before the object is marked as changed, so a rejected one leaves it
// untouched. The caller's profile is only read.
Kova::ErrorStatus OxaDbProfileDef::setProfile(const OxaGeProfile& profile, const KoGePoint2d& insertionPoint,
                                              bool moveToInsertionPoint)
{
    if (!profile.isValidProfile(false))
        return Kova::eInvalidInput;
    assertWriteEnabled();
    // With the insertion point at (3,2) the shift is (-3,-2), so a corner at (5,2) is stored at
    // (2,0). m_insertion still records (3,2).
    const KoGeVector2d by = moveToInsertionPoint ? KoGePoint2d(0, 0) - insertionPoint : KoGeVector2d(0, 0);
    OxaGeProfile copy;
    for (int r = 0; r < profile.numRings(); ++r) {
        auto* ring = new OxaGeRing();
        for (int i = 0; i < profile.ringAt(r)->numCurves(); ++i)
            ring->appendCurve(moved(*profile.ringAt(r)->curveAt(i), by));
        ring->setVoid(profile.ringAt(r)->isVoid());
        copy.addRing(ring);
    }
    // The old rings are replaced only now, after the whole copy has been built.
    m_profile.transferRingsFrom(copy);
    m_insertion = insertionPoint;
    return Kova::eOk;
}

// Returns the member itself, not a copy, so a later setProfile changes what the reference shows.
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
    f->writeInt16(kProfileVersion);
    f->writePoint2d(m_insertion);
    return m_profile.dwgOutRings(f, false);
}

Kova::ErrorStatus OxaDbProfileDef::dwgInFields(KoDbDwgFiler* f)
{
    if (Kova::ErrorStatus es = OxaDbDictRecord::dwgInFields(f))
        return es;
    std::int16_t version = 0;
    f->readInt16(&version);
    // Only the exact current version is accepted; a lower number is refused as well as a higher
    // one.
    if (version != kProfileVersion)
        return Kova::eDwgObjectImproperlyRead;
    // Kept aside until the rings have been read, so a failed read does not change m_insertion.
    KoGePoint2d insertion;
    f->readPoint2d(&insertion);
    if (Kova::ErrorStatus es = f->filerStatus())
        return es;
    if (Kova::ErrorStatus es = m_profile.dwgInRings(f, false))
        return es;
    m_insertion = insertion;
    return Kova::eOk;
}
