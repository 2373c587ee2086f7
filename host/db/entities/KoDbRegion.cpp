#include "db/entities/KoDbRegion.h"

KORX_DEFINE(KoDbRegion, KoDbEntity)
