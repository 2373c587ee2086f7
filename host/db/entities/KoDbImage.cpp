#include "db/entities/KoDbImage.h"

KORX_DEFINE(KoDbImage, KoDbEntity)
KORX_DEFINE(KoDbRasterImage, KoDbImage)
