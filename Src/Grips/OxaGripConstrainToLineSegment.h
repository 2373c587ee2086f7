// Keeps a dragged grip on the segment between two points; a point mapped onto either end is a
// limit and, with that end's snap on, puts the grip back onto its base point.
#pragma once

#include "Grips/OxaGripConstrainToLinearEnt.h"

class KoGeLineSeg3d;

class OXACORE_EXPORT OxaGripConstrainToLineSegment : public OxaGripConstrainToLinearEnt {
    OXACORE_RX_DECLARE(OxaGripConstrainToLineSegment);

    OxaGripConstrainToLineSegment(OxaGrip* grip, const KoGePoint3d& start, const KoGePoint3d& end,
                                  const KoGeVector3d& normal);
    OxaGripConstrainToLineSegment(OxaGrip* grip, const KoGePoint3d& start, const KoGePoint3d& end);

    // Builds the segment (equal ends give a unit segment along x) and, when the grip's base
    // point is set then, the working plane of the normal.
    void init() override;

    const KoGePoint3d& startPoint() const { return m_start; }
    const KoGePoint3d& endPoint() const { return m_end; }
    const KoGeLineSeg3d* segment() const;

    bool snapAtStart() const { return m_snapAtStart; }
    void setSnapAtStart(bool on) { m_snapAtStart = on; }
    bool snapAtEnd() const { return m_snapAtEnd; }
    void setSnapAtEnd(bool on) { m_snapAtEnd = on; }

protected:
    bool isAtLimit(const KoGePoint3d& point) const override;
    bool snapsToBasePoint(const KoGePoint3d& point) const override;
    bool drawsCoincidentProjection() const override { return true; }

private:
    KoGePoint3d m_start;
    KoGePoint3d m_end;
    bool m_snapAtStart = true;
    bool m_snapAtEnd = true;
};
