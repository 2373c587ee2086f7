// A reference from an associative dimension to a point of an entity, by the path of the
// entity through the block references that hold it.
#pragma once

#include "KoStatus.h"
#include "db/KoDbObjectId.h"
#include "ge/KoGeMatrix3d.h"

class KoDbPointRef {
public:
    // The transform from the innermost entity's block to the world: the block transforms of
    // the block references of the path (every id but the last), outermost first. Identity for
    // a path of one entity; eInvalidInput for an empty one, the open status for a reference
    // that does not open.
    static Kova::ErrorStatus calcTransform(const KoDbObjectIdArray& ids, KoGeMatrix3d& xform);
};
