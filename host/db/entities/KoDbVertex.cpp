#include "db/entities/KoDbVertex.h"

KORX_DEFINE(KoDbVertex, KoDbEntity)
KORX_DEFINE(KoDbPolyFaceMeshVertex, KoDbVertex)
KORX_DEFINE(KoDbPolygonMeshVertex, KoDbVertex)
