// The base library's view of the host's visual styles.
#pragma once

#include "OxaBaseExport.h"
#include "db/KoDbObjectId.h"

class OXABASE_EXPORT OxaVisualStyleUtils {
public:
    // Prints which style the id names on the command line (the default style for the null id).
    static void dumpVisualStyleInfo(const KoDbObjectId& styleId);
};
