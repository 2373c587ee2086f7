// What the ray and the segment constraints share: a bounded straight locus with its unbounded
// line, an optional working plane through the grip's base point, the points the last process
// found for the next draw, and the guides of a bounded locus. Not a runtime class of its own.
#pragma once

#include "Grips/OxaGripConstraintCursorBased.h"
#include "Grips/OxaGripGuideSwitches.h"

class KoGeLine3d;
class KoGeLinearEnt3d;
class KoGePlane;

class OXACORE_EXPORT OxaGripConstrainToLinearEnt : public OxaGripConstraintCursorBased, public OxaGripGuideSwitches {
public:
    ~OxaGripConstrainToLinearEnt() override;

    Kova::ErrorStatus process(KoGePoint3d& result) override;
    Kova::ErrorStatus reorient(const KoGeVector3d& first, const KoGeVector3d& second) override;
    Kova::ErrorStatus draw(OxaStreamKova* stream) override;

    const KoGeVector3d& direction() const { return m_direction; }
    // Null without a normal.
    const KoGeVector3d* normal() const { return m_normal; }
    const KoGePlane* plane() const { return m_plane; }
    // The locus point of the latest process, before any snap.
    const KoGePoint3d& lastPoint() const { return m_lastPoint; }

protected:
    OxaGripConstrainToLinearEnt(OxaGrip* grip, const KoGePoint3d& seed, const KoGeVector3d& direction,
                                const KoGeVector3d* normal);

    // The initialisation's common steps: no plane and the switches reset.
    void resetLocus();
    // The locus (owned) and its line through origin along the unit direction, then the working
    // plane when the normal allows one and the grip's drag has begun.
    void buildLocus(KoGeLinearEnt3d* locus, const KoGePoint3d& origin);

    virtual void init() = 0;
    // Whether the point found lies on an end of the locus.
    virtual bool isAtLimit(const KoGePoint3d& point) const = 0;
    // Whether the point found snaps back to the grip's base point.
    virtual bool snapsToBasePoint(const KoGePoint3d& point) const = 0;
    // The segment shows its projection line even when the cursor lies in the plane.
    virtual bool drawsCoincidentProjection() const { return false; }

    KoGePoint3d m_inPlane;
    KoGePoint3d m_foot;
    KoGeVector3d m_direction;
    KoGeVector3d* m_normal = nullptr;
    KoGeLinearEnt3d* m_locus = nullptr;
    KoGeLine3d* m_line = nullptr;
    KoGePlane* m_plane = nullptr;
    KoGePoint3d m_lastPoint{0, 0, 0};
};
