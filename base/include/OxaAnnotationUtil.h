// Annotative product content: what is drawn at the size of the annotation scale it is shown at.
#pragma once

#include "OxaBaseExport.h"

class KoDbBlockTableRecord;

class OXABASE_EXPORT OxaAnnotationUtil {
public:
    // The block definition is annotative: its references are sized by the annotation scale, not
    // by scale factors of their own. false for null.
    static bool isBlockDefAnnotative(const KoDbBlockTableRecord* block);
};
