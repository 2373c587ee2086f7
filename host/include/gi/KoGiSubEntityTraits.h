// The traits (colour, layer, linetype, ...) that apply to the primitives drawn
// after they are set.
#pragma once

#include "db/KoCmColor.h"
#include "db/KoDb.h"
#include "db/KoDbObjectId.h"
#include "gi/KoGi.h"

#include <cstdint>

// The trait values as one record: what a recording stores with each primitive.
struct KoGiTraitsState {
    std::uint16_t color = 256; // colour index; 256 by layer, 0 by block
    // The full colour: a true colour, or the index above in colour form.
    KoCmColor trueColor;
    KoDbObjectId layerId;
    KoDbObjectId lineTypeId;
    KoDb::LineWeight lineWeight = KoDb::kLnWtByLwDefault;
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

    // Setting an index replaces a true colour; setting a colour by index,
    // layer or block sets the index too.
    virtual void setColor(std::uint16_t color) = 0;
    virtual void setTrueColor(const KoCmColor& color) = 0;
    virtual void setLayer(KoDbObjectId layerId) = 0;
    virtual void setLineType(KoDbObjectId lineTypeId) = 0;
    virtual void setLineWeight(KoDb::LineWeight lineWeight) = 0;
    virtual void setLineTypeScale(double scale) = 0;
    virtual void setThickness(double thickness) = 0;
    virtual void setFillType(KoGiFillType fillType) = 0;
    virtual void setSelectionMarker(KoGsMarker marker) = 0;
    virtual void setTransparency(std::uint8_t alpha) = 0;

    virtual std::uint16_t color() const = 0;
    virtual KoCmColor trueColor() const = 0;
    virtual KoDbObjectId layerId() const = 0;
    virtual KoDbObjectId lineTypeId() const = 0;
    virtual KoDb::LineWeight lineWeight() const = 0;
    virtual double lineTypeScale() const = 0;
    virtual double thickness() const = 0;
    virtual KoGiFillType fillType() const = 0;
    virtual KoGsMarker selectionMarker() const = 0;
    virtual std::uint8_t transparency() const = 0;
};

// The traits a drawable sets for itself in setAttributes.
class KoGiDrawableTraits : public KoGiSubEntityTraits {};
