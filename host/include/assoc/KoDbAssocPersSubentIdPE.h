// The parts of an entity that constraints and associative dimensions can hold: a protocol
// extension of the entity's class. The host attaches one to curves and block references;
// modules attach their own to their classes.
#pragma once

#include "KoStatus.h"
#include "ed/select/KoDbFullSubentPath.h"
#include "ge/KoArray.h"
#include "ge/KoGePoint3d.h"
#include "rx/KoRxObject.h"

class KoDbEntity;

class KoDbAssocPersSubentIdPE : public KoRxObject {
public:
    KORX_DECLARE(KoDbAssocPersSubentIdPE);

    // Non-zero when a pick through the entity takes the innermost entity under the cursor (as
    // for a block reference); 0 when the entity itself holds the parts.
    virtual int isNestedContainer(const KoDbEntity* /*entity*/) const { return 0; }
    // The parts of a kind.
    virtual Kova::ErrorStatus getAllSubentities(const KoDbEntity* entity, KoDb::SubentType type,
                                                KoArray<KoDbSubentId>& subents) const;
    // The part of a kind nearest to a point of the entity's own coordinates.
    virtual Kova::ErrorStatus getSubentityAt(const KoDbEntity* entity, KoDb::SubentType type,
                                             const KoGePoint3d& point, KoDbSubentId& subent) const;
};

// A curve has one edge (index 1) and its ends as vertices (1 start, 2 end).
class KoDbCurveAssocPersSubentIdPE : public KoDbAssocPersSubentIdPE {
public:
    Kova::ErrorStatus getAllSubentities(const KoDbEntity* entity, KoDb::SubentType type,
                                        KoArray<KoDbSubentId>& subents) const override;
    Kova::ErrorStatus getSubentityAt(const KoDbEntity* entity, KoDb::SubentType type, const KoGePoint3d& point,
                                     KoDbSubentId& subent) const override;
};

class KoDbBlockRefAssocPersSubentIdPE : public KoDbAssocPersSubentIdPE {
public:
    int isNestedContainer(const KoDbEntity* /*entity*/) const override { return 1; }
};

namespace kohost {
// Attaches the host's extensions (once per host).
void registerAssocPersSubentIdPEs();
} // namespace kohost
