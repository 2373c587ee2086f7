// The per-drawing front object over the layer-key styles.
#pragma once

#include "App/OxaCoreExport.h"
#include "KoStatus.h"

class KoDbDatabase;
class OxaRmCString;

class OXACORE_EXPORT OxaLayerKeyAPI {
public:
    // false installs the module's keying hooks in the layer-key styles, true removes them.
    static void initApplyOverrides(bool remove);
    // The hooks themselves.
    static Kova::ErrorStatus initKeying(KoDbDatabase* db);
    static Kova::ErrorStatus applyModifiersWithOverrides(KoDbDatabase* db, const wchar_t* layerKey,
                                                         OxaRmCString& layerName);
};
