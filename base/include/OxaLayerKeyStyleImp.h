// The layer-key styles' keying steps that a module supplies: how keying starts and how the
// modifiers (with the style's overrides) are applied to a layer name. Until a module
// installs them, keying uses the styles' names unchanged.
#pragma once

#include "KoStatus.h"
#include "OxaBaseExport.h"

class KoDbDatabase;
class OxaRmCString;

class OXABASE_EXPORT OxaLayerKeyStyleImp {
public:
    using InitKeyingFn = Kova::ErrorStatus (*)(KoDbDatabase* db);
    using ApplyModifiersFn = Kova::ErrorStatus (*)(KoDbDatabase* db, const wchar_t* layerKey,
                                                   OxaRmCString& layerName);

    // Null hooks remove them.
    static void setKeyingHooks(InitKeyingFn initKeying, ApplyModifiersFn applyModifiers);
    static InitKeyingFn initKeyingHook();
    static ApplyModifiersFn applyModifiersHook();
};
