/*
 * Moves the base profile of an entity edited in place by the grip's drag vector and supplies the
 * grip's glyph, tooltip and display data. The move works directly on the profile the entity hands
 * out for writing. The tooltip text and the grip data are statics shared by all grips of this
 * class.
 */
#include "ProfileGrips/OxaGripInPlaceEditProfileInsertionPoint.h"

#include "App/OxaCoreApp.h"
#include "OxaDbDispRepSet.h"
#include "OxaGeCurveUtils.h"
#include "OxaRmCString.h"
#include "OxaRxClassDecorator.h"

namespace {
KoRxObject* makeOxaGripInPlaceEditProfileInsertionPoint()
{
    return new OxaGripInPlaceEditProfileInsertionPoint();
}
} // namespace

OXACORE_RX_DEFINE(OxaGripInPlaceEditProfileInsertionPoint, OxaGrip, &makeOxaGripInPlaceEditProfileInsertionPoint)

OxaRxClassDecorator gOxaDecoratorOxaGripInPlaceEditProfileInsertionPoint(
    L"OxaGripInPlaceEditProfileInsertionPoint", L"OxaGrip", &OxaGripInPlaceEditProfileInsertionPoint::rxInit,
    &OxaGripInPlaceEditProfileInsertionPoint::desc, &_hdllInstance, 23515, -1);

OxaGripInPlaceEditProfileInsertionPoint::OxaGripInPlaceEditProfileInsertionPoint(OxaGripFactory* factory,
                                                                                 const OxaDbEntity* entity,
                                                                                 GripType type)
    : OxaGrip(factory, entity), m_gripType(type)
{
    setGlyph(OxaRefPtr<OxaGripGlyph>(new OxaGripGlyph(this, 8, type == kInsertionPoint ? 1 : 0, 0)));
}

OxaGripInPlaceEditProfileInsertionPoint::~OxaGripInPlaceEditProfileInsertionPoint() = default;

Kova::ErrorStatus OxaGripInPlaceEditProfileInsertionPoint::move(OxaDbEntity* entity, const KoGeVector3d& delta)
{
    if (delta.isZeroLength())
        return Kova::eOk;
    OxaDbEditInPlaceProfile* edited = OxaDbEditInPlaceProfile::cast(entity);
    if (!edited)
        return Kova::eWrongObjectType;
    OxaGeProfile* base = edited->baseProfileForWrite();
    if (!base)
        return Kova::eInvalidInput;
    // The drag is a world vector, so it is turned into the entity's axes and loses its Z there.
    // With entity X along world X and entity Y along world Z, (3, 5, 2) becomes (3, 2, -5) and the
    // profile shifts by (3, 2).
    KoGeMatrix3d worldToEcs;
    edited->getWorldToEcs(worldToEcs);
    base->translateBy(Oxa::vector3dTo2d(worldToEcs * delta));
    return Kova::eOk;
}

const wchar_t* OxaGripInPlaceEditProfileInsertionPoint::toolTip()
{
    static OxaRmCString tip;
    // Loaded anew at each call because grips of both types share the buffer; the returned text
    // holds until the next call.
    tip.LoadString(GetOxaCoreAppName(), m_gripType == kInsertionPoint ? 23515 : 23516);
    return tip.GetString();
}

OxaGripData* OxaGripInPlaceEditProfileInsertionPoint::gripData()
{
    static OxaGripData data(0, 2, 1, 67);
    // Filled on the first call only, or the class would be listed again with each call.
    if (data.dispRepClasses().empty())
        data.dispRepClasses().push_back(OxaDbDispRepEditInPlaceProfile::desc());
    return &data;
}
