#include "ProgressiveUpdate/OxaLivePreviewReactor.h"

#include "App/OxaHostAlive.h"

OxaLivePreviewReactor::OxaLivePreviewReactor()
{
    koedEditor()->addReactor(this);
}

OxaLivePreviewReactor::~OxaLivePreviewReactor()
{
    if (OxaCore::hostAlive())
        koedEditor()->removeReactor(this);
}
