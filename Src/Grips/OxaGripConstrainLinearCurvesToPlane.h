// Keeps a dragged grip in a plane through its base point and turns the grip's axes about a pivot
// in that plane as the grip travels around it; the guides show the turn and the change of
// distance from the pivot.
#pragma once

#include "Grips/OxaGripConstrainToPlane.h"

class OXACORE_EXPORT OxaGripConstrainLinearCurvesToPlane : public OxaGripConstrainToPlane {
    OXACORE_RX_DECLARE(OxaGripConstrainLinearCurvesToPlane);

    OxaGripConstrainLinearCurvesToPlane(OxaGrip* grip, const KoGeVector3d& normal, const KoGePoint3d& pivot);
    OxaGripConstrainLinearCurvesToPlane(OxaGrip* grip, const KoGeVector3d& u, const KoGeVector3d& v,
                                        const KoGePoint3d& pivot);

    // Switches the turn's guides on.
    void init();

    Kova::ErrorStatus processGripXYAxes(KoGeVector3d& xAxis, KoGeVector3d& yAxis) override;
    Kova::ErrorStatus draw(OxaStreamKova* stream) override;

    const KoGePoint3d& pivot() const { return m_pivot; }
    bool drawSweepArc() const { return m_drawSweepArc; }
    void setDrawSweepArc(bool on) { m_drawSweepArc = on; }
    bool drawRadialLine() const { return m_drawRadialLine; }
    void setDrawRadialLine(bool on) { m_drawRadialLine = on; }

private:
    bool m_drawSweepArc = true;
    bool m_drawRadialLine = true;
    KoGePoint3d m_pivot;
};
