#include "OxaScaleInfo.h"

#include <cmath>

namespace {

double sane(double factor)
{
    return std::isfinite(factor) && factor > 0.0 ? factor : 1.0;
}

KoGeMatrix3d scaling(double factor)
{
    KoGeMatrix3d m;
    m.setToScaling(factor, KoGePoint3d::kOrigin);
    return m;
}

} // namespace

OxaScaleInfo::OxaScaleInfo(double factor) : m_factor(sane(factor)), m_xform(scaling(m_factor)) {}

OxaScaleInfo::OxaScaleInfo(const KoGeMatrix3d& xform)
    : m_factor(sane((xform * KoGeVector3d::kXAxis).length())), m_xform(xform)
{
}

OxaScaleInfo::OxaScaleInfo(OxaUnit::BuiltinUnits from, OxaUnit::BuiltinUnits to, const KoDbDatabase*)
    : m_factor(1.0)
{
    double fromMeters = 0.0, toMeters = 0.0;
    if (OxaUnit::metersPerUnit(from, fromMeters) && OxaUnit::metersPerUnit(to, toMeters))
        m_factor = sane(fromMeters / toMeters);
    m_xform = scaling(m_factor);
}

bool OxaScaleInfo::isIdentity() const
{
    return std::fabs(m_factor - 1.0) <= 1e-12 && m_xform.isEqualTo(KoGeMatrix3d::kIdentity);
}

KoGeMatrix3d OxaScaleInfo::matrix() const
{
    return m_xform;
}
