// Supplies the grips of object anchors; owned by the base library's grip manager once
// registered.
#pragma once

#include "App/OxaCoreExport.h"
#include "OxaGripManager.h"

class OXACORE_EXPORT OxaGripFactoryObjAnchor : public OxaGripFactory {
public:
    OxaGripFactoryObjAnchor() = default;
    ~OxaGripFactoryObjAnchor() override = default;
};
