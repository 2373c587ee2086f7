// The placement defaults of schedule tags in one document. Owned by the document's data.
#pragma once

#include "App/OxaCoreExport.h"

class OXACORE_EXPORT OxaDocumentDataTagCreate {
public:
    OxaDocumentDataTagCreate() = default;
    virtual ~OxaDocumentDataTagCreate() = default;
};
