/*
 * Places one grip at the schedule-data location of an entity that has an override, and leaves the
 * grip list alone otherwise. createGrips tests visibility by grip class before it opens the
 * override, so a hidden type costs no lookup. The override is open for read until the method
 * returns, when its holder closes it.
 */
#include "ScheduleData/OxaGripFactoryScheduleDataLocation.h"

#include "App/OxaCoreApp.h"
#include "OxaDbEntity.h"
#include "OxaOverrideScheduleDataLocation.h"
#include "ScheduleData/OxaGripScheduleDataLocation.h"
#include "ScheduleData/OxaScheduleDataLocationOverride.h"

OxaGripFactoryScheduleDataLocation::OxaGripFactoryScheduleDataLocation()
    : OxaGripFactory(GetOxaCoreAppName(), OxaDbEntity::desc(), true)
{
}

OxaGripFactoryScheduleDataLocation::~OxaGripFactoryScheduleDataLocation() = default;

Kova::ErrorStatus OxaGripFactoryScheduleDataLocation::createGrips(const OxaDbEntity* entity, double /*gripSize*/,
                                                                  const KoGeVector3d& viewDir,
                                                                  OxaGripPointArray2& grips)
{
    if (!isGripTypeVisible(OxaGripScheduleDataLocation::desc()))
        return Kova::eOk;
    OxaScheduleDataLocationOverride locationOverride(entity, KoDb::kForRead);
    // Two cases share this return: a failed lookup passes on its error, and an entity without
    // override gives eOk with no grip.
    if (locationOverride.status() != Kova::eOk || !locationOverride.get())
        return locationOverride.status();
    KoGeMatrix3d ecs;
    entity->getEcs(ecs);
    KoGePoint3d origin;
    KoGeVector3d x, y, z;
    ecs.getCoordSystem(origin, x, y, z);

    auto* grip = new OxaGripScheduleDataLocation(this, entity);
    // Location (2,1,0) in an unrotated entity at (10,5,0) puts the grip at (12,6,0).
    // OxaGripScheduleDataLocation::move applies the inverse, so the two must stay matched.
    grip->setBasePoint(ecs * locationOverride->location());
    grip->setAxes(x, y);
    grip->setRepositionDir(x, false);
    grips.appendIfVisible(grip, viewDir);
    return locationOverride.status();
}

void OxaGripFactoryScheduleDataLocation::supportsGripTypes(KoArray<KoRxClass*>& gripTypes) const
{
    gripTypes.append(OxaGripScheduleDataLocation::desc());
}
