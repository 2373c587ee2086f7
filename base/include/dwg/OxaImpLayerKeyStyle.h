// The engine of one layer key style: turns a layer key into a layer name by the style's key
// definitions. The keying steps that a module supplies (how keying starts for a drawing and how
// the style's overrides and a caller's modifiers rework a layer name) are process-wide hooks;
// until a module installs them, a key gives its definition's layer name unchanged.
#pragma once

#include "KoStatus.h"
#include "OxaBaseExport.h"
#include "OxaRmCString.h"

#include <map>

class KoDbDatabase;
class OxaDbLayerKeyStyle;
class OxaLayerKeyDefinition;

// Descriptive-field name to value.
using OxaLayerKeyModifiers = std::map<OxaRmCString, OxaRmCString>;

class OXABASE_EXPORT OxaImpLayerKeyStyle {
public:
    using InitKeyingFunction = void (*)(KoDbDatabase* db);
    // true when the name was left alone or rewritten, false when it could not be made to fit.
    using OverridesFunction = bool (*)(KoDbDatabase* db, OxaImpLayerKeyStyle* style,
                                       const OxaLayerKeyDefinition* keyDef, OxaRmCString& layerName,
                                       const OxaLayerKeyModifiers* modifiers);

    // Null removes a hook.
    static void setInitKeyingFunction(InitKeyingFunction fn);
    static void setOverridesFunction(OverridesFunction fn);
    static InitKeyingFunction initKeyingFunction();
    static OverridesFunction overridesFunction();

    explicit OxaImpLayerKeyStyle(OxaDbLayerKeyStyle* record) : m_record(record) {}

    bool overridesEnabled() const;
    OxaRmCString standard() const;
    int numOverrides() const;
    // false for an index out of range (name and value emptied).
    bool getOverrideAt(int i, OxaRmCString& name, OxaRmCString& value) const;
    OxaRmCString standardLegacy() const;
    void setStandardLegacy(const wchar_t* legacy);

    // The layer name of the key (ignoring case): the definition's layer name, reworked by the
    // overrides hook when applyOverrides is set; initKeying first lets the drawing's keying start.
    // A key without a definition keeps the name given and gives eKeyNotFound.
    Kova::ErrorStatus make(KoDbDatabase* db, const wchar_t* key, OxaRmCString& layerName, bool initKeying,
                           bool applyOverrides, const OxaLayerKeyModifiers* modifiers = nullptr);

private:
    OxaDbLayerKeyStyle* m_record;
};
