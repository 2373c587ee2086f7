/*
 * Projects the cursor into a plane through the grip's base point, either perpendicularly or along
 * a chosen direction. The plane needs that base point, so init may leave it null and process tries
 * again. Drawing joins the cursor, the proposed point and the base point.
 */
#include "Grips/OxaGripConstrainToPlane.h"

#include "App/OxaCoreApp.h"
#include "Grips/OxaGripLineGuides.h"
#include "OxaRxClassDecorator.h"
#include "ge/KoGePlane.h"

OXACORE_RX_DEFINE(OxaGripConstrainToPlane, OxaGripConstraintCursorBased, nullptr)

OxaRxClassDecorator gOxaDecoratorOxaGripConstrainToPlane(L"OxaGripConstrainToPlane",
                                                         L"OxaGripConstraintCursorBased",
                                                         &OxaGripConstrainToPlane::rxInit,
                                                         &OxaGripConstrainToPlane::desc, &_hdllInstance, -1,
                                                         -1);

OxaGripConstrainToPlane::OxaGripConstrainToPlane(OxaGrip* grip, const KoGeVector3d& normal)
    : OxaGripConstraintCursorBased(grip), m_normal(normal)
{
    init();
}

// Parallel u and v have a zero cross product, which init turns into the z axis; (1, 0, 0) and (0,
// 1, 0) give (0, 0, 1).
OxaGripConstrainToPlane::OxaGripConstrainToPlane(OxaGrip* grip, const KoGeVector3d& u, const KoGeVector3d& v)
    : OxaGripConstraintCursorBased(grip), m_normal(u.crossProduct(v))
{
    init();
}

OxaGripConstrainToPlane::~OxaGripConstrainToPlane()
{
    delete m_plane;
}

void OxaGripConstrainToPlane::init()
{
    if (m_normal.isZeroLength())
        m_normal = KoGeVector3d::kZAxis;
    // An earlier plane is dropped even when no new one can be built, so none is left standing on
    // an old base point. Both line switches are turned on again as well.
    delete m_plane;
    m_plane = nullptr;
    m_drawProjectionLine = m_drawBaseLine = true;
    if (grip() && grip()->isBasePointSet())
        m_plane = new KoGePlane(grip()->basePoint(), m_normal);
}

Kova::ErrorStatus OxaGripConstrainToPlane::process(KoGePoint3d& result)
{
    if (!m_plane)
        OxaGripConstrainToPlane::init();
    // Still null when there is no grip or its base point is not set; result is then left
    // unchanged.
    if (!m_plane)
        return Kova::eInvalidInput;
    // With the plane z = 0 and the cursor at (1, 2, 5), a zero direction gives (1, 2, 0), while
    // the direction (1, 0, 1) gives (-4, 2, 0).
    result = m_projectionDir.isZeroLength() ? m_plane->closestPointTo(rawPoint())
                                            : rawPoint().project(*m_plane, m_projectionDir);
    return Kova::eOk;
}

void OxaGripConstrainToPlane::getCoordSystem(KoGePoint3d& origin, KoGeVector3d& xAxis,
                                             KoGeVector3d& yAxis) const
{
    if (m_plane)
        m_plane->getCoordSystem(origin, xAxis, yAxis);
}

// Reads the grip without a test, so callers must have checked it, as draw does.
void OxaGripConstrainToPlane::drawProjection(OxaStreamKova* stream)
{
    if (m_drawProjectionLine && m_plane && !m_plane->isOn(rawPoint()))
        OxaGripLine::streamLine(stream, rawPoint(), grip()->proposedPoint());
}

Kova::ErrorStatus OxaGripConstrainToPlane::draw(OxaStreamKova* stream)
{
    OxaGrip* g = grip();
    if (!stream || !g || rawPoint() == g->basePoint())
        return Kova::eOk;
    // A plane has no limits: the badge is never touched.
    pushGraphics(stream, kGuide);
    drawProjection(stream);
    if (m_drawBaseLine)
        OxaGripLine::streamLine(stream, g->proposedPoint(), g->basePoint());
    popGraphics(stream);
    return Kova::eOk;
}
