#include "App/OxaGiGeomShareGlobalKoGsModelReactor.h"

#include "App/OxaHostAlive.h"
#include "gs/KoGsManager.h"

OxaGiGeomShareGlobalKoGsModelReactor::OxaGiGeomShareGlobalKoGsModelReactor()
{
    kogsGetGsManager()->addModelReactor(this);
}

OxaGiGeomShareGlobalKoGsModelReactor::~OxaGiGeomShareGlobalKoGsModelReactor()
{
    if (OxaCore::hostAlive())
        kogsGetGsManager()->removeModelReactor(this);
}
