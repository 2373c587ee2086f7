// Putting an object on the layer of a layer key with some descriptive fields of the layer name
// overridden for that object alone: "KEY[:value1,value2,...]", the n-th value for the n-th
// descriptive field of the style's standard, an empty value for none.
#pragma once

#include "App/OxaCoreExport.h"
#include "OxaRmCString.h"
#include "OxaRmCStringArray.h"
#include "db/KoDbObjectId.h"

class KoDbEntity;

namespace Oxau {

// Splits the text into the key and its values (appended). An empty text changes nothing.
OXACORE_EXPORT void extractLayerKeyOverrides(const OxaRmCString& text, OxaRmCString& layerKey,
                                             OxaRmCStringArray& values);
// Puts the entity (open for write) on the key's layer, with the values set in the drawing's
// current layer key style (when that is the style named) for fields that have no override yet,
// and cleared again afterwards. Without a key, an add-on entity takes its own key.
OXACORE_EXPORT void setLayerFromLayerKeyAndLayerKeyOverrides(KoDbEntity* entity, const OxaRmCString& styleName,
                                                             const OxaRmCString& layerKey,
                                                             OxaRmCStringArray& values);
OXACORE_EXPORT void setLayerFromLayerKeyAndLayerKeyOverrides(const KoDbObjectId& id, const OxaRmCString& styleName,
                                                             const OxaRmCString& layerKey,
                                                             OxaRmCStringArray& values);

} // namespace Oxau
