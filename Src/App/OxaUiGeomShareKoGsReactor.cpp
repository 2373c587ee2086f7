#include "App/OxaUiGeomShareKoGsReactor.h"

#include "App/OxaHostAlive.h"

OxaUiGeomShareKoGsReactor::OxaUiGeomShareKoGsReactor()
{
    kogsGetGsManager()->gsKernel()->addReactor(this);
}

OxaUiGeomShareKoGsReactor::~OxaUiGeomShareKoGsReactor()
{
    if (OxaCore::hostAlive())
        kogsGetGsManager()->gsKernel()->removeReactor(this);
}
