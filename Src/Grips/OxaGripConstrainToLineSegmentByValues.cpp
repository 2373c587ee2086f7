/*
 * Chains the segment constraint and a value list measured from the segment's start point. The
 * segment's process supplies the point that the list then adjusts, and drawing follows the same
 * order.
 */
#include "Grips/OxaGripConstrainToLineSegmentByValues.h"

#include "App/OxaCoreApp.h"
#include "OxaRxClassDecorator.h"

OXACORE_RX_DEFINE(OxaGripConstrainToLineSegmentByValues, OxaGripConstrainToLineSegment, nullptr)

OxaRxClassDecorator gOxaDecoratorOxaGripConstrainToLineSegmentByValues(
    L"OxaGripConstrainToLineSegmentByValues", L"OxaGripConstrainToLineSegment",
    &OxaGripConstrainToLineSegmentByValues::rxInit, &OxaGripConstrainToLineSegmentByValues::desc,
    &_hdllInstance, -1, -1);

// The segment base is complete before OxaGripLineValues is built. By then its init has replaced
// the empty direction with the unit vector between the ends.
OxaGripConstrainToLineSegmentByValues::OxaGripConstrainToLineSegmentByValues(OxaGrip* grip,
                                                                             const KoGePoint3d& start,
                                                                             const KoGePoint3d& end,
                                                                             const KoGeVector3d& normal,
                                                                             const KoArray<double>& values)
    : OxaGripConstrainToLineSegment(grip, start, end, normal),
      OxaGripLineValues(values, startPoint(), m_direction, m_normal)
{
    setDrawPath(false);
}

Kova::ErrorStatus OxaGripConstrainToLineSegmentByValues::process(KoGePoint3d& result)
{
    // If an end snaps, the point handed on to snapToValue is already the grip's base point, not
    // the end itself.
    const Kova::ErrorStatus es = OxaGripConstrainToLineSegment::process(result);
    return es != Kova::eOk ? es : snapToValue(result);
}

Kova::ErrorStatus OxaGripConstrainToLineSegmentByValues::draw(OxaStreamKova* stream)
{
    // Without this test the value marks would appear even when the segment's draw has stopped
    // early.
    if (!stream || !grip() || rawPoint() == grip()->basePoint())
        return Kova::eOk;
    OxaGripConstrainToLineSegment::draw(stream);
    drawValues(stream, *this, m_inPlane);
    return Kova::eOk;
}
