// Frames of embedded objects: known by kind, so that kind tests and class walks see them. The
// host builds no geometry of its own for them.
#pragma once

#include "db/KoDbEntity.h"

class KoDbFrame : public KoDbEntity {
public:
    KORX_DECLARE(KoDbFrame);

protected:
    KoDbFrame() = default;
};
