// Linework read through a curve-collecting stream, turned into curves of a plane.
#pragma once

#include "ge/KoGeArrays.h"
#include "ge/KoGeMatrix3d.h"

class OxaStreamCurves;

namespace Oxau {

// Appends the stream's lines and arcs as KoGeLineSeg2d and KoGeCircArc2d (new, the caller's)
// in the x and y of toPlane. A line of no length and an arc that is not one in the plane are
// left out; a whole circle gives its two halves.
void appendPlaneCurves(const OxaStreamCurves& stream, const KoGeMatrix3d& toPlane, KoGeVoidPointerArray& curves);
// Deletes the curves and empties the array.
void deleteCurves(KoGeVoidPointerArray& curves);

} // namespace Oxau
