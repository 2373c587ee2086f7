// A plane polygon of the product: an area with its outline, each edge of which may be hidden.
#pragma once

#include "OxaDbProfileGeo.h"

class OXABASE_EXPORT OxaDbPolygon : public OxaDbProfileGeo {
    KORX_DECLARE(OxaDbPolygon);
    OxaDbPolygon() = default;
    ~OxaDbPolygon() override;
};
