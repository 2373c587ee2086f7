#include "db/entities/KoDbHatch.h"

KORX_DEFINE(KoDbHatch, KoDbEntity)
