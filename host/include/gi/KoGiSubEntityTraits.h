// The traits (colour, layer, linetype, ...) that apply to the primitives drawn
// after they are set.
#pragma once

#include "gi/KoGi.h"

#include <cstdint>

// A colour given by value rather than by index: 0x00RRGGBB with a flag; an
// unset true colour means "use the colour index".
struct KoGiTrueColor {
    bool isSet = false;
    std::uint8_t red = 0, green = 0, blue = 0;

    static KoGiTrueColor fromRGB(std::uint8_t r, std::uint8_t g, std::uint8_t b) { return {true, r, g, b}; }
    std::uint32_t packed() const { return isSet ? (std::uint32_t(red) << 16) | (std::uint32_t(green) << 8) | blue : 0; }
    bool operator==(const KoGiTrueColor&) const = default;
};

// The trait values as one record: what a recording stores with each primitive.
struct KoGiTraitsState {
    std::uint16_t color = 256; // colour index; 256 by layer, 0 by block
    KoGiTrueColor trueColor;
    // Hundredths of a millimetre; -1 by layer, -2 by block, -3 default.
    int lineWeight = -3;
    double lineTypeScale = 1.0;
    double thickness = 0.0;
    KoGiFillType fillType = kKoGiFillNever;
    KoGsMarker selectionMarker = kKoGsNullMarker;
    std::uint8_t transparency = 0; // 0 opaque .. 255 invisible

    bool operator==(const KoGiTraitsState&) const = default;
};

class KoGiSubEntityTraits {
public:
    virtual ~KoGiSubEntityTraits() = default;

    virtual void setColor(std::uint16_t color) = 0;
    virtual void setTrueColor(const KoGiTrueColor& color) = 0;
    virtual void setLineWeight(int lineWeight) = 0;
    virtual void setLineTypeScale(double scale) = 0;
    virtual void setThickness(double thickness) = 0;
    virtual void setFillType(KoGiFillType fillType) = 0;
    virtual void setSelectionMarker(KoGsMarker marker) = 0;
    virtual void setTransparency(std::uint8_t alpha) = 0;

    virtual std::uint16_t color() const = 0;
    virtual KoGiTrueColor trueColor() const = 0;
    virtual int lineWeight() const = 0;
    virtual double lineTypeScale() const = 0;
    virtual double thickness() const = 0;
    virtual KoGiFillType fillType() const = 0;
    virtual KoGsMarker selectionMarker() const = 0;
    virtual std::uint8_t transparency() const = 0;
};

// The traits a drawable sets for itself in setAttributes.
class KoGiDrawableTraits : public KoGiSubEntityTraits {};
