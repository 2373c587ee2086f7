// Switches a viewport (or the drawing's default) to the display configuration that the drawing
// setup maps to a new annotation scale, regenerates the add-on objects and refreshes the
// annotative hatching of their display properties. Attaches itself to the host while it lives.
#pragma once

#include "App/OxaCoreExport.h"
#include "App/OxaCoreRxClass.h"
#include "db/KoDbAnnotationScale.h"

class OXACORE_EXPORT OxaAnnoScaleReactor : public KoDbAnnotationScaleReactor {
    OXACORE_RX_DECLARE(OxaAnnoScaleReactor);

    OxaAnnoScaleReactor();
    ~OxaAnnoScaleReactor() override;
    OxaAnnoScaleReactor(const OxaAnnoScaleReactor&) = delete;
    OxaAnnoScaleReactor& operator=(const OxaAnnoScaleReactor&) = delete;

    void annotationScaleChanged(const KoDbDatabase* db, const KoDbViewport* viewport,
                                const KoDbAnnotationScale* scale, bool toBeDestroyed) override;

    void enable(bool on) { m_enabled = on; }
    bool isEnabled() const { return m_enabled; }

    // What the current document runs; false without a current document or its data.
    bool undoCommandActive() const;
    bool beditCommandActive() const;
    bool placeViewCommandActive() const;

private:
    bool m_enabled = true;
};
