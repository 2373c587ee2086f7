#include "db/entities/KoDb3dSolid.h"

KORX_DEFINE(KoDb3dSolid, KoDbEntity)
