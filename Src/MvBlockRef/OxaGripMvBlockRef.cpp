/*
 * Lets the attributes of a multi-view block reference be moved, turned and justified through
 * grips, and moved or turned by typed values. The base class holds what the grips share: the
 * annotation scale taken at construction, the transform from block to world, and the tests for
 * drawing and changing. A drag reaches move, which gets the reference from dragTarget, finds the
 * attribute by view block id and index, and writes its text in block coordinates. Justification is
 * applied at once in hotGrip, without a drag. Typed values use the same lookup but skip the drag
 * tests.
 */
#include "MvBlockRef/OxaGripMvBlockRef.h"

#include "App/OxaCoreApp.h"
#include "EditDimensions/OxaGripDimensionsAngle.h"
#include "Grips/OxaGripAdditionalGraphicsLocationStandardMarker.h"
#include "OxaAngle.h"
#include "OxaAnnoScaleUtil.h"
#include "OxaDbDispRepSet.h"
#include "OxaDbMvBlock.h"
#include "OxaRxClassDecorator.h"
#include "OxaStreamKova.h"
#include "Utils/OxauVariables.h"
#include "db/KoDbAnnotationScale.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbHostApplicationServices.h"
#include "db/KoDbObjectPointer.h"
#include "db/entities/KoDbAttribute.h"
#include "db/entities/KoDbMText.h"
#include "db/entities/KoDbViewport.h"
#include "ge/KoGePlane.h"
#include "gi/KoGiWorldDraw.h"

#include <cmath>

namespace {

template <class T> KoRxObject* make()
{
    return new T();
}

KoRxObject* makeOxaGripMvBlockRefBase() { return make<OxaGripMvBlockRefBase>(); }
KoRxObject* makeOxaGripMvBlockRefAttributeBase() { return make<OxaGripMvBlockRefAttributeBase>(); }
KoRxObject* makeOxaGripMvBlockRefAttributeLocation() { return make<OxaGripMvBlockRefAttributeLocation>(); }
KoRxObject* makeOxaGripMvBlockRefAttributeRotation() { return make<OxaGripMvBlockRefAttributeRotation>(); }
KoRxObject* makeOxaGripMvBlockRefAttributeJustification() { return make<OxaGripMvBlockRefAttributeJustification>(); }

// An entity that is null or not yet in a drawing falls back to the working database.
const KoDbDatabase* drawingOf(const OxaDbEntity* entity)
{
    const KoDbDatabase* db = entity ? entity->database() : nullptr;
    return db ? db : kodbHostApplicationServices()->workingDatabase();
}

// The alignment point is read before the position is set, so its shift starts from the value it
// had before the move. Both points get the same shift, which keeps their distance; the vector must
// be in block coordinates.
void shiftAttribute(KoDbAttribute* text, const KoGeVector3d& local)
{
    const KoGePoint3d alignment = text->alignmentPoint();
    text->setPosition(text->position() + local);
    text->setAlignmentPoint(alignment + local);
}

// The text modes of the justifications, in their order, and the tooltip names.
struct Justification {
    KoDb::TextHorzMode horizontal;
    KoDb::TextVertMode vertical;
    unsigned name;
};
// The justification value is the index here, so the rows must keep the order of the enumeration.
// Value 5, for example, gives right, vertical middle and the name 12120.
constexpr Justification kJustifications[] = {
    {KoDb::kTextLeft, KoDb::kTextTop, 12115},      {KoDb::kTextCenter, KoDb::kTextTop, 12116},
    {KoDb::kTextRight, KoDb::kTextTop, 12117},     {KoDb::kTextLeft, KoDb::kTextVertMid, 12118},
    {KoDb::kTextCenter, KoDb::kTextVertMid, 12119}, {KoDb::kTextRight, KoDb::kTextVertMid, 12120},
    {KoDb::kTextLeft, KoDb::kTextBottom, 12121},   {KoDb::kTextCenter, KoDb::kTextBottom, 12122},
    {KoDb::kTextRight, KoDb::kTextBottom, 12123},
};

const Justification* justificationOf(int value)
{
    // The limit 8 is the last index of the table and has to change with it; a value outside gives
    // null, which callers must test.
    return value >= 0 && value <= 8 ? &kJustifications[value] : nullptr;
}

// The attribute a typed value of an attribute grip changes: 34 without an entity or for one
// that is no multi-view block reference, 3 without the view block's instance.
Kova::ErrorStatus instanceFor(const OxaGripMvBlockRefAttributeBase* grip, OxaDbEntity* entity,
                              OxaDbMvBlockRef*& ref, OxaMvBlockViewInstance*& inst)
{
    ref = OxaDbMvBlockRef::cast(entity);
    if (!ref)
        return Kova::eWrongObjectType;
    inst = ref->getViewBlock(grip->viewBlockId());
    return inst ? Kova::eOk : Kova::eInvalidInput;
}

// The typed value is a shift along the grip's axis, not a coordinate. It is turned into block
// coordinates for the text, and appliedOffset reports the same shift in the world: for an
// unrotated block scaled by 2, a value of 5 along x moves the text by 2.5 in the block and reports
// 5. appliedOffset is not touched on failure.
Kova::ErrorStatus setLocationValue(OxaGrip* g, OxaDbEntity* entity, double value, bool alongX,
                                   KoGeVector3d& appliedOffset)
{
    auto* grip = OxaGripMvBlockRefAttributeLocation::cast(g);
    if (!grip || !std::isfinite(value))
        return Kova::eInvalidInput;
    OxaDbMvBlockRef* ref = nullptr;
    OxaMvBlockViewInstance* inst = nullptr;
    if (Kova::ErrorStatus es = instanceFor(grip, entity, ref, inst))
        return es;
    OxaMvBlockAttribute* attr = inst->attributeAt(grip->attributeIndex());
    KoDbAttribute* text = attr ? attr->attributeForWrite() : nullptr;
    if (!text)
        return Kova::eInvalidInput;
    const KoGeMatrix3d xform = OxaGripMvBlockRefBase::blockTransform(ref, false);
    const KoGeVector3d local = xform.inverse() * ((alongX ? grip->xAxis() : grip->yAxis()) * value);
    shiftAttribute(text, local);
    appliedOffset = xform * local;
    return Kova::eOk;
}

} // namespace

OXACORE_RX_DEFINE(OxaGripMvBlockRefBase, OxaGrip, &makeOxaGripMvBlockRefBase)
OXACORE_RX_DEFINE(OxaGripMvBlockRefAttributeBase, OxaGripMvBlockRefBase, &makeOxaGripMvBlockRefAttributeBase)
OXACORE_RX_DEFINE(OxaGripMvBlockRefAttributeLocation, OxaGripMvBlockRefAttributeBase,
                  &makeOxaGripMvBlockRefAttributeLocation)
OXACORE_RX_DEFINE(OxaGripMvBlockRefAttributeRotation, OxaGripMvBlockRefAttributeBase,
                  &makeOxaGripMvBlockRefAttributeRotation)
OXACORE_RX_DEFINE(OxaGripMvBlockRefAttributeJustification, OxaGripMvBlockRefAttributeBase,
                  &makeOxaGripMvBlockRefAttributeJustification)

OxaRxClassDecorator gOxaDecoratorOxaGripMvBlockRefBase(L"OxaGripMvBlockRefBase", L"OxaGrip",
                                                       &OxaGripMvBlockRefBase::rxInit, &OxaGripMvBlockRefBase::desc,
                                                       &_hdllInstance, -1, -1);
OxaRxClassDecorator gOxaDecoratorOxaGripMvBlockRefAttributeBase(L"OxaGripMvBlockRefAttributeBase",
                                                                L"OxaGripMvBlockRefBase",
                                                                &OxaGripMvBlockRefAttributeBase::rxInit,
                                                                &OxaGripMvBlockRefAttributeBase::desc,
                                                                &_hdllInstance, -1, -1);
OxaRxClassDecorator gOxaDecoratorOxaGripMvBlockRefAttributeLocation(L"OxaGripMvBlockRefAttributeLocation",
                                                                    L"OxaGripMvBlockRefAttributeBase",
                                                                    &OxaGripMvBlockRefAttributeLocation::rxInit,
                                                                    &OxaGripMvBlockRefAttributeLocation::desc,
                                                                    &_hdllInstance, 9246, -1);
OxaRxClassDecorator gOxaDecoratorOxaGripMvBlockRefAttributeRotation(L"OxaGripMvBlockRefAttributeRotation",
                                                                    L"OxaGripMvBlockRefAttributeBase",
                                                                    &OxaGripMvBlockRefAttributeRotation::rxInit,
                                                                    &OxaGripMvBlockRefAttributeRotation::desc,
                                                                    &_hdllInstance, 9246, -1);
OxaRxClassDecorator gOxaDecoratorOxaGripMvBlockRefAttributeJustification(
    L"OxaGripMvBlockRefAttributeJustification", L"OxaGripMvBlockRefAttributeBase",
    &OxaGripMvBlockRefAttributeJustification::rxInit, &OxaGripMvBlockRefAttributeJustification::desc,
    &_hdllInstance, 24394, -1);

// ---- every grip of a reference ----

OxaGripMvBlockRefBase::OxaGripMvBlockRefBase(OxaGripFactory* factory, const OxaDbEntity* entity)
    : OxaGrip(factory, entity)
{
    // The scale id is read only from an annotative reference; needToDrawInViewport takes an id of
    // 0 as bound to no scale.
    if (const OxaDbMvBlockRef* ref = OxaDbMvBlockRef::cast(entity)) {
        m_annotative = ref->isAnnotative(false);
        if (m_annotative)
            m_annoScaleId = ref->annoScaleId();
    }
}

OxaGripMvBlockRefBase::~OxaGripMvBlockRefBase() = default;

// Maps block coordinates to the world. The scale factors stand on the right, so they act first:
// with a scale of 2 and an unrotated system at (10, 0, 0), the point (1, 0, 0) becomes (2, 0, 0)
// and then (12, 0, 0). Callers use the inverse to bring world drags into the block.
KoGeMatrix3d OxaGripMvBlockRefBase::blockTransform(const OxaDbMvBlockRef* ref, bool scaleDependent)
{
    KoGeMatrix3d ecs;
    if (scaleDependent)
        ref->getScaleDependentEcs(ecs);
    else
        ref->getEcs(ecs);
    return ecs * ref->scaleFactorsMatrix();
}

// When a drag of an annotative grip starts, drawing is allowed only if the drawing's current scale
// is the grip's own. Any other status turns drawing on again, so a grip hidden during a drag comes
// back when it ends.
void OxaGripMvBlockRefBase::dragStatus(OxaDbEntity* entity, KoDbGripOperations::GripStatus status)
{
    OxaGrip::dragStatus(entity, status);
    if (status == KoDbGripOperations::kGripStart && m_annotative)
        m_drawInViewports = OxaAnnoScaleUtil::getDbScaleId(drawingOf(entity)) == m_annoScaleId;
    else
        m_drawInViewports = true;
}

// The flag set by dragStatus rules first. Then a grip without a scale, and any grip while the
// drawing has tilemode on, is drawn everywhere. Only in a layout is the viewport's scale compared
// with the grip's, and a viewport that does not open or has no scale counts as a match, so the
// grip is shown when in doubt.
bool OxaGripMvBlockRefBase::needToDrawInViewport(KoGiViewportDraw* vd, const KoDbObjectId& entId) const
{
    if (!m_drawInViewports)
        return false;
    const KoDbDatabase* db = OxaGripGraphicsTraits::drawingOf(entId);
    if (m_annoScaleId == 0 || !vd || !db || db->tilemode())
        return true;
    KoDbObjectPointer<KoDbViewport> vp(vd->viewportObjectId(), KoDb::kForRead);
    if (vp.openStatus() != Kova::eOk)
        return true;
    // The scale object is owned here and deleted on return.
    std::unique_ptr<KoDbAnnotationScale> scale(vp->annotationScale());
    return !scale || scale->uniqueIdentifier() == m_annoScaleId;
}

void OxaGripMvBlockRefBase::viewportDraw(KoGiViewportDraw* vd, const KoDbObjectId& entId)
{
    if (needToDrawInViewport(vd, entId))
        OxaGrip::viewportDraw(vd, entId);
}

// Success with a null ref means there is nothing to do: either the drag has zero length or the
// scales do not match. Callers must therefore test both the status and ref before they go on.
Kova::ErrorStatus OxaGripMvBlockRefBase::dragTarget(OxaDbEntity* entity, const KoGeVector3d& delta,
                                                   OxaDbMvBlockRef*& ref) const
{
    ref = nullptr;
    if (delta.isZeroLength())
        return Kova::eOk;
    OxaDbMvBlockRef* target = OxaDbMvBlockRef::cast(entity);
    if (!target)
        return Kova::eWrongObjectType;
    if (doAnnoScalesMatch(target))
        ref = target;
    return Kova::eOk;
}

// The data is created on the first call and kept in the caller's pointer; number and flags passed
// later have no effect on it.
OxaGripData* OxaGripMvBlockRefBase::referenceGripData(std::unique_ptr<OxaGripData>& data, int gripNumber,
                                                      unsigned flags)
{
    if (!data)
        data = std::make_unique<OxaGripData>(0, 2, gripNumber, flags);
    return referenceGripData(*data);
}

OxaGripData* OxaGripMvBlockRefBase::referenceGripData(OxaGripData& data)
{
    // The class is added only to an empty list, so repeated calls do not pile up entries.
    if (data.dispRepClasses().empty())
        data.dispRepClasses().push_back(OxaDbDispRepMvBlockRef::desc());
    return &data;
}

// A grip made for an annotative reference accepts the drag whatever the scale. Any other grip
// accepts only a reference whose scale id is 0, so it refuses one that has become annotative since
// the grip was made.
bool OxaGripMvBlockRefBase::doAnnoScalesMatch(OxaDbMvBlockRef* ref) const
{
    if (m_annotative)
        return true;
    return ref && ref->annoScaleId() == 0;
}

// ---- the attribute grips ----

OxaGripMvBlockRefAttributeBase::OxaGripMvBlockRefAttributeBase(OxaGripFactory* factory, const OxaDbEntity* entity,
                                                               KoDbObjectId viewBlockId, int attributeIndex,
                                                               const OxaRmCString& attributeName, int gripNumber)
    : OxaGripMvBlockRefBase(factory, entity), m_gripNumber(gripNumber), m_attributeIndex(attributeIndex),
      m_attributeName(attributeName), m_viewBlockId(viewBlockId)
{
}

OxaGripMvBlockRefAttributeBase::~OxaGripMvBlockRefAttributeBase() = default;

OxaGripData* OxaGripMvBlockRefAttributeBase::gripData()
{
    return getGripDataToChange();
}

OxaGripData* OxaGripMvBlockRefAttributeBase::getGripDataToChange()
{
    // 192 is 64 with 128 added, so the two cases differ in a single flag bit.
    return referenceGripData(ownGripData(), m_gripNumber, isAnnotative() ? 192u : 64u);
}

// The attribute is looked up anew by view block id and index instead of being held as a pointer,
// so a grip does not depend on an object that may be gone. Null comes back if the reference, the
// view block or the attribute is missing.
OxaMvBlockAttribute* OxaGripMvBlockRefAttributeBase::getMvBlockAttribute(OxaDbMvBlockRef* ref) const
{
    if (!ref)
        return nullptr;
    OxaMvBlockViewInstance* inst = ref->getViewBlock(m_viewBlockId);
    return inst ? inst->attributeAt(m_attributeIndex) : nullptr;
}

// ---- location ----

OxaGripMvBlockRefAttributeLocation::OxaGripMvBlockRefAttributeLocation()
    : m_marker(std::make_unique<OxaGripAdditionalGraphicsLocationStandardMarker>(this, nullptr))
{
}

// The directions are made unit vectors, because a typed value is multiplied by them: xDir (0, 3,
// 0) becomes (0, 1, 0), and a value of 5 then shifts by 5, not 15.
OxaGripMvBlockRefAttributeLocation::OxaGripMvBlockRefAttributeLocation(
    OxaGripFactory* factory, const OxaDbEntity* entity, KoDbObjectId viewBlockId, int attributeIndex,
    const OxaRmCString& attributeName, int gripNumber, const KoGeVector3d& xDir, const KoGeVector3d& yDir)
    : OxaGripMvBlockRefAttributeBase(factory, entity, viewBlockId, attributeIndex, attributeName, gripNumber),
      m_xAxis(xDir.normal()), m_yAxis(yDir.normal()),
      m_marker(std::make_unique<OxaGripAdditionalGraphicsLocationStandardMarker>(this, entity))
{
    setGlyph(OxaRefPtr<OxaGripGlyph>(new OxaGripGlyph(this, 8, 0, 0)));
}

OxaGripMvBlockRefAttributeLocation::~OxaGripMvBlockRefAttributeLocation() = default;

// The drag arrives in world coordinates and is turned into block coordinates before the text is
// shifted. A missing view block is an error, while a missing or unwritable attribute leaves the
// drawing unchanged and still returns success.
Kova::ErrorStatus OxaGripMvBlockRefAttributeLocation::move(OxaDbEntity* entity, const KoGeVector3d& delta)
{
    OxaDbMvBlockRef* ref = nullptr;
    if (Kova::ErrorStatus es = dragTarget(entity, delta, ref); es != Kova::eOk || !ref)
        return es;
    const KoGeVector3d local = blockTransform(ref, false).inverse() * delta;
    OxaMvBlockViewInstance* inst = ref->getViewBlock(viewBlockId());
    if (!inst)
        return Kova::eInvalidInput;
    OxaMvBlockAttribute* attr = inst->attributeAt(attributeIndex());
    if (KoDbAttribute* text = attr ? attr->attributeForWrite() : nullptr)
        shiftAttribute(text, local);
    return Kova::eOk;
}

const wchar_t* OxaGripMvBlockRefAttributeLocation::toolTip()
{
    // The string is static so that the returned pointer stays valid after the call; the next
    // tooltip of this class overwrites it, so a caller that needs it longer must copy it.
    static OxaRmCString tip;
    tip.FormatMessage(GetOxaCoreAppName(), 11173, attributeName().GetString());
    return tip.GetString();
}

void OxaGripMvBlockRefAttributeLocation::drawAdditionalGraphics(OxaStreamKova* stream,
                                                                KoDbGripOperations::DrawType type, double size)
{
    OxaGrip::drawAdditionalGraphics(stream, type, size);
    // The marker is brought to the current base point before each draw, so that it follows the
    // grip; its third axis is the cross product of the two text axes.
    m_marker->update(basePoint(), m_xAxis, m_yAxis, m_xAxis.crossProduct(m_yAxis).normal());
    m_marker->draw(stream, type, size);
}

// ---- rotation ----

OxaGripMvBlockRefAttributeRotation::OxaGripMvBlockRefAttributeRotation(
    OxaGripFactory* factory, const OxaDbEntity* entity, KoDbObjectId viewBlockId, int attributeIndex,
    const OxaRmCString& attributeName, int gripNumber, const KoGePoint3d& center, const KoGePoint3d& gripPoint,
    const KoGeVector3d& referenceDirection)
    : OxaGripMvBlockRefAttributeBase(factory, entity, viewBlockId, attributeIndex, attributeName, gripNumber),
      m_center(center), m_gripPoint(gripPoint), m_referenceDirection(referenceDirection.normal())
{
    setGlyph(OxaRefPtr<OxaGripGlyph>(new OxaGripGlyph(this, 8, 0, 0)));
    setupGraphics();
}

OxaGripMvBlockRefAttributeRotation::~OxaGripMvBlockRefAttributeRotation() = default;

void OxaGripMvBlockRefAttributeRotation::setupGraphics()
{
    m_traits.setup(OxaGripGraphicsTraits::drawingOf(entId()));
}

// Turns the attribute so that it points from the centre to the dragged grip. The angle is measured
// from the reference direction, written to the text and then shown in the angle dimension. While
// the drag runs, the text position is turned about the centre as well; once dragStatus has seen
// the end, only the rotation is written.
Kova::ErrorStatus OxaGripMvBlockRefAttributeRotation::move(OxaDbEntity* entity, const KoGeVector3d& delta)
{
    OxaDbMvBlockRef* ref = nullptr;
    if (Kova::ErrorStatus es = dragTarget(entity, delta, ref); es != Kova::eOk || !ref)
        return es;

    // With ortho on, the host measures the drag from the centre once the grip stands there.
    KoGeVector3d d = delta;
    int ortho = 0;
    if (Oxau::getSysVar(L"ORTHOMODE", ortho) == Kova::eOk) {
        // The first call with ortho on moves the base point to the centre, and later calls find it
        // there. Adding the way from grip to centre then makes r + d equal to delta: with the
        // centre at the origin, the grip at (10, 0, 0) and delta (0, 5, 0), d is (-10, 5, 0) and
        // the new direction (0, 5, 0). With ortho off the base point returns to the grip.
        if (ortho == 1 && (basePoint() - m_center).isZeroLength())
            d = (m_center - m_gripPoint) + delta;
        else if (ortho == 1)
            setBasePoint(m_center);
        else
            setBasePoint(m_gripPoint);
    }

    const KoGeMatrix3d xform = blockTransform(ref, true);
    OxaMvBlockViewInstance* inst = ref->getViewBlock(viewBlockId());
    if (!inst)
        return Kova::eInvalidInput;
    const KoGeVector3d r = m_gripPoint - m_center;
    KoGeVector3d n = r + d;
    // A grip on the centre, or a drag that ends there, has no direction to take an angle from.
    if (r.isZeroLength() || n.isZeroLength())
        return Kova::eInvalidInput;
    n = n.normal();
    OxaMvBlockAttribute* attr = inst->attributeAt(attributeIndex());
    KoDbAttribute* text = attr ? attr->attributeForWrite() : nullptr;
    if (!text)
        return Kova::eOk;

    // The plane's x axis is the reference direction and its y axis the normal crossed with it, so
    // angles grow counter-clockwise about the text normal. With reference (1, 0, 0), normal (0, 0,
    // 1) and the grip dragged from (10, 0, 0) to (0, 10, 0) about the origin, the angle is a
    // quarter turn.
    const KoGeVector3d normal = text->normal();
    const KoGePlane plane(m_center, m_referenceDirection, normal.crossProduct(m_referenceDirection));
    double angle = n.angleOnPlane(plane);
    // A full turn is brought back to 0.
    if (angle >= OxaAngle::kTwoPi)
        angle -= OxaAngle::kTwoPi;

    if (m_dragEnded) {
        text->setRotation(angle);
    } else {
        const KoGePoint3d alignment = text->alignmentPoint();
        const KoGePoint3d localCenter = xform.inverse() * m_center;
        // Text positions are in block coordinates, so the centre is too. The text already has a
        // rotation, so only the difference is turned: from 30 to 90 degrees it moves by 60. This
        // must be worked out before setRotation, which would make the difference 0.
        const KoGePoint3d turned =
            KoGeMatrix3d::rotation(angle - text->rotation(), normal, localCenter) * text->position();
        text->setRotation(angle);
        text->setPosition(turned);
        // The alignment point is written back last, so it ends with the value it had before the
        // turn.
        text->setAlignmentPoint(alignment);
    }

    const double dist = m_gripPoint.distanceTo(m_center);
    const KoGePoint3d firstLeg = m_center + m_referenceDirection * dist;
    const KoGePoint3d secondLeg = m_center + n;
    // The arc point lies halfway along the angle at the grip's distance: for a distance of 10 and
    // a quarter turn from x it is at 45 degrees, about (7.07, 7.07) from the centre.
    const KoGePoint3d arcPoint = KoGeMatrix3d::rotation(angle / 2, normal, m_center) * firstLeg;
    if (auto* dims = OxaGripDimensionsAngle::cast(dimension(0)))
        dims->updateValues(firstLeg, arcPoint, secondLeg, m_center);
    return Kova::eOk;
}

const wchar_t* OxaGripMvBlockRefAttributeRotation::toolTip()
{
    static OxaRmCString tip;
    tip.FormatMessage(GetOxaCoreAppName(), 11643, attributeName().GetString());
    return tip.GetString();
}

// m_dragEnded selects the branch in move, so the status must arrive before the final move. Any
// other status also undoes the shift of the base point to the centre that ortho causes.
void OxaGripMvBlockRefAttributeRotation::dragStatus(OxaDbEntity* entity, KoDbGripOperations::GripStatus status)
{
    OxaGripMvBlockRefBase::dragStatus(entity, status);
    if (status == KoDbGripOperations::kGripEnd) {
        m_dragEnded = true;
        return;
    }
    m_dragEnded = false;
    if (basePoint() != m_gripPoint)
        setBasePoint(m_gripPoint);
}

void OxaGripMvBlockRefAttributeRotation::drawAdditionalGraphics(OxaStreamKova* stream,
                                                                KoDbGripOperations::DrawType type, double size)
{
    OxaGrip::drawAdditionalGraphics(stream, type, size);
    const KoGeVector3d toGrip = basePoint() - m_center;
    // While ortho holds the base point on the centre there is no direction, and no line is drawn.
    if (!stream || toGrip.isZeroLength())
        return;
    const KoGeVector3d u = toGrip.normal();
    pushGraphics(stream);
    // The line stops one size short of the centre and of the grip: at a distance of 10 with size 1
    // it runs from 1 to 9.
    const KoGePoint3d ends[2] = {m_center + u * size, basePoint() - u * size};
    stream->streamWcs(ends, 2, false, OxaStreamKova::kLine, nullptr);
    popGraphics(stream);
}

// ---- justification ----

OxaGripMvBlockRefAttributeJustification::OxaGripMvBlockRefAttributeJustification(
    OxaGripFactory* factory, const OxaDbEntity* entity, KoDbObjectId viewBlockId, const KoGePoint3d& alignmentPoint,
    int attributeIndex, const OxaRmCString& attributeName, int gripNumber, JustificationType justification,
    double heightFactor)
    : OxaGripMvBlockRefAttributeBase(factory, entity, viewBlockId, attributeIndex, attributeName, gripNumber),
      m_justification(justification), m_heightFactor(heightFactor), m_alignmentPoint(alignmentPoint)
{
    setGlyph(OxaRefPtr<OxaGripGlyph>(new OxaGripGlyph(this, 2, 0, 0)));
    setupGraphics();
}

OxaGripMvBlockRefAttributeJustification::~OxaGripMvBlockRefAttributeJustification() = default;

void OxaGripMvBlockRefAttributeJustification::setupGraphics()
{
    m_traits.setup(OxaGripGraphicsTraits::drawingOf(entId()));
}

// The corners must come as top left, top right, bottom left, bottom right, and exactly four of
// them. For (0, 4), (10, 4), (0, 0) and (10, 0), middle centre gives (5, 2), taken from the
// diagonal, and bottom centre gives (5, 0). A justification outside the cases leaves result as it
// was.
Kova::ErrorStatus OxaGripMvBlockRefAttributeJustification::getAlignmentPoint(const KoArray<KoGePoint3d>& corners,
                                                                             JustificationType justification,
                                                                             KoGePoint3d& result)
{
    if (corners.length() != 4)
        return Kova::eInvalidInput;
    const KoGePoint3d &tl = corners[0], &tr = corners[1], &bl = corners[2], &br = corners[3];
    auto mid = [](const KoGePoint3d& a, const KoGePoint3d& b) { return a + (b - a) * 0.5; };
    switch (justification) {
    case kTopLeft: result = tl; break;
    case kTopCenter: result = mid(tl, tr); break;
    case kTopRight: result = tr; break;
    case kMiddleLeft: result = mid(tl, bl); break;
    case kMiddleCenter: result = mid(tl, br); break;
    case kMiddleRight: result = mid(tr, br); break;
    case kBottomLeft: result = bl; break;
    case kBottomCenter: result = mid(bl, br); break;
    case kBottomRight: result = br; break;
    }
    return Kova::eOk;
}

// Serves both the real attribute in hotGrip and the hover preview's copy. A null attribute or a
// justification outside the table changes nothing, so hotGrip can pass on the result of
// attributeForWrite untested.
void OxaGripMvBlockRefAttributeJustification::setAttributeTextMode(KoDbAttribute* attribute) const
{
    const Justification* j = justificationOf(m_justification);
    if (!attribute || !j)
        return;
    attribute->setHorizontalMode(j->horizontal);
    attribute->setVerticalMode(j->vertical);
}

// Applies the justification on the click itself and asks for new grip points whether or not
// anything changed.
int OxaGripMvBlockRefAttributeJustification::hotGrip(OxaDbEntity* entity)
{
    OxaDbMvBlockRef* ref = OxaDbMvBlockRef::cast(entity);
    KoDbObjectPointer<OxaDbMvBlockRef> opened;
    // If the entity passed in cannot be written, the reference is opened by id instead. The
    // pointer object is declared outside the branch because it must keep the reference open until
    // the attribute is changed; it closes it on return.
    if (!ref || !ref->isWriteEnabled()) {
        opened.open(entId(), KoDb::kForWrite);
        ref = opened.openStatus() == Kova::eOk ? opened.object() : nullptr;
    }
    OxaMvBlockAttribute* attr = getMvBlockAttribute(ref);
    KoArray<KoGePoint3d> corners;
    // The corners themselves are not used: getting them is the condition for changing the text
    // modes.
    if (attr && attr->getMlattAttributeBoundingPoints(corners) == Kova::eOk)
        setAttributeTextMode(attr->attributeForWrite());
    return KoDbGripOperations::eGetNewGripPoints;
}

const wchar_t* OxaGripMvBlockRefAttributeJustification::toolTip()
{
    static OxaRmCString tip;
    static OxaRmCString format;
    // The format is loaded once and kept for all grips of the class; the justification name is
    // loaded on each call, with the first one standing in for a value outside the table.
    if (format.IsEmpty())
        format.LoadString(GetOxaCoreAppName(), 12124);
    const Justification* j = justificationOf(m_justification);
    OxaRmCString name;
    name.LoadString(GetOxaCoreAppName(), j ? j->name : kJustifications[0].name);
    tip.Format(format.GetString(), name.GetString());
    return tip.GetString();
}

void OxaGripMvBlockRefAttributeJustification::drawAdditionalGraphics(OxaStreamKova* stream,
                                                                     KoDbGripOperations::DrawType type, double size)
{
    OxaGrip::drawAdditionalGraphics(stream, type, size);
    if (type != KoDbGripOperations::kHoverGrip || !stream)
        return;
    KoDbObjectPointer<OxaDbMvBlockRef> ref(entId(), KoDb::kForRead);
    if (ref.openStatus() != Kova::eOk)
        return;
    const OxaMvBlockAttribute* attr = getMvBlockAttribute(ref.object());
    if (!attr)
        return;
    // The preview works on a copy, so hovering changes nothing in the drawing and the reference
    // needs opening for reading only.
    std::unique_ptr<KoDbAttribute> clone(static_cast<KoDbAttribute*>(attr->attributeForRead()->clone()));
    if (!clone)
        return;
    setAttributeTextMode(clone.get());
    // Height here and wrapping width below take the same factor, so the lines keep their
    // proportions: with a factor of 2, height 2.5 and width 40 become 5 and 80.
    clone->setHeight(clone->height() * m_heightFactor);
    clone->setAlignmentPoint(m_alignmentPoint);
    clone->mirrorInX(false);
    clone->mirrorInY(false);
    // The attribute's rotation is relative to its block, so the reference's own is added for the
    // preview: 15 degrees in a block turned by 30 shows at 45.
    clone->setRotation(clone->rotation() + ref->rotation());
    std::unique_ptr<KoDbMText> mtext(
        OxaMvBlockAttribute::createMtextAttribute(clone.get(), attr->mlattWidth() * m_heightFactor));
    if (!mtext)
        return;
    pushGraphics(stream);
    stream->stream(mtext.get(), false);
    popGraphics(stream);
}

// ---- typed values ----

Kova::ErrorStatus OxaGripDimSetValueMvBlkRefAttrbLocationX::setDimValue2(OxaDbEntity* entity, double value,
                                                                        KoGeVector3d& appliedOffset)
{
    // The X and Y values differ only in the axis flag they pass to setLocationValue.
    return setLocationValue(grip(), entity, value, true, appliedOffset);
}

Kova::ErrorStatus OxaGripDimSetValueMvBlkRefAttrbLocationY::setDimValue2(OxaDbEntity* entity, double value,
                                                                        KoGeVector3d& appliedOffset)
{
    return setLocationValue(grip(), entity, value, false, appliedOffset);
}

// Sets an absolute rotation in radians and, like move after the end of a drag, leaves position and
// alignment point alone.
Kova::ErrorStatus OxaGripDimSetValueMvBlkRefAttrbRotation::setDimValue2(OxaDbEntity* entity, double value)
{
    auto* grip = OxaGripMvBlockRefAttributeRotation::cast(this->grip());
    if (!grip || !std::isfinite(value))
        return Kova::eInvalidInput;
    // fmod keeps the sign, so 7.0 becomes about 0.717 and -7.0 about -0.717. Values already within
    // a full turn, negative ones included, pass unchanged.
    if (value >= OxaAngle::kTwoPi || value < -OxaAngle::kTwoPi)
        value = std::fmod(value, OxaAngle::kTwoPi);
    OxaDbMvBlockRef* ref = nullptr;
    OxaMvBlockViewInstance* inst = nullptr;
    const Kova::ErrorStatus es = instanceFor(grip, entity, ref, inst);
    // A missing view block or attribute counts as nothing to change and returns success, unlike in
    // setLocationValue; an entity of the wrong type is still reported.
    if (es != Kova::eOk)
        return es == Kova::eWrongObjectType ? es : Kova::eOk;
    OxaMvBlockAttribute* attr = inst->attributeAt(grip->attributeIndex());
    if (!attr)
        return Kova::eOk;
    KoDbAttribute* text = attr->attributeForWrite();
    if (!text)
        return Kova::eInvalidInput;
    text->setRotation(value);
    return Kova::eOk;
}
