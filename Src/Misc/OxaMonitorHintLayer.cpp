#include "Misc/OxaMonitorHintLayer.h"

#include "Keying/OxaLayerKeyAPI.h"
#include "OxaDbUtils.h"
#include "OxaRmCString.h"

namespace OxaMonitorHintLayer {

void refreshLayerKeyStyle(KoDbDatabase* db)
{
    if (db)
        OxaLayerKeyAPI(db, false);
}

KoDbObjectId layerId(KoDbDatabase* db)
{
    if (!db)
        return KoDbObjectId();
    // Cursor moves read the style only: the import ran when the monitor started.
    OxaLayerKeyAPI keys(db, true);
    OxaRmCString name;
    if (keys.generateLayerName(L"XLINE", name) != Kova::eOk || name.IsEmpty())
        return KoDbObjectId();
    return Oxa::getLayerId(name, db);
}

} // namespace OxaMonitorHintLayer
