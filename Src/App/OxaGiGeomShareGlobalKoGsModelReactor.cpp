/*
 * Maps a change in one graphics model back to the drawings that show it. Both callbacks ignore the
 * drawable and search the database packets by model; a model that belongs to no drawing gives an
 * empty list, and the handlers then do nothing. The list is complete before the handlers call into
 * the drawings.
 */
#include "App/OxaGiGeomShareGlobalKoGsModelReactor.h"

#include "App/OxaCoreServices.h"
#include "App/OxaDatabaseDataOxaCore.h"
#include "App/OxaHostAlive.h"
#include "OxaBaseServices.h"
#include "OxaGiDrawableManager.h"
#include "db/KoDbDatabase.h"
#include "gs/KoGsManager.h"

#include <vector>

namespace {

// The module's data of every drawing whose graphics model is the given one.
std::vector<OxaDatabaseDataOxaCore*> drawingsOf(const KoGsModel* model)
{
    std::vector<OxaDatabaseDataOxaCore*> found;
    OxaCoreServices* hub = OxaCoreServices::service();
    if (!hub || !model)
        return found;
    std::vector<OxaDatabaseData*> packets;
    hub->getAllDatabaseData(packets);
    // Packets that are not this module's fail the cast and are passed over.
    for (OxaDatabaseData* p : packets)
        if (OxaDatabaseDataOxaCore* data = OxaDatabaseDataOxaCore::cast(p))
            if (data->database() && data->database()->gsModel() == model)
                found.push_back(data);
    return found;
}

} // namespace

OxaGiGeomShareGlobalKoGsModelReactor::OxaGiGeomShareGlobalKoGsModelReactor()
{
    if (KoGsManager* mgr = kogsGetGsManager()) {
        mgr->addModelReactor(this);
        // Stays false when the host had no graphics manager, and then the destructor has nothing
        // to detach.
        m_registered = true;
    }
}

OxaGiGeomShareGlobalKoGsModelReactor::~OxaGiGeomShareGlobalKoGsModelReactor()
{
    if (m_registered && OxaCore::hostAlive())
        if (KoGsManager* mgr = kogsGetGsManager())
            mgr->removeModelReactor(this);
}

bool OxaGiGeomShareGlobalKoGsModelReactor::onSceneGraphRootAdded(KoGsModel* model, KoGiDrawable*)
{
    // Runs for each added root, so the same drawing can be asked again for the same model.
    for (OxaDatabaseDataOxaCore* data : drawingsOf(model))
        data->initGeometryShareGsModelReactor(model);
    return true;
}

bool OxaGiGeomShareGlobalKoGsModelReactor::onSceneGraphRootErased(KoGsModel* model, KoGiDrawable*)
{
    OxaBaseServices* base = OxaBaseServices::service();
    for (OxaDatabaseDataOxaCore* data : drawingsOf(model))
        if (OxaGiDrawableManager* mgr = base ? base->drawableMgr(data->database()) : nullptr)
            mgr->OnGsViewUpdated();
    return true;
}
