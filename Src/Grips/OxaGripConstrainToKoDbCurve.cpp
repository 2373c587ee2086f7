/*
 * Leaves the geometry to the curve: it supplies the nearest point to the cursor, and its tangents
 * at the base and proposed points set the grip's axes. process and draw both start from
 * cursorOnPlane, so the guides lead from the same point that the search used. init must run after
 * the base point is set for the curve's plane to count.
 */
#include "Grips/OxaGripConstrainToKoDbCurve.h"

#include "App/OxaCoreApp.h"
#include "Grips/OxaGripLineGuides.h"
#include "OxaRxClassDecorator.h"
#include "db/entities/KoDbCurve.h"

#include <cmath>
#include <numbers>

OXACORE_RX_DEFINE(OxaGripConstrainToKoDbCurve, OxaGripConstraintCursorBased, nullptr)

OxaRxClassDecorator gOxaDecoratorOxaGripConstrainToKoDbCurve(L"OxaGripConstrainToKoDbCurve",
                                                             L"OxaGripConstraintCursorBased",
                                                             &OxaGripConstrainToKoDbCurve::rxInit,
                                                             &OxaGripConstrainToKoDbCurve::desc,
                                                             &_hdllInstance, -1, -1);

OxaGripConstrainToKoDbCurve::OxaGripConstrainToKoDbCurve(OxaGrip* grip, KoDbCurve* curve,
                                                         const KoGeVector3d& normal)
    : OxaGripConstraintCursorBased(grip), m_curve(curve), m_normal(normal)
{
    init();
}

OxaGripConstrainToKoDbCurve::~OxaGripConstrainToKoDbCurve()
{
    m_curve = nullptr;
}

void OxaGripConstrainToKoDbCurve::init()
{
    if (m_curve) {
        m_curve->getStartPoint(m_start);
        m_curve->getEndPoint(m_end);
    }
    m_drawCursorLine = m_drawProjectionLine = true;
    if (m_normal.isZeroLength())
        m_normal = KoGeVector3d::kZAxis;
    m_normal.normalize();
    if (m_curve && grip() && grip()->isBasePointSet()) {
        // Any answer other than kPlanar makes isPlanar false, and the cursor is then used where it
        // is. The local is needed because getPlane fills the enum while the member is an int.
        KoDb::Planarity planarity = KoDb::kNonPlanar;
        m_curve->getPlane(m_plane, planarity);
        m_planarity = planarity;
    }
}

KoGePoint3d OxaGripConstrainToKoDbCurve::cursorOnPlane() const
{
    return isPlanar() ? OxaGripLine::inPlanePoint(&m_plane, rawPoint()) : rawPoint();
}

Kova::ErrorStatus OxaGripConstrainToKoDbCurve::process(KoGePoint3d& result)
{
    if (!m_curve)
        return Kova::eInvalidInput;
    // The false argument rules out points on the curve's extension. The curve's own status is
    // passed on to the caller.
    return m_curve->getClosestPointTo(cursorOnPlane(), result, false);
}

Kova::ErrorStatus OxaGripConstrainToKoDbCurve::processGripXYAxes(KoGeVector3d& xAxis, KoGeVector3d& yAxis)
{
    // Without a curve or grip the axes stay as the caller passed them and the call still succeeds,
    // unlike process, which fails without a curve.
    if (!m_curve || !grip())
        return Kova::eOk;
    KoGeVector3d tb(0, 0, 0), tp(0, 0, 0);
    m_curve->getFirstDeriv(grip()->basePoint(), tb);
    m_curve->getFirstDeriv(grip()->proposedPoint(), tp);
    tb.normalize();
    // The x axis is the tangent at the proposed point, reversed below if the grip's x axis opposed
    // the tangent at the base point. Tangent (1, 0, 0) against x axis (-1, 0, 0) is an angle of
    // pi, so it reverses; an angle of pi / 2 does not.
    xAxis = tp.normal();
    // A grip whose x axis ran against the curve keeps running against it.
    if (std::fabs(tb.angleTo(grip()->xDir()) - std::numbers::pi) <= 1e-8)
        xAxis = -xAxis;
    // For a planar curve, normal (0, 0, 1) and x axis (0, 1, 0) give y axis (-1, 0, 0). Otherwise
    // any perpendicular to the x axis serves.
    yAxis = isPlanar() ? m_normal.crossProduct(xAxis).normal() : xAxis.perpVector();
    return Kova::eOk;
}

Kova::ErrorStatus OxaGripConstrainToKoDbCurve::draw(OxaStreamKova* stream)
{
    OxaGrip* g = grip();
    if (!stream || !g || rawPoint() == g->basePoint())
        return Kova::eOk;
    const KoGePoint3d& proposed = g->proposedPoint();
    // The ends are read from the members, so a derived class that narrows them moves the limit
    // graphics too.
    const bool atEnd = OxaGripLine::isAt(proposed, m_start) || OxaGripLine::isAt(proposed, m_end);
    pushLimitGraphics(stream, atEnd);
    const KoGePoint3d q = cursorOnPlane();
    if (m_drawProjectionLine && q != rawPoint())
        OxaGripLine::streamLine(stream, q, rawPoint());
    if (m_drawCursorLine)
        OxaGripLine::streamLine(stream, proposed, q);
    popGraphics(stream);
    return Kova::eOk;
}
