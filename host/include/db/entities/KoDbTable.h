// Tables: known by kind, so that kind tests and class walks see them. The
// host builds no geometry of its own for them.
#pragma once

#include "db/entities/KoDbBlockReference.h"

class KoDbTable : public KoDbBlockReference {
public:
    KORX_DECLARE(KoDbTable);

protected:
    KoDbTable() = default;
};
