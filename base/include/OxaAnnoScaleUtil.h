// Annotation scales of a drawing, by name.
#pragma once

#include "OxaBaseExport.h"

#include <cstdint>

class KoDbAnnotationScale;
class KoDbDatabase;

class OXABASE_EXPORT OxaAnnoScaleUtil {
public:
    // A copy of the drawing's scale of that name (case ignored), which the caller deletes;
    // null when the drawing has none of that name.
    static KoDbAnnotationScale* findScale(const KoDbDatabase* db, const wchar_t* name);
    // The unique identifier of the drawing's current annotation scale; 0 for none or no drawing.
    static std::int64_t getDbScaleId(const KoDbDatabase* db);
};
