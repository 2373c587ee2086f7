#include "App/OxaGiGeomShareGlobalKoGsModelReactor.h"

#include "App/OxaCoreServices.h"
#include "App/OxaDatabaseDataOxaCore.h"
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

void OxaGiGeomShareGlobalKoGsModelReactor::modelSeen(KoGsModel* model)
{
    OxaCoreServices* hub = OxaCoreServices::service();
    if (!hub || !model)
        return;
    // Only the drawing whose model it is takes it; a drawing that has its reactor keeps it.
    std::vector<OxaDatabaseData*> packets;
    hub->getAllDatabaseData(packets);
    for (OxaDatabaseData* p : packets)
        if (OxaDatabaseDataOxaCore* data = OxaDatabaseDataOxaCore::cast(p))
            if (data->initGeometryShareGsModelReactor(model))
                return;
}

bool OxaGiGeomShareGlobalKoGsModelReactor::onSceneGraphRootAdded(KoGsModel* model, KoGiDrawable*)
{
    modelSeen(model);
    return true;
}

bool OxaGiGeomShareGlobalKoGsModelReactor::onAdded(KoGsModel* model, KoGiDrawable*, KoGiDrawable*)
{
    modelSeen(model);
    return true;
}

bool OxaGiGeomShareGlobalKoGsModelReactor::onAdded(KoGsModel* model, KoGiDrawable*, std::intptr_t)
{
    modelSeen(model);
    return true;
}
