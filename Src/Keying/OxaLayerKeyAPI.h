// The per-drawing front object over the layer key styles, and the two keying hooks the
// styles' engine calls: refreshing a drawing's style from its layer file, and rebuilding a
// keyed layer name with the style's per-field overrides and a caller's modifiers.
#pragma once

#include "App/OxaCoreExport.h"
#include "KoStatus.h"
#include "OxaImpLayerKeyStyle.h"

class KoDbDatabase;
class OxaDbLayerKeyStyle;
class OxaLayerKeyDefinition;
class OxaRmCString;
class OxaRmCStringArray;

class OXACORE_EXPORT OxaLayerKeyAPI {
public:
    // Bound to the drawing; unless noImport (or a refresh is under way), first refreshes the
    // drawing's layer key style from its layer file (failures are not reported).
    OxaLayerKeyAPI(KoDbDatabase* db, bool noImport);
    virtual ~OxaLayerKeyAPI() = default;

    KoDbDatabase* database() const { return m_db; }
    // The constructor's refresh, for a bound object.
    void init();

    // The setup object's current style name; 6 and an empty name without a readable setup object.
    Kova::ErrorStatus currentLayerKeyStyle(OxaRmCString& name) const;
    // The standard of the named style (ignoring case), under the document write lock. 124 without
    // a drawing, 3 without a valid style dictionary, the lookup's status for an unknown name, 16
    // for an entry that does not open or is no style. Given style, it is left open for read for
    // the caller on success and null otherwise.
    Kova::ErrorStatus layerKeyStyleDefinition(const wchar_t* styleName, OxaRmCString& standard,
                                              OxaDbLayerKeyStyle** style = nullptr) const;
    Kova::ErrorStatus currentLayerKeyStyleMap(OxaDbLayerKeyStyle** style = nullptr) const;
    // Style names in the dictionary's order; 124 without a drawing, 3 without a valid dictionary.
    Kova::ErrorStatus layerKeyStyleList(OxaRmCStringArray& names) const;
    // The keys of the style, in its order.
    Kova::ErrorStatus layerKeyList(const wchar_t* styleName, OxaRmCStringArray& keys) const;
    // The descriptive field names of the style's standard (none when the drawing lacks it).
    Kova::ErrorStatus layerKeyOverrideList(const wchar_t* styleName, OxaRmCStringArray& fields) const;
    // The style's override of the field; empty means none.
    Kova::ErrorStatus layerKeyOverride(const wchar_t* styleName, const wchar_t* fieldName, OxaRmCString& value) const;
    // Stores the override under the standard's spelling of the field, the value starting with
    // the field's first delimiter.
    Kova::ErrorStatus setLayerKeyOverride(const wchar_t* styleName, const wchar_t* fieldName, const wchar_t* value);
    // on: the current style's override switch (0 when it cannot be had); toggle flips it first
    // and refreshes the menu item.
    Kova::ErrorStatus testOverrides(int& on, bool toggle);
    // 22 when no style has the name (ignoring case).
    Kova::ErrorStatus setCurrentLayerKeyStyle(const wchar_t* styleName);
    // No style current.
    Kova::ErrorStatus keyToCurrentLayer();
    // Sets the override menu item; 0 unavailable, 1 on, 2 off.
    int updateOverrideMenuStatus() const;
    // The layer name of the key under the current style, made by its engine.
    Kova::ErrorStatus generateLayerName(const wchar_t* key, OxaRmCString& name) const;
    // The key definition's layer name with the style's overrides; the key itself when no
    // definition has it.
    Kova::ErrorStatus expandLayerName(const wchar_t* key, OxaRmCString& name) const;

    // The refresh from the layer file (or from source): styleName null for the current one.
    Kova::ErrorStatus importLayerKeyStyle(const wchar_t* styleName, KoDbDatabase* source, bool timeTest);
    Kova::ErrorStatus importLayerKeyStyleImp(KoDbDatabase* source, const wchar_t* styleName, bool overwrite);
    Kova::ErrorStatus importLayerStandard(KoDbDatabase* source, const wchar_t* standardName, bool overwrite);

    // false installs the hooks in the styles' engine, true removes them.
    static void initApplyOverrides(bool remove);
    static void initKeying(KoDbDatabase* db);
    static bool applyModifiersWithOverrides(KoDbDatabase* db, OxaImpLayerKeyStyle* style,
                                            const OxaLayerKeyDefinition* keyDef, OxaRmCString& layerName,
                                            const OxaLayerKeyModifiers* modifiers);

    // Set while a refresh from a layer file runs: refreshes do not nest.
    static bool m_bLookingAtExport;

private:
    KoDbDatabase* m_db;
    bool m_noImport;
};
