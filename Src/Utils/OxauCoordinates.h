// Geometric questions about the current view: conversions between world, user and display
// coordinates, the view direction and frame, the sizes of a pixel, a point marker and a line
// weight on screen, the current elevation and viewport. Nothing here keeps state.
#pragma once

#include "App/OxaCoreExport.h"
#include "db/KoDbObjectId.h"
#include "ge/KoGeMatrix3d.h"
#include "ge/KoGePoint2d.h"
#include "ge/KoGePoint3d.h"
#include "ge/KoGeVector3d.h"

class KoDbDatabase;
class OxaStreamKova;

namespace Oxau {

// A display point lies in the view plane (z = 0).
OXACORE_EXPORT KoGePoint3d dcsToUcs(const KoGePoint2d& point);
OXACORE_EXPORT KoGePoint3d dcsToWcs(const KoGePoint2d& point);
OXACORE_EXPORT KoGePoint2d ucsToDcs(const KoGePoint3d& point);
OXACORE_EXPORT KoGePoint2d wcsToDcs(const KoGePoint3d& point);

// VIEWDIR (toward the viewer, in user coordinates); the z axis when it cannot be read.
OXACORE_EXPORT KoGeVector3d viewDirUcs();
// VIEWDIR in world coordinates, at its own length.
OXACORE_EXPORT KoGeVector3d viewDirWcs();
// VIEWDIR in world coordinates as a unit vector.
OXACORE_EXPORT KoGeVector3d viewDirForCurrentViewport();

// The display frame (twist included) placed at the world origin. The point is not used.
OXACORE_EXPORT void getDcsToWcsOriginMatrix(KoGeMatrix3d& mat, const KoGePoint3d& point);
// The UCS raised to the drawing's (paper-space) elevation; the working drawing for null.
OXACORE_EXPORT KoGeMatrix3d& getUcsToWcsOffsetByElevation(KoGeMatrix3d& mat, KoDbDatabase* db = nullptr);
OXACORE_EXPORT double getCurrentElevation();
// The user z of the world point, or the paper-space elevation in a layout.
OXACORE_EXPORT double getCurrentElevation(const KoGePoint3d& worldPoint);

// The current viewport object with number 0; without one, the null id and CVPORT.
OXACORE_EXPORT void getCurrentViewportInfo(KoDbObjectId& viewportId, int& viewportNumber);

// Drawing units per screen pixel, never below the base library's tight tolerance.
OXACORE_EXPORT double pixelSize();
// A positive size is absolute; 0 is 5% of half the view height, a negative size that percentage.
OXACORE_EXPORT double pointMarkerSize(OxaStreamKova* stream, double size);
OXACORE_EXPORT double getLineWeightScale();
// Pixels (1..23) of a line weight in hundredths of a millimetre at the scale.
OXACORE_EXPORT int convertLWToPixel(int lineWeight, double scale);

OXACORE_EXPORT bool isDwgFutureVersion(KoDbDatabase* db);
OXACORE_EXPORT bool isDwgOldVersion(KoDbDatabase* db);

} // namespace Oxau
