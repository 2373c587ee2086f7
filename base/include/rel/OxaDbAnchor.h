// The base of the product's anchors: objects that tie another object's place to something else.
#pragma once

#include "OxaDbObject.h"

class OXABASE_EXPORT OxaDbAnchor : public OxaDbObject {
    KORX_DECLARE(OxaDbAnchor);

    OxaDbAnchor() = default;
    ~OxaDbAnchor() override;
};
