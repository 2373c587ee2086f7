/*
 * Finds the nearest point on the whole curve, then limits it to the segment by comparing curve
 * parameters. The segment's ends are kept in the base class's m_start and m_end, so the inherited
 * draw shows the limit at them.
 */
#include "Grips/OxaGripConstrainToKoDbCurveSegment.h"

#include "App/OxaCoreApp.h"
#include "OxaRxClassDecorator.h"
#include "db/entities/KoDbCurve.h"

OXACORE_RX_DEFINE(OxaGripConstrainToKoDbCurveSegment, OxaGripConstrainToKoDbCurve, nullptr)

OxaRxClassDecorator gOxaDecoratorOxaGripConstrainToKoDbCurveSegment(
    L"OxaGripConstrainToKoDbCurveSegment", L"OxaGripConstrainToKoDbCurve",
    &OxaGripConstrainToKoDbCurveSegment::rxInit, &OxaGripConstrainToKoDbCurveSegment::desc, &_hdllInstance,
    -1, -1);

OxaGripConstrainToKoDbCurveSegment::OxaGripConstrainToKoDbCurveSegment(OxaGrip* grip, KoDbCurve* curve,
                                                                       const KoGeVector3d& normal,
                                                                       KoGePoint3d from, KoGePoint3d to)
    : OxaGripConstrainToKoDbCurve(grip, curve, normal)
{
    // The base constructor has filled these with the curve's own ends; they must hold the
    // segment's ends before init moves them onto the curve.
    m_start = from;
    m_end = to;
    init();
}

void OxaGripConstrainToKoDbCurveSegment::init()
{
    if (!m_curve)
        return;
    m_curve->getClosestPointTo(m_start, m_start, false);
    m_curve->getClosestPointTo(m_end, m_end, false);
}

Kova::ErrorStatus OxaGripConstrainToKoDbCurveSegment::process(KoGePoint3d& result)
{
    if (!m_curve)
        return Kova::eInvalidInput;
    KoGePoint3d c;
    m_curve->getClosestPointTo(cursorOnPlane(), c, false);
    double tc = 0.0, tFrom = 0.0, tTo = 0.0;
    m_curve->getParamAtPoint(c, tc);
    m_curve->getParamAtPoint(m_start, tFrom);
    m_curve->getParamAtPoint(m_end, tTo);
    // The from point must have the lower parameter. With ends at 2 and 5, a nearest point at 1
    // gives m_start, one at 7 gives m_end and one at 3 is kept.
    if (tFrom > tc)
        result = m_start;
    else if (tc > tTo)
        result = m_end;
    else
        result = c;
    return Kova::eOk;
}
