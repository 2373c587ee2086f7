// An RGB colour of the user interface.
#pragma once

#include "App/OxaCoreExport.h"

// Holds a colour as three bytes without an alpha channel. There are no setters, so a colour
// changes only by assigning a whole one; the default is black, and equality compares all three
// channels.
class OXACORE_EXPORT OxaColor {
public:
    OxaColor() = default;
    OxaColor(unsigned char red, unsigned char green, unsigned char blue) : m_r(red), m_g(green), m_b(blue) {}
    virtual ~OxaColor() = default;

    unsigned char r() const { return m_r; }
    unsigned char g() const { return m_g; }
    unsigned char b() const { return m_b; }

    friend bool operator==(const OxaColor& a, const OxaColor& b)
    {
        return a.m_r == b.m_r && a.m_g == b.m_g && a.m_b == b.m_b;
    }
    friend bool operator!=(const OxaColor& a, const OxaColor& b) { return !(a == b); }

private:
    unsigned char m_r = 0;
    unsigned char m_g = 0;
    unsigned char m_b = 0;
};
