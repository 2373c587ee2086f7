// Hatches: known by kind, so that kind tests and class walks see them. The
// host builds no geometry of its own for them.
#pragma once

#include "db/KoDbEntity.h"

class KoDbHatch : public KoDbEntity {
public:
    KORX_DECLARE(KoDbHatch);

protected:
    KoDbHatch() = default;
};
