/*
 * Holds a layer standard name and a switch for overrides, filed with the drawing. Getters need the
 * object open for read, setters for write.
 */
#include "OxaDbLayerKeyStyle.h"

#include "OxaDbFiling.h"

KORX_DEFINE_CREATABLE(OxaDbLayerKeyStyle, KoDbObject, L"OXA_LAYERKEY_STYLE", L"OxaBase70")

namespace {

// Version passed to the filing macro at the end.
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
    // Null is stored as an empty name, so the setter does not fail.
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

OXADB_FILING(OxaDbLayerKeyStyle, KoDbObject, kFilingVersion)
