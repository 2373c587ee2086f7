// Keeps a dragged grip on the arc through three points (the first and the last its ends); at an
// end the limit badge shows.
#pragma once

#include "Grips/OxaGripConstrainToCircle.h"

class OXACORE_EXPORT OxaGripConstrainToCircleSegment : public OxaGripConstrainToCircle {
    OXACORE_RX_DECLARE(OxaGripConstrainToCircleSegment);

    OxaGripConstrainToCircleSegment(OxaGrip* grip, const KoGePoint3d& p1, const KoGePoint3d& p2,
                                    const KoGePoint3d& p3);

    // Builds the arc once the grip's base point is set. Collinear points give the full circle
    // about the z axis through the base point; a grip made before its drag began gets the full
    // circle of the arc through its base point.
    void init(const KoGePoint3d& p1, const KoGePoint3d& p2, const KoGePoint3d& p3);
};
