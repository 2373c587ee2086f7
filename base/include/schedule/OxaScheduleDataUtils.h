// What schedules need of the objects they list: the schedule data the product keeps with its
// entities, the property-set definitions that apply to a class of objects, and the property
// sets an object carries.
#pragma once

#include "KoStatus.h"
#include "OxaBaseExport.h"
#include "db/KoDb.h"
#include "db/KoDbObjectId.h"
#include "ge/KoGePoint3d.h"

class KoDbDatabase;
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

    // The drawing's property-set definitions that apply to objects of the named class, in the
    // dictionary's order (appended to defIds). eNullObjectPointer for no drawing or no name; a
    // drawing without definitions gives none and eOk.
    static Kova::ErrorStatus getAvailablePropertySetDefFor(const wchar_t* className, KoDbDatabase* db,
                                                           KoDbObjectIdArray& defIds);
    // Gives the object a property set of every definition that it does not carry yet, with the
    // definition's default values. The first failure's status after trying every definition.
    static Kova::ErrorStatus addPropertySetsToTarget(const KoDbObjectIdArray& defIds, const KoDbObjectId& target);
    // The property sets the object carries (appended to sets); none for an object without them.
    static Kova::ErrorStatus getPropertySets(const KoDbObjectId& target, KoDbObjectIdArray& sets);
};
