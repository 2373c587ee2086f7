// Which viewport the user works in, and the editor's tiled view kept in the viewport table.
#pragma once

#include "KoStatus.h"
#include "db/KoDbObjectId.h"
#include "ge/KoArray.h"

#include <string>

class KoDbDatabase;
class KoDbViewport;

// In tile mode the active viewport table record ("*Active") of the working database; in a layout
// the viewport entity the editor works in (koedGetCurViewportObjectId, which is null in tile mode).
KoDbObjectId koedActiveViewportId();
// The viewport entity the user works in on db's current layout: the editor's current one when db
// is the working database, else the layout's paper-space viewport. Null in tile mode.
KoDbObjectId kodbGetCurUserViewportId(KoDbDatabase* db);
// The visual style of the viewport the user works in (koedActiveViewportId); null for the host's
// default. eNoDatabase without a working database, else the status of opening the viewport.
Kova::ErrorStatus kodbGetViewportVisualStyle(KoDbObjectId& visualStyleId);
// db's active viewport table record ("*Active"); null when it has none.
KoDbObjectId kodbGetCurVportTableRecordId(KoDbDatabase* db);
// Writes the editor's tiled view (direction, target, centre, size, twist, lens) into the working
// database's active viewport table record, so that the record tells what the screen shows.
// eNotApplicable outside tile mode, eNoDatabase without a working database.
Kova::ErrorStatus koedVports2VportTableRecords();

// Between a layout's paper and its floating viewports, as _MSPACE and _PSPACE do, without their
// messages: eOk (also when already there), eNotApplicable on the model tab or without a floating
// viewport, eNoDatabase without a current drawing.
Kova::ErrorStatus koedMspace();
Kova::ErrorStatus koedPspace();
// Makes a viewport of the current layout the current one (CVPORT); eNotApplicable for a viewport
// of another layout or drawing, or on the model tab.
Kova::ErrorStatus koedSetCurrentVPort(const KoDbViewport* vp);
// The same by number; on the model tab only the viewport shown is there (eInvalidInput for
// another number, as in a layout for a number that names no viewport).
Kova::ErrorStatus koedSetCurrentVPort(int number);
// The viewport of the current layout with that number (1 is the layout's paper-space viewport);
// null on the model tab or when there is none.
KoDbObjectId koedViewportIdFromNumber(int number);
// Regenerates the current drawing, as REGEN does. 5100, or -5001 without a drawing.
int pql_regen();
// Freezes (operation 0) or thaws (1) the layers in the viewport entity. 5100, or -5001 for no
// viewport or another operation.
int koedVPLayer(const KoDbObjectId& viewportId, const KoArray<KoDbObjectId>& layerIds, int operation);
// Brings what the working drawing shows up to date after its layers changed.
void applyCurDwgLayerTableChanges();

namespace kohost {

// Makes the layout named current in db (the working drawing), as LAYOUT and CTAB do. Reactors hear,
// in this order: layoutToBeSwitched, the changes of TILEMODE and CVPORT, layoutSwitched.
// eKeyNotFound when db has no such layout.
Kova::ErrorStatus switchLayout(KoDbDatabase* db, const std::wstring& name);

} // namespace kohost
