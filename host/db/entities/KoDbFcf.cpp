#include "db/entities/KoDbFcf.h"

KORX_DEFINE(KoDbFcf, KoDbEntity)
