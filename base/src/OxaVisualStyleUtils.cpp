/*
 * Prints one console message about a visual style id: number 134 for a null id, else 133 with its
 * handle and class name.
 */
#include "OxaVisualStyleUtils.h"

#include "OxaBaseUtils.h"
#include "db/KoDbHandle.h"
#include "rx/KoRxClass.h"

#include <string>

void OxaVisualStyleUtils::dumpVisualStyleInfo(const KoDbObjectId& styleId)
{
    if (styleId.isNull()) {
        Oxa::koutPrintf(L"OxaBase70", 134);
        return;
    }
    const std::wstring handle = styleId.handle().ascii();
    const KoRxClass* cls = styleId.objectClass();
    Oxa::koutPrintf(L"OxaBase70", 133, handle.c_str(), cls ? cls->name() : L"?");
}
