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
    kSquareMeters = 55,
    kSquareFeet = 56,
    kCubicMeters = 96,
    kCubicFeet = 130,
};

// Feet and inches; every other unit counts as metric.
OXABASE_EXPORT bool isImperial(BuiltinUnits unit);
// The length of one unit in metres; false for a number that names no unit of length.
OXABASE_EXPORT bool metersPerUnit(BuiltinUnits unit, double& meters);

// The unit's name in the plural ("millimeters"), or in the singular; empty for a number that
// names no unit.
OXABASE_EXPORT const wchar_t* pluralName(BuiltinUnits unit, bool plural);
// The unit's short form ("mm", "SF"); form 0 is the one shown after values, and count 1 the
// form for a single value. Empty for a number that names no unit.
OXABASE_EXPORT const wchar_t* localizedAbbreviation(BuiltinUnits unit, int form, int count);

} // namespace OxaUnit
