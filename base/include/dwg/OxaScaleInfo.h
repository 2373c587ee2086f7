// How much a drawing's lengths grow when it is rescaled: one uniform factor, applied about the
// world origin, or the factor of a transform that also places what it scales.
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
    // The transform itself, and as factor how much it stretches lengths (of its x axis).
    explicit OxaScaleInfo(const KoGeMatrix3d& xform);

    // Sizes only: an object scaled by this grows its own sizes (widths, heights, offsets) and
    // stays where it is; its placement is left to a transform of its own.
    bool sizesOnly() const { return m_sizesOnly; }
    void setSizesOnly(bool on) { m_sizesOnly = on; }

    double uniformScale() const { return m_factor; }
    double xFactor() const { return m_factor; }
    bool isIdentity() const;
    KoGeMatrix3d matrix() const;
    KoGePoint3d scaled(const KoGePoint3d& point) const { return matrix() * point; }

private:
    double m_factor;
    KoGeMatrix3d m_xform; // the scaling by m_factor unless made from a transform
    bool m_sizesOnly = false;
};
