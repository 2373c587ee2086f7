// A layer key style: the layer standard its keys are built by and whether objects may
// override the standard's descriptive fields. A drawing keeps its styles by name in the
// dictionary "OXA_LAYERKEY_STYLES" of its named-object dictionary.
#pragma once

#include "KoStatus.h"
#include "OxaBaseExport.h"
#include "db/KoDbObject.h"

#include <string>

class KoDbDatabase;

class OXABASE_EXPORT OxaDbLayerKeyStyle : public KoDbObject {
    KORX_DECLARE(OxaDbLayerKeyStyle);

    OxaDbLayerKeyStyle() = default;
    ~OxaDbLayerKeyStyle() override;

    static const wchar_t* dictionaryKey() { return L"OXA_LAYERKEY_STYLES"; }

    std::wstring layerStandard() const;
    Kova::ErrorStatus setLayerStandard(const wchar_t* name);
    bool overridesEnabled() const;
    Kova::ErrorStatus setOverridesEnabled(bool on);

    Kova::ErrorStatus dwgInFields(KoDbDwgFiler* filer) override;
    Kova::ErrorStatus dwgOutFields(KoDbDwgFiler* filer) const override;

private:
    template <class Io>
    void fileFields(Io& io)
    {
        io(m_layerStandard);
        io(m_overridesEnabled);
    }

    std::wstring m_layerStandard;
    bool m_overridesEnabled = false;
};
