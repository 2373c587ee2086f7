#include "Grips/OxaGripEditModePointMonitor.h"

#include "App/OxaCoreApp.h"
#include "OxaRxClassDecorator.h"

OXACORE_RX_DEFINE(OxaGripEditModePointMonitor, KoEdInputPointMonitor, nullptr)

OxaRxClassDecorator gOxaDecoratorOxaGripEditModePointMonitor(L"OxaGripEditModePointMonitor",
                                                             L"KoEdInputPointMonitor",
                                                             &OxaGripEditModePointMonitor::rxInit,
                                                             &OxaGripEditModePointMonitor::desc,
                                                             &_hdllInstance, -1, -1);

OxaGripEditModePointMonitor::~OxaGripEditModePointMonitor()
{
    deactivate();
}

Kova::ErrorStatus OxaGripEditModePointMonitor::activate()
{
    if (!m_attachment.isAttached())
        m_attachment.attach(this);
    return Kova::eOk;
}

Kova::ErrorStatus OxaGripEditModePointMonitor::deactivate()
{
    // From the document it joined, whichever is current now.
    m_attachment.detach(this);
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
