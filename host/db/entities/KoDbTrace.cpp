#include "db/entities/KoDbTrace.h"

KORX_DEFINE(KoDbTrace, KoDbEntity)
