// The dimension set of an edge grip: it shows no dimensions.
#pragma once

#include "App/OxaCoreExport.h"
#include "App/OxaCoreRxClass.h"
#include "OxaEditDimension.h"

class OXACORE_EXPORT OxaGripDimensionsEdge : public OxaGripDimensions {
    OXACORE_RX_DECLARE(OxaGripDimensionsEdge);

    explicit OxaGripDimensionsEdge(OxaGrip* grip);

    Kova::ErrorStatus getHoverDimensions(const KoDbObjectId& entId, double scale,
                                         KoArray<KoDbDimData*>& dims) override;
    Kova::ErrorStatus getHotDimensions(const KoDbObjectId& entId, double scale,
                                       KoArray<KoDbDimData*>& dims) override;
    void updateDimensions(const KoDbEntity* entity, KoArray<KoDbDimData*>* dims) override;
    // Shows nothing, so there is nothing to hide.
    void setDimensionInvisible(bool on) override;
};
