// How much a drawing's lengths grow when it is rescaled: one uniform factor, applied about the
// world origin.
#pragma once

#include "OxaBaseExport.h"
#include "OxaUnit.h"
#include "ge/KoGeMatrix3d.h"
#include "ge/KoGePoint3d.h"

class KoDbDatabase;

class OXABASE_EXPORT OxaScaleInfo {
public:
    explicit OxaScaleInfo(double factor = 1.0);
    // Lengths given in "from" units re-expressed in "to" units; a unit that is no length (or
    // a factor that is not a positive number) leaves lengths as they are.
    OxaScaleInfo(OxaUnit::BuiltinUnits from, OxaUnit::BuiltinUnits to, const KoDbDatabase* db);

    double uniformScale() const { return m_factor; }
    double xFactor() const { return m_factor; }
    bool isIdentity() const;
    KoGeMatrix3d matrix() const;
    KoGePoint3d scaled(const KoGePoint3d& point) const { return matrix() * point; }

private:
    double m_factor;
};
