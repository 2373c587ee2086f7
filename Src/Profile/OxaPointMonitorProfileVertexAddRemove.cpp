/*
 * Tries the cursor point on a clone of each candidate and hands back the one clone that won, so
 * the candidates themselves are not changed.
 */
#include "Profile/OxaPointMonitorProfileVertexAddRemove.h"

#include "App/OxaCoreApp.h"
#include "OxaGeProfile.h"
#include "OxaRxClassDecorator.h"

#include <limits>

OXACORE_RX_DEFINE(OxaPointMonitorProfileVertexAddRemove, OxaPointMonitorProfile, nullptr)
OxaRxClassDecorator gOxaDecoratorOxaPointMonitorProfileVertexAddRemove(
    L"OxaPointMonitorProfileVertexAddRemove", L"OxaPointMonitorProfile",
    &OxaPointMonitorProfileVertexAddRemove::rxInit, &OxaPointMonitorProfileVertexAddRemove::desc, &_hdllInstance, -1,
    -1);

OxaPointMonitorProfileVertexAddRemove::OxaPointMonitorProfileVertexAddRemove() = default;
OxaPointMonitorProfileVertexAddRemove::~OxaPointMonitorProfileVertexAddRemove() = default;

OxaGeProfile* OxaPointMonitorProfileVertexAddRemove::profile(KoGePoint2d& point)
{
    // Carried from candidate to candidate as the distance to beat: with segments 5, 8 and 2 away,
    // the first clone is kept, the second deleted, and the third replaces the first. Starting at
    // the largest double lets the first one win at any ordinary distance.
    double best = std::numeric_limits<double>::max();
    OxaGeProfile* result = nullptr;
    for (const OxaGeProfile* candidate : m_profiles) {
        if (!candidate)
            continue;
        OxaGeProfile* copy = candidate->clone();
        if (copy->addVertexToClosestSegment(point, best)) {
            delete result;
            result = copy;
        } else {
            delete copy;
        }
    }
    return result;
}
