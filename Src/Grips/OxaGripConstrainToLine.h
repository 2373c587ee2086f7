// Keeps a dragged grip on the line through its base point along a direction; with a normal the
// cursor is first brought into the plane through the base point with that normal.
#pragma once

#include "Grips/OxaGripConstraintCursorBased.h"
#include "Grips/OxaGripGuideSwitches.h"

class KoGeLine3d;
class KoGePlane;

class OXACORE_EXPORT OxaGripConstrainToLine : public OxaGripConstraintCursorBased, public OxaGripGuideSwitches {
    OXACORE_RX_DECLARE(OxaGripConstrainToLine);

    OxaGripConstrainToLine(OxaGrip* grip, const KoGeVector3d& direction, const KoGeVector3d& normal);
    OxaGripConstrainToLine(OxaGrip* grip, const KoGeVector3d& direction);
    ~OxaGripConstrainToLine() override;

    // Builds the locus once the grip's base point is set; a zero direction becomes the x axis.
    void init();

    Kova::ErrorStatus process(KoGePoint3d& result) override;
    Kova::ErrorStatus reorient(const KoGeVector3d& first, const KoGeVector3d& second) override;
    Kova::ErrorStatus draw(OxaStreamKova* stream) override;

    // Zero (the default) brings the cursor into the working plane perpendicularly.
    KoGeVector3d getProjectionDirection() const { return m_projectionDir; }
    void setProjectionDirection(const KoGeVector3d& dir) { m_projectionDir = dir; }

    const KoGeVector3d& direction() const { return m_direction; }
    // Null without a normal.
    const KoGeVector3d* normal() const { return m_normal; }
    const KoGeLine3d* line() const { return m_line; }
    const KoGePlane* plane() const { return m_plane; }

private:
    KoGeVector3d m_direction;
    KoGeVector3d* m_normal = nullptr;
    KoGeLine3d* m_line = nullptr;
    KoGePlane* m_plane = nullptr;
    KoGeVector3d m_projectionDir{0, 0, 0};
};
