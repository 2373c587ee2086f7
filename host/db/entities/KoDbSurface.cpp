#include "db/entities/KoDbSurface.h"

KORX_DEFINE(KoDbSurface, KoDbEntity)
