// Keeps a dragged grip on a ray from a given origin; a point mapped onto the origin is a limit
// and, with the snap on, puts the grip back onto its base point.
#pragma once

#include "Grips/OxaGripConstraintCursorBased.h"

class KoGeLine3d;
class KoGePlane;
class KoGeRay3d;

class OXACORE_EXPORT OxaGripConstrainToLineRay : public OxaGripConstraintCursorBased {
    OXACORE_RX_DECLARE(OxaGripConstrainToLineRay);

    OxaGripConstrainToLineRay(OxaGrip* grip, const KoGePoint3d& origin, const KoGeVector3d& direction,
                              const KoGeVector3d& normal);
    OxaGripConstrainToLineRay(OxaGrip* grip, const KoGePoint3d& origin, const KoGeVector3d& direction);
    ~OxaGripConstrainToLineRay() override;

    // Builds the ray (none for a zero direction) and, when the grip's base point is set then,
    // the working plane of the normal.
    void init();

    Kova::ErrorStatus process(KoGePoint3d& result) override;
    Kova::ErrorStatus reorient(const KoGeVector3d& first, const KoGeVector3d& second) override;
    Kova::ErrorStatus draw(OxaStreamKova* stream) override;

    const KoGePoint3d& origin() const { return m_origin; }
    const KoGeVector3d& direction() const { return m_direction; }
    const KoGeVector3d* normal() const { return m_normal; }
    const KoGeRay3d* ray() const { return m_ray; }
    const KoGePlane* plane() const { return m_plane; }
    // The ray point of the latest process, before the snap.
    const KoGePoint3d& lastPoint() const { return m_lastPoint; }

    bool snapAtOrigin() const { return m_snapAtOrigin; }
    void setSnapAtOrigin(bool on) { m_snapAtOrigin = on; }
    bool drawProjectionLine() const { return m_drawProjectionLine; }
    void setDrawProjectionLine(bool on) { m_drawProjectionLine = on; }
    bool drawPath() const { return m_drawPath; }
    void setDrawPath(bool on) { m_drawPath = on; }
    bool drawBaseLine() const { return m_drawBaseLine; }
    void setDrawBaseLine(bool on) { m_drawBaseLine = on; }

private:
    bool m_drawProjectionLine = true;
    bool m_drawPath = true;
    bool m_drawBaseLine = false;
    KoGePoint3d m_origin;
    KoGePoint3d m_inPlane;
    KoGePoint3d m_foot;
    KoGeVector3d m_direction;
    KoGeVector3d* m_normal = nullptr;
    KoGeRay3d* m_ray = nullptr;
    KoGeLine3d* m_line = nullptr;
    KoGePlane* m_plane = nullptr;
    bool m_snapAtOrigin = true;
    KoGePoint3d m_lastPoint{0, 0, 0};
};
