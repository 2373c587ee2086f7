/*
 * Keeps an axis-aligned box that grows to hold the points given to it. m_valid tells whether the
 * box holds anything; while it is false the corners have no meaning, and the next addPoint starts
 * the box afresh. The other changes reset or test that flag and then go through addPoint, which
 * keeps m_min at or below m_max on each axis.
 */
#include "ge/KoGeExtents3d.h"

#include <algorithm>

KoGeExtents3d::KoGeExtents3d(const KoGePoint3d& p1, const KoGePoint3d& p2)
{
    set(p1, p2);
}

void KoGeExtents3d::set(const KoGePoint3d& p1, const KoGePoint3d& p2)
{
    // Drops the former box; the two points may come in any order.
    m_valid = false;
    addPoint(p1);
    addPoint(p2);
}

void KoGeExtents3d::addPoint(const KoGePoint3d& pnt)
{
    if (!m_valid) {
        m_min = m_max = pnt;
        m_valid = true;
        return;
    }
    for (unsigned i = 0; i < 3; ++i) {
        m_min[i] = std::min(m_min[i], pnt[i]);
        m_max[i] = std::max(m_max[i], pnt[i]);
    }
}

void KoGeExtents3d::addExt(const KoGeExtents3d& ext)
{
    if (!ext.m_valid)
        return;
    addPoint(ext.m_min);
    addPoint(ext.m_max);
}

// Joins the box with a copy of itself shifted by vec: x from 0 to 1 with a shift of 2 becomes 0 to
// 3, growing on one side.
void KoGeExtents3d::expandBy(const KoGeVector3d& vec)
{
    if (!m_valid)
        return;
    // Both shifted corners are computed before addPoint moves m_min or m_max.
    const KoGePoint3d a = m_min + vec, b = m_max + vec;
    addPoint(a);
    addPoint(b);
}

void KoGeExtents3d::transformBy(const KoGeMatrix3d& xfm)
{
    if (!m_valid)
        return;
    const KoGePoint3d lo = m_min, hi = m_max;
    m_valid = false;
    // The three bits of c choose low or high per axis, so c = 5 is (hi.x, lo.y, hi.z). All eight
    // corners are needed, as a rotation can make any of them extreme.
    for (int c = 0; c < 8; ++c)
        addPoint(xfm * KoGePoint3d(c & 1 ? hi.x : lo.x, c & 2 ? hi.y : lo.y, c & 4 ? hi.z : lo.z));
}

bool KoGeExtents3d::contains(const KoGePoint3d& pnt, const KoGeTol& tol) const
{
    if (!m_valid)
        return false;
    for (unsigned i = 0; i < 3; ++i)
        if (pnt[i] < m_min[i] - tol.equalPoint() || pnt[i] > m_max[i] + tol.equalPoint())
            return false;
    return true;
}

bool KoGeExtents3d::intersects(const KoGeExtents3d& ext, const KoGeTol& tol) const
{
    if (!m_valid || !ext.m_valid)
        return false;
    // One axis with a gap wider than the tolerance is enough to separate the boxes; touching boxes
    // count as intersecting.
    for (unsigned i = 0; i < 3; ++i)
        if (ext.m_max[i] < m_min[i] - tol.equalPoint() || ext.m_min[i] > m_max[i] + tol.equalPoint())
            return false;
    return true;
}
