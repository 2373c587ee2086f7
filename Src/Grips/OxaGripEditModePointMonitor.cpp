#include "Grips/OxaGripEditModePointMonitor.h"

#include "App/OxaCoreApp.h"
#include "OxaRxClassDecorator.h"
#include "ap/KoApDocManager.h"
#include "ap/KoApDocument.h"

OXACORE_RX_DEFINE(OxaGripEditModePointMonitor, KoEdInputPointMonitor, nullptr)

OxaRxClassDecorator gOxaDecoratorOxaGripEditModePointMonitor(L"OxaGripEditModePointMonitor",
                                                             L"KoEdInputPointMonitor",
                                                             &OxaGripEditModePointMonitor::rxInit,
                                                             &OxaGripEditModePointMonitor::desc,
                                                             &_hdllInstance, -1, -1);

namespace {

KoEdInputPointManager* currentInputPoints()
{
    KoApDocManager* docs = koDocManagerPtr();
    KoApDocument* doc = docs ? docs->curDocument() : nullptr;
    return doc ? doc->inputPointManager() : nullptr;
}

} // namespace

OxaGripEditModePointMonitor::~OxaGripEditModePointMonitor()
{
    deactivate();
}

Kova::ErrorStatus OxaGripEditModePointMonitor::activate()
{
    if (m_registered)
        return Kova::eOk;
    if (KoEdInputPointManager* points = currentInputPoints())
        m_registered = points->addPointMonitor(this) == Kova::eOk;
    return Kova::eOk;
}

Kova::ErrorStatus OxaGripEditModePointMonitor::deactivate()
{
    if (!m_registered)
        return Kova::eOk;
    if (KoEdInputPointManager* points = currentInputPoints())
        m_registered = points->removePointMonitor(this) != Kova::eOk;
    return Kova::eOk;
}

Kova::ErrorStatus OxaGripEditModePointMonitor::monitorInputPoint(const KoEdInputPoint& input,
                                                                 KoEdInputPointMonitorResult& output)
{
    if (m_modeText.IsEmpty())
        return Kova::eOk;
    // On a line of its own under whatever the host shows already.
    const wchar_t* host = input.tooltipString();
    m_tooltipText = host && *host ? L"\n" : L"";
    m_tooltipText += m_modeText;
    output.setAdditionalTooltipString(m_tooltipText);
    return Kova::eOk;
}
