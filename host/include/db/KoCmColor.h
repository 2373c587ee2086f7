// Colour of an entity or layer: by layer, by block, a colour index or a true colour.
#pragma once

#include <cstdint>
#include <string>

namespace KoCm {
enum ColorMethod : std::uint8_t { kByLayer = 0xC0, kByBlock = 0xC1, kByColor = 0xC2, kByACI = 0xC3, kNone = 0xC8 };
}

class KoCmColor {
public:
    KoCmColor() = default;

    KoCm::ColorMethod colorMethod() const { return static_cast<KoCm::ColorMethod>(m_rgbm >> 24); }
    bool isByLayer() const { return colorMethod() == KoCm::kByLayer; }
    bool isByBlock() const { return colorMethod() == KoCm::kByBlock; }
    bool isByColor() const { return colorMethod() == KoCm::kByColor; }
    bool isByACI() const { return colorMethod() == KoCm::kByACI; }
    bool isNone() const { return colorMethod() == KoCm::kNone; }

    // Index 0 is by block, 256 by layer, 257 none; 1..255 are palette colours.
    std::int16_t colorIndex() const;
    bool setColorIndex(std::int16_t index);
    void setRGB(std::uint8_t r, std::uint8_t g, std::uint8_t b);
    void setByLayer() { m_rgbm = std::uint32_t(KoCm::kByLayer) << 24; }
    void setByBlock() { m_rgbm = std::uint32_t(KoCm::kByBlock) << 24; }
    std::uint8_t red() const { return std::uint8_t(m_rgbm >> 16); }
    std::uint8_t green() const { return std::uint8_t(m_rgbm >> 8); }
    std::uint8_t blue() const { return std::uint8_t(m_rgbm); }

    // The packed method and value, as filed.
    std::uint32_t color() const { return m_rgbm; }
    void setColor(std::uint32_t packed) { m_rgbm = packed; }

    const std::wstring& colorName() const { return m_name; }
    const std::wstring& bookName() const { return m_book; }
    void setNames(const std::wstring& name, const std::wstring& book = L"")
    {
        m_name = name;
        m_book = book;
    }

    friend bool operator==(const KoCmColor& a, const KoCmColor& b) { return a.m_rgbm == b.m_rgbm; }

private:
    std::uint32_t m_rgbm = std::uint32_t(KoCm::kByLayer) << 24;
    std::wstring m_name, m_book;
};
