// A layer key style: the layer standard its keys are built by, the layer name of every key,
// per-field override values and whether objects may override the standard's descriptive
// fields. A drawing keeps its styles by name in the dictionary "OXA_LAYERKEY_STYLES" of its
// named-object dictionary.
#pragma once

#include "KoStatus.h"
#include "OxaBaseExport.h"
#include "OxaImpLayerKeyStyle.h"
#include "OxaRmCStringArray.h"
#include "db/KoDbObject.h"
#include "db/KoDbObjectId.h"

#include <string>
#include <utility>
#include <vector>

class KoDbDatabase;
class KoDbDictionary;

// One key of a style: its name, its layer name and the descriptive fields it lets be overridden.
class OXABASE_EXPORT OxaLayerKeyDefinition {
public:
    OxaLayerKeyDefinition() = default;
    OxaLayerKeyDefinition(const wchar_t* key, const wchar_t* layer, std::vector<std::wstring> overridable = {})
        : m_key(key ? key : L""), m_layer(layer ? layer : L""), m_overridable(std::move(overridable))
    {
    }

    const std::wstring& keyName() const { return m_key; }
    const std::wstring& layerName() const { return m_layer; }
    const std::vector<std::wstring>& overridableFields() const { return m_overridable; }
    // Whether the field (ignoring case) may take an override under this key.
    bool isValidOverride(const wchar_t* fieldName) const;

private:
    friend class OxaDbLayerKeyStyle;
    std::wstring m_key;
    std::wstring m_layer;
    std::vector<std::wstring> m_overridable;
};

class OXABASE_EXPORT OxaDbLayerKeyStyle : public KoDbObject {
    KORX_DECLARE(OxaDbLayerKeyStyle);

    OxaDbLayerKeyStyle() = default;
    ~OxaDbLayerKeyStyle() override;

    static const wchar_t* dictionaryKey() { return L"OXA_LAYERKEY_STYLES"; }

    std::wstring standard() const;
    Kova::ErrorStatus setStandard(const wchar_t* name);
    bool overridesEnabled() const;
    Kova::ErrorStatus setOverridesEnabled(bool on);
    Kova::ErrorStatus toggleOverridesEnabled();

    // Overrides by descriptive-field name (exact), in the order first set; empty when none.
    std::wstring getOverrideAt(const wchar_t* fieldName) const;
    Kova::ErrorStatus setOverrideAt(const wchar_t* fieldName, const wchar_t* value);
    const std::vector<std::pair<std::wstring, std::wstring>>& overrides() const;

    int numLayerKeyDefs() const;
    const OxaLayerKeyDefinition* getLayerKeyDefAt(int i) const;
    // A definition of a key the style has (ignoring case) replaces it.
    Kova::ErrorStatus addLayerKeyDef(const OxaLayerKeyDefinition& def);

    std::wstring standardLegacy() const;
    Kova::ErrorStatus setStandardLegacy(const wchar_t* legacy);

    // The style's engine, valid while the record lives.
    OxaImpLayerKeyStyle* layerKeyStyleImp();

    Kova::ErrorStatus dwgInFields(KoDbDwgFiler* filer) override;
    Kova::ErrorStatus dwgOutFields(KoDbDwgFiler* filer) const override;

private:
    friend class OxaImpLayerKeyStyle;

    std::wstring m_standard;
    bool m_overridesEnabled = false;
    std::vector<std::pair<std::wstring, std::wstring>> m_overrides;
    std::vector<OxaLayerKeyDefinition> m_keyDefs;
    std::wstring m_standardLegacy;
    OxaImpLayerKeyStyle m_imp{this};
};

// The drawing's layer key style dictionary.
class OXABASE_EXPORT OxaDictLayerKeyStyle {
public:
    explicit OxaDictLayerKeyStyle(KoDbDatabase* db) : m_db(db) {}

    // Whether the drawing has the dictionary (made when create is set) and it is a dictionary.
    bool isValid(bool create) const;
    // The style names, in the dictionary's order.
    Kova::ErrorStatus getNamesInUse(OxaRmCStringArray& names) const;
    Kova::ErrorStatus getAt(const wchar_t* name, KoDbObjectId& id) const;
    // The entries' ids, in the dictionary's order.
    Kova::ErrorStatus getRecordList(KoDbObjectIdArray& ids) const;
    static const KoRxClass* recordType();

private:
    Kova::ErrorStatus open(KoDbDictionary*& dict) const;

    KoDbDatabase* m_db;
};
