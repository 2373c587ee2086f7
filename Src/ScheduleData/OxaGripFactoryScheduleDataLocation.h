// Supplies the grip at an entity's schedule-data location override; owned by the base
// library's grip manager once registered.
#pragma once

#include "App/OxaCoreExport.h"
#include "OxaGripManager.h"

class OXACORE_EXPORT OxaGripFactoryScheduleDataLocation : public OxaGripFactory {
public:
    OxaGripFactoryScheduleDataLocation();
    ~OxaGripFactoryScheduleDataLocation() override;

    // No grip for an entity without override; a failing lookup's status is passed on.
    Kova::ErrorStatus createGrips(const OxaDbEntity* entity, double gripSize, const KoGeVector3d& viewDir,
                                  OxaGripPointArray2& grips) override;
    void supportsGripTypes(KoArray<KoRxClass*>& gripTypes) const override;
};
