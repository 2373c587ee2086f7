/*
 * Answers each cursor position with the nearest point on an unbounded line through the grip's base
 * point. With a normal, the cursor first goes into a plane through that same point. Line and plane
 * need the base point, so init runs at construction and again from process while there is no line.
 * The normal, line and plane are owned heap objects, and a null normal or plane means the cursor
 * is used in space.
 */
#include "Grips/OxaGripConstrainToLine.h"

#include "App/OxaCoreApp.h"
#include "Grips/OxaGripLineGuides.h"
#include "OxaRxClassDecorator.h"
#include "ge/KoGeLinearEnt3d.h"
#include "ge/KoGePlane.h"

#include <cmath>

OXACORE_RX_DEFINE(OxaGripConstrainToLine, OxaGripConstraintCursorBased, nullptr)

OxaRxClassDecorator gOxaDecoratorOxaGripConstrainToLine(L"OxaGripConstrainToLine", L"OxaGripConstraintCursorBased",
                                                        &OxaGripConstrainToLine::rxInit,
                                                        &OxaGripConstrainToLine::desc, &_hdllInstance, -1, -1);

OxaGripConstrainToLine::OxaGripConstrainToLine(OxaGrip* grip, const KoGeVector3d& direction,
                                               const KoGeVector3d& normal)
    : OxaGripConstraintCursorBased(grip), OxaGripGuideSwitches(true), m_direction(direction),
      m_normal(new KoGeVector3d(normal))
{
    init();
}

OxaGripConstrainToLine::OxaGripConstrainToLine(OxaGrip* grip, const KoGeVector3d& direction)
    : OxaGripConstraintCursorBased(grip), OxaGripGuideSwitches(true), m_direction(direction)
{
    init();
}

OxaGripConstrainToLine::~OxaGripConstrainToLine()
{
    delete m_normal;
    delete m_line;
    delete m_plane;
}

void OxaGripConstrainToLine::init()
{
    if (m_direction.isZeroLength())
        m_direction = KoGeVector3d::kXAxis;
    if (m_normal && m_normal->isZeroLength()) {
        // A zero normal is derived by turning the direction 90 degrees: (1, 0, 0) about the y axis
        // gives (0, 0, -1). A direction along y turns about the x axis instead, since a turn about
        // y would leave it unchanged.
        const KoGeVector3d& axis = m_direction.isCodirectionalTo(KoGeVector3d::kYAxis) ? KoGeVector3d::kXAxis
                                                                                       : KoGeVector3d::kYAxis;
        *m_normal = KoGeVector3d(m_direction).rotateBy(M_PI / 2, axis);
    }
    // The old line and plane go before the base point is checked, so an init without one leaves
    // both null and process knows to try again.
    delete m_line;
    m_line = nullptr;
    delete m_plane;
    m_plane = nullptr;
    resetSwitches(true);

    OxaGrip* g = grip();
    if (!g || !g->isBasePointSet())
        return;
    m_line = new KoGeLine3d(g->basePoint(), m_direction);
    if (m_normal)
        m_plane = new KoGePlane(g->basePoint(), *m_normal);
}

Kova::ErrorStatus OxaGripConstrainToLine::process(KoGePoint3d& result)
{
    if (!m_line)
        init();
    if (!m_line)
        return Kova::eInvalidInput;
    KoGePoint3d p = rawPoint();
    // In the plane z = 0, a cursor at (2, 3, 4) drops to (2, 3, 0) by default, but along direction
    // (1, 0, 1) it lands on (-2, 3, 0). On the x axis the results are then (2, 0, 0) and (-2, 0,
    // 0), so the direction changes where the grip ends up.
    if (m_plane && !m_plane->isOn(p))
        p = m_projectionDir.isZeroLength() ? m_plane->closestPointTo(p) : p.project(*m_plane, m_projectionDir);
    result = m_line->closestPointTo(p);
    return Kova::eOk;
}

Kova::ErrorStatus OxaGripConstrainToLine::reorient(const KoGeVector3d& first, const KoGeVector3d& second)
{
    OxaGripLine::reorientNormal(m_normal, m_direction, first, second);
    return Kova::eOk;
}

Kova::ErrorStatus OxaGripConstrainToLine::draw(OxaStreamKova* stream)
{
    OxaGrip* g = grip();
    // Leaving here, before the push, keeps push and pop paired.
    if (!stream || !g || rawPoint() == g->basePoint())
        return Kova::eOk;
    pushGraphics(stream, kGuide);
    const KoGePoint3d raw = rawPoint();
    // q stays at the cursor unless a plane moves it. The guides form a chain from cursor to q,
    // from q to the proposed point and from there to the base point, each link with its own
    // switch.
    KoGePoint3d q = raw;
    if (m_plane && !m_plane->isOn(raw)) {
        q = m_plane->closestPointTo(raw);
        if (m_drawProjectionLine)
            OxaGripLine::streamLine(stream, raw, q);
    }
    if (m_drawPath)
        OxaGripLine::streamLine(stream, q, g->proposedPoint());
    if (m_drawBaseLine)
        OxaGripLine::streamLine(stream, g->proposedPoint(), g->basePoint());
    popGraphics(stream);
    return Kova::eOk;
}
