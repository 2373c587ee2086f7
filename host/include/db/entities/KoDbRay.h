// Rays: known by kind, so that kind tests and class walks see them. The
// host builds no geometry of its own for them.
#pragma once

#include "db/entities/KoDbCurve.h"

class KoDbRay : public KoDbCurve {
public:
    KORX_DECLARE(KoDbRay);

protected:
    KoDbRay() = default;
};
