// Keeps a dragged grip on the segment between two points; a point mapped onto either end is a
// limit and, with that end's snap on, puts the grip back onto its base point.
#pragma once

#include "Grips/OxaGripConstraintCursorBased.h"

class KoGeLine3d;
class KoGeLineSeg3d;
class KoGePlane;

class OXACORE_EXPORT OxaGripConstrainToLineSegment : public OxaGripConstraintCursorBased {
    OXACORE_RX_DECLARE(OxaGripConstrainToLineSegment);

    OxaGripConstrainToLineSegment(OxaGrip* grip, const KoGePoint3d& start, const KoGePoint3d& end,
                                  const KoGeVector3d& normal);
    OxaGripConstrainToLineSegment(OxaGrip* grip, const KoGePoint3d& start, const KoGePoint3d& end);
    ~OxaGripConstrainToLineSegment() override;

    // Builds the segment (equal ends give a unit segment along x) and, when the grip's base
    // point is set then, the working plane of the normal.
    void init();

    Kova::ErrorStatus process(KoGePoint3d& result) override;
    Kova::ErrorStatus reorient(const KoGeVector3d& first, const KoGeVector3d& second) override;
    Kova::ErrorStatus draw(OxaStreamKova* stream) override;

    const KoGePoint3d& startPoint() const { return m_start; }
    const KoGePoint3d& endPoint() const { return m_end; }
    const KoGeVector3d& direction() const { return m_direction; }
    const KoGeVector3d* normal() const { return m_normal; }
    const KoGeLineSeg3d* segment() const { return m_segment; }
    const KoGePlane* plane() const { return m_plane; }
    // The segment point of the latest process, before the snaps.
    const KoGePoint3d& lastPoint() const { return m_lastPoint; }

    bool snapAtStart() const { return m_snapAtStart; }
    void setSnapAtStart(bool on) { m_snapAtStart = on; }
    bool snapAtEnd() const { return m_snapAtEnd; }
    void setSnapAtEnd(bool on) { m_snapAtEnd = on; }
    bool drawProjectionLine() const { return m_drawProjectionLine; }
    void setDrawProjectionLine(bool on) { m_drawProjectionLine = on; }
    bool drawPath() const { return m_drawPath; }
    void setDrawPath(bool on) { m_drawPath = on; }
    bool drawBaseLine() const { return m_drawBaseLine; }
    void setDrawBaseLine(bool on) { m_drawBaseLine = on; }

private:
    KoGePoint3d m_start;
    KoGePoint3d m_end;
    bool m_drawProjectionLine = true;
    bool m_drawPath = true;
    bool m_drawBaseLine = false;
    KoGePoint3d m_inPlane;
    KoGePoint3d m_foot;
    KoGeVector3d m_direction;
    KoGeVector3d* m_normal = nullptr;
    KoGeLineSeg3d* m_segment = nullptr;
    KoGeLine3d* m_line = nullptr;
    KoGePlane* m_plane = nullptr;
    bool m_snapAtStart = true;
    bool m_snapAtEnd = true;
    KoGePoint3d m_lastPoint{0, 0, 0};
};
