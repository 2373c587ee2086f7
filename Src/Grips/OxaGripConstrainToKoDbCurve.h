// Keeps a dragged grip on a drawing curve (never on its extension); the grip's x axis follows
// the curve's tangent. The curve is not owned: the caller keeps it open and valid while the
// constraint lives.
#pragma once

#include "Grips/OxaGripConstraintCursorBased.h"
#include "db/KoDb.h"
#include "ge/KoGePlane.h"

class KoDbCurve;

class OXACORE_EXPORT OxaGripConstrainToKoDbCurve : public OxaGripConstraintCursorBased {
    OXACORE_RX_DECLARE(OxaGripConstrainToKoDbCurve);

    OxaGripConstrainToKoDbCurve(OxaGrip* grip, KoDbCurve* curve, const KoGeVector3d& normal);
    ~OxaGripConstrainToKoDbCurve() override;

    // Takes the curve's ends; the curve's plane is read only when the grip's base point is set
    // then, so a constraint made before the drag began maps the cursor in space.
    void init();

    Kova::ErrorStatus process(KoGePoint3d& result) override;
    Kova::ErrorStatus processGripXYAxes(KoGeVector3d& xAxis, KoGeVector3d& yAxis) override;
    Kova::ErrorStatus draw(OxaStreamKova* stream) override;

    KoDbCurve* curve() const { return m_curve; }
    const KoGePoint3d& startPoint() const { return m_start; }
    const KoGePoint3d& endPoint() const { return m_end; }
    const KoGeVector3d& normal() const { return m_normal; }
    bool isPlanar() const { return m_planarity == KoDb::kPlanar; }

    bool drawCursorLine() const { return m_drawCursorLine; }
    void setDrawCursorLine(bool on) { m_drawCursorLine = on; }
    bool drawProjectionLine() const { return m_drawProjectionLine; }
    void setDrawProjectionLine(bool on) { m_drawProjectionLine = on; }

protected:
    // The raw cursor point brought into the curve's plane when the curve is planar.
    KoGePoint3d cursorOnPlane() const;

    bool m_drawCursorLine = true;
    bool m_drawProjectionLine = true;
    KoDbCurve* m_curve;
    KoGePoint3d m_start{0, 0, 0};
    KoGePoint3d m_end{0, 0, 0};
    KoGeVector3d m_normal;
    int m_planarity = KoDb::kNonPlanar;
    KoGePlane m_plane;
};
