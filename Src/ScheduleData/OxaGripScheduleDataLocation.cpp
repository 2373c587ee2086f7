/*
 * Splits a grip drag into a preview and a write. While the drag runs, move only hands the offset
 * to the arrow graphics; dragStatus records the end, and a move after that opens the override for
 * write and shifts its location. The order matters: kGripEnd has to arrive before the final move,
 * and that move's delta has to cover the whole drag, since earlier samples were not stored.
 */
#include "ScheduleData/OxaGripScheduleDataLocation.h"

#include "App/OxaCoreApp.h"
#include "OxaDbDispRepSet.h"
#include "OxaDbGeo.h"
#include "OxaRxClassDecorator.h"
#include "ScheduleData/OxaGripAdditionalGraphicsScheduleDataLocation.h"
#include "ScheduleData/OxaScheduleDataLocationOverride.h"

namespace {
KoRxObject* makeOxaGripScheduleDataLocation()
{
    return new OxaGripScheduleDataLocation();
}
} // namespace

OXACORE_RX_DEFINE(OxaGripScheduleDataLocation, OxaGrip, &makeOxaGripScheduleDataLocation)

OxaRxClassDecorator gOxaDecoratorOxaGripScheduleDataLocation(L"OxaGripScheduleDataLocation", L"OxaGrip",
                                                             &OxaGripScheduleDataLocation::rxInit,
                                                             &OxaGripScheduleDataLocation::desc, &_hdllInstance,
                                                             18584, -1);

OxaGripScheduleDataLocation::OxaGripScheduleDataLocation(OxaGripFactory* factory, const OxaDbEntity* entity)
    : OxaGrip(factory, entity)
{
    setGlyph(OxaRefPtr<OxaGripGlyph>(new OxaGripGlyph(this, 10, 0, 0)));
}

OxaGripScheduleDataLocation::~OxaGripScheduleDataLocation() = default;

Kova::ErrorStatus OxaGripScheduleDataLocation::move(OxaDbEntity* entity, const KoGeVector3d& delta)
{
    // A drag of no length changes nothing, so the override is not opened for write.
    if (delta.isZeroLength())
        return Kova::eOk;
    if (auto* arrow = OxaGripAdditionalGraphicsScheduleDataLocation::cast(additionalGraphics()))
        arrow->updateOffset(delta);
    if (!m_dragEnded)
        return Kova::eOk;

    // Opened for write only once the drag is over; the holder closes it on every return below.
    OxaScheduleDataLocationOverride locationOverride(entity, KoDb::kForWrite);
    if (locationOverride.status() != Kova::eOk)
        return locationOverride.status();
    if (!locationOverride.get())
        return Kova::eInvalidInput;
    // The grip was placed through the entity's coordinate system, so the drag goes back
    // through its inverse, for located objects and every other entity alike.
    KoGeMatrix3d worldToEcs;
    if (const OxaDbGeo* geo = OxaDbGeo::cast(entity)) {
        geo->getWorldToEcs(worldToEcs);
    } else {
        KoGeMatrix3d ecs;
        entity->getEcs(ecs);
        worldToEcs = ecs.inverse();
    }
    // The delta is a vector, so only the rotation of the matrix matters, not the entity's
    // position. For an entity turned 90 degrees about Z, a world drag of (0,3,0) becomes (3,0,0),
    // and a location of (1,0,0) moves to (4,0,0).
    return locationOverride->setLocation(locationOverride->location() + worldToEcs * delta);
}

// Statuses other than start and end leave the flag as it is, so a drag that starts but never
// reaches kGripEnd writes nothing.
void OxaGripScheduleDataLocation::dragStatus(OxaDbEntity* entity, KoDbGripOperations::GripStatus status)
{
    OxaGrip::dragStatus(entity, status);
    // A grip the host keeps for a second drag must not write every sample of it.
    if (status == KoDbGripOperations::kGripStart)
        m_dragEnded = false;
    else if (status == KoDbGripOperations::kGripEnd)
        m_dragEnded = true;
}

OxaGripData* OxaGripScheduleDataLocation::gripData()
{
    // One static object serves all grips of this class. The check for an empty list adds the
    // display class on the first call and keeps later calls from adding it again.
    static OxaGripData data(0, 2, 99, 66);
    if (data.dispRepClasses().empty())
        data.dispRepClasses().push_back(OxaDbDispRep::desc());
    return &data;
}

KoRxClass* OxaGripScheduleDataLocation::additionalGraphicsDrawObject()
{
    // Has to name the class that move casts the additional graphics to, or the arrow would not
    // follow the drag.
    return OxaGripAdditionalGraphicsScheduleDataLocation::desc();
}
