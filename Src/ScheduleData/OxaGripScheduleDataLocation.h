// The grip at an entity's schedule-data location override. While it is dragged only its arrow
// follows the cursor; the override moves by the whole drag once the drag has ended.
#pragma once

#include "App/OxaCoreExport.h"
#include "App/OxaCoreRxClass.h"
#include "OxaGrip.h"

class OXACORE_EXPORT OxaGripScheduleDataLocation : public OxaGrip {
    OXACORE_RX_DECLARE(OxaGripScheduleDataLocation);

    OxaGripScheduleDataLocation() = default;
    OxaGripScheduleDataLocation(OxaGripFactory* factory, const OxaDbEntity* entity);
    ~OxaGripScheduleDataLocation() override;

    Kova::ErrorStatus move(OxaDbEntity* entity, const KoGeVector3d& delta) override;
    void dragStatus(OxaDbEntity* entity, KoDbGripOperations::GripStatus status) override;
    OxaGripData* gripData() override;
    KoRxClass* additionalGraphicsDrawObject() override;

    bool dragEnded() const { return m_dragEnded; }

private:
    bool m_dragEnded = false;
};
