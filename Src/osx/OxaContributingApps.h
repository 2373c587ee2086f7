// The record, in a drawing, of its owning application and of the applications that
// contributed to it; it is kept in the product's stamp of the drawing (OxaAppStamp), which is
// filed with the drawing.
#pragma once

#include "App/OxaCoreExport.h"
#include "KoStatus.h"
#include "win/KoWinGuid.h"

#include <vector>

class KoDbDatabase;

// Adds the application to the contributors (once).
OXACORE_EXPORT Kova::ErrorStatus kodbSetContributingApp(KoDbDatabase* db, const GUID& app);
// The contributors in the order they were added; 124 without a drawing (as for adding one).
OXACORE_EXPORT Kova::ErrorStatus kodbGetContributingApps(KoDbDatabase* db, std::vector<GUID>& apps);
OXACORE_EXPORT void kodbSetOwnerAppGuid(KoDbDatabase* db, const GUID& app);
// Leaves app as it was when the drawing names no owner.
OXACORE_EXPORT void kodbGetOwnerAppGuid(KoDbDatabase* db, GUID& app);
