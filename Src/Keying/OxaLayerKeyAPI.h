// The per-drawing front object over the layer-key styles.
#pragma once

#include "App/OxaCoreExport.h"
#include "KoStatus.h"

class KoDbDatabase;
class OxaDbLayerKeyStyle;
class OxaRmCString;
class OxaRmCStringArray;

class OXACORE_EXPORT OxaLayerKeyAPI {
public:
    // Bound to the drawing; unless noImport, first brings the drawing's layer key style in
    // from its layer file (failures are not reported).
    OxaLayerKeyAPI(KoDbDatabase* db, bool noImport);
    // Releases nothing.
    ~OxaLayerKeyAPI() = default;

    KoDbDatabase* database() const { return m_db; }
    // The drawing's layer key style, as its setup object names it. 124 when bound to no
    // drawing; 6 with an empty name when the drawing has no setup object or it does not open.
    Kova::ErrorStatus currentLayerKeyStyle(OxaRmCString& name) const;
    // Whether the current layer key style lets objects override its fields (state 0 or 1);
    // toggle switches the setting first and refreshes the overrides menu item. The status of
    // finding (or of reopening) the style.
    Kova::ErrorStatus testOverrides(int& state, bool toggle) const;
    // The names of the drawing's layer key styles, in the dictionary's order; 124 without a
    // drawing, 3 when the drawing's style dictionary is not valid (names left empty).
    Kova::ErrorStatus layerKeyStyleList(OxaRmCStringArray& names) const;
    // The layer standard of the named style. 124 without a drawing, 3 when the drawing's style
    // dictionary is not valid, the dictionary's status for an unknown name, 16 when the entry
    // is not a readable style. Given a style pointer, the style stays open for read for the
    // caller on success; it is null otherwise.
    Kova::ErrorStatus layerKeyStyleDefinition(const wchar_t* styleName, OxaRmCString& layerStandard,
                                              OxaDbLayerKeyStyle** style) const;

    // false installs the module's keying hooks in the layer-key styles, true removes them.
    static void initApplyOverrides(bool remove);
    // The hooks themselves.
    static Kova::ErrorStatus initKeying(KoDbDatabase* db);
    static Kova::ErrorStatus applyModifiersWithOverrides(KoDbDatabase* db, const wchar_t* layerKey,
                                                         OxaRmCString& layerName);

private:
    // Copies the drawing's layer key style (the setup object's layer standard) from the
    // configured layer file when the drawing lacks it, or always when the setup asks so.
    Kova::ErrorStatus importLayerKeyStyle();

    KoDbDatabase* m_db;
    bool m_noImport;
};
