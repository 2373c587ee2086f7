#include "OxaAppEditorServices.h"

KORX_DEFINE(OxaAppEditorServices, KoRxService)

OxaAppEditorServices::~OxaAppEditorServices() = default;

namespace {
// Process-wide like the quick selection it marks; it runs on the host's main thread only.
bool gActiveXOptimisation = false;
} // namespace

void OxaAppEditorServices::setActiveXOptimisation(bool on)
{
    gActiveXOptimisation = on;
}

bool OxaAppEditorServices::activeXOptimisation()
{
    return gActiveXOptimisation;
}
