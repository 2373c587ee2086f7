// The axis-aligned box around points of a plane.
#pragma once

#include "ge/KoGePoint2d.h"

#include <algorithm>

// Grows to cover each point added; its corners mean nothing until isEmpty() turns false.
class OxaGeBoundBox2d {
public:
    OxaGeBoundBox2d() = default;
    // Any two opposite corners do: (3,1) and (0,4) give min (0,1), max (3,4).
    OxaGeBoundBox2d(const KoGePoint2d& a, const KoGePoint2d& b)
    {
        addPoint(a);
        addPoint(b);
    }

    void addPoint(const KoGePoint2d& p)
    {
        // The first point replaces both corners, so their initial values never stretch the box.
        if (m_empty) {
            m_min = m_max = p;
            m_empty = false;
            return;
        }
        m_min.set(std::min(m_min.x, p.x), std::min(m_min.y, p.y));
        m_max.set(std::max(m_max.x, p.x), std::max(m_max.y, p.y));
    }
    bool isEmpty() const { return m_empty; }
    const KoGePoint2d& minPoint() const { return m_min; }
    const KoGePoint2d& maxPoint() const { return m_max; }

private:
    KoGePoint2d m_min, m_max;
    bool m_empty = true;
};
