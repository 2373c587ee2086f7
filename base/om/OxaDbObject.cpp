/*
 * Supplies the shared filing base for database objects and a tracker that counts what happens to
 * the objects it watches. The tracker registers its own object id as a persistent reactor on a
 * target and keeps the target's id in a list. Later notices from those targets raise its change
 * and erasure counts. The list is filed after a version number; the counts are not filed.
 */
#include "OxaDbObject.h"

#include "OxaDbFiling.h"
#include "db/KoDbFiler.h"
#include "db/KoDbObjectPointer.h"

#include <algorithm>

KORX_DEFINE(OxaDbObject, KoDbObject)
KORX_DEFINE_CREATABLE(OxaDbNotificationTracker, OxaDbObject, L"OXA_DB_NOTIFICATION_TRACKER", L"OxaBase70")

namespace {
constexpr std::int16_t kObjectVersion = 1;
constexpr std::int16_t kTrackerVersion = 1;
} // namespace

OxaDbObject::~OxaDbObject() = default;

// Ignores the scale and reports success, so by itself this leaves the object as it was.
Kova::ErrorStatus OxaDbObject::unitScale(const OxaScaleInfo&)
{
    return Kova::eOk;
}

OXADB_VERSION_FILING(OxaDbObject, KoDbObject, kObjectVersion)

Kova::ErrorStatus OxaDbObject::dxfOutFields(KoDbDxfFiler* filer) const
{
    if (Kova::ErrorStatus es = KoDbObject::dxfOutFields(filer))
        return es;
    return filer->writeInt16(70, kObjectVersion);
}

OxaDbNotificationTracker::~OxaDbNotificationTracker() = default;

// The target is dealt with before the list, so an id that cannot be opened leaves the list as it
// was.
Kova::ErrorStatus OxaDbNotificationTracker::track(KoDbObjectId id)
{
    if (id.isNull() || id == objectId())
        return Kova::eInvalidInput;
    if (id.database() != database())
        return Kova::eWrongDatabase;
    KoDbObject* obj = nullptr;
    if (Kova::ErrorStatus es = kodbOpenObject(obj, id, KoDb::kForWrite))
        return es;
    // The reactor and the list entry are tested separately, so tracking an id twice leaves one of
    // each, and a missing half is restored.
    if (!obj->hasPersistentReactor(objectId()))
        obj->addPersistentReactor(objectId());
    obj->close();
    assertWriteEnabled();
    if (!m_tracked.contains(id))
        m_tracked.append(id);
    return Kova::eOk;
}

// An id that is not listed gives eKeyNotFound. Once the entry is gone the result is eOk, even if
// the target no longer opens and its reactor could not be removed.
Kova::ErrorStatus OxaDbNotificationTracker::untrack(KoDbObjectId id)
{
    int at = -1;
    if (!m_tracked.find(id, at))
        return Kova::eKeyNotFound;
    assertWriteEnabled();
    m_tracked.removeAt(at);
    KoDbObject* obj = nullptr;
    if (kodbOpenObject(obj, id, KoDb::kForWrite, true) == Kova::eOk) {
        obj->removePersistentReactor(objectId());
        obj->close();
    }
    return Kova::eOk;
}

// Only the counts return to zero; the tracked ids and their reactors stay.
void OxaDbNotificationTracker::resetCounts()
{
    m_changes = 0;
    m_erasures = 0;
}

void OxaDbNotificationTracker::modified(const KoDbObject*)
{
    ++m_changes;
}

void OxaDbNotificationTracker::erased(const KoDbObject*, bool erasing)
{
    // A notice with erasing false neither raises nor lowers the count: erase, restore, erase again
    // gives 2.
    if (erasing)
        ++m_erasures;
}

Kova::ErrorStatus OxaDbNotificationTracker::dwgInFields(KoDbDwgFiler* filer)
{
    if (Kova::ErrorStatus es = OxaDbObject::dwgInFields(filer))
        return es;
    std::int16_t version = 0;
    if (Kova::ErrorStatus es = oxadb::readVersion(filer, kTrackerVersion, version))
        return es;
    return oxadb::readIds(filer, m_tracked);
}

Kova::ErrorStatus OxaDbNotificationTracker::dwgOutFields(KoDbDwgFiler* filer) const
{
    if (Kova::ErrorStatus es = OxaDbObject::dwgOutFields(filer))
        return es;
    filer->writeInt16(kTrackerVersion);
    return oxadb::writeIds(filer, m_tracked);
}

Kova::ErrorStatus OxaDbObject::getDescription(std::wstring& text) const
{
    assertReadEnabled();
    text.clear();
    return Kova::eOk;
}
