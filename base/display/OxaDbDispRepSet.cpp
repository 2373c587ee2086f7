/*
 * Registers the display representation classes and implements the set that groups them by object
 * id. The set holds ids, not open objects, and appendView keeps them free of nulls and duplicates.
 * Filing writes the base class data, a version and then the ids, and reading follows the same
 * order.
 */
#include "OxaDbDispRepSet.h"

#include "OxaDbFiling.h"

KORX_DEFINE_CREATABLE(OxaDbDispRep, OxaDbObject, L"OXA_DB_DISPREP", L"OxaBase70")
KORX_DEFINE_CREATABLE(OxaDbDispRepEditInPlaceProfile, OxaDbDispRep, L"OXA_DB_DISPREP_EIP_PROFILE", L"OxaBase70")
KORX_DEFINE_CREATABLE(OxaDbDispRepMvBlockRef, OxaDbDispRep, L"OXA_DB_DISPREP_MVBLOCKREF", L"OxaBase70")
KORX_DEFINE_CREATABLE(OxaDbDispRepLayoutCurve, OxaDbDispRep, L"OXA_DB_DISPREP_LAYOUTCURVE", L"OxaBase70")
KORX_DEFINE_CREATABLE(OxaDbDispRepSet, OxaDbObject, L"OXA_DB_DISPREP_SET", L"OxaBase70")
KORX_DEFINE_CREATABLE(OxaDbEditInPlaceProfile, OxaDbProfileGeo, L"OXA_DB_EIP_PROFILE", L"OxaBase70")

namespace {
constexpr std::int16_t kSetVersion = 1;
}

OxaDbDispRep::~OxaDbDispRep() = default;
OxaDbDispRepEditInPlaceProfile::~OxaDbDispRepEditInPlaceProfile() = default;
OxaDbDispRepMvBlockRef::~OxaDbDispRepMvBlockRef() = default;
OxaDbDispRepLayoutCurve::~OxaDbDispRepLayoutCurve() = default;
OxaDbDispRepSet::~OxaDbDispRepSet() = default;
OxaDbEditInPlaceProfile::~OxaDbEditInPlaceProfile() = default;

// Matches on the id alone; the representation itself is not opened.
bool OxaDbDispRepSet::findView(const KoDbObjectId& dispRepId) const
{
    assertReadEnabled();
    return m_views.contains(dispRepId);
}

// The null check precedes the write assertion. An id already present gives eDuplicateKey and
// leaves the order unchanged.
Kova::ErrorStatus OxaDbDispRepSet::appendView(const KoDbObjectId& dispRepId)
{
    if (dispRepId.isNull())
        return Kova::eNullObjectId;
    assertWriteEnabled();
    if (m_views.contains(dispRepId))
        return Kova::eDuplicateKey;
    m_views.append(dispRepId);
    return Kova::eOk;
}

// Returns the set's own array, not a copy, so a later appendView shows through the reference.
const KoDbObjectIdArray& OxaDbDispRepSet::views() const
{
    assertReadEnabled();
    return m_views;
}

// Stops at the first error, so the ids are not read after a failed base class or version read.
Kova::ErrorStatus OxaDbDispRepSet::dwgInFields(KoDbDwgFiler* filer)
{
    if (Kova::ErrorStatus es = OxaDbObject::dwgInFields(filer))
        return es;
    std::int16_t version = 0;
    if (Kova::ErrorStatus es = oxadb::readVersion(filer, kSetVersion, version))
        return es;
    return oxadb::readIds(filer, m_views);
}

// Any change to what is written here needs a matching change in dwgInFields and a higher
// kSetVersion.
Kova::ErrorStatus OxaDbDispRepSet::dwgOutFields(KoDbDwgFiler* filer) const
{
    if (Kova::ErrorStatus es = OxaDbObject::dwgOutFields(filer))
        return es;
    filer->writeInt16(kSetVersion);
    return oxadb::writeIds(filer, m_views);
}
