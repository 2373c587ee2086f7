// Keeps a dragged grip on the circle about a centre that passes through the grip's base point;
// the grip's axes turn with it around the centre.
#pragma once

#include "Grips/OxaGripConstraintCursorBased.h"
#include "ge/KoGePlane.h"

class KoGeCircArc3d;

class OXACORE_EXPORT OxaGripConstrainToCircle : public OxaGripConstraintCursorBased {
    OXACORE_RX_DECLARE(OxaGripConstrainToCircle);

    OxaGripConstrainToCircle(OxaGrip* grip, const KoGePoint3d& centre, const KoGeVector3d& normal);
    ~OxaGripConstrainToCircle() override;

    // No circle, the sweep arc off and the other guides on.
    void commonInit();
    // Builds the full circle once the grip's base point is set. A base point on the centre
    // moves the centre off it.
    void init();

    Kova::ErrorStatus process(KoGePoint3d& result) override;
    Kova::ErrorStatus processGripXYAxes(KoGeVector3d& xAxis, KoGeVector3d& yAxis) override;
    Kova::ErrorStatus draw(OxaStreamKova* stream) override;

    const KoGePoint3d& centre() const { return m_centre; }
    const KoGeVector3d& normal() const { return m_normal; }
    // Null until built.
    const KoGeCircArc3d* circle() const { return m_circle; }

    bool drawSweepArc() const { return m_drawSweepArc; }
    void setDrawSweepArc(bool on) { m_drawSweepArc = on; }
    bool drawRadiusLine() const { return m_drawRadiusLine; }
    void setDrawRadiusLine(bool on) { m_drawRadiusLine = on; }
    bool drawCursorLine() const { return m_drawCursorLine; }
    void setDrawCursorLine(bool on) { m_drawCursorLine = on; }
    bool drawProjectionLine() const { return m_drawProjectionLine; }
    void setDrawProjectionLine(bool on) { m_drawProjectionLine = on; }

protected:
    // The circle through the base point about the centre; the centre first leaves the base point.
    void buildFullCircle();
    void setCircle(KoGeCircArc3d* circle);

    bool m_drawSweepArc = false;
    bool m_drawRadiusLine = true;
    bool m_drawCursorLine = true;
    bool m_drawProjectionLine = true;
    KoGePoint3d m_centre;
    KoGeVector3d m_normal;
    KoGeCircArc3d* m_circle = nullptr;
    KoGePlane m_plane;
};
