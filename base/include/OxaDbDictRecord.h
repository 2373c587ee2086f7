// The base of the product's style records: named objects kept in a style dictionary. They are
// product objects like any other, so whatever removes or counts the product's objects of a
// drawing finds them too.
#pragma once

#include "OxaBaseExport.h"
#include "OxaDbObject.h"

class OXABASE_EXPORT OxaDbDictRecord : public OxaDbObject {
    KORX_DECLARE(OxaDbDictRecord);

    OxaDbDictRecord() = default;
    ~OxaDbDictRecord() override;
};
