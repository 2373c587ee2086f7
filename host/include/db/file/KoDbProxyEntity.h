// An entity of a class whose module is not loaded. It keeps the class's data and writes it back
// unchanged; its common properties (layer, colour, ...) are its own and may change.
#pragma once

#include "db/KoDbEntity.h"
#include "db/file/KoDbProxyData.h"

class KoDbProxyEntity : public kohost::KoDbProxyOf<KoDbEntity> {
public:
    KORX_DECLARE(KoDbProxyEntity);
    KoDbProxyEntity();
    ~KoDbProxyEntity() override;

    // The entities it exploded into when it was saved, with their properties as saved.
    Kova::ErrorStatus explode(KoRxObjectArray& entitySet) const override;
    Kova::ErrorStatus getGeomExtents(KoDbExtents& ext) const override;
    bool worldDraw(KoGiWorldDraw* wd) override;
};
