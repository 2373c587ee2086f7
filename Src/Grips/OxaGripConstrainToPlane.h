// Keeps a dragged grip in the plane through its base point with a given normal.
#pragma once

#include "Grips/OxaGripConstraintCursorBased.h"

class KoGePlane;

class OXACORE_EXPORT OxaGripConstrainToPlane : public OxaGripConstraintCursorBased {
    OXACORE_RX_DECLARE(OxaGripConstrainToPlane);

    OxaGripConstrainToPlane(OxaGrip* grip, const KoGeVector3d& normal);
    // The plane spanned by u and v.
    OxaGripConstrainToPlane(OxaGrip* grip, const KoGeVector3d& u, const KoGeVector3d& v);
    ~OxaGripConstrainToPlane() override;

    // Builds the plane once the grip's base point is set; a zero normal is the z axis.
    void init();

    Kova::ErrorStatus process(KoGePoint3d& result) override;
    Kova::ErrorStatus draw(OxaStreamKova* stream) override;

    // Zero (the default) brings the cursor into the plane perpendicularly.
    KoGeVector3d getProjectionDirection() const { return m_projectionDir; }
    void setProjectionDirection(const KoGeVector3d& dir) { m_projectionDir = dir; }
    // The plane's own origin and axes; all three untouched while there is no plane.
    void getCoordSystem(KoGePoint3d& origin, KoGeVector3d& xAxis, KoGeVector3d& yAxis) const;

    const KoGeVector3d& normal() const { return m_normal; }
    // Null until built.
    const KoGePlane* plane() const { return m_plane; }

    bool drawProjectionLine() const { return m_drawProjectionLine; }
    void setDrawProjectionLine(bool on) { m_drawProjectionLine = on; }
    bool drawBaseLine() const { return m_drawBaseLine; }
    void setDrawBaseLine(bool on) { m_drawBaseLine = on; }

protected:
    // The line from the cursor to the grip when the cursor lies off the plane.
    void drawProjection(OxaStreamKova* stream);

    bool m_drawProjectionLine = true;
    bool m_drawBaseLine = true;
    KoGeVector3d m_normal;
    KoGePlane* m_plane = nullptr;
    KoGeVector3d m_projectionDir{0, 0, 0};
};
