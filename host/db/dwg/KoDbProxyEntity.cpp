#include "db/file/KoDbProxyEntity.h"

#include "db/KoDbExtents.h"
#include "gi/KoGiWorldDraw.h"

KORX_DEFINE_CREATABLE(KoDbProxyEntity, KoDbEntity, nullptr, nullptr)

KoDbProxyEntity::KoDbProxyEntity() { m_data.cls.entity = true; }
KoDbProxyEntity::~KoDbProxyEntity() = default;

int KoDbProxyEntity::proxyFlags() const
{
    assertReadEnabled();
    return m_data.cls.proxyFlags;
}

std::wstring KoDbProxyEntity::originalClassName() const { return m_data.cls.name; }
std::wstring KoDbProxyEntity::originalDxfName() const { return m_data.cls.dxfName; }
std::wstring KoDbProxyEntity::applicationDescription() const { return m_data.cls.appName; }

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
    for (KoRxObject* o : parts) {
        static_cast<KoDbEntity*>(o)->worldDraw(wd);
        delete o;
    }
    return true;
}

Kova::ErrorStatus KoDbProxyEntity::dwgInFields(KoDbDwgFiler* f)
{
    if (Kova::ErrorStatus es = KoDbEntity::dwgInFields(f))
        return es;
    return m_data.dwgIn(f);
}

Kova::ErrorStatus KoDbProxyEntity::dwgOutFields(KoDbDwgFiler* f) const
{
    if (Kova::ErrorStatus es = KoDbEntity::dwgOutFields(f))
        return es;
    return m_data.dwgOut(f);
}

Kova::ErrorStatus KoDbProxyEntity::subErase(bool erasing)
{
    if (erasing && !(m_data.cls.proxyFlags & KoDb::kProxyEraseAllowed))
        return Kova::eCannotBeErasedByCaller;
    return KoDbEntity::subErase(erasing);
}
