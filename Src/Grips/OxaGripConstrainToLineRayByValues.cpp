/*
 * Runs the ray constraint first and then passes its result through the value list. That list is
 * set up from the ray's origin, direction and normal, and its marks are drawn after the ray's own
 * guides.
 */
#include "Grips/OxaGripConstrainToLineRayByValues.h"

#include "App/OxaCoreApp.h"
#include "OxaRxClassDecorator.h"

OXACORE_RX_DEFINE(OxaGripConstrainToLineRayByValues, OxaGripConstrainToLineRay, nullptr)

OxaRxClassDecorator gOxaDecoratorOxaGripConstrainToLineRayByValues(L"OxaGripConstrainToLineRayByValues",
                                                                   L"OxaGripConstrainToLineRay",
                                                                   &OxaGripConstrainToLineRayByValues::rxInit,
                                                                   &OxaGripConstrainToLineRayByValues::desc,
                                                                   &_hdllInstance, -1, -1);

// Bases are built in the order the class declares them, so the ray's constructor has already
// scaled m_direction and allocated m_normal when OxaGripLineValues receives them. Swapping the two
// bases would hand over members not yet set.
OxaGripConstrainToLineRayByValues::OxaGripConstrainToLineRayByValues(OxaGrip* grip, const KoGePoint3d& origin,
                                                                     const KoGeVector3d& direction,
                                                                     const KoGeVector3d& normal,
                                                                     const KoArray<double>& values)
    : OxaGripConstrainToLineRay(grip, origin, direction, normal),
      OxaGripLineValues(values, OxaGripConstrainToLineRay::origin(), m_direction, m_normal)
{
    setDrawPath(false);
}

Kova::ErrorStatus OxaGripConstrainToLineRayByValues::process(KoGePoint3d& result)
{
    const Kova::ErrorStatus es = OxaGripConstrainToLineRay::process(result);
    return es != Kova::eOk ? es : snapToValue(result);
}

Kova::ErrorStatus OxaGripConstrainToLineRayByValues::draw(OxaStreamKova* stream)
{
    // The ray's draw returns eOk even when it draws nothing, so the same test is repeated here to
    // hold back the value marks too.
    if (!stream || !grip() || rawPoint() == grip()->basePoint())
        return Kova::eOk;
    OxaGripConstrainToLineRay::draw(stream);
    drawValues(stream, *this, m_inPlane);
    return Kova::eOk;
}
