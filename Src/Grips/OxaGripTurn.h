// The turn of a grip about a centre (module-internal): how far the grip has travelled around
// it, the grip's axes turned with it, and the arc that shows the travel.
#pragma once

#include "KoStatus.h"
#include "ge/KoGePoint3d.h"
#include "ge/KoGeVector3d.h"

class OxaGrip;
class OxaStreamKova;

namespace OxaGripTurn {

// The angle of vp from vb counter-clockwise about the normal, in [0, 2pi); false when either
// vector has no length.
bool angleAbout(const KoGeVector3d& vb, const KoGeVector3d& vp, const KoGeVector3d& normal, double& angle);

// The same angle the short way round, in (-pi, pi].
double shortWay(double angle);

// The grip's own axes, made unit length and turned by the angle the grip travelled from its
// base point to its proposed point about the centre; 154 (axes untouched) while either point
// lies on the centre.
Kova::ErrorStatus turnGripAxes(const OxaGrip& grip, const KoGePoint3d& centre, const KoGeVector3d& normal,
                               KoGeVector3d& xAxis, KoGeVector3d& yAxis);

// The arc from one point through the middle of the short way round to another, both at the
// distance of vb from the centre; nothing when the turn is below the angle tolerance (when
// skipSmall) or either vector has no length.
void drawSweep(OxaStreamKova* stream, const KoGePoint3d& centre, const KoGeVector3d& normal,
               const KoGeVector3d& vb, const KoGeVector3d& vp, const KoGePoint3d& from, const KoGePoint3d& to,
               bool skipSmall);

// The guides of a grip turning about a centre: the swept angle as an arc and the change of
// distance from the centre as a radial line, both at the larger of the two distances; nothing
// while either point lies on the centre.
void drawTurnGuides(OxaStreamKova* stream, const KoGePoint3d& centre, const KoGeVector3d& normal,
                    const KoGePoint3d& base, const KoGePoint3d& proposed, bool sweepArc, bool radialLine);

} // namespace OxaGripTurn
