#pragma once

#include "db/KoDbEntity.h"

// Base of the vertices that old-style polylines and meshes own.
class KoDbVertex : public KoDbEntity {
public:
    KORX_DECLARE(KoDbVertex);

protected:
    KoDbVertex() = default;
};

// Vertices of meshes: known by kind only.
class KoDbPolyFaceMeshVertex : public KoDbVertex {
public:
    KORX_DECLARE(KoDbPolyFaceMeshVertex);

protected:
    KoDbPolyFaceMeshVertex() = default;
};

class KoDbPolygonMeshVertex : public KoDbVertex {
public:
    KORX_DECLARE(KoDbPolygonMeshVertex);

protected:
    KoDbPolygonMeshVertex() = default;
};
