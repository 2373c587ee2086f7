#include "db/entities/KoDbMline.h"

KORX_DEFINE(KoDbMline, KoDbEntity)
