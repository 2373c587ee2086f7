/*
 * Draws three lines through one point along the axes of a multi-view block reference. init has to
 * succeed first, because the axes start as zero vectors; after that updateLocation moves the point
 * alone and the axes stay as read.
 */
#include "MvBlockRef/OxaGripAdditionalGraphicsMvBlockRefLocation.h"

#include "App/OxaCoreApp.h"
#include "OxaDbMvBlock.h"
#include "OxaRxClassDecorator.h"
#include "OxaStreamKova.h"

namespace {
KoRxObject* makeOxaGripAdditionalGraphicsMvBlockRefLocation()
{
    return new OxaGripAdditionalGraphicsMvBlockRefLocation();
}
} // namespace

OXACORE_RX_DEFINE(OxaGripAdditionalGraphicsMvBlockRefLocation, OxaGripAdditionalGraphics,
                  &makeOxaGripAdditionalGraphicsMvBlockRefLocation)

OxaRxClassDecorator gOxaDecoratorOxaGripAdditionalGraphicsMvBlockRefLocation(
    L"OxaGripAdditionalGraphicsMvBlockRefLocation", L"OxaGripAdditionalGraphics",
    &OxaGripAdditionalGraphicsMvBlockRefLocation::rxInit, &OxaGripAdditionalGraphicsMvBlockRefLocation::desc,
    &_hdllInstance, -1, -1);

OxaGripAdditionalGraphicsMvBlockRefLocation::~OxaGripAdditionalGraphicsMvBlockRefLocation() = default;

Kova::ErrorStatus OxaGripAdditionalGraphicsMvBlockRefLocation::init(const OxaDbEntity* entity)
{
    const OxaDbMvBlockRef* ref = OxaDbMvBlockRef::cast(entity);
    if (!ref)
        return Kova::eWrongObjectType;
    KoGeMatrix3d ecs;
    ref->getEcs(ecs);
    KoGePoint3d origin;
    ecs.getCoordSystem(origin, m_xAxis, m_yAxis, m_zAxis);
    // The origin of the coordinate system is not used: the lines cross at the reference's own
    // position.
    m_location = ref->position();
    setupGraphics();
    return Kova::eOk;
}

void OxaGripAdditionalGraphicsMvBlockRefLocation::updateLocation(const KoGePoint3d& location)
{
    m_location = location;
    clearDrawnStatus();
}

void OxaGripAdditionalGraphicsMvBlockRefLocation::draw(const KoDbObjectId& /*entId*/, OxaStreamKova* stream)
{
    if (!stream)
        return;
    pushGraphics(stream, kStandard);
    // The ends lie ten axis lengths to either side: at (5, 0, 0) with x axis (1, 0, 0) the first
    // line runs from (-5, 0, 0) to (15, 0, 0).
    for (const KoGeVector3d* axis : {&m_xAxis, &m_yAxis, &m_zAxis})
        stream->line(m_location - *axis * 10, m_location + *axis * 10);
    popGraphics(stream);
}
