// The base of the product's style records: named objects kept in a style dictionary.
#pragma once

#include "OxaBaseExport.h"
#include "db/KoDbObject.h"

class OXABASE_EXPORT OxaDbDictRecord : public KoDbObject {
    KORX_DECLARE(OxaDbDictRecord);

    OxaDbDictRecord() = default;
    ~OxaDbDictRecord() override;
};
