// Paths of project files.
#pragma once

#include "App/OxaCoreExport.h"
#include "win/CStdStr.h"

class OXACORE_EXPORT OxaProjectUtils {
public:
    // The universal (network) form of a path. Without one, result is the path unchanged and
    // the answer is false.
    static bool getUNCPath(const CStdStr& path, CStdStr& result);
};
