// The allowed distances of the by-values line constraints: the grip stops only at one of them
// from the locus's reference point, and a tick across the locus marks each. It works on the
// reference point, direction and normal of the constraint it is mixed into.
#pragma once

#include "App/OxaCoreExport.h"
#include "KoStatus.h"
#include "ge/KoArray.h"
#include "ge/KoGePoint3d.h"
#include "ge/KoGeVector3d.h"

#include <cstdint>

class OxaGripConstraint;
class OxaStreamKova;

class OXACORE_EXPORT OxaGripLineValues {
public:
    // Both ticks start offset away from the locus, across it in the locus's plane.
    void setTickOffset(double offset);
    void setTickOffset(double first, double second, const KoGeVector3d& tickVector);
    // Shifts every value by the offset; each call shifts again.
    void setValueOffset(double offset);

    const KoArray<double>& values() const { return m_values; }
    // Whether the value at i was given as zero or positive.
    bool valueSign(int i) const { return m_signs[i] != 0; }
    const KoGeVector3d& tickVector() const { return m_tickVector; }
    double valueOffset() const { return m_valueOffset; }

    bool drawTicks() const { return m_drawTicks; }
    void setDrawTicks(bool on) { m_drawTicks = on; }
    bool drawGuide() const { return m_drawGuide; }
    void setDrawGuide(bool on) { m_drawGuide = on; }
    double tickLength() const { return m_tickLength; }
    void setTickLength(double length) { m_tickLength = length; }

    // Colours of the ticks of values given positive and negative.
    static constexpr short kPositiveTickColor = 253;
    static constexpr short kNegativeTickColor = 1;

protected:
    // The references are the constraint's own fields and live as long as it.
    OxaGripLineValues(const KoArray<double>& values, const KoGePoint3d& reference,
                      const KoGeVector3d& direction, KoGeVector3d* const& normal);

    // Moves a point found on the locus onto the nearest allowed distance; 3 without values.
    Kova::ErrorStatus snapToValue(KoGePoint3d& result) const;
    // The right-angle guide from the cursor's in-plane point to the grip, then the ticks.
    void drawValues(OxaStreamKova* stream, OxaGripConstraint& constraint, const KoGePoint3d& inPlane) const;

private:
    // The direction turned a quarter turn about the normal: across the locus.
    KoGeVector3d across() const;

    bool m_drawTicks = true;
    bool m_drawGuide = true;
    double m_tickLength = 6.0;
    double m_tickOffset1 = 0.0;
    double m_tickOffset2 = 0.0;
    double m_valueOffset = 0.0;
    KoArray<double> m_values;
    KoGeVector3d m_tickVector{0, 0, 0};
    // KoArray<bool> would hand out references to temporaries.
    KoArray<std::uint8_t> m_signs = KoArray<std::uint8_t>(0, 8);

    const KoGePoint3d& m_valuesFrom;
    const KoGeVector3d& m_valuesDir;
    KoGeVector3d* const& m_valuesNormal;
};
