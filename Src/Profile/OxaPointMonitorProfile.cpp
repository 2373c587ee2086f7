/*
 * Turns each input point into a preview: the world point becomes a point of the profile's plane, a
 * derived monitor answers with a profile of its own making, and that profile is checked, offset
 * and streamed to the viewport. The object registers itself on construction and unregisters on
 * destruction, with m_active keeping the two in balance. A new transform shows from the next input
 * point on, since nothing drawn is kept here.
 */
#include "Profile/OxaPointMonitorProfile.h"

#include "App/OxaCoreApp.h"
#include "OxaGeProfile.h"
#include "OxaRxClassDecorator.h"
#include "OxaStreamKoGi.h"
#include "Utils/OxauCoordinates.h"
#include "Utils/OxauInputPoints.h"
#include "db/KoDbHostApplicationServices.h"
#include "gi/KoGiWorldDraw.h"

OXACORE_RX_DEFINE(OxaPointMonitorProfile, KoEdInputPointMonitor, nullptr)
OxaRxClassDecorator gOxaDecoratorOxaPointMonitorProfile(L"OxaPointMonitorProfile", L"KoEdInputPointMonitor",
                                                        &OxaPointMonitorProfile::rxInit,
                                                        &OxaPointMonitorProfile::desc, &_hdllInstance, -1, -1);

OxaPointMonitorProfile::OxaPointMonitorProfile()
{
    m_invalidMessage.LoadString(GetOxaCoreAppName(), 24069);
    activate();
}

OxaPointMonitorProfile::~OxaPointMonitorProfile()
{
    deactivate();
}

void OxaPointMonitorProfile::activate()
{
    // The result of the registration is kept, so a refused one can be tried again by a later call
    // and is not undone by deactivate().
    if (!m_active)
        m_active = Oxau::addPickingPointMonitor(this);
}

void OxaPointMonitorProfile::deactivate()
{
    if (!m_active)
        return;
    Oxau::removePickingPointMonitor(this);
    m_active = false;
}

void OxaPointMonitorProfile::setTransformEcsToWcs(const KoGeMatrix3d& ecsToWcs)
{
    m_ecsToWcs = ecsToWcs;
}

Kova::ErrorStatus OxaPointMonitorProfile::monitorInputPoint(const KoEdInputPoint& input,
                                                            KoEdInputPointMonitorResult& output)
{
    KoGiViewportDraw* draw = input.drawContext();
    if (!draw)
        return Kova::eOk;
    KoGePoint2d at;
    OxaGeProfile* shown = profile(cursorToProfilePoint(input.rawPoint(), at));
    if (!shown)
        return Kova::eOk;
    // Judged before the offset below replaces the profile, so colour and tooltip speak of the
    // profile itself and not of its enlarged copy.
    const bool valid = shown->isValidProfile(false);
    if (!valid)
        output.setAdditionalTooltipString(m_invalidMessage.GetString());
    // A pixel outside, so that the preview does not hide under the linework it follows.
    if (OxaGeProfile* offset = shown->offsetUniform(Oxau::pixelSize(), false, true)) {
        delete shown;
        shown = offset;
    }
    OxaStreamKoGi stream(kodbHostApplicationServices()->workingDatabase(), draw, &draw->geometry());
    stream.pushColor(valid ? 3 : 1);
    stream.pushXform(m_ecsToWcs);
    shown->streamAsCurves(stream);
    stream.popXform();
    stream.popColor();
    delete shown;
    return Kova::eOk;
}
