#include "db/entities/KoDbShape.h"

KORX_DEFINE(KoDbShape, KoDbEntity)
