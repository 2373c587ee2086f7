#include "OxaAnnoScaleUtil.h"

#include "KoText.h"
#include "db/KoDbAnnotationScale.h"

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
