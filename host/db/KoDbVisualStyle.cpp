/*
 * Keeps one type number from 0 to 7 and files it after the base object's fields. The setter and
 * the reader both refuse a number outside that range, so neither can put one in the member.
 */
#include "db/KoDbVisualStyle.h"

#include "db/KoDbFiler.h"

KORX_DEFINE_CREATABLE(KoDbVisualStyle, KoDbObject, L"VISUALSTYLE", nullptr)

KoDbVisualStyle::~KoDbVisualStyle() = default;

std::int16_t KoDbVisualStyle::type() const
{
    assertReadEnabled();
    return m_type;
}

Kova::ErrorStatus KoDbVisualStyle::setType(std::int16_t type)
{
    if (type < 0 || type > 7)
        return Kova::eOutOfRange;
    assertWriteEnabled();
    m_type = type;
    return Kova::eOk;
}

Kova::ErrorStatus KoDbVisualStyle::dwgOutFields(KoDbDwgFiler* f) const
{
    if (Kova::ErrorStatus es = KoDbObject::dwgOutFields(f))
        return es;
    return f->writeInt16(m_type);
}

Kova::ErrorStatus KoDbVisualStyle::dwgInFields(KoDbDwgFiler* f)
{
    if (Kova::ErrorStatus es = KoDbObject::dwgInFields(f))
        return es;
    // Read into a local, so a failed read or a bad number leaves m_type as it was.
    std::int16_t type = 0;
    if (Kova::ErrorStatus es = f->readInt16(&type))
        return es;
    if (type < 0 || type > 7)
        return Kova::eDwgObjectImproperlyRead;
    m_type = type;
    return Kova::eOk;
}
