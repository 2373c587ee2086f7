// The per-drawing front object over the layer-key styles.
#pragma once

#include "App/OxaCoreExport.h"
#include "KoStatus.h"

class KoDbDatabase;
class OxaRmCString;

class OXACORE_EXPORT OxaLayerKeyAPI {
public:
    // Bound to the drawing; noImport keeps the drawing's layer key style as it is.
    OxaLayerKeyAPI(KoDbDatabase* db, bool noImport);
    // Releases nothing.
    ~OxaLayerKeyAPI() = default;

    KoDbDatabase* database() const { return m_db; }
    // The drawing's layer key style, as its setup object names it. 124 when bound to no
    // drawing; 6 with an empty name when the drawing has no setup object or it does not open.
    Kova::ErrorStatus currentLayerKeyStyle(OxaRmCString& name) const;

    // false installs the module's keying hooks in the layer-key styles, true removes them.
    static void initApplyOverrides(bool remove);
    // The hooks themselves.
    static Kova::ErrorStatus initKeying(KoDbDatabase* db);
    static Kova::ErrorStatus applyModifiersWithOverrides(KoDbDatabase* db, const wchar_t* layerKey,
                                                         OxaRmCString& layerName);

private:
    KoDbDatabase* m_db;
    bool m_noImport;
};
