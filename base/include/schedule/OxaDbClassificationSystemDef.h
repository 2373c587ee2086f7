// Classifications of objects: each classification is an object of the drawing (its
// definition), and an object is classified by the definitions it names in its extended
// data under "OXACLASSIFICATION" (one 1005 handle group per classification).
#pragma once

#include "KoStatus.h"
#include "OxaBaseExport.h"
#include "db/KoDbObjectId.h"

// The ids of classification definitions.
using OxaClassificationArray = KoDbObjectIdArray;

class OXABASE_EXPORT OxaDbClassificationSystemDef {
public:
    static const wchar_t* regAppName() { return L"OXACLASSIFICATION"; }

    // The classifications of an object, in the order they were set; empty when it has none
    // or cannot be opened. Definitions that no longer exist are left out.
    static OxaClassificationArray classificationsOf(const KoDbObjectId& objectId);
    // Replaces the classifications of an object (an empty array removes them).
    static Kova::ErrorStatus setClassifications(const KoDbObjectId& objectId,
                                                const OxaClassificationArray& classifications);

    // Removes from the set the objects that have none of the allowed classifications; an
    // object without any classification stays only with keepUnclassified. Returns how many
    // were removed. An empty allowed list removes nothing.
    static int filterEntitySet(KoDbObjectIdArray& set, const OxaClassificationArray& allowed,
                               bool keepUnclassified);
};
