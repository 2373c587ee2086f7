// The base of the product's drawing entities.
#pragma once

#include "OxaBaseExport.h"
#include "db/KoDbEntity.h"

class OXABASE_EXPORT OxaDbEntity : public KoDbEntity {
    KORX_DECLARE(OxaDbEntity);

    OxaDbEntity() = default;
    ~OxaDbEntity() override;

    // The style record the entity follows; null for an entity without a style.
    virtual KoDbObjectId styleId() const { return KoDbObjectId(); }
};
