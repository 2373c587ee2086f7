#pragma once

class KoDbDatabase;

namespace kohost {
void cmdErase();
// The selected objects replaced by the pieces they explode into.
void cmdExplode();
void cmdList();
void cmdDdatte();
void cmdIsolateObjects();
void cmdHideObjects();
void cmdUnisolateObjects();
// Makes the objects of the current space of a class, layer and colour the pick-first set.
void cmdQselect();
// Registers the host service "KoSelection" (its function koselGetHiddenObjectsCount).
void registerSelectionService();
} // namespace kohost

// Counts of the objects ISOLATEOBJECTS kept in view and of those hidden by
// ISOLATEOBJECTS or HIDEOBJECTS in the drawing; false for a drawing without a document.
extern "C" bool koselGetHiddenObjectsCount(KoDbDatabase* db, int& isolated, int& hidden);
