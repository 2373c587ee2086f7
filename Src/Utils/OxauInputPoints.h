// Monitors of the current document's input points that need the objects under the cursor at
// every move: added with forced picking on, removed with it off again from the document they
// were added to, whichever document is current by then.
#pragma once

#include "App/OxaCoreExport.h"

class KoEdInputPointMonitor;

namespace Oxau {

// False when there is no current document or the monitor is added already (nothing is added then).
OXACORE_EXPORT bool addPickingPointMonitor(KoEdInputPointMonitor* monitor);
OXACORE_EXPORT void removePickingPointMonitor(KoEdInputPointMonitor* monitor);

} // namespace Oxau
