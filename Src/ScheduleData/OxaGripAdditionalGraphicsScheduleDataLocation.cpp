/*
 * Draws two arcs that join an entity's origin to its schedule-data location, shifted by the
 * current drag. init reads the override once and stores both points in world coordinates, and
 * updateOffset sets the drag. draw works from these stored values alone and does not open the
 * entity, so init has to succeed first.
 */
#include "ScheduleData/OxaGripAdditionalGraphicsScheduleDataLocation.h"

#include "App/OxaCoreApp.h"
#include "OxaAngle.h"
#include "OxaDbEntity.h"
#include "OxaRxClassDecorator.h"
#include "OxaStreamKova.h"
#include "ScheduleData/OxaScheduleDataLocationOverride.h"
#include "ge/KoGeCircArc3d.h"

namespace {
KoRxObject* makeOxaGripAdditionalGraphicsScheduleDataLocation()
{
    return new OxaGripAdditionalGraphicsScheduleDataLocation();
}
} // namespace

OXACORE_RX_DEFINE(OxaGripAdditionalGraphicsScheduleDataLocation, OxaGripAdditionalGraphics,
                  &makeOxaGripAdditionalGraphicsScheduleDataLocation)

OxaRxClassDecorator gOxaDecoratorOxaGripAdditionalGraphicsScheduleDataLocation(
    L"OxaGripAdditionalGraphicsScheduleDataLocation", L"OxaGripAdditionalGraphics",
    &OxaGripAdditionalGraphicsScheduleDataLocation::rxInit, &OxaGripAdditionalGraphicsScheduleDataLocation::desc,
    &_hdllInstance, -1, -1);

OxaGripAdditionalGraphicsScheduleDataLocation::~OxaGripAdditionalGraphicsScheduleDataLocation() = default;

Kova::ErrorStatus OxaGripAdditionalGraphicsScheduleDataLocation::init(const OxaDbEntity* entity)
{
    OxaScheduleDataLocationOverride locationOverride(entity, KoDb::kForRead);
    if (locationOverride.status() != Kova::eOk)
        return locationOverride.status();
    // A good status with a null override means the entity has none, which is an error for this
    // caller.
    if (!locationOverride.get())
        return Kova::eInvalidInput;
    KoGeMatrix3d ecs;
    entity->getEcs(ecs);
    KoGeVector3d x, y, z;
    ecs.getCoordSystem(m_origin, x, y, z);
    // The override stores its location in the entity's own coordinates; the matrix takes it to
    // world coordinates, where the drag offset is added.
    m_location = ecs * locationOverride->location();
    setupGraphics();
    return Kova::eOk;
}

void OxaGripAdditionalGraphicsScheduleDataLocation::updateOffset(const KoGeVector3d& offset)
{
    // Replaced, not added up, because the offset is the whole drag so far.
    m_offset = offset;
    clearDrawnStatus();
}

void OxaGripAdditionalGraphicsScheduleDataLocation::draw(const KoDbObjectId& /*entId*/, OxaStreamKova* stream)
{
    if (!stream)
        return;
    const KoGePoint3d tip = m_location + m_offset;
    const KoGeVector3d d = tip - m_origin;
    const KoGeVector3d q = d / 4;
    // With no length there is no curve. Along Z the turn about Z would leave p on the same line,
    // and three points on a line define no arc.
    if (d.isZeroLength() || q.isParallelTo(KoGeVector3d::kZAxis))
        return;
    pushGraphics(stream, kStandard);
    KoGeVector3d p = q;
    p.rotateBy(OxaAngle::kHalfPi, KoGeVector3d::kZAxis);
    // From origin (0,0) to tip (8,0), q is (2,0) and p becomes (0,0.4). The first arc runs through
    // (0,0), (2,0.4), (4,0) and the second through (4,0), (6,-0.4), (8,0), so they bulge to
    // opposite sides and meet in the middle.
    p *= 0.2;
    const KoGePoint3d middle = m_origin + q * 2;
    stream->arc(KoGeCircArc3d(m_origin, m_origin + q + p, middle));
    stream->arc(KoGeCircArc3d(middle, m_origin + q * 3 - p, tip));
    popGraphics(stream);
}
