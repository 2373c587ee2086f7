// Solid models: known by kind, so that kind tests and class walks see them. The
// host builds no geometry of its own for them.
#pragma once

#include "db/KoDbEntity.h"

class KoDb3dSolid : public KoDbEntity {
public:
    KORX_DECLARE(KoDb3dSolid);

protected:
    KoDb3dSolid() = default;
};
