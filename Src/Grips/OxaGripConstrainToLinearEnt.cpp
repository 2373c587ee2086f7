/*
 * Maps the cursor first into an optional working plane and then onto a bounded locus supplied by
 * the derived class. The derived init calls resetLocus and then buildLocus; process uses what they
 * built and stores the intermediate points, from which draw makes the guides without computing
 * them again.
 */
#include "Grips/OxaGripConstrainToLinearEnt.h"

#include "Grips/OxaGripLineGuides.h"
#include "ge/KoGeLinearEnt3d.h"
#include "ge/KoGePlane.h"

OxaGripConstrainToLinearEnt::OxaGripConstrainToLinearEnt(OxaGrip* grip, const KoGePoint3d& seed,
                                                         const KoGeVector3d& direction, const KoGeVector3d* normal)
    : OxaGripConstraintCursorBased(grip), OxaGripGuideSwitches(false), m_inPlane(seed), m_foot(seed),
      m_direction(direction), m_normal(normal ? new KoGeVector3d(*normal) : nullptr)
{
}

OxaGripConstrainToLinearEnt::~OxaGripConstrainToLinearEnt()
{
    delete m_normal;
    delete m_locus;
    delete m_line;
    delete m_plane;
}

void OxaGripConstrainToLinearEnt::resetLocus()
{
    delete m_plane;
    m_plane = nullptr;
    resetSwitches(false);
}

// Takes ownership of locus and frees the previous one. The old plane is not freed here, so
// resetLocus has to run first or it would leak.
void OxaGripConstrainToLinearEnt::buildLocus(KoGeLinearEnt3d* locus, const KoGePoint3d& origin)
{
    delete m_locus;
    m_locus = locus;
    delete m_line;
    m_line = new KoGeLine3d(origin, m_direction);
    if (m_normal && !OxaGripLine::perpendicularNormal(*m_normal, m_direction))
        return;
    // The working plane is built here only: a locus made before its grip's drag began has none.
    OxaGrip* g = grip();
    if (m_normal && g && g->isBasePointSet())
        m_plane = new KoGePlane(g->basePoint(), *m_normal);
}

Kova::ErrorStatus OxaGripConstrainToLinearEnt::process(KoGePoint3d& result)
{
    // A point at a limit goes back to the grip's base point: there is none without a grip.
    if (!grip())
        return Kova::eInvalidInput;
    // Covers a locus that could not be built earlier; a ray with a zero direction still has none
    // after this call.
    if (!m_locus)
        init();
    if (!m_locus)
        return Kova::eInvalidInput;
    m_inPlane = OxaGripLine::inPlanePoint(m_plane, rawPoint());
    // The bounded locus stops at its end while m_line runs on. For a ray from (0, 0, 0) along x
    // and an in-plane point (-3, 2, 0), found is (0, 0, 0) but m_foot is (-3, 0, 0).
    const KoGePoint3d found = m_locus->closestPointTo(m_inPlane);
    m_foot = m_line->closestPointTo(m_inPlane);
    // Stored before the snap, because draw tests this point for a limit and the base point may lie
    // elsewhere.
    m_lastPoint = found;
    result = snapsToBasePoint(found) ? grip()->basePoint() : found;
    return Kova::eOk;
}

Kova::ErrorStatus OxaGripConstrainToLinearEnt::reorient(const KoGeVector3d& first, const KoGeVector3d& second)
{
    OxaGripLine::reorientNormal(m_normal, m_direction, first, second);
    return Kova::eOk;
}

Kova::ErrorStatus OxaGripConstrainToLinearEnt::draw(OxaStreamKova* stream)
{
    OxaGrip* g = grip();
    if (!stream || !g || rawPoint() == g->basePoint())
        return Kova::eOk;
    const bool atLimit = isAtLimit(m_lastPoint);
    pushLimitGraphics(stream, atLimit);
    OxaGripLine::drawBoundedGuides(stream, {m_drawProjectionLine, m_drawPath, m_drawBaseLine},
                                   drawsCoincidentProjection(), rawPoint(), m_inPlane, m_foot, m_lastPoint,
                                   g->basePoint());
    popGraphics(stream);
    return Kova::eOk;
}
