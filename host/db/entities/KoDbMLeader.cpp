#include "db/entities/KoDbMLeader.h"

KORX_DEFINE(KoDbMLeader, KoDbEntity)
