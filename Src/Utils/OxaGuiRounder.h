// Cuts values to as many significant digits as the size of a value range allows.
#pragma once

#include "App/OxaCoreExport.h"

class OXACORE_EXPORT OxaGuiRounder {
public:
    // The factor keeps digits places below the order of the larger of |a| and |b|; a range
    // of about zero rounds nothing.
    OxaGuiRounder(double digits, double a, double b);
    // Half away from zero at the factor's place.
    double round(double value) const;
    double factor() const { return m_factor; }

private:
    double m_first;
    double m_factor;
};
