#include "App/OxaBaseDocumentReactor.h"

#include "App/OxaHostAlive.h"

OxaBaseDocumentReactor::OxaBaseDocumentReactor()
{
    kodocManager()->addReactor(this);
}

OxaBaseDocumentReactor::~OxaBaseDocumentReactor()
{
    if (OxaCore::hostAlive())
        kodocManager()->removeReactor(this);
}
