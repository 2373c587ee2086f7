// Keeps a dragged grip on a path of plane segments placed in space by a matrix; the grip may run
// on beyond either end along the path's end tangent.
#pragma once

#include "Grips/OxaGripConstraintCursorBased.h"

class KoGeCompositeCurve3d;
class KoGeMatrix3d;
class KoGePlane;
class OxaGeCompCurve2d;

class OXACORE_EXPORT OxaGripConstrainToPolyline : public OxaGripConstraintCursorBased {
    OXACORE_RX_DECLARE(OxaGripConstrainToPolyline);

    OxaGripConstrainToPolyline(OxaGrip* grip, const OxaGeCompCurve2d& curve, const KoGeMatrix3d& placement,
                               bool extendAtStart, bool extendAtEnd);
    ~OxaGripConstrainToPolyline() override;

    // The working plane once the drag has begun, and the path's ends.
    void init();

    // 3 without a path.
    Kova::ErrorStatus process(KoGePoint3d& result) override;
    Kova::ErrorStatus draw(OxaStreamKova* stream) override;

    // Null when no segment gave a curve.
    const KoGeCompositeCurve3d* path() const { return m_path; }
    const KoGePoint3d& startPoint() const { return m_start; }
    const KoGePoint3d& endPoint() const { return m_end; }

    bool drawProjectionLine() const { return m_drawProjection; }
    void setDrawProjectionLine(bool on) { m_drawProjection = on; }
    bool drawCursorLine() const { return m_drawCursor; }
    void setDrawCursorLine(bool on) { m_drawCursor = on; }
    bool drawBaseLine() const { return m_drawBase; }
    void setDrawBaseLine(bool on) { m_drawBase = on; }

private:
    bool m_drawProjection = true;
    bool m_drawCursor = true;
    bool m_drawBase = false;
    KoGeCompositeCurve3d* m_path = nullptr;
    KoGeVector3d* m_normal = nullptr;
    KoGePoint3d m_lastInPlane;
    KoGePlane* m_plane = nullptr;
    KoGePoint3d m_start;
    KoGePoint3d m_end;
    bool m_extendAtStart;
    bool m_extendAtEnd;
    KoGeVector3d m_startDeriv{0, 0, 0};
    KoGeVector3d m_endDeriv{0, 0, 0};
};
