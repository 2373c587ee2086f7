// Keeps a dragged grip on a ray from a given origin; a point mapped onto the origin is a limit
// and, with the snap on, puts the grip back onto its base point.
#pragma once

#include "Grips/OxaGripConstrainToLinearEnt.h"

class KoGeRay3d;

class OXACORE_EXPORT OxaGripConstrainToLineRay : public OxaGripConstrainToLinearEnt {
    OXACORE_RX_DECLARE(OxaGripConstrainToLineRay);

    OxaGripConstrainToLineRay(OxaGrip* grip, const KoGePoint3d& origin, const KoGeVector3d& direction,
                              const KoGeVector3d& normal);
    OxaGripConstrainToLineRay(OxaGrip* grip, const KoGePoint3d& origin, const KoGeVector3d& direction);

    // Builds the ray (none for a zero direction) and, when the grip's base point is set then,
    // the working plane of the normal.
    void init() override;

    const KoGePoint3d& origin() const { return m_origin; }
    // Null for a zero direction.
    const KoGeRay3d* ray() const;

    bool snapAtOrigin() const { return m_snapAtOrigin; }
    void setSnapAtOrigin(bool on) { m_snapAtOrigin = on; }

protected:
    bool isAtLimit(const KoGePoint3d& point) const override;
    bool snapsToBasePoint(const KoGePoint3d& point) const override;

private:
    KoGePoint3d m_origin;
    bool m_snapAtOrigin = true;
};
