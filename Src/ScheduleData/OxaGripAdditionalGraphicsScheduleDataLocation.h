// The S-shaped line from an entity's origin to its schedule-data location, following the drag
// of the location grip.
#pragma once

#include "App/OxaCoreExport.h"
#include "App/OxaCoreRxClass.h"
#include "OxaGripAdditionalGraphics.h"
#include "ge/KoGePoint3d.h"
#include "ge/KoGeVector3d.h"

class OXACORE_EXPORT OxaGripAdditionalGraphicsScheduleDataLocation : public OxaGripAdditionalGraphics {
    OXACORE_RX_DECLARE(OxaGripAdditionalGraphicsScheduleDataLocation);

    OxaGripAdditionalGraphicsScheduleDataLocation() = default;
    ~OxaGripAdditionalGraphicsScheduleDataLocation() override;

    void draw(const KoDbObjectId& entId, OxaStreamKova* stream) override;
    // 3 for an entity without override; a failing lookup's status is passed on.
    Kova::ErrorStatus init(const OxaDbEntity* entity) override;
    // The drag so far.
    void updateOffset(const KoGeVector3d& offset);

    const KoGePoint3d& origin() const { return m_origin; }
    const KoGePoint3d& location() const { return m_location; }
    const KoGeVector3d& offset() const { return m_offset; }

private:
    KoGePoint3d m_origin{0, 0, 0};
    KoGePoint3d m_location{0, 0, 0};
    KoGeVector3d m_offset{0, 0, 0};
};
