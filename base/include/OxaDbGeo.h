// The base of the product's located objects: entities placed in the drawing by a location and
// a rotation, whose geometry may depend on other objects.
#pragma once

#include "OxaDbEntity.h"

class OXABASE_EXPORT OxaDbGeo : public OxaDbEntity {
    KORX_DECLARE(OxaDbGeo);

    OxaDbGeo() = default;
    ~OxaDbGeo() override;

    // Brings the object's geometry up to date after the objects it depends on changed behind
    // its back (an audit, a reference edit). Needs the object open for write; with notify the
    // object is marked modified so that it is drawn again and its dependents hear of it.
    virtual Kova::ErrorStatus updateGeo(bool notify);
};
