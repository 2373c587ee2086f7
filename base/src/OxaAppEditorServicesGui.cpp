/*
 * Keeps the last DYNMODE value read; a failed read or another value type leaves it as it was.
 */
#include "OxaAppEditorServicesGui.h"

#include "KoResbuf.h"
#include "ed/KoEdSysVars.h"

OxaAppEditorServicesGui::OxaAppEditorServicesGui()
{
    dynamicInputModeChanged();
}

void OxaAppEditorServicesGui::dynamicInputModeChanged()
{
    resbuf value{};
    if (koedGetVar(L"DYNMODE", &value) == KoRes::kNorm && value.restype == KoRt::kShort)
        m_mode = value.resval.rint;
}
