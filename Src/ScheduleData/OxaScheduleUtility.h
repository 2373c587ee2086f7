// Placing schedule tags: the interaction the tagging commands of the product's modules run to
// put a tag by an object (dragged, centred on it, or at the end of a leader), anchor it to the
// object and give the object the property sets the tag reads.
#pragma once

#include "App/OxaCoreExport.h"
#include "OxaRmCString.h"
#include "db/KoDbObjectId.h"
#include "ge/KoGePoint3d.h"

class KoDbObject;

class OXACORE_EXPORT OxaScheduleUtility {
public:
    // Lets the user place a new tag of the multi-view block definition for the object and
    // anchors it there; the object gets the property sets whose definitions apply to the class.
    // Nothing happens without a block definition.
    static void addScheduleTagFor(const wchar_t* className, const KoDbObjectId& objectId,
                                  const KoDbObjectId& mvBlockDefId, OxaRmCString& layer);
    // Lets the user draw a leader on the layer and adds it to the current space; a leader that
    // meets endOn ends where it meets it. lastPoint receives the last point picked (UCS). The
    // null id when the user ended without a leader.
    static KoDbObjectId addLeader(OxaRmCString& layer, KoDbObject* endOn, KoGePoint3d& lastPoint);
    // Whether the schedule-data editor is to be opened after a tag was placed (the user's
    // setting; on unless switched off).
    static bool displayEditScheduleDataDialog();
};
