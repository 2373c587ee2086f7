// Previews the profile a derived monitor computes for the cursor position: green while it is
// valid, red with a warning in the tooltip while it is not. Registered with the current
// document's input points (with forced picking) for its lifetime.
#pragma once

#include "App/OxaCoreExport.h"
#include "App/OxaCoreRxClass.h"
#include "OxaRmCString.h"
#include "ed/select/KoEdInputPointManager.h"
#include "ge/KoGeMatrix3d.h"
#include "ge/KoGePoint2d.h"

class OxaGeProfile;

class OXACORE_EXPORT OxaPointMonitorProfile : public KoEdInputPointMonitor {
    OXACORE_RX_DECLARE(OxaPointMonitorProfile);

    OxaPointMonitorProfile();
    ~OxaPointMonitorProfile() override;

    using KoEdInputPointMonitor::monitorInputPoint;
    Kova::ErrorStatus monitorInputPoint(const KoEdInputPoint& input, KoEdInputPointMonitorResult& output) override;
    // The cursor's raw point (world) as a point of the profile's plane, filled into point.
    virtual KoGePoint2d& cursorToProfilePoint(const KoGePoint3d& rawPoint, KoGePoint2d& point) = 0;
    // Where the profile's plane lies in the world.
    virtual void setTransformEcsToWcs(const KoGeMatrix3d& ecsToWcs);
    // The profile for that point (the caller owns it), or null.
    virtual OxaGeProfile* profile(KoGePoint2d& point) = 0;

    void activate();
    void deactivate();
    bool isActive() const { return m_active; }
    const KoGeMatrix3d& ecsToWcs() const { return m_ecsToWcs; }

private:
    OxaRmCString m_invalidMessage;
    bool m_active = false;
    KoGeMatrix3d m_ecsToWcs;
};
