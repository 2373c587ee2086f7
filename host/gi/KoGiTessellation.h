// How finely curves are cut into chords, shared by recording and projection.
#pragma once

#include <cmath>

namespace kohost::gi {

// Chords for a sweep (radians) of a curve of the given radius so that no
// chord strays more than `deviation` from it: at least 8, at most maxCount;
// non-finite input gives 8.
inline int chordCount(double sweep, double radius, double deviation, int maxCount)
{
    if (!(radius > deviation) || !(deviation > 0.0) || !std::isfinite(sweep) || !std::isfinite(radius))
        return 8;
    const double step = 2.0 * std::acos(1.0 - deviation / radius);
    const double n = std::ceil(std::fabs(sweep) / step);
    if (!(n > 8.0))
        return 8;
    return n < maxCount ? static_cast<int>(n) : maxCount;
}

} // namespace kohost::gi
