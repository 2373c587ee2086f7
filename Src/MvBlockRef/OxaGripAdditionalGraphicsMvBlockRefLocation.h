// The axes of a multi-view block reference, drawn through its location while one of its grips
// is hovered or dragged: 10 drawing units to either side, whatever the zoom.
#pragma once

#include "App/OxaCoreExport.h"
#include "App/OxaCoreRxClass.h"
#include "OxaGripAdditionalGraphics.h"
#include "ge/KoGePoint3d.h"
#include "ge/KoGeVector3d.h"

class OXACORE_EXPORT OxaGripAdditionalGraphicsMvBlockRefLocation : public OxaGripAdditionalGraphics {
    OXACORE_RX_DECLARE(OxaGripAdditionalGraphicsMvBlockRefLocation);

    OxaGripAdditionalGraphicsMvBlockRefLocation() = default;
    ~OxaGripAdditionalGraphicsMvBlockRefLocation() override;

    void draw(const KoDbObjectId& entId, OxaStreamKova* stream) override;
    // 34 for an entity that is no multi-view block reference.
    Kova::ErrorStatus init(const OxaDbEntity* entity) override;
    void updateLocation(const KoGePoint3d& location);

    const KoGePoint3d& location() const { return m_location; }

private:
    KoGePoint3d m_location{0, 0, 0};
    KoGeVector3d m_xAxis{0, 0, 0};
    KoGeVector3d m_yAxis{0, 0, 0};
    KoGeVector3d m_zAxis{0, 0, 0};
};
