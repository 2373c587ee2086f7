// Leaders: known by kind, so that kind tests and class walks see them. The
// host builds no geometry of its own for them.
#pragma once

#include "db/entities/KoDbCurve.h"

class KoDbLeader : public KoDbCurve {
public:
    KORX_DECLARE(KoDbLeader);

protected:
    KoDbLeader() = default;
};
