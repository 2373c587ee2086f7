// The state of adding associative dimensions in one document. Owned by the document's data.
#pragma once

#include "App/OxaCoreExport.h"

class OXACORE_EXPORT OxaAssocDimAddingContext {
public:
    OxaAssocDimAddingContext() = default;
    virtual ~OxaAssocDimAddingContext() = default;

    // The context of the current document; null without a document, services or data.
    static OxaAssocDimAddingContext* currentAssocDimAddingContext();

    // A nested pick of a dimension command took an object.
    bool objectSelectedByDim = false;
    // TAB is held during a dimension command: the objects' conceptual curves are offered.
    bool dimensioningConceptualCurves = false;
    // A dimension-adding command runs.
    bool dimAddCommandActive = false;
};
