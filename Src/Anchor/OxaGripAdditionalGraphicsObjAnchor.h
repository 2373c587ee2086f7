// The arc that links an anchored object, through its detach grip, with its target while the
// grip is hovered or dragged.
#pragma once

#include "Anchor/OxaGripFactoryObjAnchor.h"
#include "App/OxaCoreExport.h"
#include "App/OxaCoreRxClass.h"
#include "OxaGripAdditionalGraphics.h"

class OXACORE_EXPORT OxaGripAdditionalGraphicsObjAnchor : public OxaGripAdditionalGraphics {
    OXACORE_RX_DECLARE(OxaGripAdditionalGraphicsObjAnchor);

    OxaGripAdditionalGraphicsObjAnchor() = default;
    ~OxaGripAdditionalGraphicsObjAnchor() override;

    // Reads the drawing at every draw: the object and its target may have moved.
    void draw(const KoDbObjectId& entId, OxaStreamKova* stream) override;

    const OxaGripFactoryObjAnchorTData& placement() const { return m_data; }

private:
    OxaGripFactoryObjAnchorTData m_data;
};
