#include "OxaUnit.h"
#include "OxaUnitVar.h"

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

bool OxaUnitVar::ConvertTo(OxaUnit::BuiltinUnits unit, double& value) const
{
    double a = 0, b = 0;
    if (!OxaUnit::metersPerUnit(m_type.unit(), a) || !OxaUnit::metersPerUnit(unit, b))
        return false;
    value = m_value * a / b;
    return true;
}
