/*
 * Converts between the user coordinate system of the current document and world coordinates, and
 * derives its axis, plane and rotation. Everything about the UCS starts from getUcsToWcsMatrix, so
 * its fallback to the identity holds for the other functions too.
 */
#include "OxaBaseUcs.h"

#include "OxaAppEditorServices.h"
#include "OxaBaseServices.h"

#include "ap/KoApDocManager.h"
#include "ap/KoApDocument.h"
#include "db/KoDbEntity.h"
#include "ed/jig/KoEdView.h"

#include <cmath>

namespace Oxa {

// A null db means the current document.
KoGeMatrix3d getUcsToWcsMatrix(const KoDbDatabase* db)
{
    // The host keeps the UCS with the current document's views; another drawing is seen
    // from the world.
    KoApDocument* doc = curDoc();
    if (!doc || (db && doc->database() != db))
        return KoGeMatrix3d::kIdentity;
    KoGeMatrix3d m;
    if (koedGetCurrentUCS(m) != Kova::eOk)
        return KoGeMatrix3d::kIdentity;
    return m;
}

KoGeMatrix3d getWcsToUcsMatrix(const KoDbDatabase* db)
{
    return getUcsToWcsMatrix(db).inverse();
}

KoGeVector3d getUcsZAxis(const KoDbDatabase* db)
{
    KoGePoint3d origin;
    KoGeVector3d x, y, z;
    getUcsToWcsMatrix(db).getCoordSystem(origin, x, y, z);
    return z.normal();
}

KoGePlane getUcsPlane(const KoDbDatabase* db)
{
    KoGePoint3d origin;
    KoGeVector3d x, y, z;
    getUcsToWcsMatrix(db).getCoordSystem(origin, x, y, z);
    return KoGePlane(origin, x, y);
}

// Measures, in radians, from the UCS x axis to the x axis that planeToWorld derives from the same
// normal. For a UCS turned 30 degrees about world z, the dot products are -0.5 and 0.866, which
// gives -30 degrees.
double getEcsXAxisRotationFromUcsXAxis(const KoDbDatabase* db)
{
    KoGePoint3d origin;
    KoGeVector3d x, y, z;
    getUcsToWcsMatrix(db).getCoordSystem(origin, x, y, z);
    KoGePoint3d unused;
    KoGeVector3d ex, ey, ez;
    KoGeMatrix3d::planeToWorld(z.normal()).getCoordSystem(unused, ex, ey, ez);
    return std::atan2(ex.dotProduct(y.normal()), ex.dotProduct(x.normal()));
}

KoGePoint3d ucsToWcs(const KoGePoint3d& point)
{
    return getUcsToWcsMatrix() * point;
}

KoGeVector3d ucsToWcs(const KoGeVector3d& vector)
{
    return getUcsToWcsMatrix() * vector;
}

KoGePoint3d wcsToUcs(const KoGePoint3d& point)
{
    return getWcsToUcsMatrix() * point;
}

// Without the services or their editor part, the view is taken as straight down the world z axis.
KoGeVector3d viewDirForCurrentViewport()
{
    OxaBaseServices* services = OxaBaseServices::service();
    OxaAppEditorServices* editor = services ? services->editorServices() : nullptr;
    return editor ? editor->viewDirForCurrentViewport() : KoGeVector3d::kZAxis;
}

} // namespace Oxa

namespace Oxa {

// Treats the entity's present coordinates as UCS coordinates, so calling it twice applies the UCS
// twice.
Kova::ErrorStatus transformToWcs(KoDbEntity* entity)
{
    if (!entity)
        return Kova::eNullEntityPointer;
    return entity->transformBy(getUcsToWcsMatrix());
}

} // namespace Oxa
