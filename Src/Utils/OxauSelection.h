// The host's pick-first selection, and asking the user for one object, one closed curve or the
// points of a polyline.
#pragma once

#include "App/OxaCoreExport.h"
#include "KoStatus.h"
#include "OxaRmCString.h"
#include "db/KoDb.h"
#include "db/KoDbObjectId.h"
#include "ge/KoGeArrays.h"

class KoDbDatabase;
class KoDbEntity;

namespace Oxau {

// The pick-first set in order (empty without one); the host's answer to freeing it.
OXACORE_EXPORT int getPickfirst(KoDbObjectIdArray& ids);
// While a grip command runs, the pick-first set it started with; otherwise the host's last
// selection. 124 without a working drawing.
OXACORE_EXPORT Kova::ErrorStatus getCurrentSelectionSet(KoDbObjectIdArray& ids, KoDbDatabase* db);
// Makes the objects the pick-first and gripped set; ids the host cannot name are skipped.
OXACORE_EXPORT bool selectObjectsInEditor(const KoDbObjectIdArray& ids);
OXACORE_EXPORT bool selectObjectInEditor(const KoDbObjectId& id);

// One picked object; a null prompt asks with the module's own words.
OXACORE_EXPORT bool selectEntity(const wchar_t* prompt, KoDbObjectId& id);
// The picked object opened in the mode (the caller closes it), or null.
OXACORE_EXPORT KoDbEntity* selectEntity(const wchar_t* prompt, KoDb::OpenMode mode);
// A pick, or after an empty reply the handle of an object of the working drawing.
OXACORE_EXPORT bool getEntityOrObject(KoDbObjectId& id);
// A closed polyline, circle, ellipse or spline; asks again after an open one.
OXACORE_EXPORT bool promptForSingleClosedCurve(const OxaRmCString& message, KoDbObjectId& id);
// Appends the points the user gives, with rubber lines between them while asking. 0 when
// the array ends up with two points or more, else 3.
OXACORE_EXPORT int getPlinePointArrayFromUser(KoGePoint3dArray& points);

} // namespace Oxau
