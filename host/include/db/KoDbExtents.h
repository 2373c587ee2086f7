// Axis-aligned bounding box of points; empty until the first point.
#pragma once

#include "koge.h"
#include "KoStatus.h"

class KoDbExtents {
public:
    KoDbExtents();
    KoDbExtents(const KoGePoint3d& minPt, const KoGePoint3d& maxPt);

    const KoGePoint3d& minPoint() const { return m_min; }
    const KoGePoint3d& maxPoint() const { return m_max; }
    bool isEmpty() const { return m_min.x > m_max.x; }
    Kova::ErrorStatus set(const KoGePoint3d& minPt, const KoGePoint3d& maxPt);
    void addPoint(const KoGePoint3d& p);
    void addExt(const KoDbExtents& e);
    // The box of the transformed corners.
    void transformBy(const KoGeMatrix3d& m);

private:
    KoGePoint3d m_min, m_max;
};
