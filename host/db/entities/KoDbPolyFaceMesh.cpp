#include "db/entities/KoDbPolyFaceMesh.h"

KORX_DEFINE(KoDbPolyFaceMesh, KoDbEntity)
