// Geometry shared by the entity classes: object coordinate systems, arcs by
// angle and by bulge, and the extents of arcs.
#pragma once

#include "ge/KoGeMatrix3d.h"
#include "ge/KoGePoint2d.h"
#include "ge/KoGePoint3d.h"
#include "ge/KoGeVector3d.h"

#include <vector>

class KoDbExtents;

namespace kohost::ent {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

// X and Y axes of the plane with the given normal by the arbitrary-axis rule
// of drawing exchange files, so that object coordinates written to a file
// mean the same to every reader.
void ocsAxes(const KoGeVector3d& normal, KoGeVector3d& xAxis, KoGeVector3d& yAxis);
// Object coordinates to world coordinates (rotation only, origin kept).
KoGeMatrix3d ocsToWcs(const KoGeVector3d& normal);
KoGePoint3d toWcs(const KoGeVector3d& normal, const KoGePoint3d& ocs);
KoGePoint3d toOcs(const KoGeVector3d& normal, const KoGePoint3d& wcs);

// Angle in [0, 2pi).
double angleIn2Pi(double a);

// Point on the circle (centre, radius, normal) at the angle measured from the
// plane's X axis.
KoGePoint3d pointOnCircle(const KoGePoint3d& center, double radius, const KoGeVector3d& normal, double angle);
// Angle of a world point projected into the circle's plane.
double angleOnCircle(const KoGePoint3d& center, const KoGeVector3d& normal, const KoGePoint3d& p);

// Adds the arc's box: its ends plus the axis extremes inside the sweep.
void addArcExtents(KoDbExtents& ext, const KoGePoint3d& center, double radius, const KoGeVector3d& normal,
                   double startAngle, double endAngle);

// An arc segment of a polyline given by two object-plane points and a bulge
// (tangent of a quarter of the included angle; positive is counter-clockwise).
struct KoBulgeArc {
    KoGePoint2d center;
    double radius = 0;
    double startAngle = 0; // counter-clockwise from startAngle to endAngle
    double endAngle = 0;
    bool reversed = false; // the segment runs clockwise
};
KoBulgeArc bulgeArc(const KoGePoint2d& p0, const KoGePoint2d& p1, double bulge);

// How a matrix changes a planar entity: the new normal, the scale of lengths
// in its plane (0 when the scale is not uniform in that plane) and whether
// the plane's orientation flips.
struct KoPlanarXform {
    KoGeVector3d normal;
    double scale = 1;
    bool uniform = true;
};
KoPlanarXform planarXform(const KoGeMatrix3d& m, const KoGeVector3d& normal);
// The new angle of a direction given by its angle in the old plane.
double transformAngle(const KoGeMatrix3d& m, const KoGeVector3d& oldNormal, const KoGeVector3d& newNormal,
                      double angle);

// A circular arc as circles and arcs evaluate it: parameter = angle, from
// start to start + sweep.
struct KoArcGeom {
    KoGePoint3d center;
    double radius = 0;
    KoGeVector3d normal;
    double start = 0;
    double sweep = kTwoPi;

    KoGePoint3d point(double t) const { return pointOnCircle(center, radius, normal, t); }
    KoGeVector3d deriv(double t) const;
    // Nearest parameter; off the sweep, the nearer end unless extended (then
    // the angle on the whole circle, counted from start).
    double closestParam(const KoGePoint3d& p, bool extend) const;
    // Transforms centre, radius, normal and start angle; false when the
    // matrix does not scale the plane uniformly.
    bool transformBy(const KoGeMatrix3d& m);
};

// One segment of a polyline, a line or an arc, evaluated by a fraction f in
// [0, 1] from its first to its second vertex.
struct KoSegGeom {
    bool isArc = false;
    KoGePoint3d p0, p1; // ends (lines)
    KoArcGeom arc;      // counter-clockwise geometry (arcs)
    bool reversed = false;

    // Segment from OCS points p0 to p1 with a bulge, in the plane (normal,
    // elevation); bulge 0 (or a zero chord) gives a line.
    static KoSegGeom fromBulge(const KoGeVector3d& normal, double elevation, const KoGePoint2d& p0,
                               const KoGePoint2d& p1, double bulge);
    static KoSegGeom line(const KoGePoint3d& p0, const KoGePoint3d& p1);

    KoGePoint3d point(double f) const;
    KoGeVector3d deriv(double f) const; // d/df
    double length() const;
    double closestFraction(const KoGePoint3d& p) const;
};

// A chain of segments parametrised by segment index + fraction, as every
// polyline is.
class KoSegChain {
public:
    std::vector<KoSegGeom> segs;

    KoGePoint3d point(double t) const;
    KoGeVector3d deriv(double t) const;
    double closestParam(const KoGePoint3d& p) const;
    double lengthAt(double t) const;
    double paramAtLength(double len) const;

private:
    // Index and fraction of a parameter, clamped to the chain.
    std::size_t split(double t, double& f) const;
};

} // namespace kohost::ent
