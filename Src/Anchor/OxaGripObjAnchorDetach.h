// The grip between an anchored object and its target; clicking it releases the anchor.
#pragma once

#include "App/OxaCoreExport.h"
#include "App/OxaCoreRxClass.h"
#include "OxaGrip.h"

class OXACORE_EXPORT OxaGripObjAnchorDetach : public OxaGrip {
    OXACORE_RX_DECLARE(OxaGripObjAnchorDetach);

    OxaGripObjAnchorDetach() = default;
    OxaGripObjAnchorDetach(OxaGripFactory* factory, const OxaDbEntity* entity);
    ~OxaGripObjAnchorDetach() override;

    // Releases the anchor of the grip's object; answers 4 whether or not the object opened.
    int hotGrip(OxaDbEntity* entity) override;
    const wchar_t* toolTip() override;
    OxaGripData* gripData() override;
    KoRxClass* additionalGraphicsDrawObject() override;
};
