#include "db/entities/KoDbFrame.h"

KORX_DEFINE(KoDbFrame, KoDbEntity)
