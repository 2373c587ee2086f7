// The state of adding associative dimensions in one document. Owned by the document's data.
#pragma once

#include "App/OxaCoreExport.h"

class OXACORE_EXPORT OxaAssocDimAddingContext {
public:
    OxaAssocDimAddingContext() = default;
    virtual ~OxaAssocDimAddingContext() = default;
};
