// Outlines of profiles shown in the drag image of a grip, in red, placed by the entity's
// coordinate system. The object owns the profiles it is given.
#pragma once

#include "App/OxaCoreExport.h"
#include "App/OxaCoreRxClass.h"
#include "OxaGripAdditionalGraphics.h"

#include <vector>

class OxaGeProfile;

class OXACORE_EXPORT OxaGripAdditionalGraphicsProfile : public OxaGripAdditionalGraphics {
    OXACORE_RX_DECLARE(OxaGripAdditionalGraphicsProfile);

    OxaGripAdditionalGraphicsProfile() = default;
    ~OxaGripAdditionalGraphicsProfile() override;

    // The drag image only.
    bool worksWith(KoDbGripOperations::DrawType type) const override;
    void draw(const KoDbObjectId& entId, OxaStreamKova* stream) override;
    Kova::ErrorStatus init(const OxaDbEntity* entity) override;

    // Takes the profile over; null is ignored.
    void addProfile(OxaGeProfile* profile);
    // Deletes every profile held.
    void clearProfiles();
    const std::vector<OxaGeProfile*>& profiles() const { return m_profiles; }

private:
    std::vector<OxaGeProfile*> m_profiles;
};
