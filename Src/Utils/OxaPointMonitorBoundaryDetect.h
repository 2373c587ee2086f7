// Picking a closed area inside linework: the user selects the linework, then points into one
// of the areas it encloses while the area under the cursor is previewed.
#pragma once

#include "App/OxaCoreExport.h"
#include "App/OxaCoreRxClass.h"
#include "OxaRmCString.h"
#include "ed/select/KoEdInputPointManager.h"
#include "ge/KoGeMatrix3d.h"
#include "ge/KoGePoint2d.h"

#include <vector>

class OxaGeProfile;

// Previews the candidate area under the cursor, slightly inside it (or slightly outside the
// fall-back area), and says so when there is none. Registered with the current document for
// its lifetime.
class OXACORE_EXPORT OxaPointMonitorBoundaryDetect : public KoEdInputPointMonitor {
    OXACORE_RX_DECLARE(OxaPointMonitorBoundaryDetect);

    OxaPointMonitorBoundaryDetect();
    ~OxaPointMonitorBoundaryDetect() override;

    void activate();
    void deactivate();
    bool isActive() const { return m_active; }

    // Not owned. The first area is only the fall-back: the search starts at the second.
    void setPossibleProfiles(std::vector<OxaGeProfile*>* profiles) { m_profiles = profiles; }
    void setFallBack(bool on) { m_fallBack = on; }
    bool fellBack() const { return m_fellBack; }
    void setRemoveVoids(bool on) { m_removeVoids = on; }
    // The area of the point (user coordinates), the fall-back area or null.
    OxaGeProfile* findProfile(const KoGePoint2d& point);
    OxaGeProfile* foundProfile() const { return m_current; }
    const OxaGeProfile* preview() const { return m_preview; }

    using KoEdInputPointMonitor::monitorInputPoint;
    Kova::ErrorStatus monitorInputPoint(const KoEdInputPoint& input, KoEdInputPointMonitorResult& output) override;

private:
    std::vector<OxaGeProfile*>* m_profiles = nullptr;
    OxaRmCString m_noBoundaryTip;
    bool m_active = false;
    bool m_removeVoids = false;
    bool m_fallBack = true;
    bool m_fellBack = false;
    OxaGeProfile* m_current = nullptr;
    OxaGeProfile* m_preview = nullptr;
    double m_offset;
    KoGeMatrix3d m_wcsToUcs;
    KoGeMatrix3d m_ucsToWcs;
};

namespace Oxau {

// The area (in user coordinates, owned by the caller) that the user points into after
// selecting linework. The prompt's status: 3 with an area, another status as the prompts
// gave it, 0 when nothing encloses an area or the point lies in none. fallBack takes the
// whole enclosed area for a point outside every smaller one, and fellBack tells it happened.
OXACORE_EXPORT int promptForClosedBoundary(OxaGeProfile*& area, const OxaRmCString& selectMessage,
                                           const OxaRmCString& pointMessage, bool fallBack, bool& fellBack);

} // namespace Oxau
