#include "db/file/KoDbProxyObject.h"

KORX_DEFINE_CREATABLE(KoDbProxyObject, KoDbObject, nullptr, nullptr)

KoDbProxyObject::KoDbProxyObject() = default;
KoDbProxyObject::~KoDbProxyObject() = default;

int KoDbProxyObject::proxyFlags() const
{
    assertReadEnabled();
    return m_data.cls.proxyFlags;
}

std::wstring KoDbProxyObject::originalClassName() const { return m_data.cls.name; }
std::wstring KoDbProxyObject::originalDxfName() const { return m_data.cls.dxfName; }
std::wstring KoDbProxyObject::applicationDescription() const { return m_data.cls.appName; }

Kova::ErrorStatus KoDbProxyObject::dwgInFields(KoDbDwgFiler* f)
{
    if (Kova::ErrorStatus es = KoDbObject::dwgInFields(f))
        return es;
    return m_data.dwgIn(f);
}

Kova::ErrorStatus KoDbProxyObject::dwgOutFields(KoDbDwgFiler* f) const
{
    if (Kova::ErrorStatus es = KoDbObject::dwgOutFields(f))
        return es;
    return m_data.dwgOut(f);
}

Kova::ErrorStatus KoDbProxyObject::subErase(bool erasing)
{
    if (erasing && !(m_data.cls.proxyFlags & KoDb::kProxyEraseAllowed))
        return Kova::eCannotBeErasedByCaller;
    return KoDbObject::subErase(erasing);
}
