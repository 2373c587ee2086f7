// Preferences of the base library, kept in the registry areas of its application "OxaBase70".
#pragma once

#include "OxaBaseExport.h"

class OXABASE_EXPORT OxaBasePreferences {
public:
    // How drawings without a unit setting of their own count: 0 by the drawing's measurement
    // value, 1 imperial, any other value metric. With fromRegistry the user's value (else the
    // machine's) is read, otherwise the value read last; 0 when nothing was ever read.
    static int legacyDrawingUnitMode(bool fromRegistry);
};
