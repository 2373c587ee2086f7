// The product's built-in units of length, by the numbers drawings store them with.
#pragma once

#include "OxaBaseExport.h"

namespace OxaUnit {

enum BuiltinUnits : int {
    kUnitNone = 0,
    // Angles are held in radians.
    kRadians = 8,
    kMeters = 2,
    kDecimeters = 23,
    kCentimeters = 24,
    kMillimeters = 25,
    kFeet = 30,
    kInches = 31,
};

// Feet and inches; every other unit counts as metric.
OXABASE_EXPORT bool isImperial(BuiltinUnits unit);
// The length of one unit in metres; false for a number that names no unit of length.
OXABASE_EXPORT bool metersPerUnit(BuiltinUnits unit, double& meters);

} // namespace OxaUnit
