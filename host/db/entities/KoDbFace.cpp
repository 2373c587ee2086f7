#include "db/entities/KoDbFace.h"

KORX_DEFINE(KoDbFace, KoDbEntity)
