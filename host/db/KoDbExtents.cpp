#include "db/KoDbExtents.h"

#include <algorithm>

KoDbExtents::KoDbExtents() : m_min(1e300, 1e300, 1e300), m_max(-1e300, -1e300, -1e300) {}

KoDbExtents::KoDbExtents(const KoGePoint3d& minPt, const KoGePoint3d& maxPt) : KoDbExtents()
{
    set(minPt, maxPt);
}

Kova::ErrorStatus KoDbExtents::set(const KoGePoint3d& minPt, const KoGePoint3d& maxPt)
{
    if (minPt.x > maxPt.x || minPt.y > maxPt.y || minPt.z > maxPt.z)
        return Kova::eInvalidExtents;
    m_min = minPt;
    m_max = maxPt;
    return Kova::eOk;
}

void KoDbExtents::addPoint(const KoGePoint3d& p)
{
    m_min.set(std::min(m_min.x, p.x), std::min(m_min.y, p.y), std::min(m_min.z, p.z));
    m_max.set(std::max(m_max.x, p.x), std::max(m_max.y, p.y), std::max(m_max.z, p.z));
}

void KoDbExtents::addExt(const KoDbExtents& e)
{
    if (e.isEmpty())
        return;
    addPoint(e.m_min);
    addPoint(e.m_max);
}

void KoDbExtents::transformBy(const KoGeMatrix3d& m)
{
    if (isEmpty())
        return;
    const KoGePoint3d a = m_min, b = m_max;
    *this = KoDbExtents();
    for (int i = 0; i < 8; ++i) {
        KoGePoint3d p((i & 1) ? b.x : a.x, (i & 2) ? b.y : a.y, (i & 4) ? b.z : a.z);
        addPoint(p.transformBy(m));
    }
}
