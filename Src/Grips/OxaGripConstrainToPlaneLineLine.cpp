/*
 * Turns the raw cursor point into a grip position in one working plane, narrowed by up to two
 * lines. A typed value enters through switchConstraint, which leaves the choice of lock to
 * OxaGripTwoLocks; buildLock is the hook that makes the matching line through the base point.
 * process reads m_lockBits to pick the free plane, one line or the crossing of both. Plane and
 * lines need the grip's base point, so either can still be null while it is not set.
 */
#include "Grips/OxaGripConstrainToPlaneLineLine.h"

#include "App/OxaCoreApp.h"
#include "Grips/OxaGripLineGuides.h"
#include "OxaEditDimension.h"
#include "OxaRxClassDecorator.h"
#include "ge/KoGeLinearEnt3d.h"
#include "ge/KoGePlane.h"

OXACORE_RX_DEFINE(OxaGripConstrainToPlaneLineLine, OxaGripConstraintCursorBased, nullptr)

OxaRxClassDecorator gOxaDecoratorOxaGripConstrainToPlaneLineLine(L"OxaGripConstrainToPlaneLineLine",
                                                                 L"OxaGripConstraintCursorBased",
                                                                 &OxaGripConstrainToPlaneLineLine::rxInit,
                                                                 &OxaGripConstrainToPlaneLineLine::desc,
                                                                 &_hdllInstance, -1, -1);

OxaGripConstrainToPlaneLineLine::OxaGripConstrainToPlaneLineLine(OxaGrip* grip, const KoGeVector3d& xDir,
                                                                 const KoGeVector3d& yDir,
                                                                 const KoGeVector3d& normal)
    : OxaGripConstraintCursorBased(grip), OxaGripTwoLocks(kLineX, kLineY, kLineY), m_normal(normal),
      m_xDir(xDir), m_yDir(yDir)
{
    init();
}

// The plane and both lines are owned here through raw pointers; one that was not built is null,
// which delete accepts.
OxaGripConstrainToPlaneLineLine::~OxaGripConstrainToPlaneLineLine()
{
    delete m_plane;
    delete m_lineX;
    delete m_lineY;
}

void OxaGripConstrainToPlaneLineLine::init()
{
    // A zero normal cannot span a plane, so the Z axis stands in for it. The guide switches go
    // back to their defaults on each call as well.
    if (m_normal.isZeroLength())
        m_normal = KoGeVector3d::kZAxis;
    delete m_plane;
    m_plane = nullptr;
    m_drawProjection = m_drawCursor = true;
    m_drawAxis = false;
    if (grip() && grip()->isBasePointSet())
        m_plane = new KoGePlane(grip()->basePoint(), m_normal);
}

KoGePoint3d OxaGripConstrainToPlaneLineLine::onPlane() const
{
    return OxaGripLine::inPlanePoint(m_plane, rawPoint());
}

Kova::ErrorStatus OxaGripConstrainToPlaneLineLine::process(KoGePoint3d& result)
{
    // A set bit chooses the branch even if its line is null; the branch itself then reports the
    // error, so a lock is not silently treated as free movement.
    const bool x = m_lockBits & kLineX, y = m_lockBits & kLineY;
    if (x && y)
        return processLineXLineY(result);
    if (x)
        return processLineX(result);
    if (y)
        return processLineY(result);
    return processPlane(result);
}

Kova::ErrorStatus OxaGripConstrainToPlaneLineLine::processPlane(KoGePoint3d& result)
{
    // The constructor may have run before the base point was set, so the plane is tried once more
    // here. If there is still no base point, result stays untouched.
    if (!m_plane)
        init();
    if (!m_plane)
        return Kova::eInvalidInput;
    result = m_plane->closestPointTo(rawPoint());
    return Kova::eOk;
}

Kova::ErrorStatus OxaGripConstrainToPlaneLineLine::processLineX(KoGePoint3d& result)
{
    if (!m_lineX)
        return Kova::eInvalidInput;
    // With the base at the origin, x direction (1,0,0) and offset (0,5,0), the line runs through
    // (0,5,0); a cursor at (3,2,0) gives (3,5,0). The cursor still moves the grip along the line.
    result = m_lineX->closestPointTo(onPlane());
    return Kova::eOk;
}

Kova::ErrorStatus OxaGripConstrainToPlaneLineLine::processLineY(KoGePoint3d& result)
{
    if (!m_lineY)
        return Kova::eInvalidInput;
    result = m_lineY->closestPointTo(onPlane());
    return Kova::eOk;
}

Kova::ErrorStatus OxaGripConstrainToPlaneLineLine::processLineXLineY(KoGePoint3d& result)
{
    if (!m_lineX || !m_lineY)
        return Kova::eInvalidInput;
    // Set before the intersection test, so result holds the cursor's point in the plane even when
    // the lines do not meet and an error is returned.
    result = onPlane();
    KoGePoint3d meet;
    // A line Y through (4,0,0) and a line X through (0,5,0), running along the y and x axes, meet
    // at (4,5,0). The cursor no longer has influence then.
    if (!m_lineY->intersectWith(*m_lineX, meet))
        return Kova::eInvalidInput;
    result = meet;
    return Kova::eOk;
}

Kova::ErrorStatus OxaGripConstrainToPlaneLineLine::initLine(KoGeLine3d*& line, KoGeVector3d& dir,
                                                            std::uint8_t bit, const KoGeVector3d& offset)
{
    // The old line and its bit go first, so a failure below leaves this lock released instead of
    // keeping a stale line. The bit is not set again in this method.
    delete line;
    line = nullptr;
    m_lockBits &= ~bit;
    if (dir.isZeroLength() || m_normal.isZeroLength() || m_normal.isParallelTo(dir))
        return Kova::eInvalidInput;
    // dir refers to m_xDir or m_yDir, so the member itself becomes a unit vector.
    dir.normalize();
    // A missing base point counts as success although no line is made, which is why the process
    // methods test their line for null.
    if (!grip() || !grip()->isBasePointSet())
        return Kova::eOk;
    line = new KoGeLine3d(grip()->basePoint() + offset, dir);
    return Kova::eOk;
}

Kova::ErrorStatus OxaGripConstrainToPlaneLineLine::initConstraintLineX(const KoGeVector3d& offset)
{
    return initLine(m_lineX, m_xDir, kLineX, offset);
}

Kova::ErrorStatus OxaGripConstrainToPlaneLineLine::initConstraintLineY(const KoGeVector3d& offset)
{
    return initLine(m_lineY, m_yDir, kLineY, offset);
}

Kova::ErrorStatus OxaGripConstrainToPlaneLineLine::releaseConstraintLineX()
{
    delete m_lineX;
    m_lineX = nullptr;
    m_lockBits &= ~kLineX;
    return Kova::eOk;
}

Kova::ErrorStatus OxaGripConstrainToPlaneLineLine::releaseConstraintLineY()
{
    delete m_lineY;
    m_lineY = nullptr;
    m_lockBits &= ~kLineY;
    return Kova::eOk;
}

// Drops both line locks but keeps the working plane, so the next process call moves the grip
// freely in it.
void OxaGripConstrainToPlaneLineLine::releaseInnerConstraints()
{
    releaseConstraintLineX();
    releaseConstraintLineY();
}

bool OxaGripConstrainToPlaneLineLine::allInnerConstraintsInitialized() const
{
    return bothLocked();
}

Kova::ErrorStatus OxaGripConstrainToPlaneLineLine::buildLock(std::uint8_t bit, const KoGeVector3d& offset)
{
    // A bit other than kLineX is taken as the Y line.
    return bit == kLineX ? initConstraintLineX(offset) : initConstraintLineY(offset);
}

Kova::ErrorStatus OxaGripConstrainToPlaneLineLine::switchConstraint(int index, const KoGeVector3d& offset)
{
    return switchLocks(index, offset);
}

bool OxaGripConstrainToPlaneLineLine::calculateOffsetVec(OxaGripDimSetValue* setValue, double value,
                                                         const KoGeVector3d&, KoGeVector3d& result)
{
    // Cleared before the lookup, so a caller gets a zero vector along with false. The offset
    // passed in is ignored; the locked dimension alone turns the value into a vector.
    result = KoGeVector3d(0, 0, 0);
    OxaEditDimension* hot = lockedHotDimension(this, setValue);
    if (!hot)
        return false;
    result = hot->calculateOffsetVec(value);
    return true;
}

Kova::ErrorStatus OxaGripConstrainToPlaneLineLine::draw(OxaStreamKova* stream)
{
    OxaGrip* g = grip();
    if (!stream || !g || rawPoint() == g->basePoint())
        return Kova::eOk;
    pushGraphics(stream, kGuide);
    disableCursor();
    const KoGePoint3d p = onPlane();
    if (m_drawProjection && p != rawPoint())
        OxaGripLine::streamLine(stream, rawPoint(), p);
    if (m_drawCursor)
        OxaGripLine::streamLine(stream, p, g->proposedPoint());
    // Both directions must be non-zero to define the lines below. For base (0,0,0), perpendicular
    // axes and a grip at (3,4,0), the legs run to (3,0,0) and then to (0,0,0). The second leg
    // starts at a, so the order of the two projections shapes the path.
    if (m_drawAxis && !m_xDir.isZeroLength() && !m_yDir.isZeroLength()) {
        // The grip's way back to the base point along the two directions.
        const KoGePoint3d q = g->proposedPoint();
        const KoGePoint3d a = KoGeLine3d(g->basePoint(), m_xDir).closestPointTo(q);
        if (a != q)
            OxaGripLine::streamLine(stream, q, a);
        const KoGePoint3d b = KoGeLine3d(g->basePoint(), m_yDir).closestPointTo(a);
        if (b != a)
            OxaGripLine::streamLine(stream, a, b);
    }
    popGraphics(stream);
    return Kova::eOk;
}
