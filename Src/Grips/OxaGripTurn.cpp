#include "Grips/OxaGripTurn.h"

#include "Grips/OxaGripLineGuides.h"
#include "OxaGrip.h"
#include "OxaStreamKova.h"
#include "ge/KoGeCircArc3d.h"
#include "ge/KoGePlane.h"

#include <cmath>
#include <numbers>

namespace OxaGripTurn {

namespace {
constexpr double kAngleTol = 1e-8;
}

bool angleAbout(const KoGeVector3d& vb, const KoGeVector3d& vp, const KoGeVector3d& normal, double& angle)
{
    if (vb.isZeroLength() || vp.isZeroLength())
        return false;
    KoGeVector3d v = vb;
    v.rotateBy(std::numbers::pi / 2, normal);
    angle = vp.angleOnPlane(KoGePlane(KoGePoint3d::kOrigin, vb, v));
    return true;
}

double shortWay(double angle)
{
    return angle > std::numbers::pi && angle < 2 * std::numbers::pi ? angle - 2 * std::numbers::pi : angle;
}

Kova::ErrorStatus turnGripAxes(const OxaGrip& grip, const KoGePoint3d& centre, const KoGeVector3d& normal,
                               KoGeVector3d& xAxis, KoGeVector3d& yAxis)
{
    double a = 0.0;
    if (!angleAbout(grip.basePoint() - centre, grip.proposedPoint() - centre, normal, a))
        return Kova::eInvalidDimStyle;
    xAxis = grip.xDir().normal().rotateBy(a, normal);
    yAxis = grip.yDir().normal().rotateBy(a, normal);
    return Kova::eOk;
}

void drawSweep(OxaStreamKova* stream, const KoGePoint3d& centre, const KoGeVector3d& normal,
               const KoGeVector3d& vb, const KoGeVector3d& vp, const KoGePoint3d& from, const KoGePoint3d& to,
               bool skipSmall)
{
    double a = 0.0;
    if (!angleAbout(vb, vp, normal, a))
        return;
    a = shortWay(a);
    if (skipSmall && std::fabs(a) <= kAngleTol)
        return;
    KoGeVector3d m = vb;
    m.rotateBy(a / 2, normal);
    KoGeCircArc3d arc;
    KoGe::ErrorCondition error;
    arc.set(from, centre + m, to, error);
    if (error == KoGe::kOk)
        stream->streamArcWcs(arc);
}

void drawTurnGuides(OxaStreamKova* stream, const KoGePoint3d& centre, const KoGeVector3d& normal,
                    const KoGePoint3d& base, const KoGePoint3d& proposed, bool sweepArc, bool radialLine)
{
    const KoGeVector3d vb = base - centre, vp = proposed - centre;
    if (vb.isZeroLength() || vp.isZeroLength())
        return;
    const bool baseFarther = vb.length() > vp.length();
    const KoGeVector3d vpOut = baseFarther ? vp.normal() * vb.length() : vp;
    const KoGeVector3d vbOut = baseFarther ? vb : vb.normal() * vp.length();
    if (sweepArc) {
        if (baseFarther)
            drawSweep(stream, centre, normal, vb, vpOut, base, centre + vpOut, true);
        else
            drawSweep(stream, centre, normal, vbOut, vp, proposed, centre + vbOut, true);
    }
    if (radialLine && proposed != base) {
        if (baseFarther)
            OxaGripLine::streamLine(stream, proposed, centre + vpOut);
        else
            OxaGripLine::streamLine(stream, base, centre + vbOut);
    }
}

} // namespace OxaGripTurn
