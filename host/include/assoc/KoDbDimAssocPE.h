// The geometry that associative dimensions may attach to on an entity: a protocol extension
// of the entity's class, which modules attach to their classes.
#pragma once

#include "rx/KoRxObject.h"

class KoDbDimAssocPE : public KoRxObject {
public:
    KORX_DECLARE(KoDbDimAssocPE);
};
