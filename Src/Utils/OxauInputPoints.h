// Monitors of the current document's input points that need the objects under the cursor at
// every move: added with forced picking on, removed with it off again.
#pragma once

#include "App/OxaCoreExport.h"

class KoEdInputPointMonitor;

namespace Oxau {

// False when there is no current document (nothing is added then).
OXACORE_EXPORT bool addPickingPointMonitor(KoEdInputPointMonitor* monitor);
OXACORE_EXPORT void removePickingPointMonitor(KoEdInputPointMonitor* monitor);

} // namespace Oxau
