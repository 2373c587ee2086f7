/*
 * Leaves the constrained point to the base class and adds a turn about the pivot.
 * processGripXYAxes and draw hand the same pivot and plane normal to OxaGripTurn, one to turn the
 * axes and the other to show that turn, so the guides match the axes only while both use the same
 * values.
 */
#include "Grips/OxaGripConstrainLinearCurvesToPlane.h"

#include "App/OxaCoreApp.h"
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
    // Running init again switches both guides back on, whatever the setters chose before.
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
    // With the cursor still on the base point there is no turn to show. That case and a missing
    // stream or grip count as success, and they leave before the push so that push and pop stay
    // paired.
    if (!stream || !g || rawPoint() == g->basePoint())
        return Kova::eOk;
    pushGraphics(stream, kGuide);
    drawProjection(stream);
    // The turn is shown from the base point to the proposed point, not to the raw cursor, which
    // may lie off the plane.
    OxaGripTurn::drawTurnGuides(stream, m_pivot, m_normal, g->basePoint(), g->proposedPoint(), m_drawSweepArc,
                                m_drawRadialLine);
    popGraphics(stream);
    return Kova::eOk;
}
