/*
 * Tells which numbered part of an entity a point belongs to, so that a constraint can refer to
 * that part. The base class offers no parts and, when asked for one at a point, takes the first of
 * the list; the curve class counts one edge and two vertices, the start as 1 and the end as 2. One
 * shared object for curves and one for block references are attached to the class descriptors by
 * registerAssocPersSubentIdPEs, which has to run before a query can find them.
 */
#include "assoc/KoDbAssocPersSubentIdPE.h"

#include "KoHost.h"
#include "db/entities/KoDbBlockReference.h"
#include "db/entities/KoDbCurve.h"

#include <memory>

KORX_DEFINE(KoDbAssocPersSubentIdPE, KoRxObject)

Kova::ErrorStatus KoDbAssocPersSubentIdPE::getAllSubentities(const KoDbEntity*, KoDb::SubentType,
                                                             KoArray<KoDbSubentId>&) const
{
    return Kova::eNotApplicable;
}

Kova::ErrorStatus KoDbAssocPersSubentIdPE::getSubentityAt(const KoDbEntity* entity, KoDb::SubentType type,
                                                          const KoGePoint3d&, KoDbSubentId& subent) const
{
    // The point plays no part here: whatever is listed first is the answer, and an empty list
    // counts as not applicable.
    KoArray<KoDbSubentId> all;
    if (Kova::ErrorStatus es = getAllSubentities(entity, type, all))
        return es;
    if (all.isEmpty())
        return Kova::eNotApplicable;
    subent = all.first();
    return Kova::eOk;
}

Kova::ErrorStatus KoDbCurveAssocPersSubentIdPE::getAllSubentities(const KoDbEntity* entity, KoDb::SubentType type,
                                                                  KoArray<KoDbSubentId>& subents) const
{
    if (!KoDbCurve::cast(entity))
        return Kova::eNotThatKindOfClass;
    // Types other than edge and vertex add nothing and still give eOk, so a caller has to look at
    // the list as well as the status.
    if (type == KoDb::kEdgeSubentType) {
        subents.append(KoDbSubentId(type, 1));
    } else if (type == KoDb::kVertexSubentType) {
        subents.append(KoDbSubentId(type, 1));
        subents.append(KoDbSubentId(type, 2));
    }
    return Kova::eOk;
}

Kova::ErrorStatus KoDbCurveAssocPersSubentIdPE::getSubentityAt(const KoDbEntity* entity, KoDb::SubentType type,
                                                               const KoGePoint3d& point, KoDbSubentId& subent) const
{
    const KoDbCurve* curve = KoDbCurve::cast(entity);
    if (!curve)
        return Kova::eNotThatKindOfClass;
    // Only the choice of a vertex depends on the point. A curve has a single edge, so the base's
    // first listed part will do.
    if (type != KoDb::kVertexSubentType)
        return KoDbAssocPersSubentIdPE::getSubentityAt(entity, type, point, subent);
    KoGePoint3d start, end;
    if (Kova::ErrorStatus es = curve->getStartPoint(start))
        return es;
    if (Kova::ErrorStatus es = curve->getEndPoint(end))
        return es;
    // A point 3 from the start and 7 from the end gives vertex 1. A tie goes to the start, so a
    // closed curve, whose ends meet, gives 1 too. The point must be in the same coordinates as the
    // curve.
    subent = KoDbSubentId(type, point.distanceTo(start) <= point.distanceTo(end) ? 1 : 2);
    return Kova::eOk;
}

namespace {

// Owns the objects whose bare pointers the class descriptors hold, so it must last as long as
// those descriptors are queried.
struct PEArea : kohost::KoHostArea {
    std::unique_ptr<KoDbCurveAssocPersSubentIdPE> curve;
    std::unique_ptr<KoDbBlockRefAssocPersSubentIdPE> blockRef;
};

} // namespace

namespace kohost {

void registerAssocPersSubentIdPEs()
{
    PEArea& a = KoHost::instance().area<PEArea>();
    // A second call must not make new objects: assigning them would destroy the ones the
    // descriptors already point to.
    if (a.curve)
        return;
    a.curve = std::make_unique<KoDbCurveAssocPersSubentIdPE>();
    a.blockRef = std::make_unique<KoDbBlockRefAssocPersSubentIdPE>();
    KoDbCurve::desc()->addX(KoDbAssocPersSubentIdPE::desc(), a.curve.get());
    KoDbBlockReference::desc()->addX(KoDbAssocPersSubentIdPE::desc(), a.blockRef.get());
}

} // namespace kohost
