/*
 * Listens to graphics views and passes their closing and updating on to the drawable managers of
 * the drawings they show. Both callbacks use forDrawingsShown, which matches the view's models
 * against each open drawing's model. The object registers itself when built and unregisters when
 * destroyed.
 */
#include "App/OxaUiGeomShareKoGsReactor.h"

#include "App/OxaHostAlive.h"
#include "OxaBaseServices.h"
#include "OxaDatabaseData.h"
#include "OxaGiDrawableManager.h"
#include "db/KoDbDatabase.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace {

// The drawable managers of the drawings whose models the view shows.
void forDrawingsShown(const KoGsView* view, const std::function<void(OxaGiDrawableManager*)>& visit)
{
    const std::vector<KoGsModel*> models = view->getModelList();
    OxaBaseServices* base = OxaBaseServices::service();
    if (models.empty() || !base)
        return;
    std::vector<OxaDatabaseData*> packets;
    base->getAllDatabaseData(packets);
    for (OxaDatabaseData* p : packets) {
        KoDbDatabase* db = p ? p->database() : nullptr;
        // A drawing counts as shown when its model is in the view's list; packets without a
        // database are passed over.
        if (!db || std::find(models.begin(), models.end(), db->gsModel()) == models.end())
            continue;
        if (OxaGiDrawableManager* mgr = base->drawableMgr(db))
            visit(mgr);
    }
}

} // namespace

OxaUiGeomShareKoGsReactor::OxaUiGeomShareKoGsReactor()
{
    if (KoGsManager* mgr = kogsGetGsManager())
        mgr->gsClassFactory()->addReactor(this);
}

OxaUiGeomShareKoGsReactor::~OxaUiGeomShareKoGsReactor()
{
    // The graphics manager is touched only while the host still runs, as destruction may come
    // during shutdown.
    if (OxaCore::hostAlive())
        if (KoGsManager* mgr = kogsGetGsManager())
            mgr->gsClassFactory()->removeReactor(this);
}

void OxaUiGeomShareKoGsReactor::viewToBeDestroyed(KoGsView* view)
{
    // A null view also gives 0, so this one test covers both cases before the view is used.
    const std::intptr_t viewportId = view ? view->getClientViewInfo().viewportId : 0;
    if (viewportId == 0)
        return;
    forDrawingsShown(view, [viewportId](OxaGiDrawableManager* mgr) { mgr->OnViewportClose(viewportId); });
}

void OxaUiGeomShareKoGsReactor::viewWasUpdated(KoGsView* view, int)
{
    if (!view || view->updatesIgnored())
        return;
    forDrawingsShown(view, [](OxaGiDrawableManager* mgr) { mgr->OnGsViewUpdated(); });
}
