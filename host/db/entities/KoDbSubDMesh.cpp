#include "db/entities/KoDbSubDMesh.h"

KORX_DEFINE(KoDbSubDMesh, KoDbEntity)
