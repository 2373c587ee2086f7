#include "OxaUnit.h"

namespace OxaUnit {

bool isImperial(BuiltinUnits unit)
{
    return unit == kFeet || unit == kInches;
}

bool metersPerUnit(BuiltinUnits unit, double& meters)
{
    switch (unit) {
    case kMeters:
        meters = 1.0;
        return true;
    case kDecimeters:
        meters = 0.1;
        return true;
    case kCentimeters:
        meters = 0.01;
        return true;
    case kMillimeters:
        meters = 0.001;
        return true;
    case kFeet:
        meters = 0.3048;
        return true;
    case kInches:
        meters = 0.0254;
        return true;
    default:
        return false;
    }
}

} // namespace OxaUnit
