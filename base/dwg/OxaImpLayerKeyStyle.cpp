#include "OxaImpLayerKeyStyle.h"

#include "KoHost.h"
#include "KoText.h"
#include "OxaDbLayerKeyStyle.h"

namespace {

struct KeyingHooksArea : kohost::KoHostArea {
    OxaImpLayerKeyStyle::InitKeyingFunction initKeying = nullptr;
    OxaImpLayerKeyStyle::OverridesFunction overrides = nullptr;
};

KeyingHooksArea& hooks()
{
    return kohost::KoHost::instance().area<KeyingHooksArea>();
}

} // namespace

void OxaImpLayerKeyStyle::setInitKeyingFunction(InitKeyingFunction fn)
{
    hooks().initKeying = fn;
}

void OxaImpLayerKeyStyle::setOverridesFunction(OverridesFunction fn)
{
    hooks().overrides = fn;
}

OxaImpLayerKeyStyle::InitKeyingFunction OxaImpLayerKeyStyle::initKeyingFunction()
{
    return hooks().initKeying;
}

OxaImpLayerKeyStyle::OverridesFunction OxaImpLayerKeyStyle::overridesFunction()
{
    return hooks().overrides;
}

bool OxaImpLayerKeyStyle::overridesEnabled() const
{
    return m_record->m_overridesEnabled;
}

OxaRmCString OxaImpLayerKeyStyle::standard() const
{
    return OxaRmCString(m_record->m_standard);
}

int OxaImpLayerKeyStyle::numOverrides() const
{
    return static_cast<int>(m_record->m_overrides.size());
}

bool OxaImpLayerKeyStyle::getOverrideAt(int i, OxaRmCString& name, OxaRmCString& value) const
{
    name.Empty();
    value.Empty();
    if (i < 0 || i >= numOverrides())
        return false;
    name = m_record->m_overrides[i].first;
    value = m_record->m_overrides[i].second;
    return true;
}

OxaRmCString OxaImpLayerKeyStyle::standardLegacy() const
{
    return OxaRmCString(m_record->m_standardLegacy);
}

void OxaImpLayerKeyStyle::setStandardLegacy(const wchar_t* legacy)
{
    m_record->setStandardLegacy(legacy);
}

Kova::ErrorStatus OxaImpLayerKeyStyle::make(KoDbDatabase* db, const wchar_t* key, OxaRmCString& layerName,
                                            bool initKeying, bool applyOverrides,
                                            const OxaLayerKeyModifiers* modifiers)
{
    if (initKeying)
        if (InitKeyingFunction fn = initKeyingFunction())
            fn(db);
    const OxaLayerKeyDefinition* def = nullptr;
    for (const OxaLayerKeyDefinition& d : m_record->m_keyDefs)
        if (kohost::equalsNoCase(d.keyName(), key ? key : L"")) {
            def = &d;
            break;
        }
    if (!def)
        return Kova::eKeyNotFound;
    layerName = def->layerName();
    if (applyOverrides)
        if (OverridesFunction fn = overridesFunction())
            fn(db, this, def, layerName, modifiers);
    return Kova::eOk;
}
