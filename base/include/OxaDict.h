// The base of the product's style dictionaries.
#pragma once

#include "OxaBaseExport.h"
#include "db/KoDbDictionary.h"

class OXABASE_EXPORT OxaDict : public KoDbDictionary {
    KORX_DECLARE(OxaDict);

    OxaDict() = default;
    ~OxaDict() override;
};
