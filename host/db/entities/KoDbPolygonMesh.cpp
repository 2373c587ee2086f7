#include "db/entities/KoDbPolygonMesh.h"

KORX_DEFINE(KoDbPolygonMesh, KoDbEntity)
