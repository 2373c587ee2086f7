// The base library's view of the host's visual styles.
#pragma once

#include "OxaBaseExport.h"
#include "db/KoDbObjectId.h"

class KoGiViewportDraw;

class OXABASE_EXPORT OxaVisualStyleUtils {
public:
    // Prints which style the id names on the command line (the default style for the null id).
    static void dumpVisualStyleInfo(const KoDbObjectId& styleId);
    // The visual style of a viewport object (a viewport record or a viewport entity); null
    // when it has none or does not open.
    static KoDbObjectId visualStyleOf(const KoDbObjectId& viewportObject);
    // The style of the viewport the draw is for.
    static KoDbObjectId visualStyleId(const KoGiViewportDraw* vd);
    // The regeneration kind a style asks for: 1 wireframe, 2 hidden, 3 to 7 the shaded modes
    // of the same render mode; 2 for a style that does not open.
    static int viewportRegenType(const KoDbObjectId& styleId);
};
