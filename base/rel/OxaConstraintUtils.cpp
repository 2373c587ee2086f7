/*
 * Helps constrain subentities of entities: which ones may be constrained, which are fixed, and how
 * a picked point finds an edge or vertex. Validity rules and the suspension flag are shared
 * through a host area. Fix constraints are looked up and added in the XY constraint group of model
 * space, which only the adding call creates. Picking turns the world point into the entity's own
 * coordinates before anything is measured.
 */
#include "OxaConstraintUtils.h"

#include "KoHost.h"
#include "OxaDbAssocEntityPersSubentIdPE.h"
#include "OxaDbEntity.h"
#include "assoc/KoDbAssocPersSubentIdPE.h"
#include "assoc/KoDbPointRef.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbObjectPointer.h"

#include <algorithm>
#include <vector>

namespace {

// The rules are plain function pointers, asked in the order they were added.
struct ConstraintArea : kohost::KoHostArea {
    std::vector<OxaConstraintUtils::ValidSubentRule> rules;
    bool suspended = false;
};

ConstraintArea& area()
{
    return kohost::KoHost::instance().area<ConstraintArea>();
}

// A named function, so that disabling and enabling again pass the same address and the rule can be
// found for removal.
bool refuseEverySubent(const KoDbEntity*, KoDbSubentId)
{
    return false;
}

// The model-space XY group of the object's drawing, opened; null when there is none.
KoDbObjectId modelGroupOf(const KoDbObjectId& id, bool create)
{
    return id.isNull() ? KoDbObjectId()
                       : OxaConstraintUtils::getSpaceModelConstraintGroup(id.database(), create, KoGePlane::kXYPlane);
}

// True when some fix constraint on the object holds geometry whose path satisfies matches. The
// group is opened for read and never created, so a drawing without one simply has nothing fixed.
template <class F> bool anyFix(const KoDbObjectId& objectId, F matches)
{
    KoDbObjectPointer<KoDbAssoc2dConstraintGroup> group(modelGroupOf(objectId, false), KoDb::kForRead);
    if (group.openStatus() != Kova::eOk)
        return false;
    std::vector<KoGeomConstraint*> on;
    group->getConstraintsOn(objectId, on);
    for (KoGeomConstraint* c : on) {
        if (c->constraintType() != KoGeomConstraint::kFix)
            continue;
        // A constraint gives node ids only; the cast passes over nodes that are missing or are not
        // constrained geometry.
        for (unsigned int g : c->geometryNodeIds())
            if (auto* geom = dynamic_cast<KoConstrainedGeometry*>(group->getGroupNodePtr(g));
                geom && matches(geom->subentPath()))
                return true;
    }
    return false;
}

} // namespace

// A null rule or one already present is ignored, so a single removal undoes any number of
// additions.
void OxaConstraintUtils::addRuleOfValidSubent(ValidSubentRule rule)
{
    auto& r = area().rules;
    if (rule && std::find(r.begin(), r.end(), rule) == r.end())
        r.push_back(rule);
}

void OxaConstraintUtils::removeRuleOfValidSubent(ValidSubentRule rule)
{
    if (!kohost::KoHost::exists() || kohost::KoHost::shuttingDown())
        return;
    auto& r = area().rules;
    r.erase(std::remove(r.begin(), r.end(), rule), r.end());
}

void OxaConstraintUtils::addRuleOfValidSubentDisableAll()
{
    addRuleOfValidSubent(&refuseEverySubent);
}

void OxaConstraintUtils::removeRuleOfValidSubentDisableAll()
{
    removeRuleOfValidSubent(&refuseEverySubent);
}

// Every rule must accept, and the first refusal ends the asking. With no rules, every subentity is
// valid.
bool OxaConstraintUtils::isValidSubent(const KoDbEntity* entity, KoDbSubentId subent)
{
    // A copy: a rule may change the rules.
    for (ValidSubentRule rule : std::vector<ValidSubentRule>(area().rules))
        if (!rule(entity, subent))
            return false;
    return true;
}

// A flag and not a count: one restore ends the suspension however often it was asked for.
void OxaConstraintUtils::suspendConstraintEvaluation()
{
    area().suspended = true;
}

void OxaConstraintUtils::restoreConstraintEvaluation()
{
    area().suspended = false;
}

bool OxaConstraintUtils::isConstraintEvaluationSuspended()
{
    return area().suspended;
}

// Returns a null id when there is no drawing or no group was found or made.
KoDbObjectId OxaConstraintUtils::getSpaceModelConstraintGroup(KoDbDatabase* db, bool create, const KoGePlane& plane)
{
    KoDbObjectId groupId;
    if (db)
        kodbGetConstraintGroup(db, db->modelSpaceId(), plane, create, groupId);
    return groupId;
}

bool OxaConstraintUtils::objectHasFixConstraint(const KoDbObjectId& id)
{
    return anyFix(id, [](const KoDbFullSubentPath&) { return true; });
}

// The last id of the path is the entity itself, the one constraints are looked up by. The whole
// path is then compared, so another edge of the same entity does not count.
bool OxaConstraintUtils::isSubentFixed(const KoDbFullSubentPath& path)
{
    if (path.objectIds().isEmpty())
        return false;
    return anyFix(path.objectIds().last(), [&path](const KoDbFullSubentPath& held) { return held == path; });
}

// Creates the group if the drawing has none. The two arrays are appended to only after the
// constraint is made, so a failure leaves them as they were.
Kova::ErrorStatus OxaConstraintUtils::addFixConstraintOnSubent(const KoDbFullSubentPath& path,
                                                               KoArray<KoGeomConstraint*>& constraints,
                                                               KoArray<KoConstrainedGeometry*>& geometries)
{
    if (path.objectIds().isEmpty())
        return Kova::eInvalidInput;
    KoDbObjectId groupId = modelGroupOf(path.objectIds().last(), true);
    KoDbObjectPointer<KoDbAssoc2dConstraintGroup> group(groupId, KoDb::kForWrite);
    // A null group id is reported as such, in place of the status of trying to open it.
    if (Kova::ErrorStatus es = group.openStatus())
        return groupId.isNull() ? Kova::eNullObjectId : es;
    KoArray<KoDbFullSubentPath> paths;
    paths.append(path);
    KoGeomConstraint* fix = nullptr;
    if (Kova::ErrorStatus es = group->addGeometricalConstraint(KoGeomConstraint::kFix, paths, &fix))
        return es;
    constraints.append(fix);
    geometries.append(group->findConstrainedGeometry(path));
    return Kova::eOk;
}

bool OxaConstraintUtils::isOxaDbEntityConstrBarVisible(const KoGeomConstraint* constraint)
{
    return constraint && !isConstraintEvaluationSuspended();
}

Kova::ErrorStatus OxaConstraintUtils::getSubentGeometryXform(const KoDbObjectIdArray& ids, KoGeMatrix3d& xform)
{
    return KoDbPointRef::calcTransform(ids, xform);
}

KoDbAssocPersSubentIdPE* OxaConstraintUtils::getAssocPersSubentIdPE(const KoDbEntity* entity)
{
    return entity ? static_cast<KoDbAssocPersSubentIdPE*>(entity->queryX(KoDbAssocPersSubentIdPE::desc())) : nullptr;
}

// The transform runs from entity to world, so its inverse is applied to the point. For an entity
// in a block inserted at (10,0,0) without turn or scale, a pick at (12,0,0) is asked for at
// (2,0,0).
Kova::ErrorStatus OxaConstraintUtils::getClosestEdgeSubentity(const KoDbEntity* entity, const KoDbObjectIdArray& ids,
                                                              const KoGePoint3d& wcsPoint, KoDbSubentId& edge, int type)
{
    KoDbAssocPersSubentIdPE* pe = getAssocPersSubentIdPE(entity);
    if (!pe)
        return Kova::eNotApplicable;
    KoGeMatrix3d toWorld;
    if (Kova::ErrorStatus es = getSubentGeometryXform(ids, toWorld))
        return es;
    return pe->getSubentityAt(entity, static_cast<KoDb::SubentType>(type), toWorld.inverse() * wcsPoint, edge);
}

// Picks the end of the edge nearer to the point among those the rules allow. The vertex is set to
// null first, so it stays null on every failure.
Kova::ErrorStatus OxaConstraintUtils::getClosetVertexSubentityId(const KoDbEntity* entity, KoDbObjectIdArray ids,
                                                                 const KoGePoint3d& wcsPoint, const KoDbSubentId& edge,
                                                                 KoDbSubentId& vertex)
{
    vertex = kNullSubentId;
    const OxaDbEntity* ent = OxaDbEntity::cast(entity);
    OxaDbAssocEntityPersSubentIdPE::Edge e;
    if (!ent || edge.type() != KoDb::kEdgeSubentType || !OxaDbAssocEntityPersSubentIdPE::edgeOf(ent, edge, e))
        return Kova::eNotApplicable;
    KoGeMatrix3d toWorld;
    if (Kova::ErrorStatus es = getSubentGeometryXform(ids, toWorld))
        return es;
    const KoGePoint3d p = toWorld.inverse() * wcsPoint;
    // Each edge has two vertices of its own, numbered from the edge index: edge 3 has start 6 and
    // end 7. Code that reads vertex indices back must keep to this.
    const KoDbSubentId start(KoDb::kVertexSubentType, 2 * edge.index()), end(KoDb::kVertexSubentType, 2 * edge.index() + 1);
    const bool startOk = isValidSubent(entity, start), endOk = isValidSubent(entity, end);
    if (!startOk && !endOk)
        return Kova::eNotApplicable;
    // The start wins when the end is refused, or when both are allowed and it is as near or
    // nearer. With distances 2 and 5 the end is still taken if the start is refused.
    vertex = !endOk || (startOk && p.distanceTo(e.start) <= p.distanceTo(e.end)) ? start : end;
    return Kova::eOk;
}
