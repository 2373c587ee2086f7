/*
 * Holds a parameter range whose lower and upper sides may each be bounded or open. Two flags say
 * which stored bounds count, so queries consult them before using the numbers. One tolerance,
 * m_tol, widens the containment, singleton and equality tests.
 */
#include "ge/KoGeInterval.h"

#include <cmath>

KoGeInterval::KoGeInterval(double lower, double upper, double tol) : m_tol(tol)
{
    set(lower, upper);
}

KoGeInterval& KoGeInterval::set(double lower, double upper)
{
    // Puts reversed bounds in order: set(5, 2) gives 2 to 5.
    m_lower = lower < upper ? lower : upper;
    m_upper = lower < upper ? upper : lower;
    m_boundedBelow = m_boundedAbove = true;
    return *this;
}

KoGeInterval& KoGeInterval::set(bool boundedBelow, double bound)
{
    m_boundedBelow = boundedBelow;
    m_boundedAbove = !boundedBelow;
    // Both fields get the number, but the flags make it count on one side.
    m_lower = m_upper = bound;
    return *this;
}

KoGeInterval& KoGeInterval::set()
{
    m_boundedBelow = m_boundedAbove = false;
    m_lower = m_upper = 0.0;
    return *this;
}

// Closes the lower side and leaves the upper as it is; the two are not reordered here as they are
// in set.
KoGeInterval& KoGeInterval::setLower(double lower)
{
    m_lower = lower;
    m_boundedBelow = true;
    return *this;
}

KoGeInterval& KoGeInterval::setUpper(double upper)
{
    m_upper = upper;
    m_boundedAbove = true;
    return *this;
}

// Hands out the raw numbers, which mean nothing on an open side, so check the flags first.
void KoGeInterval::getBounds(double& lower, double& upper) const
{
    lower = m_lower;
    upper = m_upper;
}

double KoGeInterval::length() const
{
    // Returns -1 as a marker when a side is open, so test isBounded before using the result as a
    // length.
    return isBounded() ? m_upper - m_lower : -1.0;
}

bool KoGeInterval::isSingleton() const
{
    return isBounded() && m_upper - m_lower <= m_tol;
}

bool KoGeInterval::contains(double val) const
{
    if (m_boundedBelow && val < m_lower - m_tol)
        return false;
    if (m_boundedAbove && val > m_upper + m_tol)
        return false;
    return true;
}

// Uses this interval's own m_tol and ignores the numbers stored on open sides.
bool KoGeInterval::operator==(const KoGeInterval& other) const
{
    if (m_boundedBelow != other.m_boundedBelow || m_boundedAbove != other.m_boundedAbove)
        return false;
    if (m_boundedBelow && std::fabs(m_lower - other.m_lower) > m_tol)
        return false;
    return !m_boundedAbove || std::fabs(m_upper - other.m_upper) <= m_tol;
}
