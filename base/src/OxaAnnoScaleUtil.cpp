/*
 * Looks up annotation scales of a drawing, by name without regard to case, or as the identifier of
 * the current one.
 */
#include "OxaAnnoScaleUtil.h"

#include "KoText.h"
#include "db/KoDbAnnotationScale.h"
#include "db/KoDbDatabase.h"

#include <memory>

KoDbAnnotationScale* OxaAnnoScaleUtil::findScale(const KoDbDatabase* db, const wchar_t* name)
{
    if (!db || !name)
        return nullptr;
    for (const KoDbAnnotationScale& scale : kodbAnnotationScales(db)) {
        std::wstring scaleName;
        // The result is a fresh copy on the heap, which the caller must delete.
        if (scale.getName(scaleName) == Kova::eOk && kohost::equalsNoCase(scaleName, name))
            return new KoDbAnnotationScale(scale);
    }
    return nullptr;
}

std::int64_t OxaAnnoScaleUtil::getDbScaleId(const KoDbDatabase* db)
{
    if (!db)
        return 0;
    // The scale returned here is owned, so the pointer frees it.
    std::unique_ptr<KoDbAnnotationScale> scale(db->cannoscale());
    return scale ? scale->uniqueIdentifier() : 0;
}
