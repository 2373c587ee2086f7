#include "Utils/OxauInputPoints.h"

#include "ap/KoApDocManager.h"
#include "ap/KoApDocument.h"
#include "ed/select/KoEdInputPointManager.h"

namespace {
KoEdInputPointManager* currentInputPointManager()
{
    KoApDocument* doc = kodocManager() ? kodocManager()->curDocument() : nullptr;
    return doc ? doc->inputPointManager() : nullptr;
}
} // namespace

bool Oxau::addPickingPointMonitor(KoEdInputPointMonitor* monitor)
{
    KoEdInputPointManager* mgr = currentInputPointManager();
    if (!mgr || !monitor)
        return false;
    mgr->addPointMonitor(monitor);
    mgr->turnOnForcedPick();
    return true;
}

void Oxau::removePickingPointMonitor(KoEdInputPointMonitor* monitor)
{
    if (KoEdInputPointManager* mgr = currentInputPointManager()) {
        mgr->removePointMonitor(monitor);
        mgr->turnOffForcedPick();
    }
}
