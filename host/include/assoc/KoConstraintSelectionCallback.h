// What the host's constraint commands tell a module about their picks: before each pick the
// point and the kind of constraint, then the part of an object that was picked.
#pragma once

#include "assoc/KoDbAssoc2dConstraintGroup.h"
#include "ed/select/KoDbFullSubentPath.h"
#include "ge/KoGePoint3d.h"

class KoConstraintSelectionCallback {
public:
    // Numbered as the kinds of KoGeomConstraint.
    typedef KoGeomConstraint::GeomConstraintType ConstraintType;
    // Bit 0 of the flags of inputPoint: the pick takes a vertex (else an edge).
    enum { kVertexPick = 1 };

    virtual ~KoConstraintSelectionCallback() = default;
    virtual void selectedObject(const KoGePoint3d& /*point*/, const KoDbFullSubentPath& /*path*/) {}
    virtual void inputPoint(const KoGePoint3d& /*point*/, ConstraintType /*type*/, unsigned int /*flags*/) {}
    // accept may be set false to refuse the path.
    virtual void aboutToSelect(ConstraintType /*type*/, const KoDbFullSubentPath& /*path*/, bool& /*accept*/) {}
};

// One callback at a time; registering replaces the one before. Unregistering another one than
// the registered one changes nothing.
void koedRegisterConstraintSelectionCallback(KoConstraintSelectionCallback* callback);
void koedUnregisterConstraintSelectionCallback(KoConstraintSelectionCallback* callback);

namespace kohost {
KoConstraintSelectionCallback* constraintSelectionCallback();
}
