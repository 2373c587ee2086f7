/*
 * Lets a user edit a layout curve by its grips: drag a single node, the start or end offset, or
 * the repeat spacing, or type the value instead. A drag arrives in a grip's move(), which casts
 * the entity to the curve and changes it there. For offsets and spacing the dragged point is first
 * turned into a distance along the curve. A typed value arrives in setDimValue2(), which finds its
 * grip through grip() and checks the value before the curve is changed. Tooltips and grip data are
 * function statics shared by all grips of a class.
 */
#include "LayoutTool/OxaGripLayoutCurve.h"

#include "App/OxaCoreApp.h"
#include "OxaDbDispRepSet.h"
#include "OxaDbLayoutCurve.h"
#include "OxaRmCString.h"
#include "OxaRxClassDecorator.h"

#include <cmath>

namespace {

KoRxObject* makeOxaGripLayoutCurveManualNodeDistance() { return new OxaGripLayoutCurveManualNodeDistance(); }
KoRxObject* makeOxaGripLayoutCurveOffsetStartAndEnd() { return new OxaGripLayoutCurveOffsetStartAndEnd(); }
KoRxObject* makeOxaGripLayoutCurveRepeatNodeSpacing() { return new OxaGripLayoutCurveRepeatNodeSpacing(); }

OxaGripData* classData(OxaGripData& data)
{
    // The data is a static of the calling class and comes here on each gripData() call, so the
    // display class is added only while the list is empty; otherwise it would grow with each call.
    if (data.dispRepClasses().empty())
        data.dispRepClasses().push_back(OxaDbDispRepLayoutCurve::desc());
    return &data;
}

void showGlyph(OxaGrip* grip)
{
    grip->setGlyph(OxaRefPtr<OxaGripGlyph>(new OxaGripGlyph(grip, 12, 0, 0)));
}

// The curve's length: the distance at its end parameter.
Kova::ErrorStatus lengthOf(const OxaDbLayoutCurve* curve, double& length)
{
    double end = 0;
    // Kova::eOk is zero, so the branch is taken only for an error.
    if (Kova::ErrorStatus es = curve->getEndParam(end))
        return es;
    return curve->getDistAtParam(end, length);
}

bool isPositive(double value)
{
    // NaN already fails the comparison with zero, but positive infinity would pass it, hence the
    // extra test.
    return std::isfinite(value) && value > 0;
}

} // namespace

OXACORE_RX_DEFINE(OxaGripLayoutCurveManualNodeDistance, OxaGrip, &makeOxaGripLayoutCurveManualNodeDistance)
OXACORE_RX_DEFINE(OxaGripLayoutCurveOffsetStartAndEnd, OxaGrip, &makeOxaGripLayoutCurveOffsetStartAndEnd)
OXACORE_RX_DEFINE(OxaGripLayoutCurveRepeatNodeSpacing, OxaGrip, &makeOxaGripLayoutCurveRepeatNodeSpacing)

OxaRxClassDecorator gOxaDecoratorOxaGripLayoutCurveManualNodeDistance(
    L"OxaGripLayoutCurveManualNodeDistance", L"OxaGrip", &OxaGripLayoutCurveManualNodeDistance::rxInit,
    &OxaGripLayoutCurveManualNodeDistance::desc, &_hdllInstance, 11153, -1);
OxaRxClassDecorator gOxaDecoratorOxaGripLayoutCurveOffsetStartAndEnd(
    L"OxaGripLayoutCurveOffsetStartAndEnd", L"OxaGrip", &OxaGripLayoutCurveOffsetStartAndEnd::rxInit,
    &OxaGripLayoutCurveOffsetStartAndEnd::desc, &_hdllInstance, 11150, -1);
OxaRxClassDecorator gOxaDecoratorOxaGripLayoutCurveRepeatNodeSpacing(
    L"OxaGripLayoutCurveRepeatNodeSpacing", L"OxaGrip", &OxaGripLayoutCurveRepeatNodeSpacing::rxInit,
    &OxaGripLayoutCurveRepeatNodeSpacing::desc, &_hdllInstance, 11154, -1);

// ---- manual node ----

OxaGripLayoutCurveManualNodeDistance::OxaGripLayoutCurveManualNodeDistance(OxaGripFactory* factory,
                                                                           const OxaDbEntity* entity, int nodeIndex)
    : OxaGrip(factory, entity), m_nodeIndex(nodeIndex)
{
    showGlyph(this);
}

OxaGripLayoutCurveManualNodeDistance::~OxaGripLayoutCurveManualNodeDistance() = default;

// Only a missing entity is an error here. An entity of another type, or a node index the curve
// cannot resolve, leaves everything as it is and returns eOk.
Kova::ErrorStatus OxaGripLayoutCurveManualNodeDistance::move(OxaDbEntity* entity, const KoGeVector3d& delta)
{
    if (delta.isZeroLength())
        return Kova::eOk;
    if (!entity)
        return Kova::eWrongObjectType;
    OxaDbLayoutCurve* curve = OxaDbLayoutCurve::cast(entity);
    OxaLayoutNode node;
    KoGePoint3d at;
    if (!curve || curve->getLayoutCurveNodeAt(m_nodeIndex, node) != Kova::eOk ||
        curve->getLayoutNodeLocation(node.nodeId(), at) != Kova::eOk)
        return Kova::eOk;
    // The shift starts from the node's present location on the curve, not from the grip's base
    // point.
    curve->setLayoutNodeLocation(node.nodeId(), at + delta);
    return Kova::eOk;
}

const wchar_t* OxaGripLayoutCurveManualNodeDistance::toolTip()
{
    // Being static, the text outlives the call, but the next manual node grip asked for its
    // tooltip overwrites it.
    static OxaRmCString tip;
    tip.FormatMessage(GetOxaCoreAppName(), 11157, m_nodeIndex);
    return tip.GetString();
}

OxaGripData* OxaGripLayoutCurveManualNodeDistance::gripData()
{
    static OxaGripData data(0, 2, 1, 66u);
    return classData(data);
}

// The value is measured from the curve's start point in a straight line along the grip's x
// direction. With the start at (100, 0, 0), direction (1, 0, 0) and value 300, the node is sent to
// (400, 0, 0).
Kova::ErrorStatus OxaGripDimSetValueLinearLayoutCurveManualNodeDistance::setDimValue2(OxaDbEntity* entity,
                                                                                    double value)
{
    if (!isPositive(value))
        return Kova::eInvalidInput;
    auto* grip = OxaGripLayoutCurveManualNodeDistance::cast(this->grip());
    OxaDbLayoutCurve* curve = OxaDbLayoutCurve::cast(entity);
    OxaLayoutNode node;
    KoGePoint3d start;
    if (!grip || !curve || curve->getLayoutCurveNodeAt(grip->nodeIndex(), node) != Kova::eOk ||
        curve->getStartPoint(start) != Kova::eOk)
        return Kova::eInvalidInput;
    return curve->setLayoutNodeLocation(node.nodeId(), start + grip->xDir() * value);
}

// ---- start and end offsets ----

OxaGripLayoutCurveOffsetStartAndEnd::OxaGripLayoutCurveOffsetStartAndEnd(OxaGripFactory* factory,
                                                                         const OxaDbEntity* entity, EndType endType)
    : OxaGrip(factory, entity), m_endType(endType == kStart ? kStart : kEnd)
{
    showGlyph(this);
}

OxaGripLayoutCurveOffsetStartAndEnd::~OxaGripLayoutCurveOffsetStartAndEnd() = default;

Kova::ErrorStatus OxaGripLayoutCurveOffsetStartAndEnd::move(OxaDbEntity* entity, const KoGeVector3d& delta)
{
    if (delta.isZeroLength())
        return Kova::eOk;
    if (!entity)
        return Kova::eWrongObjectType;
    OxaDbLayoutCurve* curve = OxaDbLayoutCurve::cast(entity);
    double dist = 0;
    // A point off the curve leaves the offsets as they are.
    if (!curve || curve->getDistAtPoint(basePoint() + delta, dist) != Kova::eOk)
        return Kova::eOk;
    // The distance runs from the curve's start, so it is the start offset as it stands.
    if (isStart()) {
        curve->setStartOffset(dist);
        return Kova::eOk;
    }
    double length = 0;
    // The end offset counts back from the end: on a curve 1000 long, a point at distance 900 gives
    // 100.
    if (lengthOf(curve, length) == Kova::eOk)
        curve->setEndOffset(length - dist);
    return Kova::eOk;
}

const wchar_t* OxaGripLayoutCurveOffsetStartAndEnd::toolTip()
{
    static OxaRmCString tip;
    tip.LoadString(GetOxaCoreAppName(), isStart() ? 11155 : 11156);
    return tip.GetString();
}

OxaGripData* OxaGripLayoutCurveOffsetStartAndEnd::gripData()
{
    static OxaGripData data(4, 2, 3, 66u);
    return classData(data);
}

Kova::ErrorStatus OxaGripDimSetValueLinearLayoutCurveOffset::setDimValue2(OxaDbEntity* entity, double value)
{
    // Zero is accepted here, unlike for node distance and spacing, as an offset may be absent.
    if (!std::isfinite(value) || value < 0)
        return Kova::eInvalidInput;
    auto* grip = OxaGripLayoutCurveOffsetStartAndEnd::cast(this->grip());
    OxaDbLayoutCurve* curve = OxaDbLayoutCurve::cast(entity);
    if (!grip || !curve)
        return Kova::eInvalidInput;
    double length = 0;
    if (Kova::ErrorStatus es = lengthOf(curve, length))
        return es;
    // A start offset must stay below the whole length; one equal to it is refused.
    if (grip->isStart())
        return length > value ? curve->setStartOffset(value) : Kova::eInvalidInput;
    // The end offset must fit in what the start offset leaves. With length 1000 and start offset
    // 200, 799 is accepted and 800 is refused.
    return length - curve->startOffset() > value ? curve->setEndOffset(value) : Kova::eInvalidInput;
}

// ---- repeat spacing ----

OxaGripLayoutCurveRepeatNodeSpacing::OxaGripLayoutCurveRepeatNodeSpacing(OxaGripFactory* factory,
                                                                         const OxaDbEntity* entity)
    : OxaGrip(factory, entity)
{
    showGlyph(this);
}

OxaGripLayoutCurveRepeatNodeSpacing::~OxaGripLayoutCurveRepeatNodeSpacing() = default;

// Here a wrong entity type or a point off the curve is returned as an error, where the other
// grips' move() returns eOk; setDimValue2 below passes that status on.
Kova::ErrorStatus OxaGripLayoutCurveRepeatNodeSpacing::move(OxaDbEntity* entity, const KoGeVector3d& delta)
{
    if (delta.isZeroLength())
        return Kova::eOk;
    if (!entity)
        return Kova::eWrongObjectType;
    OxaDbLayoutCurve* curve = OxaDbLayoutCurve::cast(entity);
    if (!curve)
        return Kova::eWrongObjectType;
    double dist = 0;
    if (Kova::ErrorStatus es = curve->getDistAtPoint(basePoint() + delta, dist))
        return es;
    // Spacing is counted from the start offset: a point at distance 450 with a start offset of 150
    // gives 300.
    return curve->setSpacing(dist - curve->startOffset());
}

OxaGripData* OxaGripLayoutCurveRepeatNodeSpacing::gripData()
{
    static OxaGripData data(0, 2, 1, 66u);
    return classData(data);
}

Kova::ErrorStatus OxaGripDimSetValueLinearLayoutCurveRepeatNodeSpacing::setDimValue2(OxaDbEntity* entity, double value)
{
    auto* grip = OxaGripLayoutCurveRepeatNodeSpacing::cast(this->grip());
    OxaDbLayoutCurve* curve = OxaDbLayoutCurve::cast(entity);
    if (!isPositive(value) || !grip || !curve)
        return Kova::eInvalidInput;
    // The typed value is applied as a drag by the difference: spacing 300 and value 500 move the
    // grip by 200 along its x direction. An unchanged value gives a zero vector, for which move()
    // returns eOk at once. The shifted point must still lie on the curve for move() to find its
    // distance.
    return grip->move(curve, grip->xDir() * (value - curve->spacing()));
}
