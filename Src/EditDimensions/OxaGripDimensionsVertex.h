// The dimension set of a vertex grip: it shows no dimensions but keeps the invisible flag.
#pragma once

#include "App/OxaCoreExport.h"
#include "App/OxaCoreRxClass.h"
#include "OxaEditDimension.h"

class OXACORE_EXPORT OxaGripDimensionsVertex : public OxaGripDimensions {
    OXACORE_RX_DECLARE(OxaGripDimensionsVertex);

    explicit OxaGripDimensionsVertex(OxaGrip* grip);

    Kova::ErrorStatus getHoverDimensions(const KoDbObjectId& entId, double scale,
                                         KoArray<KoDbDimData*>& dims) override;
    Kova::ErrorStatus getHotDimensions(const KoDbObjectId& entId, double scale,
                                       KoArray<KoDbDimData*>& dims) override;
    void updateDimensions(const KoDbEntity* entity, KoArray<KoDbDimData*>* dims) override;
};
