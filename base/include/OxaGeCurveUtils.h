// The 2D form of 3D line segments and arcs, and their offsets.
#pragma once

#include "KoStatus.h"
#include "OxaBaseExport.h"
#include "OxaGeCompCurve2d.h"
#include "ge/KoGeCurve2d.h"
#include "ge/KoGeCurve3d.h"
#include "ge/KoGeVector3d.h"

namespace Oxa {

// The 2D form (x and y) of a line segment or an arc; null for other curves. The caller owns
// the result. get3dCurveFrom2d (OxaGeCompCurve2d.h) goes the other way.
OXABASE_EXPORT KoGeCurve2d* get2dCurveFrom3d(const KoGeCurve3d* curve);
// The curve moved sideways by distance, to its left seen along the normal for a positive
// distance. Status 3 (out stays null) for a curve of another kind, a zero normal, or an arc
// whose radius would not stay above zero.
OXABASE_EXPORT Kova::ErrorStatus getOffsetCurve(const KoGeCurve3d* curve, KoGeCurve3d*& out, double distance,
                                                const KoGeVector3d& normal);

// The point lies strictly to the left of the line from first through second (seen along the
// line); false on the line, and for a line whose points coincide.
OXABASE_EXPORT bool pointLeftOfLine(const KoGePoint2d& point, const KoGePoint2d& first, const KoGePoint2d& second);

} // namespace Oxa
