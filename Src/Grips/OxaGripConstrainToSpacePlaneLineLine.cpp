/*
 * Narrows free movement in space step by step: the first typed coordinate locks a plane across its
 * axis, and later ones lock lines inside that plane. switchConstraint maps an index to an axis and
 * switchAxis decides whether to lock the plane, move it or lock a line. setFrame assigns the roles
 * of normal and line directions, which the init methods turn into geometry through the base point.
 * process and draw follow m_lockBits, where the line bits count only while the plane bit is set.
 */
#include "Grips/OxaGripConstrainToSpacePlaneLineLine.h"

#include "App/OxaCoreApp.h"
#include "Grips/OxaGripLineGuides.h"
#include "OxaRxClassDecorator.h"
#include "ge/KoGeLinearEnt3d.h"
#include "ge/KoGePlane.h"

OXACORE_RX_DEFINE(OxaGripConstrainToSpacePlaneLineLine, OxaGripConstraintCursorBased, nullptr)

OxaRxClassDecorator gOxaDecoratorOxaGripConstrainToSpacePlaneLineLine(
    L"OxaGripConstrainToSpacePlaneLineLine", L"OxaGripConstraintCursorBased",
    &OxaGripConstrainToSpacePlaneLineLine::rxInit, &OxaGripConstrainToSpacePlaneLineLine::desc,
    &_hdllInstance, -1, -1);

OxaGripConstrainToSpacePlaneLineLine::OxaGripConstrainToSpacePlaneLineLine(OxaGrip* grip,
                                                                           const KoGeVector3d& xDir,
                                                                           const KoGeVector3d& yDir,
                                                                           const KoGeVector3d& zDir)
    : OxaGripConstraintCursorBased(grip), m_xDir(xDir), m_yDir(yDir), m_zDir(zDir)
{
    // These three planes serve the axis guides in draw and are separate from m_lockPlane. They go
    // through the base point as it is now, or through the origin without a grip.
    const KoGePoint3d base = grip ? grip->basePoint() : KoGePoint3d::kOrigin;
    m_zPlane = new KoGePlane(base, m_zDir);
    m_xPlane = new KoGePlane(base, m_xDir);
    m_yPlane = new KoGePlane(base, m_yDir);
}

OxaGripConstrainToSpacePlaneLineLine::~OxaGripConstrainToSpacePlaneLineLine()
{
    delete m_lockPlane;
    delete m_lineX;
    delete m_lineY;
    delete m_zPlane;
    delete m_xPlane;
    delete m_yPlane;
}

KoGePoint3d OxaGripConstrainToSpacePlaneLineLine::onLockPlane() const
{
    return OxaGripLine::inPlanePoint(m_lockPlane, rawPoint());
}

Kova::ErrorStatus OxaGripConstrainToSpacePlaneLineLine::process(KoGePoint3d& result)
{
    // Without the plane lock the raw cursor passes through unchanged, whatever the line bits say.
    if (!(m_lockBits & kPlane)) {
        result = rawPoint();
        return Kova::eOk;
    }
    const bool x = m_lockBits & kLineX, y = m_lockBits & kLineY;
    if (x && y)
        return processPlaneLineXLineY(result);
    if (x)
        return processPlaneLineX(result);
    if (y)
        return processPlaneLineY(result);
    return processPlane(result);
}

Kova::ErrorStatus OxaGripConstrainToSpacePlaneLineLine::processPlane(KoGePoint3d& result)
{
    // The plane bit can be set without a plane, because initConstraintPlane reports success when
    // the base point is not set yet.
    if (!m_lockPlane)
        return Kova::eInvalidInput;
    result = m_lockPlane->closestPointTo(rawPoint());
    return Kova::eOk;
}

Kova::ErrorStatus OxaGripConstrainToSpacePlaneLineLine::processPlaneLineX(KoGePoint3d& result)
{
    if (!m_lockPlane || !m_lineX)
        return Kova::eInvalidInput;
    result = m_lineX->closestPointTo(onLockPlane());
    return Kova::eOk;
}

Kova::ErrorStatus OxaGripConstrainToSpacePlaneLineLine::processPlaneLineY(KoGePoint3d& result)
{
    if (!m_lockPlane || !m_lineY)
        return Kova::eInvalidInput;
    result = m_lineY->closestPointTo(onLockPlane());
    return Kova::eOk;
}

Kova::ErrorStatus OxaGripConstrainToSpacePlaneLineLine::processPlaneLineXLineY(KoGePoint3d& result)
{
    if (!m_lockPlane || !m_lineX || !m_lineY)
        return Kova::eInvalidInput;
    // Leaves the cursor's point in the plane in result if the lines turn out not to meet.
    result = m_lockPlane->closestPointTo(rawPoint());
    KoGePoint3d meet;
    if (!m_lineY->intersectWith(*m_lineX, meet))
        return Kova::eInvalidInput;
    result = meet;
    return Kova::eOk;
}

Kova::ErrorStatus OxaGripConstrainToSpacePlaneLineLine::processGripXYAxes(KoGeVector3d& xAxis,
                                                                          KoGeVector3d& yAxis)
{
    // Gives the x and y directions from construction as unit vectors, whichever axis holds the
    // locked plane.
    xAxis = m_xDir.normal();
    yAxis = m_yDir.normal();
    return Kova::eOk;
}

void OxaGripConstrainToSpacePlaneLineLine::setFrame(int axis)
{
    // The roles rotate in the cycle 1, 2, 3: the normal takes the given axis, line X the next one
    // and line Y the one after. Line X therefore runs along the x direction only for axis 3; for
    // axis 1 it runs along y. Another value leaves the frame as it was.
    switch (axis) {
    case 1:
        m_lockNormal = m_xDir, m_lineXDir = m_yDir, m_lineYDir = m_zDir;
        break;
    case 2:
        m_lockNormal = m_yDir, m_lineXDir = m_zDir, m_lineYDir = m_xDir;
        break;
    case 3:
        m_lockNormal = m_zDir, m_lineXDir = m_xDir, m_lineYDir = m_yDir;
        break;
    default:
        break;
    }
}

Kova::ErrorStatus OxaGripConstrainToSpacePlaneLineLine::initConstraintPlane(const KoGeVector3d& offset)
{
    // Also clears kPlane, and this method does not set it again; the caller has to do so after
    // success.
    releaseConstraintPlane();
    if (!grip() || !grip()->isBasePointSet())
        return Kova::eOk;
    const KoGeVector3d n = m_lockNormal.normal();
    // Only the part of the offset along the normal moves the plane: normal (1,0,0) and offset
    // (2,3,4) put it through the base point plus (2,0,0). n has unit length, so the dot product is
    // that distance.
    m_lockPlane = new KoGePlane(grip()->basePoint() + n * offset.dotProduct(n), m_lockNormal);
    return Kova::eOk;
}

Kova::ErrorStatus OxaGripConstrainToSpacePlaneLineLine::initLine(KoGeLine3d*& line, std::uint8_t bit,
                                                                 const KoGeVector3d& along,
                                                                 const KoGeVector3d& kept,
                                                                 const KoGeVector3d& offset)
{
    // Old line and bit are dropped before any check, so a direction that fails below leaves the
    // line unlocked.
    delete line;
    line = nullptr;
    m_lockBits &= ~bit;
    const KoGeVector3d n = m_lockNormal.normal();
    // Takes out the offset's part along the normal. The plane already fixes that coordinate, and
    // keeping it could lift the line out of the plane.
    const KoGeVector3d o = offset - n * offset.dotProduct(n);
    const KoGePoint3d base = grip() ? grip()->basePoint() : KoGePoint3d::kOrigin;
    const KoGePoint3d p0 = m_lockPlane ? m_lockPlane->closestPointTo(base) : base;
    // The line keeps the coordinate of the offset across it.
    const KoGeVector3d k = kept.normal();
    // For a plane at x = 2, base (0,0,0) and offset (9,3,4), line X runs along y and keeps z: o is
    // (0,3,4), k is (0,0,1) and p is (2,0,4). The y part is dropped because the line runs along
    // it.
    const KoGePoint3d p = p0 + k * o.dotProduct(k);
    if (along.isZeroLength() || m_lockNormal.isParallelTo(along))
        return Kova::eInvalidInput;
    if (!grip() || !grip()->isBasePointSet())
        return Kova::eOk;
    line = new KoGeLine3d(p, along);
    return Kova::eOk;
}

Kova::ErrorStatus OxaGripConstrainToSpacePlaneLineLine::initConstraintPlaneLineX(const KoGeVector3d& offset)
{
    // Each line passes the other's direction as the one whose coordinate it keeps; line Y does the
    // same with the two swapped.
    return initLine(m_lineX, kLineX, m_lineXDir, m_lineYDir, offset);
}

Kova::ErrorStatus OxaGripConstrainToSpacePlaneLineLine::initConstraintPlaneLineY(const KoGeVector3d& offset)
{
    return initLine(m_lineY, kLineY, m_lineYDir, m_lineXDir, offset);
}

Kova::ErrorStatus OxaGripConstrainToSpacePlaneLineLine::releaseConstraintPlane()
{
    delete m_lockPlane;
    m_lockPlane = nullptr;
    m_lockBits &= ~kPlane;
    return Kova::eOk;
}

Kova::ErrorStatus OxaGripConstrainToSpacePlaneLineLine::releaseConstraintPlaneLineX()
{
    delete m_lineX;
    m_lineX = nullptr;
    m_lockBits &= ~kLineX;
    return Kova::eOk;
}

Kova::ErrorStatus OxaGripConstrainToSpacePlaneLineLine::releaseConstraintPlaneLineY()
{
    delete m_lineY;
    m_lineY = nullptr;
    m_lockBits &= ~kLineY;
    return Kova::eOk;
}

// After this no lock bit is left, so process returns the raw cursor point and the next typed value
// locks a plane again.
void OxaGripConstrainToSpacePlaneLineLine::releaseInnerConstraints()
{
    releaseConstraintPlane();
    releaseConstraintPlaneLineX();
    releaseConstraintPlaneLineY();
}

Kova::ErrorStatus OxaGripConstrainToSpacePlaneLineLine::lockLine(std::uint8_t bit, const KoGeVector3d& offset)
{
    const bool x = bit == kLineX;
    const Kova::ErrorStatus es = x ? initConstraintPlaneLineX(offset) : initConstraintPlaneLineY(offset);
    if (es != Kova::eOk)
        return es;
    // Set only after success. The offset is kept too, because switchAxis needs it to rebuild the
    // line when the plane moves.
    m_lockBits |= bit;
    (x ? m_lineXOffset : m_lineYOffset) = offset;
    // Line X runs along the axis after the plane's, line Y along the one after that.
    (x ? m_lineXAxis : m_lineYAxis) = x ? m_planeAxis % 3 + 1 : (m_planeAxis + 1) % 3 + 1;
    return Kova::eOk;
}

Kova::ErrorStatus OxaGripConstrainToSpacePlaneLineLine::switchAxis(int axis, const KoGeVector3d& offset)
{
    if (!(m_lockBits & kPlane)) {
        setFrame(axis);
        const Kova::ErrorStatus es = initConstraintPlane(offset);
        // The axis is recorded only for a plane that was accepted; later calls derive from it
        // which line a coordinate belongs to.
        if (es == Kova::eOk) {
            m_lockBits |= kPlane;
            m_planeAxis = axis;
        }
        return es;
    }
    // The arithmetic below holds for axes 1 to 3 only.
    if (m_planeAxis < 1 || m_planeAxis > 3)
        return Kova::eInvalidInput;
    if (m_planeAxis == axis) {
        // The plane moves; the lines in it move along and keep their own coordinates.
        setFrame(axis);
        const bool x = m_lockBits & kLineX, y = m_lockBits & kLineY;
        // The plane has to be rebuilt before the lines, since initLine starts from the base point
        // projected onto it. Its bit is cleared on the way and is set again by hand.
        initConstraintPlane(offset);
        m_lockBits |= kPlane;
        Kova::ErrorStatus es = Kova::eOk;
        if (x)
            es = lockLine(kLineX, m_lineXOffset);
        if (y)
            es = lockLine(kLineY, m_lineYOffset);
        return es;
    }
    setFrame(m_planeAxis);
    // The typed coordinate is fixed by the line that runs across its axis in the plane: line X
    // keeps the coordinate along line Y's direction and the other way round.
    const int acrossX = (m_planeAxis + 1) % 3 + 1;
    // With the plane on axis 1, acrossX is 3: a z value locks line X, which runs along y, and a y
    // value locks line Y, which runs along z. A value typed again for the same axis replaces its
    // line.
    return lockLine(axis == acrossX ? kLineX : kLineY, offset);
}

Kova::ErrorStatus OxaGripConstrainToSpacePlaneLineLine::switchConstraintX(const KoGeVector3d& offset)
{
    return switchAxis(1, offset);
}

Kova::ErrorStatus OxaGripConstrainToSpacePlaneLineLine::switchConstraintY(const KoGeVector3d& offset)
{
    return switchAxis(2, offset);
}

Kova::ErrorStatus OxaGripConstrainToSpacePlaneLineLine::switchConstraintZ(const KoGeVector3d& offset)
{
    return switchAxis(3, offset);
}

Kova::ErrorStatus OxaGripConstrainToSpacePlaneLineLine::switchConstraint(int index,
                                                                         const KoGeVector3d& offset)
{
    // The index counts from 0, the axes from 1.
    switch (index) {
    case 0:
        return switchConstraintX(offset);
    case 1:
        return switchConstraintY(offset);
    case 2:
        return switchConstraintZ(offset);
    default:
        return Kova::eInvalidInput;
    }
}

bool OxaGripConstrainToSpacePlaneLineLine::calculateOffsetVec(OxaGripDimSetValue*, double,
                                                              const KoGeVector3d&, KoGeVector3d&)
{
    // Offers no vector for a typed value and leaves the output argument untouched.
    return false;
}

Kova::ErrorStatus OxaGripConstrainToSpacePlaneLineLine::draw(OxaStreamKova* stream)
{
    OxaGrip* g = grip();
    if (!stream || !g || rawPoint() == g->basePoint())
        return Kova::eOk;
    pushGraphics(stream, kGuide);
    disableCursor();
    const KoGePoint3d& proposed = g->proposedPoint();
    if (m_lockPlane) {
        const KoGePoint3d p = onLockPlane();
        if (m_drawProjection && p != rawPoint())
            OxaGripLine::streamLine(stream, rawPoint(), p);
        const bool x = m_lockBits & kLineX, y = m_lockBits & kLineY;
        // With one line locked, a single guide leads from the cursor's point in the plane to the
        // grip; with both locked, the branch below draws two legs.
        if (((x && !y && m_lineX) || (y && !x && m_lineY)) && p != proposed)
            OxaGripLine::streamLine(stream, p, proposed);
        if (x && y) {
            // Goes by way of line Y. For a plane at x = 2, line Y at y = 3 and line X at z = 4,
            // the point (2,7,9) leads to (2,3,9) and on to the crossing (2,3,4).
            const KoGePoint3d q = m_lineY ? m_lineY->closestPointTo(p) : p;
            if (q != p)
                OxaGripLine::streamLine(stream, p, q);
            if (m_lineX && q != proposed)
                OxaGripLine::streamLine(stream, q, proposed);
        }
    }
    if (m_drawAxis) {
        KoGePoint3d r = proposed;
        // Each projection starts where the last one ended. With perpendicular axes and the base at
        // the origin, a grip at (2,3,4) steps to (2,3,0), (2,0,0) and (0,0,0); a step of no length
        // is not drawn.
        for (const KoGePlane* plane : {m_zPlane, m_yPlane, m_xPlane}) {
            const KoGePoint3d next = plane->closestPointTo(r);
            if (next != r)
                OxaGripLine::streamLine(stream, r, next);
            r = next;
        }
    }
    popGraphics(stream);
    return Kova::eOk;
}
