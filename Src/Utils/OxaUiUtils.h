// Selected linework as curves of its plane, and custom grid lines made from it.
#pragma once

#include "App/OxaCoreExport.h"
#include "KoStatus.h"
#include "db/KoDbObjectId.h"
#include "ge/KoArray.h"
#include "ge/KoGeArrays.h"
#include "ge/KoGeMatrix3d.h"

class OxaDbLayoutGrid2d;
class OxaGeCustomGridSegment;

class OXACORE_EXPORT OxaUiUtils {
public:
    // The linework of the entities as the current view shows it: KoGeLineSeg2d and
    // KoGeCircArc2d (the caller's) in the x and y of the matrix, from world coordinates. With
    // derivePlane the matrix is found first from three points that span the linework. 0 when
    // a curve was made, 3 otherwise (no display configuration, no plane, nothing).
    static int getLineworkGeometry(const KoDbObjectIdArray& ids, KoGeVoidPointerArray& curves,
                                   KoGeMatrix3d& toPlane, bool derivePlane);
    // Asks for linework and adds it to the grid's custom grid as grid lines; a grid not in a
    // drawing yet is placed in the linework's plane and added to the current space (its id
    // returned). The grid is closed, or deleted when it never went into a drawing, on every
    // path. With a segment list, the label extension is asked for too (-1 for none) and the
    // new grid lines are listed. 0 done or given up after the selection, 3 when nothing came
    // of the selection.
    static int addLineworkToCustomGridAndClose(OxaDbLayoutGrid2d* grid, KoDbObjectId& gridId,
                                               double& labelExtension, KoArray<OxaGeCustomGridSegment*>* segments);
    static int addLineworkToCustomGridAndClose(OxaDbLayoutGrid2d* grid, KoDbObjectId& gridId);
};

// The extension of grid labels, defaults in inches for imperial drawings and in millimetres for
// the others: 3 with the length, 2 for "no label", 0 when cancelled.
OXACORE_EXPORT int getLabelExtension(double imperialDefault, double metricDefault, double& extension);
