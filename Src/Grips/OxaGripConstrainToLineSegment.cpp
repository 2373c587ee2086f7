#include "Grips/OxaGripConstrainToLineSegment.h"

#include "App/OxaCoreApp.h"
#include "Grips/OxaGripLineGuides.h"
#include "OxaRxClassDecorator.h"
#include "ge/KoGeLinearEnt3d.h"
#include "ge/KoGePlane.h"

OXACORE_RX_DEFINE(OxaGripConstrainToLineSegment, OxaGripConstraintCursorBased, nullptr)

OxaRxClassDecorator gOxaDecoratorOxaGripConstrainToLineSegment(L"OxaGripConstrainToLineSegment",
                                                               L"OxaGripConstraintCursorBased",
                                                               &OxaGripConstrainToLineSegment::rxInit,
                                                               &OxaGripConstrainToLineSegment::desc,
                                                               &_hdllInstance, -1, -1);

OxaGripConstrainToLineSegment::OxaGripConstrainToLineSegment(OxaGrip* grip, const KoGePoint3d& start,
                                                             const KoGePoint3d& end, const KoGeVector3d& normal)
    : OxaGripConstraintCursorBased(grip), m_start(start), m_end(end), m_inPlane(start), m_foot(start),
      m_normal(new KoGeVector3d(normal))
{
    init();
}

OxaGripConstrainToLineSegment::OxaGripConstrainToLineSegment(OxaGrip* grip, const KoGePoint3d& start,
                                                             const KoGePoint3d& end)
    : OxaGripConstraintCursorBased(grip), m_start(start), m_end(end), m_inPlane(start), m_foot(start)
{
    init();
}

OxaGripConstrainToLineSegment::~OxaGripConstrainToLineSegment()
{
    delete m_normal;
    delete m_segment;
    delete m_line;
    delete m_plane;
}

void OxaGripConstrainToLineSegment::init()
{
    delete m_plane;
    m_plane = nullptr;
    m_drawProjectionLine = m_drawPath = true;
    m_drawBaseLine = false;
    if (m_start == m_end)
        m_end = m_start + KoGeVector3d::kXAxis;
    delete m_segment;
    m_segment = new KoGeLineSeg3d(m_start, m_end);
    delete m_line;
    m_line = new KoGeLine3d(m_start, m_end);
    m_direction = (m_end - m_start).normal();
    if (m_normal && !OxaGripLine::perpendicularNormal(*m_normal, m_direction))
        return;
    // The working plane is built here only: a segment made before its grip's drag began has none.
    OxaGrip* g = grip();
    if (m_normal && g && g->isBasePointSet())
        m_plane = new KoGePlane(g->basePoint(), *m_normal);
}

Kova::ErrorStatus OxaGripConstrainToLineSegment::process(KoGePoint3d& result)
{
    if (!m_segment)
        init();
    if (!m_segment)
        return Kova::eInvalidInput;
    m_inPlane = OxaGripLine::inPlanePoint(m_plane, rawPoint());
    KoGePoint3d found = m_segment->closestPointTo(m_inPlane);
    m_foot = m_line->closestPointTo(m_inPlane);
    m_lastPoint = found;
    if (m_snapAtStart && OxaGripLine::isAt(found, m_start))
        found = grip()->basePoint();
    if (m_snapAtEnd && OxaGripLine::isAt(found, m_end))
        found = grip()->basePoint();
    result = found;
    return Kova::eOk;
}

Kova::ErrorStatus OxaGripConstrainToLineSegment::reorient(const KoGeVector3d& first, const KoGeVector3d& second)
{
    OxaGripLine::reorientNormal(m_normal, m_direction, first, second);
    return Kova::eOk;
}

Kova::ErrorStatus OxaGripConstrainToLineSegment::draw(OxaStreamKova* stream)
{
    OxaGrip* g = grip();
    if (!stream || !g || rawPoint() == g->basePoint())
        return Kova::eOk;
    const bool atLimit = m_lastPoint == m_start || m_lastPoint == m_end;
    pushGraphics(stream, atLimit ? kAtLimit : kGuide);
    if (atLimit)
        enableCursor();
    else
        disableCursor();
    OxaGripLine::drawBoundedGuides(stream, {m_drawProjectionLine, m_drawPath, m_drawBaseLine}, true, rawPoint(),
                                   m_inPlane, m_foot, m_lastPoint, g->basePoint());
    popGraphics(stream);
    return Kova::eOk;
}
