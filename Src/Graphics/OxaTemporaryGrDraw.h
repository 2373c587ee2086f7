// A polyline shown as temporary screen vectors, its points in user coordinates. Its users
// fill the fields directly.
#pragma once

#include "App/OxaCoreExport.h"
#include "ge/KoGeArrays.h"

#include <cstdint>

class OXACORE_EXPORT OxaTemporaryGrDraw {
public:
    // Draws a vector from each point to the next; fewer than two points draw nothing.
    void draw(int colour) const;

    std::int32_t m_highlight = 0; // handed to the host as is
    KoGePoint3dArray m_points;
};
