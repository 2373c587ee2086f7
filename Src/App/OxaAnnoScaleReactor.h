// Hears of changes of the drawings' current annotation scale. Attaches itself to the host
// while it lives.
#pragma once

#include "App/OxaCoreExport.h"
#include "db/KoDbAnnotationScale.h"

class OXACORE_EXPORT OxaAnnoScaleReactor : public KoDbAnnotationScaleReactor {
public:
    OxaAnnoScaleReactor();
    ~OxaAnnoScaleReactor() override;
    OxaAnnoScaleReactor(const OxaAnnoScaleReactor&) = delete;
    OxaAnnoScaleReactor& operator=(const OxaAnnoScaleReactor&) = delete;

    void annotationScaleChanged(const KoDbDatabase* db, const KoDbViewport* viewport,
                                const KoDbAnnotationScale* scale, bool toBeDestroyed) override;
};
