#include "db/entities/KoDbRay.h"

KORX_DEFINE(KoDbRay, KoDbCurve)
