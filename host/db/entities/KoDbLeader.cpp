#include "db/entities/KoDbLeader.h"

KORX_DEFINE(KoDbLeader, KoDbCurve)
