// Keeps a dragged grip on a ray and lets it stop only at the given distances from
// its origin; a value given negative is kept as its size and marked by a short tick.
#pragma once

#include "Grips/OxaGripConstrainToLineRay.h"
#include "Grips/OxaGripLineValues.h"

class OXACORE_EXPORT OxaGripConstrainToLineRayByValues : public OxaGripConstrainToLineRay,
                                                         public OxaGripLineValues {
    OXACORE_RX_DECLARE(OxaGripConstrainToLineRayByValues);

    OxaGripConstrainToLineRayByValues(OxaGrip* grip, const KoGePoint3d& origin, const KoGeVector3d& direction,
                                      const KoGeVector3d& normal, const KoArray<double>& values);

    Kova::ErrorStatus process(KoGePoint3d& result) override;
    Kova::ErrorStatus draw(OxaStreamKova* stream) override;
};
