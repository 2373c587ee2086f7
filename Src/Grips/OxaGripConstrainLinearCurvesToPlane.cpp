#include "Grips/OxaGripConstrainLinearCurvesToPlane.h"

#include "App/OxaCoreApp.h"
#include "Grips/OxaGripLineGuides.h"
#include "Grips/OxaGripTurn.h"
#include "OxaRxClassDecorator.h"

OXACORE_RX_DEFINE(OxaGripConstrainLinearCurvesToPlane, OxaGripConstrainToPlane, nullptr)

OxaRxClassDecorator gOxaDecoratorOxaGripConstrainLinearCurvesToPlane(
    L"OxaGripConstrainLinearCurvesToPlane", L"OxaGripConstrainToPlane",
    &OxaGripConstrainLinearCurvesToPlane::rxInit, &OxaGripConstrainLinearCurvesToPlane::desc, &_hdllInstance,
    -1, -1);

OxaGripConstrainLinearCurvesToPlane::OxaGripConstrainLinearCurvesToPlane(OxaGrip* grip,
                                                                         const KoGeVector3d& normal,
                                                                         const KoGePoint3d& pivot)
    : OxaGripConstrainToPlane(grip, normal), m_pivot(pivot)
{
    init();
}

OxaGripConstrainLinearCurvesToPlane::OxaGripConstrainLinearCurvesToPlane(OxaGrip* grip, const KoGeVector3d& u,
                                                                         const KoGeVector3d& v,
                                                                         const KoGePoint3d& pivot)
    : OxaGripConstrainToPlane(grip, u, v), m_pivot(pivot)
{
    init();
}

void OxaGripConstrainLinearCurvesToPlane::init()
{
    m_drawSweepArc = m_drawRadialLine = true;
}

Kova::ErrorStatus OxaGripConstrainLinearCurvesToPlane::processGripXYAxes(KoGeVector3d& xAxis,
                                                                         KoGeVector3d& yAxis)
{
    if (!grip())
        return Kova::eInvalidInput;
    return OxaGripTurn::turnGripAxes(*grip(), m_pivot, m_normal, xAxis, yAxis);
}

Kova::ErrorStatus OxaGripConstrainLinearCurvesToPlane::draw(OxaStreamKova* stream)
{
    OxaGrip* g = grip();
    if (!stream || !g || rawPoint() == g->basePoint())
        return Kova::eOk;
    const KoGePoint3d& b = g->basePoint();
    const KoGePoint3d& p = g->proposedPoint();
    const KoGeVector3d vb = b - m_pivot, vp = p - m_pivot;
    const bool apart = !vb.isZeroLength() && !vp.isZeroLength();
    // The guides run at the larger of the two distances from the pivot.
    const bool baseFarther = vb.length() > vp.length();
    const KoGeVector3d vpOut = apart && baseFarther ? vp.normal() * vb.length() : vp;
    const KoGeVector3d vbOut = apart && !baseFarther ? vb.normal() * vp.length() : vb;

    pushGraphics(stream, kGuide);
    drawProjection(stream);
    if (m_drawSweepArc && apart) {
        if (baseFarther)
            OxaGripTurn::drawSweep(stream, m_pivot, m_normal, vb, vpOut, b, m_pivot + vpOut, true);
        else
            OxaGripTurn::drawSweep(stream, m_pivot, m_normal, vbOut, vp, p, m_pivot + vbOut, true);
    }
    if (m_drawRadialLine && apart && p != b) {
        if (baseFarther)
            OxaGripLine::streamLine(stream, p, m_pivot + vpOut);
        else
            OxaGripLine::streamLine(stream, b, m_pivot + vbOut);
    }
    popGraphics(stream);
    return Kova::eOk;
}
