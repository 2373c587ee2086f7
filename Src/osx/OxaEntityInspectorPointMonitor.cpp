/*
 * Reports success for each input point without reading the point or writing to the result.
 */
#include "osx/OxaEntityInspectorPointMonitor.h"

OxaEntityInspectorPointMonitor::OxaEntityInspectorPointMonitor() = default;
OxaEntityInspectorPointMonitor::~OxaEntityInspectorPointMonitor() = default;

Kova::ErrorStatus OxaEntityInspectorPointMonitor::monitorInputPoint(const KoEdInputPoint&,
                                                                    KoEdInputPointMonitorResult&)
{
    return Kova::eOk;
}
