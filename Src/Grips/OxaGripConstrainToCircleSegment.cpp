/*
 * Turns three points into the centre, normal and arc that the base class works with; the point,
 * the axes and the guides all come from there. The origin and z axis given to the base constructor
 * are placeholders that init overwrites.
 */
#include "Grips/OxaGripConstrainToCircleSegment.h"

#include "App/OxaCoreApp.h"
#include "OxaRxClassDecorator.h"
#include "ge/KoGeCircArc3d.h"

OXACORE_RX_DEFINE(OxaGripConstrainToCircleSegment, OxaGripConstrainToCircle, nullptr)

OxaRxClassDecorator gOxaDecoratorOxaGripConstrainToCircleSegment(L"OxaGripConstrainToCircleSegment",
                                                                 L"OxaGripConstrainToCircle",
                                                                 &OxaGripConstrainToCircleSegment::rxInit,
                                                                 &OxaGripConstrainToCircleSegment::desc,
                                                                 &_hdllInstance, -1, -1);

OxaGripConstrainToCircleSegment::OxaGripConstrainToCircleSegment(OxaGrip* grip, const KoGePoint3d& p1,
                                                                 const KoGePoint3d& p2, const KoGePoint3d& p3)
    : OxaGripConstrainToCircle(grip, KoGePoint3d::kOrigin, KoGeVector3d::kZAxis)
{
    init(p1, p2, p3);
}

void OxaGripConstrainToCircleSegment::init(const KoGePoint3d& p1, const KoGePoint3d& p2,
                                           const KoGePoint3d& p3)
{
    // The base constructor may already have built a circle about the placeholder centre; this
    // frees it.
    commonInit();
    const KoGeCircArc3d arc(p1, p2, p3);
    m_normal = arc.normal();
    m_centre = arc.center();
    // Noted before the z axis replaces the zero normal, because the choice of circle below still
    // depends on it.
    const bool collinear = m_normal.isZeroLength();
    if (collinear)
        m_normal = KoGeVector3d::kZAxis;
    // Centre and normal are stored by now, so process can later build a full circle from them.
    if (!grip() || !grip()->isBasePointSet())
        return;
    if (m_centre == grip()->basePoint() || collinear)
        buildFullCircle();
    else
        setCircle(new KoGeCircArc3d(arc));
}
