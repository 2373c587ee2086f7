// Which viewport the user works in, and the editor's tiled view kept in the viewport table.
#pragma once

#include "KoStatus.h"
#include "db/KoDbObjectId.h"
#include "ge/KoArray.h"

class KoDbDatabase;

// In tile mode the active viewport table record ("*Active") of the working database; in a layout
// the viewport entity the editor works in (koedGetCurViewportObjectId, which is null in tile mode).
KoDbObjectId koedActiveViewportId();
// The viewport entity the user works in on db's current layout: the editor's current one when db
// is the working database, else the layout's paper-space viewport. Null in tile mode.
KoDbObjectId kodbGetCurUserViewportId(KoDbDatabase* db);
// db's active viewport table record ("*Active"); null when it has none.
KoDbObjectId kodbGetCurVportTableRecordId(KoDbDatabase* db);
// Writes the editor's tiled view (direction, target, centre, size, twist, lens) into the working
// database's active viewport table record, so that the record tells what the screen shows.
// eNotApplicable outside tile mode, eNoDatabase without a working database.
Kova::ErrorStatus koedVports2VportTableRecords();

// Freezes (operation 0) or thaws (1) the layers in the viewport entity. 5100, or -5001 for no
// viewport or another operation.
int koedVPLayer(const KoDbObjectId& viewportId, const KoArray<KoDbObjectId>& layerIds, int operation);
// Brings what the working drawing shows up to date after its layers changed.
void applyCurDwgLayerTableChanges();
