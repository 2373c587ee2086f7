#include "Utils/OxauInputPoints.h"

#include "Constraint/OxaDocInputAttachment.h"
#include "ed/select/KoEdInputPointManager.h"

#include <map>

namespace {

// Where each picking monitor was added: it leaves that document's manager, not whichever
// document is current when it goes.
std::map<const KoEdInputPointMonitor*, OxaDocInputAttachment>& attachments()
{
    static std::map<const KoEdInputPointMonitor*, OxaDocInputAttachment> map;
    return map;
}

} // namespace

bool Oxau::addPickingPointMonitor(KoEdInputPointMonitor* monitor)
{
    if (!monitor)
        return false;
    auto& map = attachments();
    if (map.count(monitor))
        return false;
    OxaDocInputAttachment attachment;
    if (!attachment.attach(monitor))
        return false;
    if (KoEdInputPointManager* mgr = attachment.manager())
        mgr->turnOnForcedPick();
    map.emplace(monitor, attachment);
    return true;
}

void Oxau::removePickingPointMonitor(KoEdInputPointMonitor* monitor)
{
    auto& map = attachments();
    auto it = map.find(monitor);
    if (it == map.end())
        return;
    OxaDocInputAttachment attachment = it->second;
    map.erase(it);
    // A closed document took its manager, and the monitor's forced pick, with it.
    KoEdInputPointManager* mgr = attachment.manager();
    if (attachment.detach(monitor) && mgr)
        mgr->turnOffForcedPick();
}
