#include "App/OxaBaseEditorReactor.h"

#include "App/OxaHostAlive.h"

OxaBaseEditorReactor::OxaBaseEditorReactor()
{
    koedEditor()->addReactor(this);
}

OxaBaseEditorReactor::~OxaBaseEditorReactor()
{
    if (OxaCore::hostAlive())
        koedEditor()->removeReactor(this);
}
