// An axis-aligned box in space; empty until a point is added.
#pragma once

#include "ge/KoGeMatrix3d.h"

class KoGeExtents3d {
public:
    KoGeExtents3d() = default;
    KoGeExtents3d(const KoGePoint3d& p1, const KoGePoint3d& p2);

    bool isValid() const { return m_valid; }
    KoGePoint3d minPoint() const { return m_min; }
    KoGePoint3d maxPoint() const { return m_max; }
    void set(const KoGePoint3d& p1, const KoGePoint3d& p2);
    void reset() { m_valid = false; }
    void addPoint(const KoGePoint3d& pnt);
    void addExt(const KoGeExtents3d& ext);
    void expandBy(const KoGeVector3d& vec);
    // The box of the eight transformed corners.
    void transformBy(const KoGeMatrix3d& xfm);
    bool contains(const KoGePoint3d& pnt, const KoGeTol& tol = KoGeContext::gTol) const;
    bool intersects(const KoGeExtents3d& ext, const KoGeTol& tol = KoGeContext::gTol) const;
    KoGePoint3d center() const { return m_min + (m_max - m_min) * 0.5; }

private:
    KoGePoint3d m_min, m_max;
    bool m_valid = false;
};
