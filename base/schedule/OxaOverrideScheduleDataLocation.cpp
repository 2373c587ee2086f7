#include "OxaOverrideScheduleDataLocation.h"

#include "OxaDbEntity.h"
#include "OxaDbFiling.h"
#include "OxaScheduleDataUtils.h"
#include "db/KoDbDictionary.h"
#include "db/KoDbFiler.h"
#include "db/KoDbObjectPointer.h"

#include <cmath>

KORX_DEFINE_CREATABLE(OxaOverrideScheduleDataLocation, OxaDbObject, L"OXA_OVERRIDE_SCHEDULE_DATA_LOCATION",
                      L"OxaBase70")

namespace {
constexpr std::int16_t kLocationVersion = 1;

bool isFinite(const KoGePoint3d& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}
} // namespace

OxaOverrideScheduleDataLocation::~OxaOverrideScheduleDataLocation() = default;

KoGePoint3d OxaOverrideScheduleDataLocation::location() const
{
    assertReadEnabled();
    return m_location;
}

Kova::ErrorStatus OxaOverrideScheduleDataLocation::setLocation(const KoGePoint3d& location)
{
    if (!isFinite(location))
        return Kova::eInvalidInput;
    assertWriteEnabled();
    m_location = location;
    return Kova::eOk;
}

Kova::ErrorStatus OxaOverrideScheduleDataLocation::dwgOutFields(KoDbDwgFiler* f) const
{
    if (Kova::ErrorStatus es = OxaDbObject::dwgOutFields(f))
        return es;
    f->writeInt16(kLocationVersion);
    f->writePoint3d(m_location);
    return f->filerStatus();
}

Kova::ErrorStatus OxaOverrideScheduleDataLocation::dwgInFields(KoDbDwgFiler* f)
{
    if (Kova::ErrorStatus es = OxaDbObject::dwgInFields(f))
        return es;
    std::int16_t version = 0;
    if (Kova::ErrorStatus es = oxadb::readVersion(f, kLocationVersion, version))
        return es;
    KoGePoint3d at;
    f->readPoint3d(&at);
    if (Kova::ErrorStatus es = f->filerStatus())
        return es;
    m_location = at;
    return Kova::eOk;
}

Kova::ErrorStatus OxaScheduleDataUtils::getDataLocationOverride(const OxaDbEntity* entity,
                                                                OxaOverrideScheduleDataLocation*& locationOverride,
                                                                KoDb::OpenMode mode)
{
    locationOverride = nullptr;
    if (!entity)
        return Kova::eNullObjectPointer;
    const KoDbObjectId ext = entity->extensionDictionary();
    if (ext.isNull())
        return Kova::eOk;
    KoDbObjectPointer<KoDbDictionary> dict(ext, KoDb::kForRead);
    if (dict.openStatus() != Kova::eOk)
        return dict.openStatus();
    KoDbObjectId id;
    if (dict->getAt(OxaOverrideScheduleDataLocation::dictionaryKey(), id) != Kova::eOk)
        return Kova::eOk;
    KoDbObject* obj = nullptr;
    if (Kova::ErrorStatus es = kodbOpenObject(obj, id, mode))
        return es;
    locationOverride = OxaOverrideScheduleDataLocation::cast(obj);
    if (!locationOverride) {
        // Another object under the key is no override.
        obj->close();
    }
    return Kova::eOk;
}

Kova::ErrorStatus OxaScheduleDataUtils::setDataLocationOverride(OxaDbEntity* entity, const KoGePoint3d& location)
{
    if (!entity)
        return Kova::eNullObjectPointer;
    OxaOverrideScheduleDataLocation* existing = nullptr;
    if (Kova::ErrorStatus es = getDataLocationOverride(entity, existing, KoDb::kForWrite))
        return es;
    if (existing) {
        Kova::ErrorStatus es = existing->setLocation(location);
        existing->close();
        return es;
    }
    if (!isFinite(location))
        return Kova::eInvalidInput;
    if (entity->extensionDictionary().isNull())
        if (Kova::ErrorStatus es = entity->createExtensionDictionary())
            return es;
    KoDbObjectPointer<KoDbDictionary> dict(entity->extensionDictionary(), KoDb::kForWrite);
    if (dict.openStatus() != Kova::eOk)
        return dict.openStatus();
    KoDbObjectPointer<OxaOverrideScheduleDataLocation> made(new OxaOverrideScheduleDataLocation(location));
    KoDbObjectId id;
    if (Kova::ErrorStatus es = dict->setAt(OxaOverrideScheduleDataLocation::dictionaryKey(), made, id))
        return es;
    return made.close();
}
