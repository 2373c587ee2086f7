/*
 * Implements the grip whose click releases an object's anchor. hotGrip does the release, while the
 * other overrides give the host the tip text, the grip data and the class that draws the linking
 * arc.
 */
#include "Anchor/OxaGripObjAnchorDetach.h"

#include "Anchor/OxaGripAdditionalGraphicsObjAnchor.h"
#include "App/OxaCoreApp.h"
#include "OxaDbGeo.h"
#include "OxaRmCString.h"
#include "OxaRxClassDecorator.h"
#include "db/KoDbObjectPointer.h"

namespace {
KoRxObject* makeOxaGripObjAnchorDetach()
{
    return new OxaGripObjAnchorDetach();
}
} // namespace

OXACORE_RX_DEFINE(OxaGripObjAnchorDetach, OxaGrip, &makeOxaGripObjAnchorDetach)

OxaRxClassDecorator gOxaDecoratorOxaGripObjAnchorDetach(L"OxaGripObjAnchorDetach", L"OxaGrip",
                                                        &OxaGripObjAnchorDetach::rxInit,
                                                        &OxaGripObjAnchorDetach::desc, &_hdllInstance, 11290, -1);

OxaGripObjAnchorDetach::OxaGripObjAnchorDetach(OxaGripFactory* factory, const OxaDbEntity* entity)
    : OxaGrip(factory, entity)
{
    setGlyph(OxaRefPtr<OxaGripGlyph>(new OxaGripGlyph(this, 5, 0, 0)));
}

OxaGripObjAnchorDetach::~OxaGripObjAnchorDetach() = default;

int OxaGripObjAnchorDetach::hotGrip(OxaDbEntity* entity)
{
    // The host may hand the object in already open for write; a second open would fail.
    OxaDbGeo* handed = OxaDbGeo::cast(entity);
    // The id must match as well, so that a copy or another object handed in is not released in
    // place of the grip's own object.
    if (handed && handed->isWriteEnabled() && handed->objectId() == entId()) {
        handed->releaseAnchor(true);
        return KoDbGripOperations::eGetNewGripPoints;
    }
    KoDbObjectPointer<OxaDbGeo> object(entId(), KoDb::kForWrite);
    if (object.openStatus() == Kova::eOk)
        object->releaseAnchor(true);
    // Asks the host to build the grips again, since a released object no longer has this one.
    return KoDbGripOperations::eGetNewGripPoints;
}

const wchar_t* OxaGripObjAnchorDetach::toolTip()
{
    // Static, because the returned pointer must stay valid after the call. The next call reloads
    // the text, so a caller should not keep the pointer.
    static OxaRmCString tip;
    tip.Empty();
    tip.LoadString(GetOxaCoreAppName(), 11291);
    return tip.GetString();
}

OxaGripData* OxaGripObjAnchorDetach::gripData()
{
    // Shared by the grips of this class and never allocated, so the caller must not delete it.
    static OxaGripData data(0, 2, 4, 106);
    return &data;
}

KoRxClass* OxaGripObjAnchorDetach::additionalGraphicsDrawObject()
{
    return OxaGripAdditionalGraphicsObjAnchor::desc();
}
