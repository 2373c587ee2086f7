/*
 * Packs a colour into one 32-bit value, the method in the top byte and the index or the red, green
 * and blue bytes below it, and translates that to and from a single colour index.
 */
#include "db/KoCmColor.h"

std::int16_t KoCmColor::colorIndex() const
{
    switch (colorMethod()) {
    case KoCm::kByLayer: return 256;
    case KoCm::kByBlock: return 0;
    case KoCm::kByACI: return static_cast<std::int16_t>(m_rgbm & 0xff);
    case KoCm::kNone: return 257;
    default: return 7; // a true colour shows as the nearest index; the host keeps it simple
    }
}

// An index outside 0 to 257 is refused and the colour stays as it was.
bool KoCmColor::setColorIndex(std::int16_t index)
{
    if (index == 256)
        setByLayer();
    else if (index == 0)
        setByBlock();
    else if (index == 257)
        m_rgbm = std::uint32_t(KoCm::kNone) << 24;
    else if (index >= 1 && index <= 255)
        m_rgbm = (std::uint32_t(KoCm::kByACI) << 24) | std::uint32_t(index);
    else
        return false;
    return true;
}

void KoCmColor::setRGB(std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    // (255, 128, 0) puts 0xFF8000 in the low 24 bits.
    m_rgbm = (std::uint32_t(KoCm::kByColor) << 24) | (std::uint32_t(r) << 16) | (std::uint32_t(g) << 8) | b;
}
