// Located objects shaped by a plane profile: the profile lies in the XY plane of the object's
// own coordinate system, and each of its segments may be shown or hidden.
#pragma once

#include "OxaDbGeo.h"
#include "OxaGeProfile.h"

#include <memory>

class OXABASE_EXPORT OxaDbProfileGeo : public OxaDbGeo {
    KORX_DECLARE(OxaDbProfileGeo);

    OxaDbProfileGeo() = default;
    ~OxaDbProfileGeo() override;

    // The profile; null before one is set.
    const OxaGeProfile* baseProfilePtr() const;
    // The profile to change: null as well while the object is not open for write.
    OxaGeProfile* baseProfileForWrite();
    Kova::ErrorStatus setBaseProfile(const OxaGeProfile& profile);

    // The visible segments of the profile, placed by the object's coordinate system.
    void drawRepresentation(OxaStreamKova* stream, OxaDispRepKind rep) override;
    // Also the profile's rings with their vertices, in the object's own coordinates.
    void list() const override;

    KODB_DECLARE_FILING()

private:
    std::unique_ptr<OxaGeProfile> m_profile;
};
