// Shared steps of the straight-locus constraints (module-internal).
#pragma once

#include "OxaStreamKova.h"
#include "ge/KoGePlane.h"
#include "ge/KoGePoint3d.h"
#include "ge/KoGeTol.h"
#include "ge/KoGeVector3d.h"

namespace OxaGripLine {

// A point lies at another when it is strictly closer than the equal-point tolerance.
inline bool isAt(const KoGePoint3d& a, const KoGePoint3d& b)
{
    const double tol = KoGeContext::gTol.equalPoint();
    return a.distanceSqrdTo(b) < tol * tol;
}

// The cursor brought perpendicularly into the working plane (unchanged without a plane).
inline KoGePoint3d inPlanePoint(const KoGePlane* plane, const KoGePoint3d& raw)
{
    return plane && !plane->isOn(raw) ? plane->closestPointTo(raw) : raw;
}

// Turns a normal given with a direction into the unit normal perpendicular to the direction in
// the plane of both; false (normal unchanged) when it is zero or parallel to the direction.
inline bool perpendicularNormal(KoGeVector3d& normal, const KoGeVector3d& unitDir)
{
    if (normal.isZeroLength() || normal.isParallelTo(unitDir))
        return false;
    normal = unitDir.crossProduct(unitDir.crossProduct(normal.normal()));
    return true;
}

// The grip's axes turned: a normal held with a direction that the first axis runs along turns
// with the second. A plane already built keeps its normal; the new one counts from the next build.
inline void reorientNormal(KoGeVector3d* normal, const KoGeVector3d& dir, const KoGeVector3d& first,
                           const KoGeVector3d& second)
{
    if (normal && first.isCodirectionalTo(dir))
        *normal = dir.crossProduct(second);
}

inline void streamLine(OxaStreamKova* stream, const KoGePoint3d& from, const KoGePoint3d& to)
{
    const KoGePoint3d points[2] = {from, to};
    stream->streamWcs(points, 2, false, OxaStreamKova::kLine, nullptr);
}

struct Switches {
    bool projectionLine;
    bool path;
    bool baseLine;
};

// The guides of a ray or a segment: the cursor's way into the working plane, the way from the
// in-plane point over its foot on the line to the point found, and back to the base point.
inline void drawBoundedGuides(OxaStreamKova* stream, const Switches& on, bool projectionWhenCoincident,
                              const KoGePoint3d& raw, const KoGePoint3d& inPlane, const KoGePoint3d& foot,
                              const KoGePoint3d& last, const KoGePoint3d& base)
{
    if (on.projectionLine && (projectionWhenCoincident || raw != inPlane))
        streamLine(stream, raw, inPlane);
    if (on.path) {
        if (foot == last) {
            streamLine(stream, inPlane, last);
        } else {
            streamLine(stream, inPlane, foot);
            streamLine(stream, foot, last);
        }
    }
    if (on.baseLine)
        streamLine(stream, last, base);
}

} // namespace OxaGripLine
