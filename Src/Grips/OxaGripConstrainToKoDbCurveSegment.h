// Keeps a dragged grip on the part of a drawing curve between two points (moved onto the curve
// first).
#pragma once

#include "Grips/OxaGripConstrainToKoDbCurve.h"

class OXACORE_EXPORT OxaGripConstrainToKoDbCurveSegment : public OxaGripConstrainToKoDbCurve {
    OXACORE_RX_DECLARE(OxaGripConstrainToKoDbCurveSegment);

    OxaGripConstrainToKoDbCurveSegment(OxaGrip* grip, KoDbCurve* curve, const KoGeVector3d& normal,
                                       KoGePoint3d from, KoGePoint3d to);

    // Moves both ends onto the curve.
    void init();

    // Past either end along the curve's parameter, the grip stays on that end.
    Kova::ErrorStatus process(KoGePoint3d& result) override;
};
