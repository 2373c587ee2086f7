// The user coordinate system and the views of a document, and conversions between world
// (0), user (1) and display (2) coordinates. Display coordinates are those of the current
// view: x to the right, y up, z toward the viewer, with the view target at the origin.
#pragma once

#include "KoResbuf.h"
#include "KoStatus.h"
#include "db/KoDbObjectId.h"
#include "ge/KoGeMatrix3d.h"
#include "ge/KoGePoint3d.h"
#include "ge/KoGeVector3d.h"
#include "gi/KoGiViewFrame.h"

#include <vector>

class KoApDocument;
class KoGsView;

typedef double kods_matrix[4][4];

// The current UCS as the matrix from user to world coordinates.
Kova::ErrorStatus koedGetCurrentUCS(KoGeMatrix3d& mat);
// eBadUCS unless the matrix is a rigid motion (unit, orthogonal, right-handed axes).
Kova::ErrorStatus koedSetCurrentUCS(const KoGeMatrix3d& mat);
// Non-zero while a drag runs.
int koedIsDragging();
// Redraws every graphics view that is out of date.
void koedUpdateDisplay();
// from/to: a 16-bit code (0 world, 1 user, 2 display, 3 paper-space display, which is the
// display of the paper-space view) or an entity name (its object coordinate system, from
// its normal). disp nonzero converts a displacement. 5100, or -5001 for a bad code.
// The viewport entity of the current viewport: the layout's viewport of the number CVPORT in a
// layout; null in tiled model space (its view is the active viewport-table record,
// koedActiveViewportId) and when there is none.
KoDbObjectId koedGetCurViewportObjectId();
// The floating viewport that picks go through: the current viewport while model space is
// worked on from a layout; null in tile mode and in paper space.
KoDbObjectId koedGetSelectionServiceVportId();
int koedTrans(const kods_point pt, const resbuf* from, const resbuf* to, int disp, kods_point result);

namespace kohost {

KoGeMatrix3d ucsToWorld();
// LASTPOINT, in user coordinates.
void lastPointUcs(double out[3]);

// The current viewport number (CVPORT) and its parameters.
int currentViewportNumber();
// The view of a viewport number of the current document.
const KoGiViewFrame& viewOf(int viewportNumber);
void storeView(int viewportNumber, const KoGiViewFrame& view);
// The viewports that show the space being worked in: the current one and, while model space
// is worked on from a layout, every floating viewport that is on.
std::vector<int> viewportsOfCurrentSpace();
// The object a viewport's draws report as their viewport: in tiled model space the active
// viewport record, in a layout its viewport entity of that number; null when there is none.
KoDbObjectId viewportObjectOf(int viewportNumber);
// Model space entered from a layout's paper goes back to the floating viewport it was last
// worked in through (remembered when the paper or another layout is made current), else to
// the layout's first one that is on; -1 in tile mode or with none.
void rememberViewportWorkedIn();
int viewportToWorkIn();
// The graphics-system view of the current viewport, made when there is none.
KoGsView* currentGsView();
// A new view looks down on the XY plane, 100 units high on 1024 x 768 pixels.
const KoGiViewFrame& currentView();
// Changes the current view; VIEWDIR, VIEWCTR (the target), VIEWSIZE (the field height),
// VIEWTWIST and SCREENSIZE follow it.
void setCurrentView(const KoGiViewFrame& view);
KoGeMatrix3d worldToDisplay();
// Drawing units per pixel in the current view.
double pixelSize();

} // namespace kohost
