/*
 * Looks up, adds and reports the annotation scales of a drawing. Scales handed out as pointers
 * belong to the caller, who must delete them.
 */
#include "OxaAnnoScaleUtil.h"

#include "KoText.h"
#include "db/KoDbAnnotationScale.h"
#include "db/KoDbDatabase.h"

#include <algorithm>
#include <cmath>
#include <memory>

// The name is compared without regard to case, and the result is a new copy.
KoDbAnnotationScale* OxaAnnoScaleUtil::findScale(const KoDbDatabase* db, const wchar_t* name)
{
    if (!db || !name)
        return nullptr;
    for (const KoDbAnnotationScale& scale : kodbAnnotationScales(db)) {
        std::wstring scaleName;
        if (scale.getName(scaleName) == Kova::eOk && kohost::equalsNoCase(scaleName, name))
            return new KoDbAnnotationScale(scale);
    }
    return nullptr;
}

std::int64_t OxaAnnoScaleUtil::getDbScaleId(const KoDbDatabase* db)
{
    if (!db)
        return 0;
    // The unique_ptr frees the scale object that cannoscale hands over.
    std::unique_ptr<KoDbAnnotationScale> scale(db->cannoscale());
    return scale ? scale->uniqueIdentifier() : 0;
}

KoDbAnnotationScale* OxaAnnoScaleUtil::findScale(const KoDbDatabase* db, double factor)
{
    if (!db || !std::isfinite(factor))
        return nullptr;
    for (const KoDbAnnotationScale& scale : kodbAnnotationScales(db)) {
        double f = 0.0;
        // The tolerance is relative above 1 and absolute below: factor 100 allows a difference of
        // 1e-8, factor 0.02 allows 1e-10. The first match wins.
        if (scale.getScale(f) == Kova::eOk && std::fabs(f - factor) <= 1e-10 * std::max(1.0, std::fabs(factor)))
            return new KoDbAnnotationScale(scale);
    }
    return nullptr;
}

Kova::ErrorStatus OxaAnnoScaleUtil::addScale(KoDbDatabase* db, const KoDbAnnotationScale* scale)
{
    if (!db)
        return Kova::eNoDatabase;
    if (!scale)
        return Kova::eNullObjectPointer;
    return kodbAddAnnotationScale(db, *scale);
}

KoDbAnnotationScale* OxaAnnoScaleUtil::getDbScale(const KoDbDatabase* db)
{
    return db ? db->cannoscale() : nullptr;
}
