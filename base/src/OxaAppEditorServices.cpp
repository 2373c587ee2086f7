#include "OxaAppEditorServices.h"

#include "ed/KoEdSysVars.h"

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

namespace {

int shortVar(const wchar_t* name)
{
    resbuf value;
    if (koedGetVar(name, &value) == KoRes::kNorm && value.restype == KoRt::kShort)
        return value.resval.rint;
    return 0;
}

} // namespace

int OxaAppEditorServices::commandActive()
{
    return shortVar(L"CMDACTIVE");
}

int OxaAppEditorServices::getCurrentVportNumber()
{
    return shortVar(L"CVPORT");
}
