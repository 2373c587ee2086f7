// The applications of the product that exist in the host, in the order they were made.
#pragma once

#include "OxaBaseExport.h"

#include <vector>

class OxaAppNol;

class OXABASE_EXPORT OxaAppDictionary {
public:
    // Null when no application of that name (case ignored) exists.
    static OxaAppNol* getApp(const wchar_t* name);
    static std::vector<OxaAppNol*> getApps();

    // Kept by OxaAppNol's constructor and destructor.
    static void add(OxaAppNol* app);
    static void remove(OxaAppNol* app);
};
