// Divisions of a length into cells along a string (the bays of a layout grid). A division knows
// the offsets kept free at both ends and fills the inner cell boundaries between two distances.
#pragma once

#include "KoStatus.h"
#include "OxaBaseExport.h"
#include "ge/KoArray.h"
#include "rx/KoRxClass.h"

#include <cstdint>

class OXABASE_EXPORT OxaGeNestedGridDivision : public KoRxObject {
    KORX_DECLARE(OxaGeNestedGridDivision);

    OxaGeNestedGridDivision() = default;
    ~OxaGeNestedGridDivision() override = default;

    double startOffset() const { return m_startOffset; }
    double endOffset() const { return m_endOffset; }
    // Offsets are lengths: a negative or non-finite value is refused (eInvalidInput).
    Kova::ErrorStatus setStartOffset(double offset);
    Kova::ErrorStatus setEndOffset(double offset);

    // How the fill's last distance counts: 0, the cells reach no further than it (the whole
    // string's length); 1, it is not used.
    virtual int lastDistanceMode() const { return m_lastMode; }
    void setLastDistanceMode(int mode) { m_lastMode = mode; }
    // Appends the inner cell boundaries of the nesting level between start and end, in order,
    // none beyond last when the mode is 0 and last is above 0. A division with one level has
    // boundaries at level 0 only.
    virtual Kova::ErrorStatus fillPositions(KoArray<double>& positions, int level, double start, double end,
                                            double last) const;
    // The offsets and mode of another division (eWrongObjectType for another kind of object).
    Kova::ErrorStatus copyFrom(const KoRxObject* other) override;

private:
    double m_startOffset = 0.0;
    double m_endOffset = 0.0;
    int m_lastMode = 0;
};

// Cells of one size repeated along the string. The rest of the length that no whole cell fills
// (the slack) either stays as a last, shorter cell, or is distributed: added to the first cell,
// the last cell and the middle cell (two middle cells for an even count, half each), as the
// distribution flags say, shared evenly between the places flagged; with no place flagged every
// cell takes an even share.
class OXABASE_EXPORT OxaGeNestedGridDivisionRepeat : public OxaGeNestedGridDivision {
    KORX_DECLARE(OxaGeNestedGridDivisionRepeat);

    enum DistributionFlags : std::uint32_t { kSlackAtStart = 1, kSlackAtEnd = 2, kSlackInMiddle = 4, kRounded = 8 };

    OxaGeNestedGridDivisionRepeat() = default;
    ~OxaGeNestedGridDivisionRepeat() override = default;

    double cellSize() const { return m_cellSize; }
    // A size that is not a positive finite number is refused; the size stays then.
    Kova::ErrorStatus setCellSize(double size);
    bool distributeSlack() const { return m_distributeSlack; }
    void setDistributeSlack(bool on) { m_distributeSlack = on; }
    std::uint32_t distributionFlags() const { return m_flags; }
    void setDistributionFlags(std::uint32_t flags) { m_flags = flags; }

    Kova::ErrorStatus fillPositions(KoArray<double>& positions, int level, double start, double end,
                                    double last) const override;
    Kova::ErrorStatus copyFrom(const KoRxObject* other) override;

private:
    double m_cellSize = 1.0;
    bool m_distributeSlack = false;
    std::uint32_t m_flags = 0;
};
