// Shared pieces of the grips' additional graphics.
#pragma once

#include "OxaBaseExport.h"
#include "db/KoDbObjectId.h"

namespace OxaGripUtils {
// What a grip draws besides itself while it is hovered or dragged.
enum AdditionalGraphicsType { AddnGraphics = 0 };
} // namespace OxaGripUtils

namespace Oxa {
// The dashed linetype of grip graphics of that kind in the host's working drawing, added to the
// drawing the first time it is asked for; the continuous linetype when it cannot be added, null
// without a working drawing.
OXABASE_EXPORT KoDbObjectId getGripGraphicsLTypeID(OxaGripUtils::AdditionalGraphicsType type);
} // namespace Oxa
