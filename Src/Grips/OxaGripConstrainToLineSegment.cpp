/*
 * Turns two end points into a bounded line and its unit direction, then leaves cursor mapping and
 * drawing to the linear-entity base. The constructors give that base no direction of their own;
 * init derives it from the ends, so it has to run before m_direction is used.
 */
#include "Grips/OxaGripConstrainToLineSegment.h"

#include "App/OxaCoreApp.h"
#include "Grips/OxaGripLineGuides.h"
#include "OxaRxClassDecorator.h"
#include "ge/KoGeLinearEnt3d.h"

OXACORE_RX_DEFINE(OxaGripConstrainToLineSegment, OxaGripConstraintCursorBased, nullptr)

OxaRxClassDecorator gOxaDecoratorOxaGripConstrainToLineSegment(L"OxaGripConstrainToLineSegment",
                                                               L"OxaGripConstraintCursorBased",
                                                               &OxaGripConstrainToLineSegment::rxInit,
                                                               &OxaGripConstrainToLineSegment::desc,
                                                               &_hdllInstance, -1, -1);

OxaGripConstrainToLineSegment::OxaGripConstrainToLineSegment(OxaGrip* grip, const KoGePoint3d& start,
                                                             const KoGePoint3d& end, const KoGeVector3d& normal)
    : OxaGripConstrainToLinearEnt(grip, start, KoGeVector3d(), &normal), m_start(start), m_end(end)
{
    init();
}

OxaGripConstrainToLineSegment::OxaGripConstrainToLineSegment(OxaGrip* grip, const KoGePoint3d& start,
                                                             const KoGePoint3d& end)
    : OxaGripConstrainToLinearEnt(grip, start, KoGeVector3d(), nullptr), m_start(start), m_end(end)
{
    init();
}

void OxaGripConstrainToLineSegment::init()
{
    resetLocus();
    // Equal ends have no direction, so m_end itself is moved: with both at (2, 3, 0) it becomes
    // (3, 3, 0), and endPoint() returns that from then on.
    if (m_start == m_end)
        m_end = m_start + KoGeVector3d::kXAxis;
    m_direction = (m_end - m_start).normal();
    buildLocus(new KoGeLineSeg3d(m_start, m_end), m_start);
}

const KoGeLineSeg3d* OxaGripConstrainToLineSegment::segment() const
{
    return static_cast<const KoGeLineSeg3d*>(m_locus);
}

bool OxaGripConstrainToLineSegment::isAtLimit(const KoGePoint3d& point) const
{
    return point == m_start || point == m_end;
}

// Each end has its own switch, and isAtLimit looks at neither: with m_snapAtStart off, a point on
// m_start stays there yet still counts as a limit when drawn.
bool OxaGripConstrainToLineSegment::snapsToBasePoint(const KoGePoint3d& point) const
{
    return (m_snapAtStart && OxaGripLine::isAt(point, m_start)) || (m_snapAtEnd && OxaGripLine::isAt(point, m_end));
}
