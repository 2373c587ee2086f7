// The record, in a drawing, of the applications that contributed to it and of its owning
// application. This platform's drawings keep no such record: writing stores nothing and
// reading finds nothing.
#pragma once

#include "App/OxaCoreExport.h"
#include "KoStatus.h"
#include "win/KoWinGuid.h"

#include <vector>

class KoDbDatabase;

OXACORE_EXPORT Kova::ErrorStatus kodbSetContributingApp(KoDbDatabase* db, const GUID& app);
OXACORE_EXPORT Kova::ErrorStatus kodbGetContributingApps(KoDbDatabase* db, std::vector<GUID>& apps);
// Leaves app as it was.
OXACORE_EXPORT void kodbSetOwnerAppGuid(KoDbDatabase* db, const GUID& app);
OXACORE_EXPORT void kodbGetOwnerAppGuid(KoDbDatabase* db, GUID& app);
