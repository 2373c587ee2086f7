// The grips the host shows for the product's objects: those the grip framework's factories make
// (OxaGripManager::createGrips). Each is dragged through an OxaGripDrag with its constraint and its
// first dimension set; a typed value goes to the focal editable hot dimension, Tab moves the focus
// on, and the grip's move lands the edit.
#pragma once

#include "OxaBaseExport.h"
#include "ed/KoEdGrips.h"

class OXABASE_EXPORT OxaDbGripPointsPE : public KoDbGripPointsPE {
public:
    KORX_DECLARE(OxaDbGripPointsPE);
    Kova::ErrorStatus getGripPoints(const KoDbEntity* entity, double pixelSize, int gripSize,
                                    const KoGeVector3d& viewDir,
                                    std::vector<std::unique_ptr<KoEdGripData>>& grips) const override;
    // On OxaDbEntity while the base services live.
    static void attach();
    static void detach();
};
