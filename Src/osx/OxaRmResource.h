// Switches the resource module for a scope elsewhere. Here every numbered string names its
// resource module itself, so there is nothing to switch.
#pragma once

#include "App/OxaCoreExport.h"
#include "win/KoWinTypes.h"

class OXACORE_EXPORT OxaRmResource {
public:
    explicit OxaRmResource(const wchar_t* moduleName);
    explicit OxaRmResource(HINSTANCE module);
    ~OxaRmResource();
    OxaRmResource(const OxaRmResource&) = delete;
    OxaRmResource& operator=(const OxaRmResource&) = delete;
};
