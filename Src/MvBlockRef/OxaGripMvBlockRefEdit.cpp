/*
 * Provides the grips that switch the edit state of a multi-view block reference, and the grip that
 * shifts one of its view blocks. A toggle is built with an enter flag, and hotGrip() uses it to
 * install a new edit state or remove the current one, then turns the status into the host's grip
 * answer. The offset grip changes a view instance either through move(), with a delta, or through
 * the three typed-value classes, which share setOffsetValue() and take their direction from the
 * grip's axes. Both ways need a reference that is already write-enabled, since nothing here opens
 * it.
 */
#include "MvBlockRef/OxaGripMvBlockRefEdit.h"

#include "App/OxaCoreApp.h"
#include "Grips/OxaGripAdditionalGraphicsLocationStandardMarker.h"
#include "OxaDbMvBlock.h"
#include "OxaRxClassDecorator.h"

#include <cmath>

namespace {

// These factories use the default constructors, so an object made this way starts from the member
// initialisers in the header: toggles that leave a state rather than enter it, and an offset grip
// with the unit X, Y and Z axes.
KoRxObject* makeOxaEditStateGripEditAttribute() { return new OxaEditStateGripEditAttribute(); }
KoRxObject* makeOxaEditStateGripEditViewBlock() { return new OxaEditStateGripEditViewBlock(); }
KoRxObject* makeOxaEditStateGripEditAttributeJustification()
{
    return new OxaEditStateGripEditAttributeJustification();
}
KoRxObject* makeOxaGripMvBlockRefEditAttributes() { return new OxaGripMvBlockRefEditAttributes(); }
KoRxObject* makeOxaGripMvBlockRefEditAttributeJustification()
{
    return new OxaGripMvBlockRefEditAttributeJustification();
}
KoRxObject* makeOxaGripMvBlockRefViewblockOffset() { return new OxaGripMvBlockRefViewblockOffset(); }

// Success asks the host to fetch the grip points again, because the set of grips depends on the
// edit state just changed. Any other status only turns the grip hot.
int answerOf(Kova::ErrorStatus es)
{
    return es == Kova::eOk ? KoDbGripOperations::eGetNewGripPoints : KoDbGripOperations::eGripHotToRed;
}

// The returned pointer points into tip, so the caller's string must outlive the call. The callers
// pass a function-local static for that reason.
const wchar_t* loadTip(OxaRmCString& tip, unsigned number)
{
    tip.LoadString(GetOxaCoreAppName(), number);
    return tip.GetString();
}

// Adds a typed distance along one grip axis to the instance's present offset; it does not replace
// that offset. With axis 0 at (1,0,0), a value of 5 turns an offset of (2,0,0) into (7,0,0). The
// checks all come before the first change, so a refused value leaves both the instance and
// appliedOffset as they were.
Kova::ErrorStatus setOffsetValue(OxaGrip* g, OxaDbEntity* entity, double value, int which,
                                 KoGeVector3d& appliedOffset)
{
    // NaN and infinities are refused on every axis. Axis 2 also refuses zero and negatives, so -3
    // passes for X and Y but not for Z.
    if (!std::isfinite(value) || (which == 2 && !(value > 0)))
        return Kova::eInvalidInput;
    auto* grip = OxaGripMvBlockRefViewblockOffset::cast(g);
    OxaDbMvBlockRef* ref = OxaDbMvBlockRef::cast(entity);
    if (!grip || !ref)
        return Kova::eInvalidInput;
    // The grip holds an id, not a pointer, so the instance is looked up anew each time and may be
    // gone by now.
    OxaMvBlockViewInstance* inst = ref->getViewBlock(grip->viewBlockId());
    if (!inst || !ref->isWriteEnabled())
        return Kova::eInvalidInput;
    const KoGeVector3d offset = grip->axis(which) * value;
    // The caller gets the step that was added, not the resulting total offset.
    appliedOffset = offset;
    inst->setOffset(inst->offset() + offset);
    return Kova::eOk;
}

} // namespace

// Each definition pairs a class with its parent and its factory. The decorators below repeat both
// names as text, which the compiler does not compare with these lines, so a renamed or re-parented
// class must be changed in both places.
OXACORE_RX_DEFINE(OxaEditStateGripEditAttribute, OxaEditStateGrip, &makeOxaEditStateGripEditAttribute)
OXACORE_RX_DEFINE(OxaEditStateGripEditViewBlock, OxaEditStateGrip, &makeOxaEditStateGripEditViewBlock)
OXACORE_RX_DEFINE(OxaEditStateGripEditAttributeJustification, OxaEditStateGrip,
                  &makeOxaEditStateGripEditAttributeJustification)
OXACORE_RX_DEFINE(OxaGripMvBlockRefEditAttributes, OxaGripMvBlockRefBase, &makeOxaGripMvBlockRefEditAttributes)
OXACORE_RX_DEFINE(OxaGripMvBlockRefEditAttributeJustification, OxaGripMvBlockRefAttributeBase,
                  &makeOxaGripMvBlockRefEditAttributeJustification)
OXACORE_RX_DEFINE(OxaGripMvBlockRefViewblockOffset, OxaGrip, &makeOxaGripMvBlockRefViewblockOffset)

OxaRxClassDecorator gOxaDecoratorOxaEditStateGripEditAttribute(L"OxaEditStateGripEditAttribute", L"OxaEditStateGrip",
                                                               &OxaEditStateGripEditAttribute::rxInit,
                                                               &OxaEditStateGripEditAttribute::desc, &_hdllInstance,
                                                               -1, -1);
OxaRxClassDecorator gOxaDecoratorOxaEditStateGripEditViewBlock(L"OxaEditStateGripEditViewBlock", L"OxaEditStateGrip",
                                                               &OxaEditStateGripEditViewBlock::rxInit,
                                                               &OxaEditStateGripEditViewBlock::desc, &_hdllInstance,
                                                               -1, -1);
OxaRxClassDecorator gOxaDecoratorOxaEditStateGripEditAttributeJustification(
    L"OxaEditStateGripEditAttributeJustification", L"OxaEditStateGrip",
    &OxaEditStateGripEditAttributeJustification::rxInit, &OxaEditStateGripEditAttributeJustification::desc,
    &_hdllInstance, -1, -1);
OxaRxClassDecorator gOxaDecoratorOxaGripMvBlockRefEditAttributes(L"OxaGripMvBlockRefEditAttributes",
                                                                 L"OxaGripMvBlockRefBase",
                                                                 &OxaGripMvBlockRefEditAttributes::rxInit,
                                                                 &OxaGripMvBlockRefEditAttributes::desc,
                                                                 &_hdllInstance, 24399, -1);
OxaRxClassDecorator gOxaDecoratorOxaGripMvBlockRefEditAttributeJustification(
    L"OxaGripMvBlockRefEditAttributeJustification", L"OxaGripMvBlockRefAttributeBase",
    &OxaGripMvBlockRefEditAttributeJustification::rxInit, &OxaGripMvBlockRefEditAttributeJustification::desc,
    &_hdllInstance, 24394, -1);
OxaRxClassDecorator gOxaDecoratorOxaGripMvBlockRefViewblockOffset(L"OxaGripMvBlockRefViewblockOffset", L"OxaGrip",
                                                                  &OxaGripMvBlockRefViewblockOffset::rxInit,
                                                                  &OxaGripMvBlockRefViewblockOffset::desc,
                                                                  &_hdllInstance, 9256, -1);

// ---- edit states ----

OxaEditStateGripEditAttribute::~OxaEditStateGripEditAttribute() = default;
OxaEditStateGripEditViewBlock::~OxaEditStateGripEditViewBlock() = default;

// An index of -4 becomes -1, the value a default-made state has, while 0 stays 0 as a valid
// position. Code reading attributeIndex() therefore has a single "no attribute" value to test for.
OxaEditStateGripEditAttributeJustification::OxaEditStateGripEditAttributeJustification(KoDbObjectId viewBlockId,
                                                                                       int attributeIndex)
    : m_attributeIndex(attributeIndex < 0 ? -1 : attributeIndex), m_viewBlockId(viewBlockId)
{
}

OxaEditStateGripEditAttributeJustification::~OxaEditStateGripEditAttributeJustification() = default;

// ---- toggles ----

OxaGripMvBlockRefEditAttributes::OxaGripMvBlockRefEditAttributes(OxaGripFactory* factory, const OxaDbEntity* entity,
                                                                 bool enterState)
    : OxaGripMvBlockRefBase(factory, entity), m_enterState(enterState)
{
    setGlyph(OxaRefPtr<OxaGripGlyph>(new OxaGripGlyph(this, 2, 2, 0)));
}

OxaGripMvBlockRefEditAttributes::~OxaGripMvBlockRefEditAttributes() = default;

// Works on the current edit state alone; the entity is neither read nor changed.
int OxaGripMvBlockRefEditAttributes::hotGrip(OxaDbEntity* /*entity*/)
{
    if (m_enterState)
        return answerOf(setCurrentEditState(new OxaEditStateGripEditAttribute()));
    return answerOf(removeEditState());
}

const wchar_t* OxaGripMvBlockRefEditAttributes::toolTip()
{
    // Static because the caller receives a bare pointer into it. The text is loaded again on each
    // call, as the same string serves both entering and leaving grips.
    static OxaRmCString tip;
    return loadTip(tip, m_enterState ? 24400 : 24401);
}

OxaGripData* OxaGripMvBlockRefEditAttributes::gripData()
{
    static OxaGripData data(5, 0, 2, 106u);
    // Must be set on every call, before the data is handed on: the static object still carries the
    // flag of the previous grip, so an annotative grip would otherwise pass its setting to a plain
    // one.
    data.setIsPerViewport(isAnnotative());
    return referenceGripData(data);
}

OxaGripMvBlockRefEditAttributeJustification::OxaGripMvBlockRefEditAttributeJustification(
    OxaGripFactory* factory, const OxaDbEntity* entity, KoDbObjectId viewBlockId, int attributeIndex,
    const OxaRmCString& attributeName, int gripNumber, bool enterState)
    : OxaGripMvBlockRefAttributeBase(factory, entity, viewBlockId, attributeIndex, attributeName, gripNumber),
      m_enterState(enterState)
{
    setGlyph(OxaRefPtr<OxaGripGlyph>(new OxaGripGlyph(this, 2, 2, 0)));
}

OxaGripMvBlockRefEditAttributeJustification::~OxaGripMvBlockRefEditAttributeJustification() = default;

// The entering state records which view block and attribute were picked, so that code working
// under that state can find them through its accessors.
int OxaGripMvBlockRefEditAttributeJustification::hotGrip(OxaDbEntity* /*entity*/)
{
    if (m_enterState)
        return answerOf(
            setCurrentEditState(new OxaEditStateGripEditAttributeJustification(viewBlockId(), attributeIndex())));
    // Leaving one attribute's justification goes back to the editing of all attributes.
    removeEditState();
    // The old state is removed first, then the wider one is set. The answer to the host rests on
    // this second call alone.
    return answerOf(setCurrentEditState(new OxaEditStateGripEditAttribute()));
}

const wchar_t* OxaGripMvBlockRefEditAttributeJustification::toolTip()
{
    static OxaRmCString tip;
    return loadTip(tip, m_enterState ? 24397 : 24398);
}

// ---- view block offset ----

OxaGripMvBlockRefViewblockOffset::OxaGripMvBlockRefViewblockOffset()
    : m_marker(std::make_unique<OxaGripAdditionalGraphicsLocationStandardMarker>(this, nullptr))
{
}

// The three directions are normalised so that a typed value is a true distance: a yDir of (0,4,0)
// is kept as (0,1,0), and typing 3 moves the block by 3, not 12. The recorded vector keeps its
// length. Both constructors create the marker, which drawAdditionalGraphics() uses without a null
// test.
OxaGripMvBlockRefViewblockOffset::OxaGripMvBlockRefViewblockOffset(
    OxaGripFactory* factory, const OxaDbEntity* entity, KoDbObjectId viewBlockId, const OxaRmCString& viewBlockName,
    int gripNumber, const KoGeVector3d& recordedVector, const KoGeVector3d& xDir, const KoGeVector3d& yDir,
    const KoGeVector3d& zDir)
    : OxaGrip(factory, entity), m_viewBlockId(viewBlockId), m_viewBlockName(viewBlockName), m_gripNumber(gripNumber),
      m_recordedVector(recordedVector), m_xAxis(xDir.normal()), m_yAxis(yDir.normal()), m_zAxis(zDir.normal()),
      m_marker(std::make_unique<OxaGripAdditionalGraphicsLocationStandardMarker>(this, entity))
{
    setGlyph(OxaRefPtr<OxaGripGlyph>(new OxaGripGlyph(this, 8, 0, 0)));
}

OxaGripMvBlockRefViewblockOffset::~OxaGripMvBlockRefViewblockOffset() = default;

// A zero delta succeeds before the entity is looked at, so it changes nothing and needs no write
// access. Other deltas add up: (1,0,0) followed by (2,0,0) shifts the block by 3 along X.
Kova::ErrorStatus OxaGripMvBlockRefViewblockOffset::move(OxaDbEntity* entity, const KoGeVector3d& delta)
{
    if (delta.isZeroLength())
        return Kova::eOk;
    OxaDbMvBlockRef* ref = OxaDbMvBlockRef::cast(entity);
    // A failed cast leaves inst null, and the test below then stops before it reaches ref.
    OxaMvBlockViewInstance* inst = ref ? ref->getViewBlock(m_viewBlockId) : nullptr;
    if (!inst || !ref->isWriteEnabled())
        return Kova::eInvalidInput;
    inst->setOffset(inst->offset() + delta);
    return Kova::eOk;
}

const wchar_t* OxaGripMvBlockRefViewblockOffset::toolTip()
{
    static OxaRmCString tip;
    // The view block's name is merged into the message text. The string is shared by all grips of
    // this class, so a later call replaces what an earlier pointer shows.
    tip.FormatMessage(GetOxaCoreAppName(), 11172, m_viewBlockName.GetString());
    return tip.GetString();
}

OxaGripData* OxaGripMvBlockRefViewblockOffset::gripData()
{
    // Going through getGripDataToChange() keeps the data that is read and the data that is changed
    // the same object.
    return getGripDataToChange();
}

OxaGripData* OxaGripMvBlockRefViewblockOffset::getGripDataToChange()
{
    // This class derives from OxaGrip directly, so it borrows the static helper of the block
    // reference grips and passes its own data and grip number.
    return OxaGripMvBlockRefBase::referenceGripData(ownGripData(), m_gripNumber, 64u);
}

void OxaGripMvBlockRefViewblockOffset::drawAdditionalGraphics(OxaStreamKova* stream,
                                                              KoDbGripOperations::DrawType type, double size)
{
    OxaGrip::drawAdditionalGraphics(stream, type, size);
    // The marker is placed again before every draw, so that it follows the grip's current base
    // point. Its normal is computed from X and Y instead of taken from m_zAxis: (1,0,0) and
    // (0,1,0) give (0,0,1).
    m_marker->update(basePoint(), m_xAxis, m_yAxis, m_xAxis.crossProduct(m_yAxis).normal());
    m_marker->draw(stream, type, size);
}

// The three overrides differ only in the axis number, which must match the order in
// OxaGripMvBlockRefViewblockOffset::axis().
Kova::ErrorStatus OxaGripDimSetValueMvBlkRefViewBlockOffsetX::setDimValue2(OxaDbEntity* entity, double value,
                                                                          KoGeVector3d& appliedOffset)
{
    return setOffsetValue(grip(), entity, value, 0, appliedOffset);
}

Kova::ErrorStatus OxaGripDimSetValueMvBlkRefViewBlockOffsetY::setDimValue2(OxaDbEntity* entity, double value,
                                                                          KoGeVector3d& appliedOffset)
{
    return setOffsetValue(grip(), entity, value, 1, appliedOffset);
}

// Number 2 also brings in the positive-only rule of setOffsetValue(), so 0 is refused here though
// X and Y accept it.
Kova::ErrorStatus OxaGripDimSetValueMvBlkRefViewBlockOffsetZ::setDimValue2(OxaDbEntity* entity, double value,
                                                                          KoGeVector3d& appliedOffset)
{
    return setOffsetValue(grip(), entity, value, 2, appliedOffset);
}
