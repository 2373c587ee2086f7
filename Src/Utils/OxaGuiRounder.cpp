#include "Utils/OxaGuiRounder.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

OxaGuiRounder::OxaGuiRounder(double digits, double a, double b) : m_first(a), m_factor(1.0)
{
    const double m = std::max(std::fabs(a), std::fabs(b));
    if (!(m > 1e-10)) {
        m_factor = -1.0;
        return;
    }
    const double e = std::floor(digits - std::log10(m));
    // Beyond what a double can hold as a power of ten, nothing is left to cut.
    if (!std::isfinite(e) || std::fabs(e) > 300) {
        m_factor = -1.0;
        return;
    }
    const int n = static_cast<int>(e);
    for (int i = 0; i < std::abs(n); ++i)
        m_factor *= 10.0;
    if (n < 0)
        m_factor = 1.0 / m_factor;
}

double OxaGuiRounder::round(double value) const
{
    if (m_factor == -1.0)
        return value;
    const double r = std::floor(std::fabs(value) * m_factor + 0.5) / m_factor;
    return value >= 0 ? r : -r;
}
