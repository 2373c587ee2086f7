/*
 * Finds the visual style of a viewport, prints a style's handle and class, and derives a
 * regeneration type from the style's mode.
 */
#include "OxaVisualStyleUtils.h"

#include "OxaBaseUtils.h"
#include "db/KoDbHandle.h"
#include "db/KoDbObjectPointer.h"
#include "db/KoDbViewportTable.h"
#include "db/KoDbVisualStyle.h"
#include "db/entities/KoDbViewport.h"
#include "gi/KoGiWorldDraw.h"
#include "rx/KoRxClass.h"

#include <string>

void OxaVisualStyleUtils::dumpVisualStyleInfo(const KoDbObjectId& styleId)
{
    if (styleId.isNull()) {
        Oxa::koutPrintf(L"OxaBase70", 134);
        return;
    }
    // The string is kept in a local so that the pointer passed to koutPrintf stays valid during
    // the call.
    const std::wstring handle = styleId.handle().ascii();
    const KoRxClass* cls = styleId.objectClass();
    Oxa::koutPrintf(L"OxaBase70", 133, handle.c_str(), cls ? cls->name() : L"?");
}

// Accepts either kind of viewport object: a viewport table record is tried first, then a viewport
// entity. Null if neither opens.
KoDbObjectId OxaVisualStyleUtils::visualStyleOf(const KoDbObjectId& viewportObject)
{
    {
        KoDbObjectPointer<KoDbViewportTableRecord> record(viewportObject, KoDb::kForRead);
        if (record.openStatus() == Kova::eOk)
            return record->visualStyle();
    }
    KoDbObjectPointer<KoDbViewport> vp(viewportObject, KoDb::kForRead);
    return vp.openStatus() == Kova::eOk ? vp->visualStyle() : KoDbObjectId();
}

KoDbObjectId OxaVisualStyleUtils::visualStyleId(const KoGiViewportDraw* vd)
{
    return vd ? visualStyleOf(vd->viewportObjectId()) : KoDbObjectId();
}

// A style that does not open gives 2. Modes up to 1 give 1 and higher modes are returned as they
// are, so 0 becomes 1 and 4 stays 4.
int OxaVisualStyleUtils::viewportRegenType(const KoDbObjectId& styleId)
{
    KoDbObjectPointer<KoDbVisualStyle> style(styleId, KoDb::kForRead);
    if (style.openStatus() != Kova::eOk)
        return 2;
    const int mode = style->type();
    return mode <= 1 ? 1 : mode;
}
