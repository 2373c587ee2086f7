// The layer the input-point monitors draw their construction-line hints on: the layer the
// drawing's layer-key style gives the key "XLINE", when that layer exists. It is never made.
#pragma once

#include "db/KoDbObjectId.h"

class KoDbDatabase;

namespace OxaMonitorHintLayer {

// Imports or refreshes the drawing's layer-key style once, when a monitor starts.
void refreshLayerKeyStyle(KoDbDatabase* db);
// The existing layer of the key; null when the style gives no name or there is no such layer.
KoDbObjectId layerId(KoDbDatabase* db);

} // namespace OxaMonitorHintLayer
