// A value together with the unit it is counted in.
#pragma once

#include "OxaBaseExport.h"
#include "OxaUnit.h"

class OXABASE_EXPORT OxaUnitType {
public:
    explicit OxaUnitType(OxaUnit::BuiltinUnits unit = OxaUnit::kUnitNone, int kind = 1)
        : m_unit(unit), m_kind(kind)
    {
    }
    OxaUnit::BuiltinUnits unit() const { return m_unit; }
    int kind() const { return m_kind; }

private:
    OxaUnit::BuiltinUnits m_unit;
    int m_kind;
};

class OXABASE_EXPORT OxaUnitVar {
public:
    explicit OxaUnitVar(double value = 0.0, const OxaUnitType& type = OxaUnitType(), int mode = 1)
        : m_value(value), m_type(type), m_mode(mode)
    {
    }
    double GetValue() const { return m_value; }
    const OxaUnitType& unitType() const { return m_type; }
    int mode() const { return m_mode; }
    // The value counted in the unit; false (value unchanged) when either unit is no unit of length.
    bool ConvertTo(OxaUnit::BuiltinUnits unit, double& value) const;

private:
    double m_value;
    OxaUnitType m_type;
    int m_mode;
};
