// Keeps a dragged grip on a segment and lets it stop only at the given distances from
// its start point; a value given negative is kept as its size and marked by a short tick.
#pragma once

#include "Grips/OxaGripConstrainToLineSegment.h"
#include "Grips/OxaGripLineValues.h"

class OXACORE_EXPORT OxaGripConstrainToLineSegmentByValues : public OxaGripConstrainToLineSegment,
                                                             public OxaGripLineValues {
    OXACORE_RX_DECLARE(OxaGripConstrainToLineSegmentByValues);

    OxaGripConstrainToLineSegmentByValues(OxaGrip* grip, const KoGePoint3d& start, const KoGePoint3d& end,
                                          const KoGeVector3d& normal, const KoArray<double>& values);

    Kova::ErrorStatus process(KoGePoint3d& result) override;
    Kova::ErrorStatus draw(OxaStreamKova* stream) override;
};
