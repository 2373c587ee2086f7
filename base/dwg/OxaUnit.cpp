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

namespace {

struct UnitNames {
    BuiltinUnits unit;
    const wchar_t* singular;
    const wchar_t* plural;
    const wchar_t* abbreviation;
};

constexpr UnitNames kNames[] = {
    {kMeters, L"meter", L"meters", L"m"},
    {kDecimeters, L"decimeter", L"decimeters", L"dm"},
    {kCentimeters, L"centimeter", L"centimeters", L"cm"},
    {kMillimeters, L"millimeter", L"millimeters", L"mm"},
    {kFeet, L"foot", L"feet", L"'"},
    {kInches, L"inch", L"inches", L"\""},
    {kSquareMeters, L"square meter", L"square meters", L"m\u00B2"},
    {kSquareFeet, L"square foot", L"square feet", L"SF"},
    {kCubicMeters, L"cubic meter", L"cubic meters", L"m\u00B3"},
    {kCubicFeet, L"cubic foot", L"cubic feet", L"CF"},
};

const UnitNames* namesOf(BuiltinUnits unit)
{
    for (const UnitNames& n : kNames)
        if (n.unit == unit)
            return &n;
    return nullptr;
}

} // namespace

const wchar_t* pluralName(BuiltinUnits unit, bool plural)
{
    const UnitNames* n = namesOf(unit);
    return n ? (plural ? n->plural : n->singular) : L"";
}

const wchar_t* localizedAbbreviation(BuiltinUnits unit, int, int)
{
    const UnitNames* n = namesOf(unit);
    return n ? n->abbreviation : L"";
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
