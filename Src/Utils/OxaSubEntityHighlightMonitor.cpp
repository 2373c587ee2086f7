#include "Utils/OxaSubEntityHighlightMonitor.h"

#include "App/OxaCoreApp.h"
#include "KoHost.h"
#include "OxaRxClassDecorator.h"
#include "ap/KoApDocManager.h"
#include "ap/KoApDocument.h"

OXACORE_RX_DEFINE(OxaSubEntityHighlightMonitor, KoEdInputPointMonitor, nullptr)
OxaRxClassDecorator gOxaDecoratorOxaSubEntityHighlightMonitor(L"OxaSubEntityHighlightMonitor",
                                                              L"KoEdInputPointMonitor",
                                                              &OxaSubEntityHighlightMonitor::rxInit,
                                                              &OxaSubEntityHighlightMonitor::desc, &_hdllInstance,
                                                              -1, -1);

namespace {

KoEdInputPointManager* currentManager()
{
    if (!kohost::KoHost::exists() || kohost::KoHost::shuttingDown())
        return nullptr;
    KoApDocument* doc = curDoc();
    return doc ? doc->inputPointManager() : nullptr;
}

} // namespace

OxaSubEntityHighlightMonitor::OxaSubEntityHighlightMonitor()
{
    if (KoEdInputPointManager* manager = currentManager()) {
        manager->addPointMonitor(this);
        // Every input point then carries the objects and markers under the cursor.
        manager->turnOnForcedPick();
    }
}

OxaSubEntityHighlightMonitor::~OxaSubEntityHighlightMonitor()
{
    if (KoEdInputPointManager* manager = currentManager()) {
        if (manager->removePointMonitor(this) == Kova::eOk)
            manager->turnOffForcedPick();
    }
}

Kova::ErrorStatus OxaSubEntityHighlightMonitor::monitorInputPoint(const KoEdInputPoint& input,
                                                                  KoEdInputPointMonitorResult&)
{
    if (input.drawContext() && !input.gsSelectionMark().isEmpty()) {
        m_mousePoint = input.computedPoint();
        m_gsMarker = input.gsSelectionMark()[0];
    }
    return Kova::eOk;
}
