/*
 * Registers the display representation and in-place edit profile classes, and implements the set
 * of representations. The set is an ordered list of object ids, without nulls or repeats as long
 * as it is filled through appendView. It is filed as a version, a count and the ids.
 */
#include "OxaDbDispRepSet.h"

#include "OxaDbFiling.h"

KORX_DEFINE_CREATABLE(OxaDbDispRep, OxaDbObject, L"OXA_DB_DISPREP", L"OxaBase70")
KORX_DEFINE_CREATABLE(OxaDbDispRepEditInPlaceProfile, OxaDbDispRep, L"OXA_DB_DISPREP_EIP_PROFILE", L"OxaBase70")
KORX_DEFINE_CREATABLE(OxaDbDispRepSet, OxaDbObject, L"OXA_DB_DISPREP_SET", L"OxaBase70")
KORX_DEFINE_CREATABLE(OxaDbEditInPlaceProfile, OxaDbEntity, L"OXA_DB_EIP_PROFILE", L"OxaBase70")

namespace {
constexpr std::int16_t kSetVersion = 1;
}

OxaDbDispRep::~OxaDbDispRep() = default;
OxaDbDispRepEditInPlaceProfile::~OxaDbDispRepEditInPlaceProfile() = default;
OxaDbDispRepSet::~OxaDbDispRepSet() = default;
OxaDbEditInPlaceProfile::~OxaDbEditInPlaceProfile() = default;

bool OxaDbDispRepSet::findView(const KoDbObjectId& dispRepId) const
{
    assertReadEnabled();
    return m_views.contains(dispRepId);
}

Kova::ErrorStatus OxaDbDispRepSet::appendView(const KoDbObjectId& dispRepId)
{
    // Both refusals leave the list as it was: a null id is turned away before the object is marked
    // as changed, a repeated one just after.
    if (dispRepId.isNull())
        return Kova::eNullObjectId;
    assertWriteEnabled();
    if (m_views.contains(dispRepId))
        return Kova::eDuplicateKey;
    m_views.append(dispRepId);
    return Kova::eOk;
}

// Returns the list itself, not a copy, so a later appendView shows through the reference.
const KoDbObjectIdArray& OxaDbDispRepSet::views() const
{
    assertReadEnabled();
    return m_views;
}

Kova::ErrorStatus OxaDbDispRepSet::dwgInFields(KoDbDwgFiler* filer)
{
    if (Kova::ErrorStatus es = OxaDbObject::dwgInFields(filer))
        return es;
    std::int16_t version = 0;
    if (Kova::ErrorStatus es = oxadb::readVersion(filer, kSetVersion, version))
        return es;
    std::uint32_t n = 0;
    if (Kova::ErrorStatus es = filer->readCount(&n))
        return es;
    KoDbObjectIdArray views;
    // Stops at the first filer error, so a count larger than the stored data does not run to its
    // end.
    for (std::uint32_t i = 0; i < n && filer->filerStatus() == Kova::eOk; ++i) {
        KoDbObjectId id;
        filer->readSoftPointerId(&id);
        views.append(id);
    }
    if (Kova::ErrorStatus es = filer->filerStatus())
        return es;
    // The old list is replaced only when every id was read without error.
    m_views = views;
    return Kova::eOk;
}

Kova::ErrorStatus OxaDbDispRepSet::dwgOutFields(KoDbDwgFiler* filer) const
{
    if (Kova::ErrorStatus es = OxaDbObject::dwgOutFields(filer))
        return es;
    filer->writeInt16(kSetVersion);
    filer->writeUInt32(static_cast<std::uint32_t>(m_views.length()));
    // Soft pointers: the set refers to the representations but does not own them.
    for (const KoDbObjectId& id : m_views)
        filer->writeSoftPointerId(id);
    return filer->filerStatus();
}
