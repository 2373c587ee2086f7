/*
 * Gives an entity an optional base profile, which it owns, draws, lists and files. The profile is
 * flat, and drawing places it in space through the entity's coordinate system. Where no profile is
 * set, drawing falls back on the base class and filing stores only a flag.
 */
#include "OxaDbProfileGeo.h"

#include "OxaStreamKova.h"
#include "db/KoDbFiler.h"
#include "ed/KoutPrintf.h"
#include "ge/KoGeCurve2d.h"

KORX_DEFINE(OxaDbProfileGeo, OxaDbGeo)

namespace {
constexpr std::int16_t kProfileGeoVersion = 1;
}

OxaDbProfileGeo::~OxaDbProfileGeo() = default;

// Null when no profile is set. The pointer stays owned by the entity and dies when setBaseProfile
// or a read replaces the profile.
const OxaGeProfile* OxaDbProfileGeo::baseProfilePtr() const
{
    assertReadEnabled();
    return m_profile.get();
}

OxaGeProfile* OxaDbProfileGeo::baseProfileForWrite()
{
    // An entity not open for write gives null here, before the assertion is reached.
    if (!isWriteEnabled())
        return nullptr;
    // Called before the pointer is handed out, because edits made through it do not pass through
    // this class again.
    assertWriteEnabled();
    return m_profile.get();
}

Kova::ErrorStatus OxaDbProfileGeo::setBaseProfile(const OxaGeProfile& profile)
{
    assertWriteEnabled();
    // Stores a copy, so the caller's profile stays independent of the entity.
    m_profile = std::make_unique<OxaGeProfile>(profile);
    return Kova::eOk;
}

void OxaDbProfileGeo::drawRepresentation(OxaStreamKova* stream, OxaDispRepKind rep)
{
    assertReadEnabled();
    if (!m_profile) {
        OxaDbGeo::drawRepresentation(stream, rep);
        return;
    }
    KoGeMatrix3d ecs;
    getEcs(ecs);
    // Segments are streamed in the profile's own plane. The transform must be popped after the
    // loop, or whatever is drawn next would be displaced too.
    stream->pushXform(ecs);
    for (int r = 0; r < m_profile->numRings(); ++r)
        for (int i = 0; i < m_profile->ringAt(r)->numCurves(); ++i)
            if (m_profile->ringAt(r)->isSegmentVisible(i))
                m_profile->streamSegment(*stream, r, i);
    stream->popXform();
}

void OxaDbProfileGeo::list() const
{
    OxaDbGeo::list();
    if (!m_profile)
        return;
    koutPrintf(L"              profile  %d ring(s), area %.4f\n", m_profile->numRings(), m_profile->area());
    for (int r = 0; r < m_profile->numRings(); ++r) {
        const OxaGeRing* ring = m_profile->ringAt(r);
        // Rings are counted from 1 for the reader, while ringAt counts from 0.
        koutPrintf(L"           %s ring %d:", ring->isVoid() ? L"void" : L"outer", r + 1);
        for (int i = 0; i < ring->numCurves(); ++i) {
            // Each curve is listed by its start point alone, since in a closed ring the next
            // curve's start is its end.
            KoGePoint2d p;
            ring->curveAt(i)->hasStartPoint(p);
            koutPrintf(L" %.4f,%.4f%s", p.x, p.y, dynamic_cast<const KoGeLineSeg2d*>(ring->curveAt(i)) ? L"" : L"(arc)");
        }
        koutPrintf(L"\n");
    }
}

Kova::ErrorStatus OxaDbProfileGeo::dwgOutFields(KoDbDwgFiler* f) const
{
    if (Kova::ErrorStatus es = OxaDbGeo::dwgOutFields(f))
        return es;
    f->writeInt16(kProfileGeoVersion);
    // Tells the reader whether rings follow, since an entity without a profile is valid.
    f->writeBool(m_profile != nullptr);
    if (m_profile)
        return m_profile->dwgOutRings(f, true);
    return f->filerStatus();
}

Kova::ErrorStatus OxaDbProfileGeo::dwgInFields(KoDbDwgFiler* f)
{
    if (Kova::ErrorStatus es = OxaDbGeo::dwgInFields(f))
        return es;
    std::int16_t version = 0;
    f->readInt16(&version);
    if (version < 1 || version > kProfileGeoVersion)
        return Kova::eDwgObjectImproperlyRead;
    bool hasProfile = false;
    f->readBool(&hasProfile);
    if (Kova::ErrorStatus es = f->filerStatus())
        return es;
    if (!hasProfile) {
        m_profile.reset();
        return Kova::eOk;
    }
    // A fresh profile takes the rings, so a failed read leaves the current one in place.
    auto read = std::make_unique<OxaGeProfile>();
    if (Kova::ErrorStatus es = read->dwgInRings(f, true))
        return es;
    m_profile = std::move(read);
    return Kova::eOk;
}

Kova::ErrorStatus OxaDbProfileGeo::dxfOutFields(KoDbDxfFiler* f) const
{
    return OxaDbGeo::dxfOutFields(f);
}
