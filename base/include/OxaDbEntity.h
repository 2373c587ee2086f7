// The base of the product's entities (the add-on objects). Module-wide extensions of all of
// them attach to this class.
#pragma once

#include "OxaBaseExport.h"
#include "db/KoDbEntity.h"

class OXABASE_EXPORT OxaDbEntity : public KoDbEntity {
public:
    KORX_DECLARE(OxaDbEntity);
    OxaDbEntity();
    ~OxaDbEntity() override;
};
