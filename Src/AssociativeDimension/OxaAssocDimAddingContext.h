// The state of adding associative dimensions in one document. Owned by the document's data.
#pragma once

#include "App/OxaCoreExport.h"

class OXACORE_EXPORT OxaAssocDimAddingContext {
public:
    OxaAssocDimAddingContext() = default;
    virtual ~OxaAssocDimAddingContext() = default;

    // A dimension command picked an object with its nested-entity pick.
    bool objectSelectedByDim = false;
    // TAB is held during a dimension-adding command: conceptual curves are dimensioned.
    bool dimensioningConceptualCurves = false;
    // A dimension-adding command runs.
    bool dimAddCommandActive = false;
};
