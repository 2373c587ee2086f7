// A rectangle of pixels: the integer points x to x + width - 1 and y to y + height - 1.
#pragma once

#include "App/OxaCoreExport.h"

#include <cstdint>

class OXACORE_EXPORT OxaRectangle {
public:
    OxaRectangle() = default;
    OxaRectangle(int x, int y, unsigned int width, unsigned int height) : m_x(x), m_y(y), m_w(width), m_h(height) {}
    virtual ~OxaRectangle() = default;

    int x() const { return m_x; }
    int y() const { return m_y; }
    unsigned int width() const { return m_w; }
    unsigned int height() const { return m_h; }
    bool empty() const { return m_w == 0 || m_h == 0; }
    bool inside(int px, int py) const;

    // The pixels both cover; an axis without overlap starts at 0 with size 0.
    friend OXACORE_EXPORT OxaRectangle operator&(const OxaRectangle& a, const OxaRectangle& b);

private:
    std::int32_t m_x = 0;
    std::int32_t m_y = 0;
    std::uint32_t m_w = 0;
    std::uint32_t m_h = 0;
};
