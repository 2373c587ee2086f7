// Reals made into integers. A real from a drawing, a script or a reply may be NaN, infinite or far
// beyond any integer, and converting such a value is undefined: these conversions prove the range
// first.
#pragma once

#include <cmath>
#include <limits>
#include <type_traits>

namespace kohost {

// A count (chords, steps, panels) from a real already rounded as the caller wants: kept within
// [lo, hi], NaN giving lo. The upper bound is what keeps a damaged value from hanging a loop.
template <class I>
constexpr I clampedCount(double v, I lo, I hi)
{
    static_assert(std::is_integral_v<I>);
    if (!(v > static_cast<double>(lo)))
        return lo;
    if (!(v < static_cast<double>(hi)))
        return hi;
    return static_cast<I>(v);
}

// A real stored in an integer field: truncated as a cast would, beyond the type's range saturated
// at its bound, NaN giving 0.
template <class I>
constexpr I saturatingCast(double v)
{
    static_assert(std::is_integral_v<I>);
    using L = std::numeric_limits<I>;
    if (v != v)
        return 0;
    // The bounds as reals: the lowest is a power of two (exact), the highest rounds up to one, so
    // anything below it fits.
    if (v <= static_cast<double>(L::lowest()))
        return L::lowest();
    if (v >= static_cast<double>(L::max()))
        return L::max();
    return static_cast<I>(v);
}

} // namespace kohost
