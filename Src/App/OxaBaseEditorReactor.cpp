#include "App/OxaBaseEditorReactor.h"

#include "App/OxaHostAlive.h"
#include "KoResbuf.h"
#include "ed/KoEdSysVars.h"

OxaBaseEditorReactor::OxaBaseEditorReactor()
{
    koedEditor()->addReactor(this);
}

OxaBaseEditorReactor::~OxaBaseEditorReactor()
{
    if (OxaCore::hostAlive())
        koedEditor()->removeReactor(this);
}

double OxaBaseEditorReactor::viewSize()
{
    resbuf rb{};
    if (koedGetVar(L"VIEWSIZE", &rb) == KoRes::kNorm && rb.restype == 5001)
        m_viewSize = rb.resval.rreal;
    return m_viewSize;
}
