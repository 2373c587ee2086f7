#pragma once

#include "db/KoDbEntity.h"
#include "db/entities/KoDbEntityFilingDecl.h"

// Ends the chain of vertices or attributes of its owner; its owner is the
// polyline or block reference.
class KoDbSequenceEnd : public KoDbEntity {
public:
    KORX_DECLARE(KoDbSequenceEnd);
    KODB_DECLARE_FILING()

    KoDbSequenceEnd() = default;
};
