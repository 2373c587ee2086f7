#include "OxaDbLayerKeyStyle.h"

#include "db/KoDbFiler.h"

KORX_DEFINE_CREATABLE(OxaDbLayerKeyStyle, KoDbObject, L"OXA_LAYERKEY_STYLE", L"OxaBase70")

namespace {

constexpr std::int16_t kFilingVersion = 1;

} // namespace

OxaDbLayerKeyStyle::~OxaDbLayerKeyStyle() = default;

std::wstring OxaDbLayerKeyStyle::layerStandard() const
{
    assertReadEnabled();
    return m_layerStandard;
}

Kova::ErrorStatus OxaDbLayerKeyStyle::setLayerStandard(const wchar_t* name)
{
    assertWriteEnabled();
    m_layerStandard = name ? name : L"";
    return Kova::eOk;
}

bool OxaDbLayerKeyStyle::overridesEnabled() const
{
    assertReadEnabled();
    return m_overridesEnabled;
}

Kova::ErrorStatus OxaDbLayerKeyStyle::setOverridesEnabled(bool on)
{
    assertWriteEnabled();
    m_overridesEnabled = on;
    return Kova::eOk;
}

Kova::ErrorStatus OxaDbLayerKeyStyle::dwgOutFields(KoDbDwgFiler* f) const
{
    if (Kova::ErrorStatus es = KoDbObject::dwgOutFields(f))
        return es;
    f->writeInt16(kFilingVersion);
    f->writeString(m_layerStandard);
    f->writeBool(m_overridesEnabled);
    return f->filerStatus();
}

Kova::ErrorStatus OxaDbLayerKeyStyle::dwgInFields(KoDbDwgFiler* f)
{
    if (Kova::ErrorStatus es = KoDbObject::dwgInFields(f))
        return es;
    std::int16_t version = 0;
    if (Kova::ErrorStatus es = f->readInt16(&version))
        return es;
    if (version != kFilingVersion)
        return Kova::eDwgObjectImproperlyRead;
    f->readString(m_layerStandard);
    f->readBool(&m_overridesEnabled);
    return f->filerStatus();
}
