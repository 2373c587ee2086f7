/*
 * Selects one of several mappings for the cursor from two lock bits: plane or free, line, circle,
 * or the crossing of both. The line and the circle are built from the centre and the base point
 * plus an offset, and releasing one clears its bit together with its geometry. Typed values are
 * converted into such offsets by calculateOffsetVec. Drawing branches on the same bits, so the
 * guides match the mapping in force.
 */
#include "Grips/OxaGripConstrainToPlaneLineCircle.h"

#include "App/OxaCoreApp.h"
#include "Grips/OxaGripLineGuides.h"
#include "Grips/OxaGripTurn.h"
#include "OxaEditDimension.h"
#include "OxaRxClassDecorator.h"
#include "ge/KoGeCircArc3d.h"
#include "ge/KoGeLinearEnt3d.h"
#include "ge/KoGePlane.h"

OXACORE_RX_DEFINE(OxaGripConstrainToPlaneLineCircle, OxaGripConstraintCursorBased, nullptr)

OxaRxClassDecorator gOxaDecoratorOxaGripConstrainToPlaneLineCircle(L"OxaGripConstrainToPlaneLineCircle",
                                                                   L"OxaGripConstraintCursorBased",
                                                                   &OxaGripConstrainToPlaneLineCircle::rxInit,
                                                                   &OxaGripConstrainToPlaneLineCircle::desc,
                                                                   &_hdllInstance, -1, -1);

OxaGripConstrainToPlaneLineCircle::OxaGripConstrainToPlaneLineCircle(OxaGrip* grip, const KoGePoint3d& centre,
                                                                     const KoGeVector3d& normal,
                                                                     bool freeWhenUnlocked)
    : OxaGripConstraintCursorBased(grip), OxaGripTwoLocks(kLine, kCircle, kCircle), m_normal(normal),
      m_centre(centre), m_freeWhenUnlocked(freeWhenUnlocked)
{
    init();
}

OxaGripConstrainToPlaneLineCircle::~OxaGripConstrainToPlaneLineCircle()
{
    delete m_plane;
    delete m_line;
    delete m_circle;
}

// The plane passes through m_centre, not the base point, yet it is built only once the base point
// is set. Before that, processPlane calls init again on each attempt.
void OxaGripConstrainToPlaneLineCircle::init()
{
    if (m_normal.isZeroLength())
        m_normal = KoGeVector3d::kZAxis;
    delete m_plane;
    m_plane = nullptr;
    m_drawProjection = true;
    if (grip() && grip()->isBasePointSet())
        m_plane = new KoGePlane(m_centre, m_normal);
}

KoGePoint3d OxaGripConstrainToPlaneLineCircle::onPlane() const
{
    return OxaGripLine::inPlanePoint(m_plane, rawPoint());
}

Kova::ErrorStatus OxaGripConstrainToPlaneLineCircle::process(KoGePoint3d& result)
{
    const bool line = m_lockBits & kLine, circle = m_lockBits & kCircle;
    // The combined case has to be tested first, since either single test would also be true for it
    // and would ignore the other lock.
    if (line && circle)
        return processLinearAndCircleConstraint(result);
    if (line)
        return processLineConstraint(result);
    if (circle)
        return processCircleConstraint(result);
    // Needs no plane, so this succeeds even before the base point is set.
    if (m_freeWhenUnlocked) {
        result = rawPoint();
        return Kova::eOk;
    }
    return processPlane(result);
}

Kova::ErrorStatus OxaGripConstrainToPlaneLineCircle::processPlane(KoGePoint3d& result)
{
    if (!m_plane)
        init();
    if (!m_plane)
        return Kova::eInvalidInput;
    result = m_plane->closestPointTo(rawPoint());
    return Kova::eOk;
}

// The line runs both ways from the centre, so the grip may pass behind it: with the centre at (0,
// 0, 0) and the direction along x, an in-plane point (-3, 4, 0) gives (-3, 0, 0). The combined
// lock accepts only the forward side.
Kova::ErrorStatus OxaGripConstrainToPlaneLineCircle::processLineConstraint(KoGePoint3d& result)
{
    if (!m_line)
        return Kova::eInvalidInput;
    result = m_line->closestPointTo(onPlane());
    return Kova::eOk;
}

// The in-plane point sets only the angle, the circle the distance: with radius 5 about (0, 0, 0),
// the point (6, 8, 0) gives (3, 4, 0).
Kova::ErrorStatus OxaGripConstrainToPlaneLineCircle::processCircleConstraint(KoGePoint3d& result)
{
    if (!m_circle)
        return Kova::eInvalidInput;
    result = m_circle->closestPointTo(onPlane());
    return Kova::eOk;
}

// The cursor has no influence on a successful result, since both distance and direction are fixed.
// For centre (0, 0, 0), radius 5 and direction (0.6, 0.8, 0) the crossings are (3, 4, 0) and (-3,
// -4, 0), and the first is taken. If a step after the geometry test fails, result is left holding
// the in-plane cursor point.
Kova::ErrorStatus OxaGripConstrainToPlaneLineCircle::processLinearAndCircleConstraint(KoGePoint3d& result)
{
    if (!m_circle || !m_line)
        return Kova::eInvalidInput;
    result = onPlane();
    int count = 0;
    KoGePoint3d p1, p2;
    // A direction tilted out of the circle's plane meets that plane only at the centre, so there
    // is no crossing and the call fails.
    if (!m_circle->intersectWith(KoGeLine3d(m_centre, m_lineDir), count, p1, p2) || count == 0)
        return Kova::eInvalidInput;
    // A single crossing fills only p1; copying it keeps the tests below from reading a p2 that was
    // not found.
    if (count == 1)
        p2 = p1;
    const KoGeVector3d v1 = p1 - m_centre, v2 = p2 - m_centre;
    if (v1.isZeroLength() || v2.isZeroLength())
        return Kova::eInvalidInput;
    // Of the two crossings, the one on the ray towards the locked direction.
    if (v1.isCodirectionalTo(m_lineDir))
        result = p1;
    else if (v2.isCodirectionalTo(m_lineDir))
        result = p2;
    else
        return Kova::eInvalidInput;
    return Kova::eOk;
}

// The old circle and its bit go first, so a refused offset leaves no circle behind. The radius
// runs from the centre to the base point plus offset: centre (0, 0, 0), base (3, 0, 0) and offset
// (0, 4, 0) give 5. This method does not set the lock bit itself.
Kova::ErrorStatus OxaGripConstrainToPlaneLineCircle::initCircularConstraint(const KoGeVector3d& offset)
{
    releaseCircularConstraint();
    // Returns eOk with no circle; processCircleConstraint reports eInvalidInput for as long as
    // none exists.
    if (!grip() || !grip()->isBasePointSet())
        return Kova::eOk;
    const double r = m_centre.distanceTo(grip()->basePoint() + offset);
    // Written as a negated comparison so that a NaN radius is refused along with one that is too
    // small.
    if (!(r > KoGeContext::gTol.equalPoint()))
        return Kova::eInvalidInput;
    m_circle = new KoGeCircArc3d(m_centre, m_normal, r);
    return Kova::eOk;
}

Kova::ErrorStatus OxaGripConstrainToPlaneLineCircle::initLinearConstraint(const KoGeVector3d& offset)
{
    releaseLinearConstraint();
    const KoGePoint3d base = grip() ? grip()->basePoint() : KoGePoint3d::kOrigin;
    m_lineDir = base + offset - m_centre;
    // A direction along the normal has no part in the plane, so it cannot serve as a polar
    // direction.
    if (m_lineDir.isZeroLength() || m_normal.isZeroLength() || m_normal.isParallelTo(m_lineDir))
        return Kova::eInvalidInput;
    m_lineDir.normalize();
    // The unit direction is already stored at this point, but the line itself waits for a base
    // point.
    if (!grip() || !grip()->isBasePointSet())
        return Kova::eOk;
    m_line = new KoGeLine3d(m_centre, m_lineDir);
    return Kova::eOk;
}

Kova::ErrorStatus OxaGripConstrainToPlaneLineCircle::releaseLinearConstraint()
{
    delete m_line;
    m_line = nullptr;
    // Clears this lock alone: with both set, 3 becomes 2 and the circle stays in force. m_lineDir
    // keeps its last value.
    m_lockBits &= ~kLine;
    return Kova::eOk;
}

Kova::ErrorStatus OxaGripConstrainToPlaneLineCircle::releaseCircularConstraint()
{
    delete m_circle;
    m_circle = nullptr;
    m_lockBits &= ~kCircle;
    return Kova::eOk;
}

void OxaGripConstrainToPlaneLineCircle::releaseInnerConstraints()
{
    releaseLinearConstraint();
    releaseCircularConstraint();
}

bool OxaGripConstrainToPlaneLineCircle::allInnerConstraintsInitialized() const
{
    return bothLocked();
}

// Any bit other than kLine builds the circle, so a further lock would need its own branch here.
Kova::ErrorStatus OxaGripConstrainToPlaneLineCircle::buildLock(std::uint8_t bit, const KoGeVector3d& offset)
{
    return bit == kLine ? initLinearConstraint(offset) : initCircularConstraint(offset);
}

Kova::ErrorStatus OxaGripConstrainToPlaneLineCircle::switchConstraint(int index, const KoGeVector3d& offset)
{
    return switchLocks(index, offset);
}

bool OxaGripConstrainToPlaneLineCircle::calculateOffsetVec(OxaGripDimSetValue* setValue, double value,
                                                           const KoGeVector3d& offset, KoGeVector3d& result)
{
    // Set before the first exit, so a false return leaves a zero vector.
    result = KoGeVector3d(0, 0, 0);
    OxaEditDimension* hot = lockedHotDimension(this, setValue);
    if (!hot || !grip())
        return false;
    const int index = setValue->dynamicConstraintSwitch()->constraintIndexFor(setValue);
    result = hot->calculateOffsetVec(value);
    const KoGePoint3d& base = grip()->basePoint();
    const KoGeVector3d now = base + offset - m_centre;
    // With no offset, or with the grip on the centre, there is no separate current position to
    // carry the value to, and the dimension's own vector stands.
    if (offset.isZeroLength() || now.isZeroLength())
        return true;
    // The typed value measured as its dimension sees it (from the base point), carried over to
    // where the grip is now: the distance along its current direction, the direction at its
    // current distance.
    const KoGeVector3d typed = base + result - m_centre;
    // Take centre (0, 0, 0) and base (10, 0, 0). For a distance, offset (-10, 10, 0) puts the grip
    // at (0, 10, 0); a dimension vector (5, 0, 0) measures 15 from the centre, so the result is
    // (-10, 15, 0). For a direction, offset (10, 0, 0) puts the grip 20 away; a vector (-10, 5, 0)
    // points along y, so the result is (-10, 20, 0).
    if (index == 0)
        result = m_centre + now.normal() * typed.length() - base;
    else if (!typed.isZeroLength())
        result = m_centre + typed.normal() * now.length() - base;
    return true;
}

// Uses the grip untested, relying on the check in draw.
void OxaGripConstrainToPlaneLineCircle::pushAtCentre(OxaStreamKova* stream)
{
    const bool atCentre = grip()->proposedPoint() == m_centre;
    pushLimitGraphics(stream, atCentre);
}

Kova::ErrorStatus OxaGripConstrainToPlaneLineCircle::draw(OxaStreamKova* stream)
{
    OxaGrip* g = grip();
    if (!stream || !g || rawPoint() == g->basePoint())
        return Kova::eOk;
    const bool line = m_lockBits & kLine, circle = m_lockBits & kCircle;
    if (line && circle)
        return drawLineAndCircleConstraintGraphics(stream);
    if (line)
        return drawLineConstraintGraphics(stream);
    if (circle)
        return drawCircleConstraintGraphics(stream);
    // Also reached in the free mode, where nothing is locked but the same guides are drawn.
    return drawPlaneConstraintGraphics(stream);
}

Kova::ErrorStatus OxaGripConstrainToPlaneLineCircle::drawPlaneConstraintGraphics(OxaStreamKova* stream)
{
    pushGraphics(stream, kGuide);
    disableCursor();
    drawCommonGraphics(stream);
    popGraphics(stream);
    return Kova::eOk;
}

Kova::ErrorStatus OxaGripConstrainToPlaneLineCircle::drawLineConstraintGraphics(OxaStreamKova* stream)
{
    pushAtCentre(stream);
    drawCommonGraphics(stream);
    popGraphics(stream);
    return Kova::eOk;
}

Kova::ErrorStatus
OxaGripConstrainToPlaneLineCircle::drawLineAndCircleConstraintGraphics(OxaStreamKova* stream)
{
    return drawLineConstraintGraphics(stream);
}

Kova::ErrorStatus OxaGripConstrainToPlaneLineCircle::drawCircleConstraintGraphics(OxaStreamKova* stream)
{
    pushCircleGraphics(stream, m_circle, grip()->proposedPoint());
    drawCommonGraphics(stream);
    popGraphics(stream);
    return Kova::eOk;
}

// The first two lines form a bent path from the cursor to its in-plane point and on to the
// proposed point. The turn guides then compare base and proposed point about the centre. Callers
// push the graphics state before this and pop it afterwards.
void OxaGripConstrainToPlaneLineCircle::drawCommonGraphics(OxaStreamKova* stream)
{
    OxaGrip* g = grip();
    if (!stream || !g)
        return;
    const KoGePoint3d p = onPlane();
    if (m_drawProjection && m_plane && p != rawPoint())
        OxaGripLine::streamLine(stream, rawPoint(), p);
    if (m_drawCursor)
        OxaGripLine::streamLine(stream, p, g->proposedPoint());
    OxaGripTurn::drawTurnGuides(stream, m_centre, m_normal, g->basePoint(), g->proposedPoint(), m_drawArc,
                                m_drawRadial);
}
