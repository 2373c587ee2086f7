// Supplies the grips of schedule-data locations; owned by the base library's grip manager
// once registered.
#pragma once

#include "App/OxaCoreExport.h"
#include "OxaGripManager.h"

class OXACORE_EXPORT OxaGripFactoryScheduleDataLocation : public OxaGripFactory {
public:
    OxaGripFactoryScheduleDataLocation() = default;
    ~OxaGripFactoryScheduleDataLocation() override = default;
};
