// Surfaces: known by kind, so that kind tests and class walks see them. The
// host builds no geometry of its own for them.
#pragma once

#include "db/KoDbEntity.h"

class KoDbSurface : public KoDbEntity {
public:
    KORX_DECLARE(KoDbSurface);

protected:
    KoDbSurface() = default;
};
