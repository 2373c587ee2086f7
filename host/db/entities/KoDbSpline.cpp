#include "db/entities/KoDbSpline.h"

KORX_DEFINE(KoDbSpline, KoDbCurve)
KORX_DEFINE(KoDbHelix, KoDbSpline)
