// Runs progressive updates of the drawing; keeps no state between them.
#pragma once

#include "App/OxaCoreExport.h"

class OXACORE_EXPORT OxaProgressiveUpdateEngine {
public:
    OxaProgressiveUpdateEngine() = default;
    virtual ~OxaProgressiveUpdateEngine() = default;
};
