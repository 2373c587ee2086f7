#include "db/entities/KoDbXline.h"

KORX_DEFINE(KoDbXline, KoDbCurve)
