// Images: known by kind, so that kind tests and class walks see them. The
// host builds no geometry of its own for them.
#pragma once

#include "db/KoDbEntity.h"

class KoDbImage : public KoDbEntity {
public:
    KORX_DECLARE(KoDbImage);

protected:
    KoDbImage() = default;
};

class KoDbRasterImage : public KoDbImage {
public:
    KORX_DECLARE(KoDbRasterImage);

protected:
    KoDbRasterImage() = default;
};
