// Lookups of the schedule data the product keeps with its entities.
#pragma once

#include "KoStatus.h"
#include "OxaBaseExport.h"
#include "db/KoDb.h"
#include "ge/KoGePoint3d.h"

class OxaDbEntity;
class OxaOverrideScheduleDataLocation;

class OXABASE_EXPORT OxaScheduleDataUtils {
public:
    // The entity's schedule-data location override, open in that mode (the caller closes it);
    // 0 with null when the entity has none, 15 for a null entity, the open's status when the
    // override cannot be opened.
    static Kova::ErrorStatus getDataLocationOverride(const OxaDbEntity* entity,
                                                     OxaOverrideScheduleDataLocation*& locationOverride,
                                                     KoDb::OpenMode mode = KoDb::kForRead);
    // Gives the entity (open for write, in a drawing) an override at that point of its own
    // coordinates, or moves the one it has.
    static Kova::ErrorStatus setDataLocationOverride(OxaDbEntity* entity, const KoGePoint3d& location);
};
