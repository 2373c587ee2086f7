// Previews a candidate profile with a vertex added at the cursor on its segment nearest to
// the cursor, of the candidate whose segment lies nearest. The derived monitor fills the
// candidates (not owned).
#pragma once

#include "Profile/OxaPointMonitorProfile.h"

#include <vector>

class OXACORE_EXPORT OxaPointMonitorProfileVertexAddRemove : public OxaPointMonitorProfile {
    OXACORE_RX_DECLARE(OxaPointMonitorProfileVertexAddRemove);

    OxaPointMonitorProfileVertexAddRemove();
    ~OxaPointMonitorProfileVertexAddRemove() override;

    // A copy of the best candidate with the vertex added (the caller owns it); null without a
    // candidate that takes one.
    OxaGeProfile* profile(KoGePoint2d& point) override;
    std::vector<const OxaGeProfile*>& profiles() { return m_profiles; }
    // Whether the derived command removes vertices rather than adding them.
    virtual bool isRemovingVertices() const = 0;

private:
    std::vector<const OxaGeProfile*> m_profiles;
};
