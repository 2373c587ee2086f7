/*
 * Answers each cursor position with the nearest point of a circle through the grip's base point.
 * The circle needs that base point, so init tries to build it at construction and process tries
 * again while there is none. setCircle takes ownership of a new circle and refreshes m_plane from
 * it; process and draw use that plane to bring the cursor level with the circle. The grip's axes
 * turn about the same centre and normal.
 */
#include "Grips/OxaGripConstrainToCircle.h"

#include "App/OxaCoreApp.h"
#include "Grips/OxaGripLineGuides.h"
#include "Grips/OxaGripTurn.h"
#include "OxaRxClassDecorator.h"
#include "ge/KoGeCircArc3d.h"

OXACORE_RX_DEFINE(OxaGripConstrainToCircle, OxaGripConstraintCursorBased, nullptr)

OxaRxClassDecorator gOxaDecoratorOxaGripConstrainToCircle(L"OxaGripConstrainToCircle",
                                                          L"OxaGripConstraintCursorBased",
                                                          &OxaGripConstrainToCircle::rxInit,
                                                          &OxaGripConstrainToCircle::desc, &_hdllInstance, -1,
                                                          -1);

OxaGripConstrainToCircle::OxaGripConstrainToCircle(OxaGrip* grip, const KoGePoint3d& centre,
                                                   const KoGeVector3d& normal)
    : OxaGripConstraintCursorBased(grip), m_centre(centre), m_normal(normal)
{
    init();
}

OxaGripConstrainToCircle::~OxaGripConstrainToCircle()
{
    delete m_circle;
}

void OxaGripConstrainToCircle::commonInit()
{
    // Dropping the circle leaves m_plane at its old value, so code here reads the plane only after
    // checking that a circle exists.
    setCircle(nullptr);
    m_drawSweepArc = false;
    m_drawRadiusLine = m_drawCursorLine = m_drawProjectionLine = true;
}

void OxaGripConstrainToCircle::setCircle(KoGeCircArc3d* circle)
{
    // The old circle is freed first, so the one passed in must be a different heap object; the
    // destructor frees the last one.
    delete m_circle;
    m_circle = circle;
    if (m_circle)
        m_circle->getPlane(m_plane);
}

void OxaGripConstrainToCircle::init()
{
    if (m_normal.isZeroLength())
        m_normal = KoGeVector3d::kZAxis;
    m_normal.normalize();
    if (grip() && grip()->isBasePointSet())
        buildFullCircle();
}

void OxaGripConstrainToCircle::buildFullCircle()
{
    const KoGePoint3d& base = grip()->basePoint();
    // A centre on the base point would give radius 0, so it moves to the origin, or to (1, 0, 0)
    // when the base point is the origin. Base point and centre both at (3, 4, 0) give centre (0,
    // 0, 0) and radius 5.
    if (m_centre == base)
        m_centre = base == KoGePoint3d::kOrigin ? KoGePoint3d(1, 0, 0) : KoGePoint3d::kOrigin;
    setCircle(new KoGeCircArc3d(m_centre, m_normal, m_centre.distanceTo(base)));
}

Kova::ErrorStatus OxaGripConstrainToCircle::process(KoGePoint3d& result)
{
    if (!m_circle)
        OxaGripConstrainToCircle::init();
    if (!m_circle)
        return Kova::eInvalidInput;
    // On a circle of radius 5 about the origin in the xy plane, a cursor at (6, 8, 0) is 10 from
    // the centre and gives (3, 4, 0).
    result = m_circle->closestPointTo(OxaGripLine::inPlanePoint(&m_plane, rawPoint()));
    return Kova::eOk;
}

Kova::ErrorStatus OxaGripConstrainToCircle::processGripXYAxes(KoGeVector3d& xAxis, KoGeVector3d& yAxis)
{
    if (!grip())
        return Kova::eInvalidInput;
    return OxaGripTurn::turnGripAxes(*grip(), m_centre, m_normal, xAxis, yAxis);
}

Kova::ErrorStatus OxaGripConstrainToCircle::draw(OxaStreamKova* stream)
{
    OxaGrip* g = grip();
    if (!stream || !g || rawPoint() == g->basePoint())
        return Kova::eOk;
    const KoGePoint3d& base = g->basePoint();
    const KoGePoint3d& proposed = g->proposedPoint();

    pushCircleGraphics(stream, m_circle, proposed);

    if (m_drawSweepArc && proposed != base)
        OxaGripTurn::drawSweep(stream, m_centre, m_normal, base - m_centre, proposed - m_centre, proposed,
                               base, false);
    if (m_drawRadiusLine)
        OxaGripLine::streamLine(stream, m_centre, proposed);
    // q is the cursor, or its foot in the circle's plane when the cursor is off it. The guides
    // then run from cursor to foot and from foot to the proposed point; a cursor already on the
    // circle needs neither.
    KoGePoint3d q = rawPoint();
    if (m_circle && !m_circle->isOn(q)) {
        if (!m_plane.isOn(q)) {
            q = m_plane.closestPointTo(q);
            if (m_drawProjectionLine)
                OxaGripLine::streamLine(stream, q, rawPoint());
        }
        if (m_drawCursorLine)
            OxaGripLine::streamLine(stream, proposed, q);
    }
    popGraphics(stream);
    return Kova::eOk;
}
