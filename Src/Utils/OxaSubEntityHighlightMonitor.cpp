/*
 * Records where the cursor is and which graphics marker lies under it. The constructor registers
 * the object as a picking-point monitor and the destructor takes it off again; in between,
 * monitorInputPoint stores the latest hit for the accessors to read.
 */
#include "Utils/OxaSubEntityHighlightMonitor.h"

#include "App/OxaCoreApp.h"
#include "OxaRxClassDecorator.h"
#include "Utils/OxauInputPoints.h"

OXACORE_RX_DEFINE(OxaSubEntityHighlightMonitor, KoEdInputPointMonitor, nullptr)
OxaRxClassDecorator gOxaDecoratorOxaSubEntityHighlightMonitor(L"OxaSubEntityHighlightMonitor",
                                                              L"KoEdInputPointMonitor",
                                                              &OxaSubEntityHighlightMonitor::rxInit,
                                                              &OxaSubEntityHighlightMonitor::desc, &_hdllInstance,
                                                              -1, -1);

// Every input point then carries the objects and markers under the cursor.
OxaSubEntityHighlightMonitor::OxaSubEntityHighlightMonitor()
{
    Oxau::addPickingPointMonitor(this);
}

OxaSubEntityHighlightMonitor::~OxaSubEntityHighlightMonitor()
{
    Oxau::removePickingPointMonitor(this);
}

Kova::ErrorStatus OxaSubEntityHighlightMonitor::monitorInputPoint(const KoEdInputPoint& input,
                                                                  KoEdInputPointMonitorResult&)
{
    // Point and marker change together, and only on a hit: over empty space both keep their last
    // values. The marker list must be non-empty before its first element is read.
    if (input.drawContext() && !input.gsSelectionMark().isEmpty()) {
        m_mousePoint = input.computedPoint();
        m_gsMarker = input.gsSelectionMark()[0];
    }
    return Kova::eOk;
}
