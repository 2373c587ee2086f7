// The user coordinate system of a drawing as the product's code reads it. The UCS is the
// one of the drawing's document (the current document for null); a drawing without a
// document has the world as its UCS.
#pragma once

#include "KoStatus.h"
#include "OxaBaseExport.h"
#include "ge/KoGeMatrix3d.h"
#include "ge/KoGePlane.h"
#include "ge/KoGePoint3d.h"
#include "ge/KoGeVector3d.h"

class KoDbDatabase;
class KoDbEntity;

namespace Oxa {

OXABASE_EXPORT KoGeMatrix3d getUcsToWcsMatrix(const KoDbDatabase* db = nullptr);
OXABASE_EXPORT KoGeMatrix3d getWcsToUcsMatrix(const KoDbDatabase* db = nullptr);
// The UCS Z axis in world coordinates, normalised.
OXABASE_EXPORT KoGeVector3d getUcsZAxis(const KoDbDatabase* db = nullptr);
// The XY plane of the UCS.
OXABASE_EXPORT KoGePlane getUcsPlane(const KoDbDatabase* db = nullptr);
// The angle of the X axis of the object coordinate system that belongs to the UCS Z axis,
// measured about that axis from the UCS X axis: what turns an angle shown in the UCS into
// the rotation an object in the UCS plane stores (rotation = angle - this).
OXABASE_EXPORT double getEcsXAxisRotationFromUcsXAxis(const KoDbDatabase* db = nullptr);
// Current UCS of the working drawing to world: a point, or a direction (not moved by the
// UCS origin).
OXABASE_EXPORT KoGePoint3d ucsToWcs(const KoGePoint3d& point);
OXABASE_EXPORT KoGeVector3d ucsToWcs(const KoGeVector3d& vector);
OXABASE_EXPORT KoGePoint3d wcsToUcs(const KoGePoint3d& point);
// An entity drawn in the current UCS of the working drawing, moved into world coordinates
// (open for write, or not in a drawing yet).
OXABASE_EXPORT Kova::ErrorStatus transformToWcs(KoDbEntity* entity);
// The view direction of the current viewport in world coordinates, as the editor services
// give it; the top view (+Z) when no module published them.
OXABASE_EXPORT KoGeVector3d viewDirForCurrentViewport();

} // namespace Oxa
