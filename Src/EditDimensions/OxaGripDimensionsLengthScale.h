// A length grip dimension labelled as scaled: the host's pixel scale is spaced by a factor and
// the value is shown multiplied by the dimension scale factor.
#pragma once

#include "EditDimensions/OxaGripDimensionsLength.h"

// Both request overrides call the base first and then style the dimension it holds. The two
// factors are set at construction and have no setter, so another scale needs a new set.
class OXACORE_EXPORT OxaGripDimensionsLengthScale : public OxaGripDimensionsLength {
    OXACORE_RX_DECLARE(OxaGripDimensionsLengthScale);

    OxaGripDimensionsLengthScale(OxaGrip* grip, OxaRefPtr<OxaGripDimSetValue> setValue, const KoGePoint3d& start,
                                 const KoGePoint3d& end, const KoGeVector3d& direction, const KoGeVector3d& normal,
                                 const KoGeVector3d& viewDir, double offset, double dimScale, double spacingFactor,
                                 short baseArg, short editFlags);
    OxaGripDimensionsLengthScale(OxaGrip* grip, OxaRefPtr<OxaGripDimSetValue> setValue, const KoGePoint3d& start,
                                 const KoGeVector3d& direction, const KoGeVector3d& normal,
                                 const KoGeVector3d& viewDir, double offset, double dimScale, double spacingFactor,
                                 short baseArg, short editFlags);

    // The scale passed in is the plain one; the override multiplies it by the spacing factor
    // itself, so a caller must not do so beforehand.
    Kova::ErrorStatus getHoverDimensions(const KoDbObjectId& entId, double scale,
                                         KoArray<KoDbDimData*>& dims) override;
    Kova::ErrorStatus getHotDimensions(const KoDbObjectId& entId, double scale, KoArray<KoDbDimData*>& dims) override;

    // Accepts null and then does nothing.
    void setDimProperties(OxaEditDimensionLength* dim);

    double dimensionScale() const { return m_dimScale; }
    double spacingFactor() const { return m_spacingFactor; }

private:
    // Multiplies the displayed value only.
    double m_dimScale;
    // Multiplies the scale of each hover and hot request; 1 leaves the base spacing as it is.
    double m_spacingFactor;
};
