// Enumerations shared by the drawing interfaces.
#pragma once

#include <cstdint>

// Why a drawable is being drawn.
enum KoGiRegenType {
    eKoGiRegenTypeInvalid = 0,
    kKoGiStandardDisplay = 2,
    kKoGiHideOrShadeCommand = 3,
    kKoGiShadedDisplay = 4,
    kKoGiForExplode = 5,
    kKoGiSaveWorldDrawForProxy = 6,
    kKoGiForExtents = 7,
};

enum KoGiFillType {
    kKoGiFillAlways = 1,
    kKoGiFillNever = 2,
};

enum KoGiArcType {
    kKoGiArcSimple = 0, // the arc alone
    kKoGiArcSector = 1, // closed through the centre
    kKoGiArcChord = 2,  // closed by the chord
};

enum KoGiDeviationType {
    kKoGiMaxDevForCircle = 0,
    kKoGiMaxDevForCurve = 1,
};

// Selection markers identify the part of a drawable a primitive belongs to.
using KoGsMarker = std::int64_t;
constexpr KoGsMarker kKoGsNullMarker = 0;

// Bits answered by KoGiDrawable::setAttributes.
enum KoGiDrawableFlags : std::uint32_t {
    kKoGiDrawableNone = 0,
    kKoGiDrawableIsAnEntity = 1,
    kKoGiDrawableUsesNesting = 2,
    kKoGiDrawableIsCompoundObject = 4,
    kKoGiDrawableViewIndependentViewportDraw = 8,
    kKoGiDrawableIsInvisible = 16,
};
