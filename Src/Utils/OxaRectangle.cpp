#include "Utils/OxaRectangle.h"

namespace {

// The last pixel of a range, counted wide enough that a rectangle reaching past the 32-bit
// range does not wrap round to the other side.
std::int64_t lastOf(std::int32_t start, std::uint32_t size)
{
    return static_cast<std::int64_t>(start) + static_cast<std::int64_t>(size) - 1;
}

// One axis of the intersection: the first case that holds.
void overlap(std::int32_t a0, std::uint32_t aSize, std::int32_t b0, std::uint32_t bSize, std::int32_t& start,
             std::uint32_t& size)
{
    const std::int64_t a1 = lastOf(a0, aSize), b1 = lastOf(b0, bSize);
    std::int64_t from = 0, to = -1;
    const bool b0InA = a0 <= b0 && b0 <= a1, b1InA = a0 <= b1 && b1 <= a1;
    if (b0InA && b1InA) {
        from = b0;
        to = b1;
    } else if (b0InA) {
        from = b0;
        to = a1;
    } else if (b1InA) {
        from = a0;
        to = b1;
    } else if (b0 <= a0 && a0 <= b1) {
        from = a0;
        to = a1;
    }
    start = static_cast<std::int32_t>(from);
    size = static_cast<std::uint32_t>(to - from + 1);
}

} // namespace

bool OxaRectangle::inside(int px, int py) const
{
    return m_x <= px && px <= lastOf(m_x, m_w) && m_y <= py && py <= lastOf(m_y, m_h);
}

OxaRectangle operator&(const OxaRectangle& a, const OxaRectangle& b)
{
    OxaRectangle r;
    overlap(a.m_x, a.m_w, b.m_x, b.m_w, r.m_x, r.m_w);
    overlap(a.m_y, a.m_h, b.m_y, b.m_h, r.m_y, r.m_h);
    return r;
}
