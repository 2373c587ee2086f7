// What schedules need of the objects they list: the property-set definitions that apply to a
// class of objects, and the property sets an object carries.
#pragma once

#include "KoStatus.h"
#include "OxaBaseExport.h"
#include "db/KoDbObjectId.h"

class KoDbDatabase;

class OXABASE_EXPORT OxaScheduleDataUtils {
public:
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
