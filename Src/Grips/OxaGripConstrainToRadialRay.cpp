/*
 * Holds the grip on a ray by measuring how far the cursor, brought into the working plane, is from
 * the centre and laying that distance off along a fixed direction. The cursor's angle thus has no
 * effect on the result, only on the guides. init validates and normalises the directions and
 * builds the plane once a base point exists; process retries it while the plane is missing. draw
 * shows how the base, the cursor and the proposed point relate in radius and angle.
 */
#include "Grips/OxaGripConstrainToRadialRay.h"

#include "App/OxaCoreApp.h"
#include "Grips/OxaGripLineGuides.h"
#include "Grips/OxaGripTurn.h"
#include "OxaRxClassDecorator.h"
#include "ge/KoGePlane.h"

OXACORE_RX_DEFINE(OxaGripConstrainToRadialRay, OxaGripConstraintCursorBased, nullptr)

OxaRxClassDecorator gOxaDecoratorOxaGripConstrainToRadialRay(L"OxaGripConstrainToRadialRay",
                                                             L"OxaGripConstraintCursorBased",
                                                             &OxaGripConstrainToRadialRay::rxInit,
                                                             &OxaGripConstrainToRadialRay::desc,
                                                             &_hdllInstance, -1, -1);

namespace {

// Apart here means farther than a hundred times the equal-point tolerance: the guides of a
// cursor that has hardly moved would only flicker.
bool apart(const KoGePoint3d& a, const KoGePoint3d& b)
{
    const double tau = 100 * KoGeContext::gTol.equalPoint();
    // Squares are compared to spare the square root: an equal-point tolerance of 1e-6 makes tau
    // 1e-4 and the limit 1e-8. A distance of exactly tau counts as apart.
    return a.distanceSqrdTo(b) >= tau * tau;
}

} // namespace

OxaGripConstrainToRadialRay::OxaGripConstrainToRadialRay(OxaGrip* grip, const KoGePoint3d& centre,
                                                         const KoGeVector3d& direction,
                                                         const KoGeVector3d& normal)
    : OxaGripConstraintCursorBased(grip), m_centre(centre), m_direction(direction), m_normal(normal)
{
    init();
}

OxaGripConstrainToRadialRay::~OxaGripConstrainToRadialRay()
{
    delete m_plane;
}

void OxaGripConstrainToRadialRay::init()
{
    delete m_plane;
    m_plane = nullptr;
    // Each call switches all guides on again, even when no plane can be built.
    for (bool& on : m_draw)
        on = true;
    if (m_normal.isZeroLength() || m_direction.isZeroLength() || m_normal.isParallelTo(m_direction))
        return;
    m_normal.normalize();
    // process multiplies the direction by a distance, so it must have unit length or the radius
    // would be scaled.
    m_direction.normalize();
    if (grip() && grip()->isBasePointSet())
        m_plane = new KoGePlane(grip()->basePoint(), m_normal);
}

Kova::ErrorStatus OxaGripConstrainToRadialRay::process(KoGePoint3d& result)
{
    // A base point set after construction is picked up here; directions that init rejects leave
    // the plane null and end in the error below.
    if (!m_plane)
        init();
    if (!m_plane)
        return Kova::eInvalidInput;
    const KoGePoint3d p = OxaGripLine::inPlanePoint(m_plane, rawPoint());
    // With the centre at the origin and direction (1,0,0), a cursor at (3,4,0) is 5 away and gives
    // (5,0,0). A distance is not negative, so the grip cannot pass behind the centre; a cursor on
    // the centre puts it there.
    result = m_centre + m_direction * p.distanceTo(m_centre);
    return Kova::eOk;
}

Kova::ErrorStatus OxaGripConstrainToRadialRay::draw(OxaStreamKova* stream)
{
    OxaGrip* g = grip();
    if (!stream || !g || !apart(rawPoint(), g->basePoint()))
        return Kova::eOk;
    const KoGePoint3d& base = g->basePoint();
    const KoGePoint3d& proposed = g->proposedPoint();
    pushGraphics(stream, kGuide);
    KoGePoint3d p = rawPoint();
    // p is projected even when its guide is off, since the other guides start from the point in
    // the plane.
    if (m_plane && !m_plane->isOn(p)) {
        p = m_plane->closestPointTo(p);
        if (m_draw[kProjection])
            OxaGripLine::streamLine(stream, rawPoint(), p);
    }
    // The cursor's direction at the base's radius.
    const KoGePoint3d c =
        apart(p, m_centre) ? m_centre + (p - m_centre).normal() * base.distanceTo(m_centre) : m_centre;
    const auto line = [&](Guide guide, const KoGePoint3d& a, const KoGePoint3d& b) {
        if (m_draw[guide] && apart(a, b))
            OxaGripLine::streamLine(stream, a, b);
    };
    line(kBaseRadius, m_centre, base);
    line(kBase, base, proposed);
    line(kNewRadius, m_centre, c);
    line(kCursorRadius, c, p);
    // process puts the proposed point at the cursor's distance from the centre, so this arc has
    // one radius; the base arc has one because c was laid off at the base's radius.
    if (m_draw[kCursorArc] && apart(proposed, p))
        OxaGripTurn::drawSweep(stream, m_centre, m_normal, proposed - m_centre, p - m_centre, proposed, p,
                               false);
    if (m_draw[kBaseArc] && apart(base, c))
        OxaGripTurn::drawSweep(stream, m_centre, m_normal, base - m_centre, c - m_centre, base, c, false);
    popGraphics(stream);
    return Kova::eOk;
}
