#include "Grips/OxaGripConstrainToLineRay.h"

#include "App/OxaCoreApp.h"
#include "Grips/OxaGripLineGuides.h"
#include "OxaRxClassDecorator.h"
#include "ge/KoGeLinearEnt3d.h"
#include "ge/KoGePlane.h"

OXACORE_RX_DEFINE(OxaGripConstrainToLineRay, OxaGripConstraintCursorBased, nullptr)

OxaRxClassDecorator gOxaDecoratorOxaGripConstrainToLineRay(L"OxaGripConstrainToLineRay",
                                                           L"OxaGripConstraintCursorBased",
                                                           &OxaGripConstrainToLineRay::rxInit,
                                                           &OxaGripConstrainToLineRay::desc, &_hdllInstance, -1, -1);

OxaGripConstrainToLineRay::OxaGripConstrainToLineRay(OxaGrip* grip, const KoGePoint3d& origin,
                                                     const KoGeVector3d& direction, const KoGeVector3d& normal)
    : OxaGripConstraintCursorBased(grip), m_origin(origin), m_inPlane(origin), m_foot(origin),
      m_direction(direction), m_normal(new KoGeVector3d(normal))
{
    init();
}

OxaGripConstrainToLineRay::OxaGripConstrainToLineRay(OxaGrip* grip, const KoGePoint3d& origin,
                                                     const KoGeVector3d& direction)
    : OxaGripConstraintCursorBased(grip), m_origin(origin), m_inPlane(origin), m_foot(origin),
      m_direction(direction)
{
    init();
}

OxaGripConstrainToLineRay::~OxaGripConstrainToLineRay()
{
    delete m_normal;
    delete m_ray;
    delete m_line;
    delete m_plane;
}

void OxaGripConstrainToLineRay::init()
{
    delete m_plane;
    m_plane = nullptr;
    m_drawProjectionLine = m_drawPath = true;
    m_drawBaseLine = false;
    if (m_direction.isZeroLength())
        return;
    m_direction.normalize();
    delete m_ray;
    m_ray = new KoGeRay3d(m_origin, m_direction);
    delete m_line;
    m_line = new KoGeLine3d(m_origin, m_direction);
    if (m_normal && !OxaGripLine::perpendicularNormal(*m_normal, m_direction))
        return;
    // The working plane is built here only: a ray made before its grip's drag began has none.
    OxaGrip* g = grip();
    if (m_normal && g && g->isBasePointSet())
        m_plane = new KoGePlane(g->basePoint(), *m_normal);
}

Kova::ErrorStatus OxaGripConstrainToLineRay::process(KoGePoint3d& result)
{
    if (!m_ray)
        init();
    if (!m_ray)
        return Kova::eInvalidInput;
    m_inPlane = OxaGripLine::inPlanePoint(m_plane, rawPoint());
    KoGePoint3d found = m_ray->closestPointTo(m_inPlane);
    m_foot = m_line->closestPointTo(m_inPlane);
    m_lastPoint = found;
    if (m_snapAtOrigin && OxaGripLine::isAt(found, m_origin))
        found = grip()->basePoint();
    result = found;
    return Kova::eOk;
}

Kova::ErrorStatus OxaGripConstrainToLineRay::reorient(const KoGeVector3d& first, const KoGeVector3d& second)
{
    OxaGripLine::reorientNormal(m_normal, m_direction, first, second);
    return Kova::eOk;
}

Kova::ErrorStatus OxaGripConstrainToLineRay::draw(OxaStreamKova* stream)
{
    OxaGrip* g = grip();
    if (!stream || !g || rawPoint() == g->basePoint())
        return Kova::eOk;
    const bool atLimit = m_lastPoint == m_origin;
    pushGraphics(stream, atLimit ? kAtLimit : kGuide);
    if (atLimit)
        enableCursor();
    else
        disableCursor();
    OxaGripLine::drawBoundedGuides(stream, {m_drawProjectionLine, m_drawPath, m_drawBaseLine}, false, rawPoint(),
                                   m_inPlane, m_foot, m_lastPoint, g->basePoint());
    popGraphics(stream);
    return Kova::eOk;
}
