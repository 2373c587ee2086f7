/*
 * Answers explode and extents requests from the proxy data it holds, and draws itself by exploding
 * that data into temporary parts.
 */
#include "db/file/KoDbProxyEntity.h"

#include "db/KoDbExtents.h"
#include "gi/KoGiWorldDraw.h"

KORX_DEFINE_CREATABLE(KoDbProxyEntity, KoDbEntity, nullptr, nullptr)

KoDbProxyEntity::KoDbProxyEntity() { m_data.cls.entity = true; }
KoDbProxyEntity::~KoDbProxyEntity() = default;

Kova::ErrorStatus KoDbProxyEntity::explode(KoRxObjectArray& entitySet) const
{
    assertReadEnabled();
    return m_data.explode(database(), entitySet);
}

Kova::ErrorStatus KoDbProxyEntity::getGeomExtents(KoDbExtents& ext) const
{
    assertReadEnabled();
    return m_data.extents(ext);
}

bool KoDbProxyEntity::worldDraw(KoGiWorldDraw* wd)
{
    KoRxObjectArray parts;
    if (m_data.explode(database(), parts) != Kova::eOk)
        return true;
    // This loop owns the parts and deletes each once drawn; the unchecked cast relies on explode
    // yielding entities only.
    for (KoRxObject* o : parts) {
        static_cast<KoDbEntity*>(o)->worldDraw(wd);
        delete o;
    }
    return true;
}
