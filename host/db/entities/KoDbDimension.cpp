#include "db/entities/KoDbDimension.h"

KORX_DEFINE(KoDbDimension, KoDbEntity)
KORX_DEFINE(KoDbAlignedDimension, KoDbDimension)
KORX_DEFINE(KoDbRotatedDimension, KoDbDimension)
KORX_DEFINE(KoDb2LineAngularDimension, KoDbDimension)
KORX_DEFINE(KoDb3PointAngularDimension, KoDbDimension)
KORX_DEFINE(KoDbArcDimension, KoDbDimension)
KORX_DEFINE(KoDbDiametricDimension, KoDbDimension)
KORX_DEFINE(KoDbRadialDimension, KoDbDimension)
KORX_DEFINE(KoDbOrdinateDimension, KoDbDimension)
