// Base of the geometric entities in space (curves and surfaces).
#pragma once

#include "ge/KoGe.h"
#include "ge/KoGePoint3d.h"

class KoGeEntity3d {
public:
    virtual ~KoGeEntity3d() = default;

    virtual KoGe::EntityId type() const = 0;
    // True for the entity's own kind and the kinds it belongs to.
    virtual bool isKindOf(KoGe::EntityId entType) const;
    // A new copy the caller owns.
    virtual KoGeEntity3d* copy() const = 0;
    virtual KoGeEntity3d& transformBy(const KoGeMatrix3d& xfm) = 0;
    virtual bool isOn(const KoGePoint3d& pnt, const KoGeTol& tol = KoGeContext::gTol) const = 0;
};
