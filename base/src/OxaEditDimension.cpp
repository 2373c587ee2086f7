#include "OxaEditDimension.h"

#include <algorithm>

bool OxaEditDimension::checkRangeValidity(double value) const
{
    if (m_lower && value < *m_lower)
        return false;
    if (m_upper && value > *m_upper)
        return false;
    return true;
}

double OxaEditDimension::processedValue(double value) const
{
    return m_altFactor != 0.0 ? value / m_altFactor : value;
}

void OxaEditDimension::setFlags(std::uint32_t flags)
{
    if (flags & kEditable)
        flags &= ~kEditCleared;
    m_flags = flags;
}

void OxaEditDimension::setNormal(const KoGeVector3d& normal)
{
    if (normal.length() == 0.0) {
        m_normal = KoGeVector3d(0, 0, 1);
        return;
    }
    m_normal = normal.normal();
    m_refNormal = m_normal;
}

int OxaGripDynamicConstraintSwitch::constraintIndexFor(const OxaEditDimension* dim) const
{
    auto it = std::find(m_order.begin(), m_order.end(), dim);
    return it == m_order.end() ? -1 : static_cast<int>(it - m_order.begin());
}
