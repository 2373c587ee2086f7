#include "App/OxaAnnoScaleReactor.h"

#include "App/OxaHostAlive.h"

OxaAnnoScaleReactor::OxaAnnoScaleReactor()
{
    kodbAddAnnotationScaleReactor(this);
}

OxaAnnoScaleReactor::~OxaAnnoScaleReactor()
{
    if (OxaCore::hostAlive())
        kodbRemoveAnnotationScaleReactor(this);
}

void OxaAnnoScaleReactor::annotationScaleChanged(const KoDbDatabase*, const KoDbViewport*,
                                                 const KoDbAnnotationScale*, bool)
{
}
