// Keeps a dragged grip on a fixed ray from a centre at the cursor's distance from the centre.
#pragma once

#include "Grips/OxaGripConstraintCursorBased.h"

class KoGePlane;

class OXACORE_EXPORT OxaGripConstrainToRadialRay : public OxaGripConstraintCursorBased {
    OXACORE_RX_DECLARE(OxaGripConstrainToRadialRay);

    OxaGripConstrainToRadialRay(OxaGrip* grip, const KoGePoint3d& centre, const KoGeVector3d& direction,
                                const KoGeVector3d& normal);
    ~OxaGripConstrainToRadialRay() override;

    // The working plane once the drag has begun; none for a zero direction or normal, or the two
    // parallel.
    void init();

    Kova::ErrorStatus process(KoGePoint3d& result) override;
    Kova::ErrorStatus draw(OxaStreamKova* stream) override;

    const KoGePlane* plane() const { return m_plane; }

    // The guides: the cursor into the plane, the base radius, the base line, the cursor's
    // direction at the base radius, on to the cursor, and the two arcs at equal radius.
    enum Guide {
        kProjection,
        kBaseRadius,
        kBase,
        kNewRadius,
        kCursorRadius,
        kCursorArc,
        kBaseArc,
        kGuideCount
    };
    bool drawGuide(Guide guide) const { return m_draw[guide]; }
    void setDrawGuide(Guide guide, bool on) { m_draw[guide] = on; }

private:
    bool m_draw[kGuideCount] = {true, true, true, true, true, true, true};
    KoGePoint3d m_centre;
    KoGeVector3d m_direction;
    KoGeVector3d m_normal;
    KoGePlane* m_plane = nullptr;
};
