/*
 * Builds a half-line from an origin and a unit direction and hands it to the linear-entity base,
 * which maps the cursor onto it. Both constructors end in init, and the base's process calls init
 * again while there is no locus. The two predicates answer that base: snapsToBasePoint when it
 * computes the result, isAtLimit when it draws.
 */
#include "Grips/OxaGripConstrainToLineRay.h"

#include "App/OxaCoreApp.h"
#include "Grips/OxaGripLineGuides.h"
#include "OxaRxClassDecorator.h"
#include "ge/KoGeLinearEnt3d.h"

OXACORE_RX_DEFINE(OxaGripConstrainToLineRay, OxaGripConstraintCursorBased, nullptr)

OxaRxClassDecorator gOxaDecoratorOxaGripConstrainToLineRay(L"OxaGripConstrainToLineRay",
                                                           L"OxaGripConstraintCursorBased",
                                                           &OxaGripConstrainToLineRay::rxInit,
                                                           &OxaGripConstrainToLineRay::desc, &_hdllInstance, -1, -1);

OxaGripConstrainToLineRay::OxaGripConstrainToLineRay(OxaGrip* grip, const KoGePoint3d& origin,
                                                     const KoGeVector3d& direction, const KoGeVector3d& normal)
    : OxaGripConstrainToLinearEnt(grip, origin, direction, &normal), m_origin(origin)
{
    init();
}

OxaGripConstrainToLineRay::OxaGripConstrainToLineRay(OxaGrip* grip, const KoGePoint3d& origin,
                                                     const KoGeVector3d& direction)
    : OxaGripConstrainToLinearEnt(grip, origin, direction, nullptr), m_origin(origin)
{
    init();
}

void OxaGripConstrainToLineRay::init()
{
    resetLocus();
    // A zero vector cannot be normalised, so no locus is built and process returns eInvalidInput.
    if (m_direction.isZeroLength())
        return;
    // buildLocus reads m_direction for its unbounded line, so the scaling comes first: (3, 4, 0)
    // becomes (0.6, 0.8, 0).
    m_direction.normalize();
    buildLocus(new KoGeRay3d(m_origin, m_direction), m_origin);
}

const KoGeRay3d* OxaGripConstrainToLineRay::ray() const { return static_cast<const KoGeRay3d*>(m_locus); }

bool OxaGripConstrainToLineRay::isAtLimit(const KoGePoint3d& point) const { return point == m_origin; }

bool OxaGripConstrainToLineRay::snapsToBasePoint(const KoGePoint3d& point) const
{
    return m_snapAtOrigin && OxaGripLine::isAt(point, m_origin);
}
