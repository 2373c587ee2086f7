#include "OxaScaleInfo.h"

#include <cmath>

namespace {

double sane(double factor)
{
    return std::isfinite(factor) && factor > 0.0 ? factor : 1.0;
}

} // namespace

OxaScaleInfo::OxaScaleInfo(double factor) : m_factor(sane(factor)) {}

OxaScaleInfo::OxaScaleInfo(OxaUnit::BuiltinUnits from, OxaUnit::BuiltinUnits to, const KoDbDatabase*)
    : m_factor(1.0)
{
    double fromMeters = 0.0, toMeters = 0.0;
    if (OxaUnit::metersPerUnit(from, fromMeters) && OxaUnit::metersPerUnit(to, toMeters))
        m_factor = sane(fromMeters / toMeters);
}

bool OxaScaleInfo::isIdentity() const
{
    return std::fabs(m_factor - 1.0) <= 1e-12;
}

KoGeMatrix3d OxaScaleInfo::matrix() const
{
    KoGeMatrix3d m;
    m.setToScaling(m_factor, KoGePoint3d::kOrigin);
    return m;
}
