// The 2D form of 3D line segments and arcs, and their offsets.
#pragma once

#include "KoStatus.h"
#include "OxaBaseExport.h"
#include "OxaGeCompCurve2d.h"
#include "ge/KoGeCurve2d.h"
#include "ge/KoGeArrays.h"
#include "ge/KoGeCurve3d.h"
#include "ge/KoGePlane.h"
#include "ge/KoGePoint2d.h"
#include "ge/KoGeVector2d.h"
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

// The x and y of a point or vector.
OXABASE_EXPORT KoGePoint2d point3dTo2d(const KoGePoint3d& point);
OXABASE_EXPORT KoGeVector2d vector3dTo2d(const KoGeVector3d& vector);
// The plane the points lie in, through the first point, its normal turning with the points
// (counter-clockwise seen from the normal's side); an open chain counts as closed from its
// last point back to its first either way. False for fewer than three points or points on
// one line; the plane is then left as it was.
OXABASE_EXPORT bool getPlaneFromPoints(const KoGePoint3dArray& points, KoGePlane& plane, bool closed);

} // namespace Oxa
