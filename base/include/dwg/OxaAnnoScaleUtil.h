// Annotation scales of a drawing, by name.
#pragma once

#include "KoStatus.h"
#include "OxaBaseExport.h"

#include <cstdint>

class KoDbAnnotationScale;
class KoDbDatabase;

class OXABASE_EXPORT OxaAnnoScaleUtil {
public:
    // A copy of the drawing's scale of that name (case ignored), which the caller deletes;
    // null when the drawing has none of that name.
    static KoDbAnnotationScale* findScale(const KoDbDatabase* db, const wchar_t* name);
    // The same for the first scale of that factor (paper units per drawing unit).
    static KoDbAnnotationScale* findScale(const KoDbDatabase* db, double factor);
    // Adds the scale to the drawing's list; 23 when one of that name is there.
    static Kova::ErrorStatus addScale(KoDbDatabase* db, const KoDbAnnotationScale* scale);
    // A copy of the drawing's current scale, which the caller deletes; null for no drawing.
    static KoDbAnnotationScale* getDbScale(const KoDbDatabase* db);
    // The unique identifier of the drawing's current annotation scale; 0 for none or no drawing.
    static std::int64_t getDbScaleId(const KoDbDatabase* db);
};
